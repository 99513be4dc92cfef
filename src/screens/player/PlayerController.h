#pragma once

#include "api/VideoDTO.h"
#include "foundation/LifetimeGuard.h"
#include "screens/player/AdPresenter.h"
#include "screens/player/ControlRack.h"
#include "screens/player/CurrentPlayback.h"
#include "screens/player/EndCard.h"
#include "screens/player/LiveMessagingErrors.h"
#include "screens/player/PlaybackMeasurement.h"
#include "screens/player/PlayerCaptions.h"
#include "screens/player/PlayerServices.h"
#include "screens/player/StationPresenter.h"
#include "ui/kit/ContentState.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class EndOfVideo;
class LibraryEventRelay;
class LiveAvailabilityWait;
class PlaybackControls;
class PlayerAuthorisation;
class ProgressRecorder;
class SecondScreens;
class StillWatchingPrompt;
struct NimbrelEvent;

/// The player screen: plays one on-demand video or the live stream through the video-platform
/// library, and reacts to its notifications. It owns the screen's state and hands the parts of it
/// to named collaborators: the control rack, authorisation, ads, the station, the end card,
/// progress, measurement, captions, the live re-check and the still-watching question.
class PlayerController : public QObject, public PlayerScreenDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app's screen factory")
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY changed FINAL)
    Q_PROPERTY(bool live READ isLive NOTIFY changed FINAL)
    Q_PROPERTY(bool scheduleAvailable READ scheduleAvailable NOTIFY changed FINAL)
    Q_PROPERTY(QUrl schedulePage READ schedulePage NOTIFY changed FINAL)
    Q_PROPERTY(QObject* schedule READ schedule NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString episodeInfo READ episodeInfo NOTIFY changed FINAL)
    Q_PROPERTY(QString rating READ rating NOTIFY changed FINAL)
    Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playbackChanged FINAL)
    Q_PROPERTY(double position READ position NOTIFY playbackChanged FINAL)
    Q_PROPERTY(double duration READ duration NOTIFY playbackChanged FINAL)
    Q_PROPERTY(bool started READ hasStarted NOTIFY playbackChanged FINAL)
    /// Paused or stopped here: the picture waits for the viewer, nothing loads.
    Q_PROPERTY(bool halted READ isHalted NOTIFY playbackChanged FINAL)
    Q_PROPERTY(bool captionsEnabled READ captionsEnabled NOTIFY playbackChanged FINAL)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY changed FINAL)
    Q_PROPERTY(QString liveMessage READ liveMessage NOTIFY changed FINAL)
    Q_PROPERTY(bool needsSignIn READ needsSignIn NOTIFY changed FINAL)
    Q_PROPERTY(QString shareLink READ shareLink NOTIFY changed FINAL)
    /// Hidden behind the cast mini-controls while the receiver plays.
    Q_PROPERTY(bool minimized READ isMinimized NOTIFY changed FINAL)
    Q_PROPERTY(QUrl castImage READ castImage NOTIFY changed FINAL)
    Q_PROPERTY(QObject* engine READ engineObject CONSTANT FINAL)
    Q_PROPERTY(ostrel::ControlRack* rack READ rack CONSTANT FINAL)
    Q_PROPERTY(ostrel::AdPresenter* ads READ ads CONSTANT FINAL)
    Q_PROPERTY(ostrel::StationPresenter* station READ station CONSTANT FINAL)
    Q_PROPERTY(ostrel::EndCard* endCard READ endCard CONSTANT FINAL)

public:
    explicit PlayerController(PlayerServices services, QObject* parent = nullptr);
    ~PlayerController() override;

    /// Plays an on-demand video; without `resumeFrom` it resumes where the viewer stopped.
    void configureForVOD(const std::string& guid, std::optional<double> resumeFrom, const QString& origin);
    void configureForLive(const QString& origin);
    /// The receiver of a resumed cast session plays the content already: the player takes that
    /// playback up instead of loading it again, and plays it here once the session is left from
    /// here. Before `start`.
    void configureForResumeCasting() { m_resumeCasting = true; }
    bool resumesCasting() const { return m_resumeCasting; }
    /// The video's guid, or "#LIVE" for the live stream.
    const std::string& contentId() const { return m_playback.guid; }
    /// The viewer already agreed to spend a pass credit on the episode (from a credit screen).
    void setPassUseAgreed(bool agreed) { m_passUseAgreed = agreed; }
    /// Starts once the page is up: checks the connection, loads the video, plays.
    Q_INVOKABLE void start();
    /// Whether the library's configuration is loaded; a start waits for it.
    void setLibraryReady(bool ready);
    /// The library's configuration could not be loaded: a start that waits for it fails instead.
    void libraryFailed();
    /// The item the library draws the picture into.
    Q_INVOKABLE void attachPlayerView(QQuickItem* container);

    Q_INVOKABLE void togglePlayPause();
    /// A tap on the picture: shows the controls, and starts a stopped player.
    Q_INVOKABLE void tapPicture();
    /// Seeks to a share (0 to 1) of the video.
    Q_INVOKABLE void seekTo(double share);
    /// Goes back ten seconds.
    Q_INVOKABLE void rewind();
    Q_INVOKABLE void toggleCaptions();
    /// Pauses and offers the share link, behind the parental gate.
    Q_INVOKABLE void shareVideo();
    /// The cast button: the cast menu opens over the player.
    Q_INVOKABLE void openCastMenu();
    Q_INVOKABLE void beginSignIn();
    /// Any touch on the screen: keeps a live viewer from timing out.
    Q_INVOKABLE void userActivity();
    /// The viewer closes the player; leaving an end card that way is its "Close" outcome.
    Q_INVOKABLE void close();
    /// The live player's schedule button: the station's schedule over the player.
    Q_INVOKABLE void openSchedule();
    /// A key pressed on the player: the viewer is there, and the controls come up for their full
    /// spell, so that the focus has controls to move over.
    Q_INVOKABLE void keyActivity();
    /// Escape: leaves full screen first, and closes the player from there.
    Q_INVOKABLE void stepBack();
    /// Whether the page presented as this modal is the front one, which takes the keys: a sheet or
    /// an alert over the player has them instead.
    Q_INVOKABLE bool isFrontmost(int modalId) const;

    void pausePlayback();
    /// Closes once: playback stops (its progress kept when asked), the container hears how it
    /// closed (`willClose`: a success names the video's show), then the page goes.
    void closePlayer(PlayerExitStatus status, bool trackProgress);

    // As the container's player: it closes or minimises the player when a navigation asks.
    bool isCasting() const override { return m_rack->isCasting(); }
    /// While casting, hides the page and has the cast mini-controls stand in for it; the
    /// receiver plays on.
    Q_INVOKABLE void minimize() override;
    bool isMinimized() const override { return m_minimized; }
    /// Brings the minimised page back, its controls shown.
    Q_INVOKABLE void restore();
    void close(bool animated, bool forceClose, bool trackProgress) override;

    ContentState::Value state() const { return m_state; }
    bool isLive() const { return m_playback.live; }
    bool scheduleAvailable() const { return isLive() && m_services.openSchedule != nullptr; }
    /// The schedule under the live picture, made the first time it is asked for.
    QUrl schedulePage();
    QObject* schedule();
    QString title() const;
    QString episodeInfo() const;
    QString rating() const;
    QString description() const;
    bool isPlaying() const;
    double position() const { return m_playback.position; }
    double duration() const { return m_playback.duration; }
    bool hasStarted() const { return m_playback.started; }
    bool isHalted() const { return m_playback.isHalted(); }
    bool captionsEnabled() const;
    bool isWaiting() const;
    QString liveMessage() const { return m_liveMessaging.message().value_or(QString()); }
    bool needsSignIn() const { return m_liveMessaging.contains(LiveMessagingErrors::authentication); }
    /// The link the share button offers.
    QString shareLink() const;
    /// The video's wide picture, as the cast screens show it; empty when it has none.
    QUrl castImage() const { return m_castImage; }
    /// One line about what plays, for the logs.
    std::string playbackInfo() const;
    const PlayerErrorAlerts& errors() const { return *m_errors; }
    bool isClosed() const { return m_closed; }
    const std::optional<VideoDTO>& video() const { return m_playback.video; }
    /// The short title of the loaded video's show; empty when it has none.
    const std::string& showTitle() const { return m_playback.showTitle; }
    const LiveMessagingErrors& liveMessaging() const { return m_liveMessaging; }
    int playVideoAttempts() const;
    QObject* engineObject() const;
    ControlRack* rack() const { return m_rack; }
    AdPresenter* ads() const { return m_ads; }
    StationPresenter* station() const { return m_station; }
    EndCard* endCard() const { return m_endCard; }
    EndCardModel& endCardModel();

signals:
    void changed();
    void playbackChanged();
    /// Progress was recorded (continue watching may have changed).
    void didUpdateProgress();

private:
    void makeErrorAlerts();
    void wirePresenters();
    void makePlaybackControls();
    void makeEndOfVideo();
    void wireAuthorisation();
    void makeStillWatchingPrompt();
    void observeLibrary();
    void onContentLoad(const NimbrelEvent& event);
    void onPlaybackStatus(const NimbrelEvent& event);
    void onProgress(const NimbrelEvent& event);
    void onStreamTimes(const NimbrelEvent& event);
    void loadModel();
    void didLoadVideo(const VideoDTO& video);
    void playVideo();
    /// Plays a paid episode under the preview pass, asking first; false when the pass does not serve.
    bool playUnderPass(const PlayerAuthorisation::Request& request);
    void waitForLiveAvailability();
    void playLive();
    /// In the resume-casting mode, follows the receiver's playback; false when there is none to
    /// follow (the session ended meanwhile) and the content is to play here.
    bool takeUpCasting();
    /// The taken-up session ended: left from here, the content plays on here from where the
    /// receiver was; stopped at the receiver, it waits stopped until the viewer plays it here.
    void castSessionEnded(const NimbrelEvent& event);
    /// Loads here what a taken-up session's receiver played, from where it was.
    void playHere();
    /// Once the player here knows where the ads lie, a resume point in the stream's time is told
    /// as the content's, as every start tells it.
    void resumeTimeInContent();
    /// Lays the library's view into the page's picture area and hands it to the library.
    void lendPlayerView();
    void updateNowPlaying(float rate);
    /// Tells the system again when the position has jumped (a seek, the viewer scrubbing, a break
    /// left, a resume) away from where the information last told counts to.
    void followNowPlayingJump();
    /// Plays the video the end card chose, in place of the one that ended.
    void playNextVideo(const VideoDTO& next, std::optional<EndCardShow> show, const QString& origin);
    /// Reports a failure and tells the viewer; a failure of loading the content may carry the
    /// provider's own wording.
    void handleError(const VideoErrorInformation& info, bool contentLoad = false);
    void streamAuthorised();
    void setState(ContentState::Value state);
    /// Tells the container's exit handler, once, how the player closed.
    void tellContainer(const PlayerExitStatus& status);
    int showAlert(Alert alert);
    /// Shows a web page over the player, paused, and plays on once it is closed.
    bool openInAppPage(const QUrl& page);

    PlayerServices m_services;
    std::pair<QUrl, std::unique_ptr<QObject>> m_schedule;
    CurrentPlayback m_playback;
    PlaybackMeasurement m_measurement;
    PlayerCaptions m_captions;
    ControlRack* m_rack = nullptr;
    AdPresenter* m_ads = nullptr;
    StationPresenter* m_station = nullptr;
    EndCard* m_endCard = nullptr;
    ProgressRecorder* m_progress = nullptr;
    std::unique_ptr<EndOfVideo> m_endOfVideo;
    std::unique_ptr<PlayerAuthorisation> m_authorisation;
    std::unique_ptr<PlayerErrorAlerts> m_errors;
    std::unique_ptr<StillWatchingPrompt> m_stillWatching;
    std::unique_ptr<LiveAvailabilityWait> m_liveWait;
    std::unique_ptr<SecondScreens> m_secondScreens;
    std::unique_ptr<PlaybackControls> m_controls;
    std::unique_ptr<LibraryEventRelay> m_events;
    QPointer<QQuickItem> m_container;
    QUrl m_castImage;

    ContentState::Value m_state = ContentState::Loading;
    QString m_origin;
    std::optional<double> m_resumeFrom;
    std::optional<EndCardShow> m_show;
    bool m_playerLoaded = false;
    bool m_libraryReady = true;
    bool m_libraryFailed = false;
    bool m_startRequested = false;
    bool m_closed = false;
    /// This player has set the system's now-playing information, which goes when it closes.
    bool m_nowPlayingShown = false;
    /// The position and rate last told to the system, and when.
    struct ToldNowPlaying {
        int elapsed = 0;
        float rate = 0;
        QDateTime at;
    };
    std::optional<ToldNowPlaying> m_nowPlayingTold;
    bool m_minimized = false;
    bool m_resumeCasting = false;
    /// Following a resumed session's receiver, with nothing loaded here.
    bool m_takenUp = false;
    /// The taken-up session was stopped at its receiver: nothing is loaded here, and the viewer's
    /// play loads it.
    bool m_loadOnPlay = false;
    /// What a taken-up session played is loaded here: its first picture is reported as a start.
    bool m_startUnreported = false;
    bool m_passUseAgreed = false;
    bool m_homeStationAsked = false;
    std::vector<int> m_alerts;
    LiveMessagingErrors m_liveMessaging;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
