#pragma once

#include "api/VideoDTO.h"
#include "screens/player/AdPresenter.h"
#include "screens/player/ControlRack.h"
#include "screens/player/EndCard.h"
#include "screens/player/LiveMessagingErrors.h"
#include "screens/player/NowPlaying.h"
#include "screens/player/PlaybackErrors.h"
#include "screens/player/PlayerAuthorisation.h"
#include "screens/player/PlayerErrorAlerts.h"
#include "screens/player/PlayerPresentation.h"
#include "screens/player/StationPresenter.h"
#include "ui/modal/ModalStack.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace ostrel {

class AdPresenter;
class Clock;
class ControlRack;
class EndCard;
class EndCardModel;
class IdleMonitor;
class LiveVideoAvailabilityManager;
class LocalAffiliateManager;
class LocalAffiliateService;
class ModalStack;
class Nimbrel;
class PlaybackEngine;
class PlaybackReporter;
class PlayerAuthorisation;
class PlayerContainerViewManager;
class PlayerWaitScreen;
class StationPresenter;
class TimerHandle;
class VideoService;
class WatchRecorder;
struct NimbrelEvent;

/// How the player was closed: with the error that ended it, or none for a normal close.
struct PlayerExitStatus {
    std::optional<PlayerErrorType> error;
};

/// What the player screen works with. The app fills it; tests fill their own.
struct PlayerServices {
    Nimbrel* nimbrel = nullptr;
    /// The shared player under the library, read for captions and the picture; may be none.
    PlaybackEngine* engine = nullptr;
    /// The view the library draws into, lent to the page while it plays; none shows no picture.
    PlayerContainerViewManager* containerViews = nullptr;
    Clock* clock = nullptr;
    VideoService* videos = nullptr;
    WatchRecorder* watches = nullptr;
    PlaybackReporter* reporter = nullptr;
    LocalAffiliateService* stationService = nullptr;
    LocalAffiliateManager* affiliates = nullptr;
    LiveVideoAvailabilityManager* availability = nullptr;
    QNetworkAccessManager* network = nullptr;
    ModalStack* modals = nullptr;
    /// Video may play on the current connection (cellular only when the user allows it).
    std::function<bool()> playbackAllowed = [] { return true; };
    /// Location services are on and allowed for the app.
    std::function<bool()> locationAllowed = [] { return true; };
    /// Opens the system's settings (location services).
    std::function<void()> openSettings;
    /// Opens the app's settings at the playback-over-cellular switch; none while the app has no
    /// settings screen, and the alert then offers no way there.
    std::function<void()> openCellularSetting;
    /// Hands a link to the system (station and store links).
    std::function<void(const QUrl&)> openUrl;
    /// Shows a web page inside the app; `closed` runs once the viewer has closed it. False when
    /// no page could be shown.
    std::function<bool(const QUrl&, std::function<void()> closed)> presentWebPage;
    /// Offers a link to share (the share sheet).
    std::function<void(const QString& link, const QString& title)> share;
    /// Runs a grown-up feature behind the parental gate, once the gate has gone.
    std::function<void(std::function<void()>)> gated = [](std::function<void()> feature) { feature(); };
    /// The TV provider's wording of a failure; none keeps the default texts.
    std::function<void(const std::optional<std::string>&, const std::optional<std::string>&,
                       const std::string&, ErrorWording, std::function<void(ErrorWording)>)>
        wordProviderFailure;
    /// The share link's configured pieces, and the live stream's link.
    ShareLinkSettings shareLinks;
    std::string liveShareLink;
    /// The id of the TV provider the viewer signed in with, when there is one.
    std::function<std::optional<std::string>()> providerId = [] { return std::nullopt; };
    /// Attempts allowed under the preview pass before the viewer is asked to sign in.
    int trialRetries = 0;
    /// The viewer watches under the preview pass.
    std::function<bool()> inTrial = [] { return false; };
    /// The build is the network's main brand.
    bool mainBrand = true;
    /// Opens TV-provider sign-in over the player and answers whether the viewer signed in.
    SignInOpener signIn;
    /// The player is done; the presenter takes it off screen.
    std::function<void(PlayerExitStatus)> closed;
    /// Seconds the end card counts down.
    std::function<int()> autoNextSeconds = [] { return 10; };
    /// What the end card chooses the next video or show from; its video service defaults to `videos`.
    EndCardSources endCard;
    /// The system's now-playing information; may be none.
    NowPlayingCentre* nowPlaying = nullptr;
    /// The user id of the TV provider the viewer signed in with, when there is one.
    std::function<std::optional<std::string>()> providerUserId = [] { return std::nullopt; };
    /// Opens a show's page; the player has closed by then.
    std::function<void(const EndCardShow&)> openShow;
    std::string channelId = "ostrel";
    bool tablet = false;
    double idleThresholdSeconds = 14400;
    int waitScreenMsec = 10000;
};

/// The player screen: plays one on-demand video or the live stream through the video-platform
/// library, and reacts to its notifications. It owns the screen's state and hands the parts of it
/// to named collaborators: the control rack, authorisation, ads, the station and the end card.
class PlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app's screen factory")
    Q_PROPERTY(int state READ state NOTIFY changed)
    Q_PROPERTY(bool live READ isLive NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString episodeInfo READ episodeInfo NOTIFY changed)
    Q_PROPERTY(QString rating READ rating NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playbackChanged)
    Q_PROPERTY(double position READ position NOTIFY playbackChanged)
    Q_PROPERTY(double duration READ duration NOTIFY playbackChanged)
    Q_PROPERTY(bool started READ hasStarted NOTIFY playbackChanged)
    Q_PROPERTY(bool captionsEnabled READ captionsEnabled NOTIFY playbackChanged)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY changed)
    Q_PROPERTY(QString liveMessage READ liveMessage NOTIFY changed)
    Q_PROPERTY(bool needsSignIn READ needsSignIn NOTIFY changed)
    Q_PROPERTY(QString shareLink READ shareLink NOTIFY changed)
    Q_PROPERTY(QObject* engine READ engineObject CONSTANT)
    Q_PROPERTY(ostrel::ControlRack* rack READ rack CONSTANT)
    Q_PROPERTY(ostrel::AdPresenter* ads READ ads CONSTANT)
    Q_PROPERTY(ostrel::StationPresenter* station READ station CONSTANT)
    Q_PROPERTY(ostrel::EndCard* endCard READ endCard CONSTANT)

public:
    enum State { Loading = 0, Ready = 1, Empty = 2, Failed = 3 };
    Q_ENUM(State)

    explicit PlayerController(PlayerServices services, QObject* parent = nullptr);
    ~PlayerController() override;

    /// Plays an on-demand video; without `resumeFrom` it resumes where the viewer stopped.
    void configureForVOD(const std::string& guid, std::optional<double> resumeFrom, const QString& origin);
    void configureForLive(const QString& origin);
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
    Q_INVOKABLE void beginSignIn();
    /// Any touch on the screen: keeps a live viewer from timing out.
    Q_INVOKABLE void userActivity();
    /// The viewer closes the player; leaving an end card that way is its "Close" outcome.
    Q_INVOKABLE void close();

    void pausePlayback();
    void closePlayer(PlayerExitStatus status, bool trackProgress);

    int state() const { return m_state; }
    bool isLive() const { return m_live; }
    QString title() const;
    QString episodeInfo() const;
    QString rating() const;
    QString description() const;
    bool isPlaying() const;
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    bool hasStarted() const { return m_started; }
    bool captionsEnabled() const;
    bool isWaiting() const { return m_waiting; }
    QString liveMessage() const { return m_liveMessaging.message().value_or(QString()); }
    bool needsSignIn() const { return m_liveMessaging.contains(LiveMessagingErrors::authentication); }
    /// The link the share button offers.
    QString shareLink() const;
    /// One line about what plays, for the logs.
    std::string playbackInfo() const;
    const PlayerErrorAlerts& errors() const { return *m_errors; }
    bool isClosed() const { return m_closed; }
    const std::optional<VideoDTO>& video() const { return m_video; }
    const LiveMessagingErrors& liveMessaging() const { return m_liveMessaging; }
    int playVideoAttempts() const;
    QObject* engineObject() const;
    ControlRack* rack() const { return m_rack; }
    AdPresenter* ads() const { return m_ads; }
    StationPresenter* station() const { return m_station; }
    EndCard* endCard() const { return m_endCard; }
    EndCardModel& endCardModel() { return *m_endCardModel; }

signals:
    void changed();
    void playbackChanged();
    /// Progress was recorded (continue watching may have changed).
    void didUpdateProgress();

private:
    void observeLibrary();
    void onContentLoad(const NimbrelEvent& event);
    void onPlaybackStatus(const NimbrelEvent& event);
    void onProgress(const NimbrelEvent& event);
    void onAd(const NimbrelEvent& event);
    void onStreamTimes(const NimbrelEvent& event);
    void loadModel();
    void didLoadVideo(const VideoDTO& video);
    void playVideo();
    void playLive();
    /// Lays the library's view into the page's picture area and hands it to the library.
    void lendPlayerView();
    void waitForLiveAvailability();
    void seekToPosition(double seconds);
    void updateNowPlaying(float rate);
    void showEndOfVideoUI();
    /// Tells the reporter how the viewer left the end card.
    void reportEndCardOutcome(const QString& outcome);
    void playNext(bool fromCountdown);
    void recordProgress(std::optional<double> forcedShare = std::nullopt);
    /// Reports a failure and tells the viewer; a failure of loading the content may carry the
    /// provider's own wording.
    void handleError(const VideoErrorInformation& info, bool contentLoad = false);
    void displayPlaybackErrorAlert(PlayerErrorType type);
    void onAirplay(const NimbrelEvent& event);
    void onCast(const NimbrelEvent& event);
    void streamAuthorised();
    void showStillWatchingAlert();
    bool validatePlaybackAllowed();
    void setState(State state);
    int showAlert(Alert alert);
    /// Shows a web page over the player, paused, and plays on once it is closed.
    bool openInAppPage(const QUrl& page);

    PlayerServices m_services;
    ControlRack* m_rack = nullptr;
    AdPresenter* m_ads = nullptr;
    StationPresenter* m_station = nullptr;
    EndCard* m_endCard = nullptr;
    std::unique_ptr<EndCardModel> m_endCardModel;
    std::unique_ptr<PlayerAuthorisation> m_authorisation;
    std::unique_ptr<PlayerErrorAlerts> m_errors;
    std::unique_ptr<IdleMonitor> m_idle;
    std::unique_ptr<PlayerWaitScreen> m_wait;
    QPointer<QQuickItem> m_container;
    QObject m_observer; // receiver of the library's notifications while the player is open

    State m_state = Loading;
    bool m_live = false;
    std::string m_guid;
    QString m_origin;
    std::optional<double> m_resumeFrom;
    double m_resumeTime = 0;
    std::optional<VideoDTO> m_video;
    std::optional<std::string> m_showId;
    std::string m_showTitle;
    std::optional<EndCardShow> m_show;
    unsigned m_status = 0;
    double m_position = 0;
    double m_duration = 0;
    qint64 m_lastRecordMs = 0;
    std::optional<qint64> m_liveTickMs;
    bool m_started = false;
    bool m_playerLoaded = false;
    bool m_libraryReady = true;
    bool m_libraryFailed = false;
    bool m_startRequested = false;
    bool m_closed = false;
    bool m_waiting = false;
    bool m_homeStationAsked = false;
    int m_stillWatchingAlert = 0;
    std::vector<int> m_alerts;
    LiveMessagingErrors m_liveMessaging;
};

} // namespace ostrel
