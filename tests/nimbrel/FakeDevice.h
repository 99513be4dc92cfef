/*
 * Replaces the device's location service and the video player with objects whose state a test sets
 * and reads directly. FakeLocation answers through its listener from zero-delay timers, so a test
 * has to run the event loop before a fix or a placemark arrives. FakePlayer keeps the last loaded
 * channel and event, from which its cast media is made, and writes loads and renewals into lists
 * that the test owns.
 */
#pragma once

#include "nimbrel/Geolocation.h"
#include "nimbrel/PlayerModule.h"

#include <QTimer>

#include <optional>
#include <vector>

namespace ostrel::testing {

/// A device position and permission that a test drives. Fixes arrive after the current work, as
/// the platform's would.
class FakeLocation final : public LocationSource {
public:
    bool enabled = true;
    LocationAuthorization status = LocationAuthorization::authorizedWhenInUse;
    // Left empty, updates start and are counted but no position ever comes, which is how a test
    // gets a cycle without a fix.
    std::optional<GeoPosition> fix;
    std::optional<Placemark> placemark;
    int permissionPrompts = 0;
    int geocodes = 0;
    int starts = 0;

    bool servicesEnabled() const override { return enabled; }
    LocationAuthorization authorization() const override { return status; }
    // Only counts the prompt; the status stays as it was until the test calls decide.
    void requestWhenInUseAuthorization() override { ++permissionPrompts; }
    void setListener(Listener* l) override { listener = l; }
    void startUpdates() override {
        ++starts;
        if (fix)
            QTimer::singleShot(0, [this] {
                // Looked at again when the timer fires, since the listener or the fix may have
                // been taken away after updates started.
                if (listener && fix)
                    listener->locationUpdated(*fix);
            });
    }
    // Does not cancel a fix already queued: it still reaches the listener if one is set.
    void stopUpdates() override {}
    void reverseGeocode(GeoPosition, QObject* context,
                        std::function<void(std::optional<Placemark>)> done) override {
        ++geocodes;
        // The placemark is read when the timer fires, not when the request is made. Tying the
        // timer to the context means that done is not called once that object is destroyed.
        QTimer::singleShot(0, context, [this, done] { done(placemark); });
    }
    void decide(LocationAuthorization s) {
        // The status changes before the listener is told, so a listener that asks for
        // authorization() from its callback sees the new decision.
        status = s;
        if (listener)
            listener->authorizationChanged(s);
    }
    Listener* listener = nullptr;
};

/// A player module that records what it was asked to load.
class FakePlayer final : public NimbrelVideoPlayer {
public:
    // The list of loads is required, because load writes to it unchecked; the list of renewals may
    // be null, and then renewals go unrecorded. Both must outlive the player.
    explicit FakePlayer(std::vector<NimbrelLoadRequest>* loads,
                        std::vector<std::optional<std::string>>* renewals = nullptr)
        : m_loads(loads)
        , m_renewals(renewals) {}
    void setPlayerView(QQuickItem*) override {}
    void prepareOnce(const Json&, const std::optional<std::string>&) override {}
    std::optional<std::string> nielsenOptOutUrl() const override { return std::nullopt; }
    void setNielsenOptOutUrl(const std::string&) override {}
    std::optional<std::string> currentChannelId() const override { return m_channel; }
    std::optional<std::string> currentEventId() const override { return m_event; }
    std::string frameworkVersion() const override { return "fake 1.0"; }
    void setVideoTitle(const std::string&) override {}
    void updateResearchMetadata(const NimbrelResearchMetadata&) override {}
    void load(const NimbrelLoadRequest& r) override {
        m_channel = r.channelId;
        m_event = r.assetId;
        m_loads->push_back(r);
    }
    void stopAndClose() override {}
    void play() override { ++plays; }
    void pause() override {}
    void seek(double) override {}
    void setMuted(bool) override {}
    void setVolume(double v) override { volume = v; }
    void setClosedCaptionDisplayEnabled(bool) override {}
    void setRatingShown(bool shown) override { ratings.push_back(shown); }
    ZRPlaybackStatus status() const override { return state; }
    double position() const override { return at; }
    // Treats all ads as coming before the moment asked about: with adSeconds at 30, stream second
    // 100 is content second 70, and streamTimeOf turns 70 back into 100.
    double contentTimeOf(double streamSeconds) const override { return streamSeconds - adSeconds; }
    double streamTimeOf(double contentSeconds) const override { return contentSeconds + adSeconds; }
    bool knowsContentTime() const override { return timelineKnown; }
    std::optional<NimbrelCastMedia> castMedia() const override {
        // Until something has been loaded there is no media to hand over to a receiver.
        if (!m_event)
            return std::nullopt;
        // The values follow the field order of NimbrelCastMedia. The media counts as live exactly
        // when the event id is "#LIVE", and its position is whatever the test put in at.
        return NimbrelCastMedia{*m_channel,
                                *m_event,
                                "https://media.test/" + *m_event + "/master.m3u8",
                                "media-token",
                                *m_event == "#LIVE",
                                at,
                                "A title",
                                false};
    }
    void setAuthorisationRenewal(std::function<void()> renew) override { renewal = std::move(renew); }
    void renewMediaToken(const std::optional<std::string>& token) override {
        // An absent token is recorded too, so a test can tell a renewal without a token from no
        // renewal.
        if (m_renewals)
            m_renewals->push_back(token);
    }
    // Starts below any real volume, so that a player never given one differs from one set to 0.
    double volume = -1;
    /// What the player calls when the media service refuses its live stream.
    std::function<void()> renewal;
    double at = 0;
    int plays = 0;
    ZRPlaybackStatus state = ZRPlaybackStatus::Playing;
    /// The ads that play before whatever moment is asked about, and whether their places are known.
    double adSeconds = 0;
    bool timelineKnown = true;
    // Each call to setRatingShown in order, so a test can check both showing and hiding.
    std::vector<bool> ratings;

private:
    std::vector<NimbrelLoadRequest>* m_loads;
    std::vector<std::optional<std::string>>* m_renewals;
    std::optional<std::string> m_channel, m_event;
};

} // namespace ostrel::testing
