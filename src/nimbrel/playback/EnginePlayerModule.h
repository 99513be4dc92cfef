#pragma once

#include "nimbrel/PlayerModule.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QQuickItem;

namespace ostrel {

class PlaybackEngine;
class PlaybackService;

/// A player module on the shared engine. It turns a load into a stream address, drives the engine,
/// draws the picture, captions and rating into the facade's container view, and posts the engine's
/// playback, progress, ad and content-load events on the library's bus while it is the current module.
class EnginePlayerModule final : public QObject, public NimbrelVideoPlayer {
public:
    EnginePlayerModule(PlaybackService& service, std::string moduleClass, std::string moduleName,
                       Json moduleConfig);
    ~EnginePlayerModule() override;

    const std::string& moduleClass() const { return m_class; }

    void setPlayerView(QQuickItem* view) override;
    void prepareOnce(const Json& specificConfig, const std::optional<std::string>& command) override;
    std::optional<std::string> nielsenOptOutUrl() const override { return m_optOut; }
    void setNielsenOptOutUrl(const std::string& url) override { m_optOut = url; }

    std::optional<std::string> currentChannelId() const override { return m_channelId; }
    std::optional<std::string> currentEventId() const override { return m_eventId; }
    std::string frameworkVersion() const override;

    void setVideoTitle(const std::string& title) override { m_title = title; }
    void updateResearchMetadata(const NimbrelResearchMetadata& metadata) override { m_research = metadata; }

    void load(const NimbrelLoadRequest& request) override;
    void stopAndClose() override;
    void play() override;
    void pause() override;
    void seek(double seconds) override;
    void setMuted(bool muted) override;
    void setVolume(double volume) override;
    void setClosedCaptionDisplayEnabled(bool enabled) override;
    void setRatingShown(bool shown) override;
    ZRPlaybackStatus status() const override;
    double position() const override;
    std::optional<NimbrelCastMedia> castMedia() const override;
    double contentTimeOf(double streamSeconds) const override;
    bool knowsContentTime() const override;
    double streamTimeOf(double contentSeconds) const override;
    void setAuthorisationRenewal(std::function<void()> renew) override { m_renewal = std::move(renew); }
    void renewMediaToken(const std::optional<std::string>& token) override;

    /// The stream address of a load, or none when the load names none that may play.
    static std::optional<QUrl> streamUrl(const NimbrelLoadRequest& request, const Json& specificConfig);

private:
    void connectEngine();
    /// The engine's signals as the library's events, by kind; each connection lives in `scope`.
    void connectPlayback(QObject* scope, PlaybackEngine* e);
    void connectAds(QObject* scope, PlaybackEngine* e);
    void connectStream(QObject* scope, PlaybackEngine* e);
    /// Posts an ad event of a break, or of one of its ads, and answers the fields it carried.
    Json postAdCue(ZRAdObserver kind, int breakIndex, int adIndex);
    void post(ZREventType type, unsigned subtype, std::optional<NimbrelEventInfo> info = std::nullopt);
    void beacon(const std::string& event);
    void beacon(const std::string& event, Json fields);
    Json adFields(int breakIndex, int adIndex) const;

    PlaybackService& m_service;
    std::string m_class;
    std::string m_name;
    Json m_config;
    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_overlay;
    std::optional<std::string> m_optOut;
    std::optional<std::string> m_channelId;
    std::optional<std::string> m_eventId;
    std::string m_title;
    NimbrelResearchMetadata m_research;
    NimbrelLoadRequest m_request;
    Json m_streamConfig;
    std::function<void()> m_renewal;
    bool m_closed = false;
    QObject m_connections; // engine connections live as long as the module is current
};

} // namespace ostrel
