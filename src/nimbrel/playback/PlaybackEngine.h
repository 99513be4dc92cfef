#pragma once

#include "nimbrel/playback/AdTimeline.h"
#include "nimbrel/playback/AdTracker.h"
#include "nimbrel/playback/CaptionOverlay.h"
#include "nimbrel/playback/CueListReader.h"
#include "nimbrel/playback/LiveProgrammes.h"
#include "nimbrel/playback/LoadRequests.h"
#include "nimbrel/playback/PlaybackFailure.h"
#include "nimbrel/playback/RatingOverlay.h"
#include "nimbrel/playback/StreamRecovery.h"
#include "nimbrel/playback/VideoPipeline.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QQuickItem;

namespace ostrel {

class Clock;
class TimerHandle;

/// What to play.
struct PlaybackRequest {
    QUrl url;
    bool live = false;
    /// Content seconds to start at (ads not counted).
    double resumeFrom = 0;
    /// `resumeFrom` counts the stream's own seconds, ads and all, as a receiver counts them: the
    /// place is read as the content's once the cue list says where the ads lie.
    bool resumeInStreamTime = false;
    bool autoPlay = true;
    bool muted = false;
    /// The server's ad cue list for an on-demand stream; none for a stream without ads.
    std::optional<QUrl> cueList;
    /// The live channel's programme list (what is on, and when).
    std::optional<QUrl> programmes;
    /// The TV rating shown over the picture when playback starts and after each ad break.
    QString rating;
};

/// The player under both player modules: plays one stream at a time and keeps content time apart
/// from ad time. Its collaborators read the ad cue list (`CueListReader`), follow the ads and send
/// their beacons (`AdTracker`), follow the live programmes (`LiveProgrammes`), show the captions and
/// the rating over the picture (`CaptionOverlay`, `RatingOverlay`), and recover from a missing or
/// broken segment or a stalled server before giving up with a code (`StreamRecovery`).
class PlaybackEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption NOTIFY captionChanged FINAL)
    Q_PROPERTY(bool captionsEnabled READ captionsEnabled WRITE setCaptionsEnabled NOTIFY captionChanged FINAL)
    Q_PROPERTY(QString rating READ rating NOTIFY ratingChanged FINAL)
    Q_PROPERTY(bool ratingVisible READ ratingVisible NOTIFY ratingChanged FINAL)
    Q_PROPERTY(bool inAd READ inAd NOTIFY adChanged FINAL)
    QML_ELEMENT
    QML_UNCREATABLE("the player's engine is made by the playback service")

public:
    /// Player states, numbered as the library's playback status.
    enum class Status { unknown = 0, playing = 1, stopped = 2, paused = 3, seeking = 4 };

    struct Tuning {
        int tickMsec = 250;
        /// No new picture for this long while playing counts as a stall.
        int stallMsec = 8000;
        int maxRecoveries = 3;
        /// How far a recovery skips past the point of a missing or broken segment.
        double skipSeconds = 2.0;
        int ratingMsec = 10000;
        /// How far behind the wall clock the live picture is taken to run when its playlist gives
        /// no programme dates (EXT-X-PROGRAM-DATE-TIME) to tell.
        double liveLatencySeconds = 6.0;
        /// How long to wait for the media service to say why a stream failed.
        int probeMsec = 5000;
        /// How long a refused live stream waits for a fresh address before it fails.
        int renewalMsec = 15000;
        /// How many fresh addresses a live stream may ask for before it has played again for a
        /// while; a service that refuses every one of them fails the stream instead of holding it.
        int maxRenewals = 3;
        /// How long one reading of the ad cue list may take, how many readings a stream with ads
        /// gets, and the pause before the second (growing with each further one).
        int cueListMsec = 5000;
        int cueListAttempts = 3;
        int cueListRetryMsec = 1000;
    };

    PlaybackEngine(std::unique_ptr<VideoPipeline> pipeline, QNetworkAccessManager& network, Clock& clock,
                   QObject* parent = nullptr);
    ~PlaybackEngine() override;

    void setTuning(const Tuning& tuning);
    void setVideoItem(QQuickItem* item);
    void setMaxBitrate(int kbps);
    /// A stream is about to be loaded (its address is being authorised): the pipeline makes ready
    /// ahead what it can.
    void prepare();

    void load(const PlaybackRequest& request);
    void play();
    void pause();
    /// Seeks to a content position (ads not counted); live streams do not seek.
    void seek(double contentSeconds);
    void stop();
    /// The live stream's address with a fresh token. After liveStreamRefused the stream reopens at
    /// the live edge with it, or fails with the refusal when none comes; while playing the address
    /// is kept for the next reopening.
    void renewAddress(const std::optional<QUrl>& url);
    void setVolume(double volume);
    double volume() const { return m_volume; }
    void setMuted(bool muted);
    bool muted() const { return m_muted; }

    Status status() const { return m_status; }
    bool isLive() const { return m_request.live; }
    bool isLoaded() const { return m_load.reach >= Reach::loaded; }
    double contentPosition() const;
    double contentDuration() const;
    /// Whether positions and the duration are the content's own time: the ad cue list has been read,
    /// or the stream has none. Until then the stream's own time stands in, ads and all, and no
    /// progress is told.
    bool knowsContentTime() const { return m_cuesKnown; }
    double streamPosition() const { return m_lastStream; }
    const AdTimeline& timeline() const { return m_timeline; }
    /// The ad break and ad playing now, if any.
    const AdBreakCue* currentBreak() const { return m_ads.currentBreak(); }
    const AdCue* currentAd() const { return m_ads.currentAd(); }
    std::optional<std::string> currentProgrammeId() const { return m_live.currentProgrammeId(); }
    uint64_t framesShown() const { return m_pipeline->framesShown(); }
    /// Calls `reached` as the next picture reaches the screen, for a change to be drawn together
    /// with it rather than in a frame of its own between two pictures; dropped with `context`.
    /// No call comes while no picture does (paused, stalled, stopped).
    void callAtNextPicture(QObject* context, std::function<void()> reached);
    int pictureHeight() const { return m_pipeline->pictureHeight(); }

    QString caption() const { return m_captionsEnabled ? m_captions.text() : QString(); }
    bool captionsEnabled() const { return m_captionsEnabled; }
    void setCaptionsEnabled(bool enabled);
    QString rating() const { return m_rating.rating(); }
    bool ratingVisible() const { return m_rating.visible(); }
    /// Shows the rating for its full time from now, or hides it at once.
    void setRatingShown(bool shown);
    bool inAd() const { return currentBreak() != nullptr; }

signals:
    void statusChanged(int status);
    /// The stream is loaded and its first picture decoded.
    void loaded();
    /// The first picture is on screen and playing.
    void started();
    void ended();
    void buffering();
    void programmeStarted(const QString& programmeId);
    /// Ad break positions as percentages of the content duration, once the cue list is read.
    void adPoints(const QVariantList& percentages);
    void adBreakStarted(int breakIndex);
    void adStarted(int breakIndex, int adIndex);
    void adEnded(int breakIndex, int adIndex);
    void adBreakEnded(int breakIndex);
    void failed(ostrel::PlaybackFailure failure, const QString& message);
    /// The media service refused the live stream mid-play; it waits for renewAddress.
    void liveStreamRefused();
    /// Content position and duration, about once a second while playing.
    void progress(double contentSeconds, double contentDuration);
    void captionChanged();
    void ratingChanged();
    void adChanged();

private:
    class Listener;
    friend class Listener;

    void startPipeline(double streamSeconds);
    void setStatus(Status status);
    void tick();
    /// Tells stalls apart from a picture that moves, and forgives past failures after a while of it.
    /// Says whether the stream stalled (and is being recovered).
    bool judgePicture(qint64 now);
    /// Emits `progress` from the position now, if one is due.
    void tellProgress();
    /// The ad breaks and the live programmes follow the picture.
    void followPicture();
    /// The video has ended: the rating goes, the end is told in content time, then `ended`.
    void endVideo();
    /// A seek this close to the content's end, or past it, is taken as the end.
    static constexpr double kEndOfVideoMarginSeconds = 0.25;
    void readCues();
    void takeCues(AdTimeline timeline);
    void recover(PlaybackFailure failure, const QString& message);
    /// Opens the stream again past the bad spot, or ends or fails it where nothing is left past it.
    void restart(PlaybackFailure failure, const QString& message);
    void fail(PlaybackFailure failure, const QString& message);
    void reportProgramme(const LiveProgrammes::Programme& programme, bool first);
    StreamRecovery::Host recoveryHost();
    AdTracker::Events adEvents();

    std::unique_ptr<VideoPipeline> m_pipeline;
    std::unique_ptr<Listener> m_listener;
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    Tuning m_tuning;
    PlaybackRequest m_request;
    AdTimeline m_timeline;
    LoadRequests m_requests;
    CueListReader m_cues;
    AdTracker m_ads;
    LiveProgrammes m_live;
    StreamRecovery m_recovery;
    CaptionOverlay m_captions;
    RatingOverlay m_rating;
    Status m_status = Status::unknown;
    /// How far the current load got: opening until its first picture is decoded, then loaded, and
    /// started once a picture has played. It never goes back within a load.
    enum class Reach { opening, loaded, started };
    /// How the current load stands: open, ended (until it is played again) or failed for good.
    enum class Outcome { open, ended, failed };
    struct LoadState {
        Reach reach = Reach::opening;
        Outcome outcome = Outcome::open;
        /// Where the picture stood when the stream last told its end short of its length.
        std::optional<double> shortEndAt;
        /// The engine ended the video itself, the picture stood still at the end: the media
        /// library may yet tell that end, late.
        bool endJudged = false;
        /// The stream's length as last told: a pipeline torn down by its failure tells none.
        std::optional<double> streamLength;
    };
    LoadState m_load;
    bool hasStarted() const { return m_load.reach == Reach::started; }
    /// The stream's length, from the pipeline while it tells one and kept for when it no longer does.
    std::optional<double> streamLength();
    /// What the viewer asked for last, kept apart from what the pipeline does.
    bool m_wantPlaying = false;
    bool m_cuesKnown = false;
    double m_pendingSeekContent = -1;
    double m_lastStream = 0;
    double m_volume = 1.0;
    bool m_muted = false;
    uint64_t m_lastFrames = 0;
    qint64 m_lastFrameAtMs = 0;
    qint64 m_healthySinceMs = 0;
    qint64 m_lastProgressMs = 0;
    bool m_progressDue = false; // waits for the next picture, or the next tick
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_atPicture;
    bool m_captionsEnabled = false;
    std::unique_ptr<TimerHandle> m_ticker;
};

} // namespace ostrel
