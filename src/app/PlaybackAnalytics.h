#pragma once

#include "analytics/Backends.h"
#include "screens/player/WatchProgress.h"

#include <QObject>
#include <QPointer>

namespace ostrel {

class AppContext;
class PlayerController;

namespace analytics {
class AnalyticsTracker;
}

/// One player screen's reports as the tracker's playback events: "Video Start" and "Video End"
/// for a video with "Video Ad Start" and "Video Ad End" around each ad, "Linear Start", one
/// "Linear Program Start" and "Linear Program End" per programme and "Linear End" for the live
/// stream with its seconds played, "End Card Outcome" when the end card is left, and "Error" for
/// a failure.
/// Reads the video the player loaded, and the local station, at each report.
class PlaybackAnalytics : public QObject, public PlaybackReporter {
public:
    PlaybackAnalytics(AppContext& context, analytics::AnalyticsTracker& tracker, const QString& origin,
                      QObject* parent = nullptr);
    /// Where on its screen the played video was picked; sent with its start.
    void setContentOrigin(std::optional<analytics::ContentOrigin> where) {
        m_contentOrigin = std::move(where);
    }
    ~PlaybackAnalytics() override;
    void follow(PlayerController* player);

    /// The app went to the background: every on-demand playback under way ends there ("Video
    /// End" of type "Background"); the player's own end of it later is not reported again.
    static void appEnteredBackground();

    void videoStarted(const QString& guid, const QString& title, double resumeTime, bool live) override;
    void videoEnded(const QString& guid, double position, double duration) override;
    void playbackError(const QString& guid, const QString& fCode, const QString& message) override;
    void closedBeforeVideoPlayed(const QString& guid, double waited, double resumeTime) override;
    void adStarted(const QString& guid, double position, const Ad& ad) override;
    void adEnded(const QString& guid, double position, const Ad& ad) override;
    void programmeChanged(const LocalAffiliateDTO& station) override;
    void liveSecondsPlayed(double seconds) override;
    void endCardLeft(const QString& guid, const EndCardOutcome& left) override;
    void nextVideoChosen(const QString& origin,
                         const std::optional<std::string>& recommendationType) override;
    void streamAuthorised(const QString& mvpd, const QString& passGuid, const QString& dma,
                          const QString& homeCallSign) override;
    void homeStation(const QString& callSign) override;
    std::optional<QString> homeCallSign() const override;

private:
    /// The video the player loaded when it is `guid`, else what the player told of it.
    analytics::AnalyticsVideo video(const QString& guid, const QString& title) const;
    analytics::Properties liveProperties() const;
    analytics::Properties adProperties(const QString& guid, const Ad& ad) const;

    AppContext& m_context;
    analytics::AnalyticsTracker& m_tracker;
    analytics::PlayModeOrigin m_origin;
    std::optional<analytics::ContentOrigin> m_contentOrigin;
    /// How the end card found the video that plays, for its start.
    std::optional<std::string> m_recommendationType;
    QPointer<PlayerController> m_player;
    QString m_title;
    bool m_live = false;
    /// A linear start went out; only then does the stream's end.
    bool m_linearStarted = false;
    /// A video start was reported and its end not yet: guid, position and duration so far.
    struct Playing {
        QString guid;
        double position = 0;
        double duration = 0;
    };
    std::optional<Playing> m_playing;
    void endVideo(const QString& guid, double position, double duration, analytics::VideoEndType type);
    /// The live properties as the current programme began, for its end.
    std::optional<analytics::Properties> m_programme;
    /// The station record the player applied with its last change of programme; before one, the
    /// local station as the app knows it.
    std::optional<LocalAffiliateDTO> m_station;
    const std::optional<LocalAffiliateDTO>& liveStation() const;
    /// The live properties, or none before the local station is known: nothing is reported then.
    std::optional<analytics::Properties> liveStationProperties() const;
};

} // namespace ostrel
