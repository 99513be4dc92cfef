#include "screens/player/PlayerController.h"

#include "api/ContentServices.h"
#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlayerContainerViewManager.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "screens/player/AdPresenter.h"
#include "screens/player/ControlRack.h"
#include "screens/player/EndCard.h"
#include "screens/player/IdleMonitor.h"
#include "screens/player/PlayerAuthorisation.h"
#include "screens/player/PlayerLinks.h"
#include "screens/player/PlayerWaitScreen.h"
#include "screens/player/StationPresenter.h"
#include "screens/player/WatchProgress.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"
#include "ui/kit/CastVolumeSlider.h"
#include "ui/modal/Alerts.h"
#include "ui/text/Strings.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QQuickItem>

#include <cmath>

namespace ostrel {

namespace {
constexpr qint64 kRecordEveryMsec = 5000;
constexpr double kSecondsToRewind = 10.0;
/// Seconds after which closing a player whose video never played is reported.
constexpr double kClosedBeforeVideoPlayedSeconds = 5.0;

} // namespace

PlayerController::PlayerController(PlayerServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    Clock& clock = *m_services.clock;
    m_createdAt = clock.now();
    m_rack = new ControlRack(clock, this);
    m_ads = new AdPresenter(m_services.network, this);
    m_station = new StationPresenter(m_services.stationService, clock, m_services.tablet, this);
    connect(m_station, &StationPresenter::changed, this, &PlayerController::changed);
    m_endCard = new EndCard(clock, this);
    if (!m_services.endCard.videos)
        m_services.endCard.videos = m_services.videos;
    m_endCardModel = std::make_unique<EndCardModel>(m_services.endCard);
    m_authorisation = std::make_unique<PlayerAuthorisation>(*m_services.nimbrel, m_services.signIn);
    m_authorisation->trialRetries = m_services.trialRetries;
    m_authorisation->inTrial = m_services.inTrial;
    m_idle = std::make_unique<IdleMonitor>(clock, m_services.idleThresholdSeconds);

    QPointer<PlayerController> self(this);
    PlayerErrorAlerts::Parts errorParts;
    if (m_services.modals)
        errorParts.showAlert = [self](Alert alert) {
            if (self)
                self->showAlert(std::move(alert));
        };
    errorParts.close = [self](PlayerErrorType type) {
        if (self)
            self->closePlayer(PlayerExitStatus{type}, true);
    };
    errorParts.wordProviderFailure = m_services.wordProviderFailure;
    errorParts.playbackInfo = [self] { return self ? self->playbackInfo() : std::string(); };
    errorParts.homeCallSign = [self]() -> std::optional<std::string> {
        if (!self || !self->m_services.reporter)
            return std::nullopt;
        const auto sign = self->m_services.reporter->homeCallSign();
        return sign ? std::optional<std::string>(sign->toStdString()) : std::nullopt;
    };
    m_errors = std::make_unique<PlayerErrorAlerts>(std::move(errorParts));
    m_ads->pausePlayback = [self] {
        if (self)
            self->pausePlayback();
    };
    m_ads->resumePlayback = [self] {
        if (self)
            self->togglePlayPause();
    };
    m_ads->report = [self](bool started, const PlaybackReporter::Ad& ad) {
        // Ads of the live stream are the station's, not the video's.
        if (!self || self->m_live || !self->m_services.reporter)
            return;
        const QString guid = QString::fromStdString(self->m_guid);
        if (started)
            self->m_services.reporter->adStarted(guid, self->m_position, ad);
        else
            self->m_services.reporter->adEnded(guid, self->m_position, ad);
    };
    m_ads->openPage = [self](const QUrl& page) { return self && self->openInAppPage(page); };
    m_ads->confirmVisit = [self](std::function<void(bool)> answer) {
        if (!self || !self->m_services.modals)
            return answer(true);
        self->showAlert(AdPresenter::visitAlert(std::move(answer)));
    };
    m_station->openPage = [self](const QUrl& page) { return self && self->openInAppPage(page); };
    m_station->openLink = [self](const QUrl& link) {
        if (self && self->m_services.openUrl)
            self->m_services.openUrl(link);
    };
    m_station->canOpen = [](const QUrl& url) { return bool(UrlOpener::check(url)); };
    m_station->willOpenLink = [self] {
        if (self)
            self->pausePlayback();
    };
    // While casting, the volume slider sets the receiver's volume.
    m_rack->castVolume()->onMoved = [self](double volume) {
        if (self)
            self->m_services.nimbrel->setVolume(volume);
    };
    m_endCard->totalSeconds = m_services.autoNextSeconds;
    m_endCard->onPlayNext = [self](bool fromCountdown) {
        if (self)
            self->playNext(fromCountdown);
    };
    m_endCard->onClose = [self] {
        if (self)
            self->close();
    };
    m_authorisation->onNeedsSignIn = [self] {
        if (!self)
            return;
        if (self->m_live) {
            self->m_liveMessaging.insert(LiveMessagingErrors::authentication);
            self->setState(Ready);
            return;
        }
        self->beginSignIn();
    };
    m_authorisation->onSignInCancelled = [self] {
        if (self && !self->m_live)
            self->closePlayer(PlayerExitStatus{}, false);
    };
    m_idle->onTimeout = [self] {
        if (self)
            self->showStillWatchingAlert();
    };
    m_idle->onAlertTimeout = [self] {
        // "Yes" does not stop the minute: only an alert still up closes the player.
        if (!self || !self->m_stillWatchingAlert)
            return;
        self->m_services.modals->dismiss(self->m_stillWatchingAlert);
        self->m_stillWatchingAlert = 0;
        self->closePlayer(PlayerExitStatus{}, true);
    };
    observeLibrary();
}

PlayerController::~PlayerController() {
    // Taken down by its presenter: stop playback and keep progress, but tell nobody, and take
    // the player's own alerts with it.
    m_services.closed = nullptr;
    if (!m_closed)
        closePlayer(PlayerExitStatus{}, true);
    if (m_services.modals)
        for (int id : m_alerts)
            m_services.modals->dismiss(id);
}

bool PlayerController::openInAppPage(const QUrl& page) {
    if (!m_services.presentWebPage)
        return false;
    // Playback goes on once the viewer has closed the page.
    QPointer<PlayerController> self(this);
    return m_services.presentWebPage(page, [self] {
        if (self && !self->m_closed)
            self->togglePlayPause();
    });
}

int PlayerController::showAlert(Alert alert) {
    const int id = m_services.modals->showAlert(std::move(alert));
    m_alerts.push_back(id);
    return id;
}

void PlayerController::configureForVOD(const std::string& guid, std::optional<double> resumeFrom,
                                       const QString& origin) {
    LOG_DEBUG("configureForVOD/resume guid: " + guid);
    m_live = false;
    m_guid = guid;
    m_resumeFrom = resumeFrom;
    m_origin = origin;
}

void PlayerController::configureForLive(const QString& origin) {
    m_live = true;
    m_guid = kLiveAssetId;
    m_origin = origin;
}

void PlayerController::attachPlayerView(QQuickItem* container) {
    // Handed to the library only when playback starts: a module the library makes and drops at
    // once (to read its settings) must not draw into the page.
    m_container = container;
}

void PlayerController::lendPlayerView() {
    if (m_services.containerViews && m_container)
        m_services.containerViews->assignContainerView(m_container);
}

QObject* PlayerController::engineObject() const {
    return m_services.engine;
}

void PlayerController::observeLibrary() {
    NimbrelEventBus& bus = m_services.nimbrel->events();
    // The library posts from inside its own work; every handler runs after it, on the GUI loop.
    auto queued = [this](void (PlayerController::*handler)(const NimbrelEvent&), bool needsSubtype = true) {
        QPointer<PlayerController> self(this);
        return [self, handler, needsSubtype](const NimbrelEvent& event) {
            // A notification without its number says nothing the player can act on.
            if (needsSubtype && !event.subtype)
                return;
            QMetaObject::invokeMethod(
                self.data(),
                [self, handler, event] {
                    if (self && !self->m_closed)
                        (self.data()->*handler)(event);
                },
                Qt::QueuedConnection);
        };
    };
    bus.subscribe(ZREventType::ContentLoad, &m_observer, queued(&PlayerController::onContentLoad));
    bus.subscribe(ZREventType::PlaybackStatus, &m_observer, queued(&PlayerController::onPlaybackStatus));
    bus.subscribe(ZREventType::PlaybackProgressObserver, &m_observer, queued(&PlayerController::onProgress));
    bus.subscribe(ZREventType::AdObserver, &m_observer, queued(&PlayerController::onAd));
    bus.subscribe(ZREventType::StreamTimes, &m_observer, queued(&PlayerController::onStreamTimes, false));
    bus.subscribe(ZREventType::AirplaySession, &m_observer, queued(&PlayerController::onAirplay));
    bus.subscribe(ZREventType::Chromecast, &m_observer, queued(&PlayerController::onCast));
}

bool PlayerController::validatePlaybackAllowed() {
    if (m_services.playbackAllowed())
        return true;
    if (m_services.modals)
        showAlert(cellularPlaybackAlert(m_services.openCellularSetting));
    return false;
}

void PlayerController::setLibraryReady(bool ready) {
    m_libraryReady = ready;
    m_libraryFailed = false;
    if (!ready || !m_startRequested)
        return;
    // The library finishes its own set-up after answering the load; start after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_libraryReady)
                start();
        },
        Qt::QueuedConnection);
}

void PlayerController::libraryFailed() {
    if (m_libraryReady || m_closed)
        return;
    m_libraryFailed = true;
    if (m_startRequested)
        handleError(VideoErrorInformation::unknown(PlayerErrorType::Unknown, kContentLoadStatusFailure,
                                                   "The video library's configuration did not load"));
}

void PlayerController::start() {
    if (m_playerLoaded || m_closed)
        return;
    m_startRequested = true;
    if (!m_libraryReady) {
        setState(Loading);
        if (m_libraryFailed)
            libraryFailed();
        return;
    }
    if (!validatePlaybackAllowed()) {
        closePlayer(PlayerExitStatus{PlayerErrorType::CellularData}, false);
        return;
    }
    setState(Loading);
    if (m_live)
        waitForLiveAvailability();
    else
        loadModel();
}

void PlayerController::loadModel() {
    if (!m_services.videos) {
        handleError(VideoErrorInformation::unknown(PlayerErrorType::Unknown, kContentLoadStatusFailure,
                                                   "No video service"));
        return;
    }
    QPointer<PlayerController> self(this);
    const std::string guid = m_guid;
    m_services.videos->getVideoByGuid(guid, [self, guid](Result<VideoWithIncludes> result) {
        if (!self || self->m_closed || guid != self->m_guid)
            return;
        if (!result) {
            LOG_DEBUG("PlayerViewController: video " + guid +
                      " did not load: " + result.error().description());
            self->setState(Failed);
            self->handleError(VideoErrorInformation::unknown(
                PlayerErrorType::Unknown, kContentLoadStatusFailure, result.error().description()));
            return;
        }
        self->m_show.reset();
        if (!result->shows.empty()) {
            const ShowDTO& show = result->shows.begin()->second;
            self->m_show = EndCardShow{show.id, show.urlAlias.value_or(""), show.shortTitle.value_or(""),
                                       show.description.value_or(""), std::nullopt};
        }
        self->didLoadVideo(result->video);
    });
}

void PlayerController::didLoadVideo(const VideoDTO& video) {
    if (m_video && m_video->guid != video.guid)
        LOG_DEBUG("PlayerViewVODViewModel changed video from: " + m_video->title.value_or("(absent)") +
                  " to " + video.title.value_or("(absent)"));
    m_video = video;
    m_showId = m_show ? std::optional<std::string>(m_show->id) : std::nullopt;
    m_showTitle = m_show ? m_show->title : std::string();
    m_resumeTime = m_resumeFrom.value_or(0);
    if (!m_resumeFrom && m_services.watches)
        m_resumeTime = m_services.watches->resumePosition(video.guid).value_or(0);
    setState(Ready);
    m_endCardModel->cacheNextVideo(video, m_show);
    m_playerLoaded = true;
    playVideo();
}

void PlayerController::playVideo() {
    lendPlayerView();
    PlayerAuthorisation::Request request;
    request.assetId = m_guid;
    request.channelId = m_services.channelId;
    if (m_video) {
        request.free = m_video->entitlement.value_or("") == "free";
        request.title = m_video->title.value_or("");
        request.rating = m_video->vChipRating.value_or("");
        request.fullEpisode = m_video->isFullEpisode();
        request.resumeFrom = m_resumeTime;
        request.season = m_video->seasonNumber;
    }
    request.showTitle = m_showTitle;
    m_authorisation->play(request);
}

void PlayerController::waitForLiveAvailability() {
    if (!m_services.locationAllowed()) {
        m_liveMessaging.insert(LiveMessagingErrors::location);
        setState(Ready);
        QPointer<PlayerController> self(this);
        if (m_services.modals)
            showAlert(locationNeededAlert(m_services.openSettings, [self] {
                if (self)
                    self->closePlayer(PlayerExitStatus{PlayerErrorType::LocationServices}, false);
            }));
        return;
    }
    m_liveMessaging.remove(LiveMessagingErrors::location);
    if (!m_services.availability) {
        playLive();
        return;
    }
    m_waiting = true;
    emit changed();
    // The player waits as the wait screen does, for its own question's answer.
    QPointer<PlayerController> self(this);
    auto stopWaiting = [self] {
        self->m_wait->disappeared();
        self->m_waiting = false;
        emit self->changed();
    };
    m_wait = PlayerWaitScreen::forAnswer(
        *m_services.clock, m_services.waitScreenMsec,
        [self](std::function<void(bool)> answer) {
            self->m_services.availability->refreshLiveVideoAvailability(std::move(answer));
        },
        [self, stopWaiting] {
            stopWaiting();
            self->playLive();
        },
        [self, stopWaiting](const QString& message) {
            stopWaiting();
            if (self->m_closed || self->m_errors->shown())
                return;
            self->setState(Failed);
            self->m_errors->showMessage(message, PlayerErrorType::Geolocation);
        });
    m_wait->appeared();
}

void PlayerController::playLive() {
    setState(Ready);
    m_playerLoaded = true;
    if (m_services.affiliates && m_services.affiliates->currentLocalAffiliate())
        m_station->setStation(m_services.affiliates->currentLocalAffiliate());
    lendPlayerView();
    PlayerAuthorisation::Request request;
    request.assetId = kLiveAssetId;
    request.channelId = m_services.channelId;
    request.live = true;
    request.showTitle = m_station->programmeTitle().toStdString();
    m_authorisation->play(request);
    m_idle->start();
}

void PlayerController::beginSignIn() {
    m_authorisation->beginAuth();
}

void PlayerController::onContentLoad(const NimbrelEvent& event) {
    const auto status = static_cast<ZRContentLoadStatus>(event.subtype.value_or(0));
    LOG_DEBUG("ZRK: Content Load Status: " + ZRContentLoadStatusName(event.subtype.value_or(0)));
    switch (status) {
    case ZRContentLoadStatus::Failure:
    case ZRContentLoadStatus::AuthZTokenFailure:
    case ZRContentLoadStatus::TVEEntitlementError:
        return handleError(VideoErrorInformation::fromContentLoad(event.info), true);
    case ZRContentLoadStatus::AuthZTokenVerified:
    case ZRContentLoadStatus::AuthZVerifiedwithIDM:
        m_liveMessaging.remove(LiveMessagingErrors::authentication);
        emit changed();
        if (m_live)
            streamAuthorised();
        break;
    default:
        break;
    }
}

void PlayerController::onPlaybackStatus(const NimbrelEvent& event) {
    m_status = event.subtype.value_or(0);
    const auto status = static_cast<ZRPlaybackStatus>(m_status);
    if (status == ZRPlaybackStatus::Playing || status == ZRPlaybackStatus::Paused)
        m_rack->restartTimer();
    if (status == ZRPlaybackStatus::Playing)
        updateNowPlaying(1.0f);
    else if (status == ZRPlaybackStatus::Paused || status == ZRPlaybackStatus::Stopped)
        updateNowPlaying(0.0f);
    // Live seconds are counted between stream times while playing; a pause starts the count over.
    if (status != ZRPlaybackStatus::Playing)
        m_liveTickMs.reset();
    LOG_DEBUG("ZRK: Playback Status: " + ZRPlaybackStatusName(m_status));
    emit playbackChanged();
}

void PlayerController::onProgress(const NimbrelEvent& event) {
    const auto progress = static_cast<ZRPlaybackProgress>(event.subtype.value_or(0));
    LOG_DEBUG("ZRK: Playback Progress Event: " + ZRPlaybackProgressName(event.subtype.value_or(0)));
    switch (progress) {
    case ZRPlaybackProgress::Started:
        if (!m_started) {
            m_started = true;
            if (m_services.reporter)
                m_services.reporter->videoStarted(QString::fromStdString(m_guid), title(), m_resumeTime,
                                                  m_live);
            m_rack->update(true, true, true);
        }
        emit playbackChanged();
        break;
    case ZRPlaybackProgress::ReachedTheEnd:
        if (!m_live)
            showEndOfVideoUI();
        break;
    case ZRPlaybackProgress::NewProgramComplete:
        // The library has checked the station again for the programme now on air.
        if (m_live && event.info && m_station->programmeChecked(*event.info) && m_services.reporter)
            m_services.reporter->programmeChanged(*m_station->station());
        break;
    default:
        break;
    }
}

void PlayerController::onAd(const NimbrelEvent& event) {
    m_ads->handle(*event.subtype, event.info);
    LOG_DEBUG("ZRK: Ad Event: " + ZRAdObserverName(*event.subtype));
}

void PlayerController::onStreamTimes(const NimbrelEvent& event) {
    if (!event.info || !event.info->position)
        return;
    m_position = *event.info->position;
    const Json& extra = event.info->extra;
    if (extra.is_object() && extra.contains("duration") && extra["duration"].is_number())
        m_duration = extra["duration"].get<double>();
    emit playbackChanged();
    const qint64 now = m_services.clock->now().toMSecsSinceEpoch();
    if (m_live && isPlaying()) {
        if (m_liveTickMs && m_services.reporter)
            m_services.reporter->liveSecondsPlayed(double(now - *m_liveTickMs) / 1000);
        m_liveTickMs = now;
    }
    if (now - m_lastRecordMs >= kRecordEveryMsec) {
        m_lastRecordMs = now;
        recordProgress();
    }
}

void PlayerController::recordProgress(std::optional<double> forcedShare) {
    if (m_live || !m_video || !m_services.watches)
        return;
    const WatchReport report = forcedShare
                                   ? watchReport(*m_video, m_showTitle, m_duration, m_duration, forcedShare)
                                   : watchReport(*m_video, m_showTitle, m_position, m_duration);
    QPointer<PlayerController> self(this);
    m_services.watches->record(report, [self] {
        if (self)
            emit self->didUpdateProgress();
    });
}

void PlayerController::showEndOfVideoUI() {
    // The end may be reported more than once; the card already up keeps its countdown.
    if (m_endCard->isShown())
        return;
    recordProgress(1.0);
    if (!m_endCardModel->hasNextContent()) {
        LOG_DEBUG("Endcard: Cound not create endcard");
        closePlayer(PlayerExitStatus{}, false);
        return;
    }
    m_rack->setEndCardShown(true);
    m_endCard->configure(*m_endCardModel);
}

void PlayerController::reportEndCardOutcome(const QString& outcome) {
    if (m_services.reporter && m_endCard->isShown())
        m_services.reporter->endCardLeft(QString::fromStdString(m_guid),
                                         m_endCard->outcome(outcome, *m_endCardModel));
}

void PlayerController::playNext(bool fromCountdown) {
    reportEndCardOutcome(fromCountdown ? QStringLiteral("Auto-Play") : QStringLiteral("Play Now"));
    const auto next = m_endCardModel->nextVideoRecord();
    if (!next) {
        // A recommended show: its page opens in the player's place.
        if (const auto show = m_endCardModel->nextShow()) {
            closePlayer(PlayerExitStatus{}, false);
            if (m_services.openShow)
                m_services.openShow(*show);
        }
        return;
    }
    LOG_DEBUG(std::string("Endcard: play next ") + (fromCountdown ? "after the countdown" : "on a tap"));
    // The video just finished counts as watched to the end, credits or not.
    recordProgress(1.0);
    m_endCard->hide();
    m_rack->setEndCardShown(false);
    if (m_services.reporter)
        m_services.reporter->videoEnded(QString::fromStdString(m_guid), m_position, m_duration);
    const EndCardShow show = m_endCardModel->nextVideoShow().value_or(EndCardShow{});
    m_show = show.id.empty() ? std::nullopt : std::optional<EndCardShow>(show);
    m_origin = fromCountdown ? QStringLiteral("AutoPlay") : QStringLiteral("EndCard");
    if (m_services.reporter)
        m_services.reporter->nextVideoChosen(m_origin, m_endCardModel->nextRecommendationType());
    m_guid = next->guid;
    m_resumeFrom = 0;
    m_started = false;
    m_position = 0;
    m_duration = 0;
    emit playbackChanged();
    didLoadVideo(*next);
}

void PlayerController::handleError(const VideoErrorInformation& info, bool contentLoad) {
    if (m_closed)
        return;
    if (m_services.reporter)
        m_services.reporter->playbackError(QString::fromStdString(m_guid),
                                           QString::fromStdString(info.fCode.value_or("Not Provided")),
                                           QString::fromStdString(info.errorMessage.value_or("")));
    if (!m_errors->shown())
        setState(Failed);
    if (contentLoad)
        m_errors->contentLoadFailed(info);
    else
        m_errors->playbackFailed(info);
}

void PlayerController::displayPlaybackErrorAlert(PlayerErrorType type) {
    if (m_closed || m_errors->shown())
        return;
    if (m_errors->displayPlaybackErrorAlert(type))
        setState(Failed);
}

void PlayerController::showStillWatchingAlert() {
    if (!m_services.modals)
        return;
    pausePlayback();
    QPointer<PlayerController> self(this);
    m_stillWatchingAlert =
        showAlert({QString(),
                   Strings::text(QStringLiteral("Video-Player-Alert-Still-Watching-Title")),
                   {{I18Strings::no(), AlertAction::Role::cancel,
                     [self] {
                         if (!self)
                             return;
                         self->m_stillWatchingAlert = 0;
                         self->closePlayer(PlayerExitStatus{}, true);
                     }},
                    {I18Strings::yes(), AlertAction::Role::normal, [self] {
                         if (!self)
                             return;
                         self->m_idle->resetUserIdleState();
                         self->togglePlayPause();
                         self->m_stillWatchingAlert = 0;
                     }}}});
    m_idle->startAlertTimer();
}

void PlayerController::userActivity() {
    if (m_live)
        m_idle->resetUserIdleState();
}

int PlayerController::playVideoAttempts() const {
    return m_authorisation->attempts();
}

bool PlayerController::isPlaying() const {
    return m_status == static_cast<unsigned>(ZRPlaybackStatus::Playing);
}

bool PlayerController::captionsEnabled() const {
    return m_services.nimbrel->isClosedCaptionDisplayEnabled();
}

void PlayerController::pausePlayback() {
    const auto status = static_cast<ZRPlaybackStatus>(m_status);
    if (status != ZRPlaybackStatus::Stopped && status != ZRPlaybackStatus::Paused)
        m_services.nimbrel->pause();
}

void PlayerController::togglePlayPause() {
    if (isPlaying()) {
        m_services.nimbrel->pause();
        return;
    }
    if (!validatePlaybackAllowed())
        return;
    m_services.nimbrel->play();
}

void PlayerController::tapPicture() {
    userActivity();
    const auto status = static_cast<ZRPlaybackStatus>(m_status);
    // A stopped or paused player plays again on a tap where this connection may play video;
    // elsewhere the tap only shows or hides the controls, as it does while playing.
    const bool halted = status == ZRPlaybackStatus::Stopped || status == ZRPlaybackStatus::Paused;
    if (m_started && halted && m_services.playbackAllowed()) {
        m_services.nimbrel->play();
        m_rack->update(true, true, true);
        return;
    }
    m_rack->update(!m_rack->isVisible(), true, true);
}

void PlayerController::seekTo(double share) {
    if (m_live || m_duration <= 0 || m_ads->inAd())
        return;
    seekToPosition(std::clamp(share, 0.0, 1.0) * m_duration);
}

void PlayerController::updateNowPlaying(float rate) {
    if (m_live || !m_services.nowPlaying)
        return;
    std::optional<double> duration;
    if (m_video && m_video->runTime)
        duration = double(*m_video->runTime);
    const int elapsed = std::isfinite(m_position) ? int(m_position) : 0;
    m_services.nowPlaying->setNowPlaying(
        nowPlayingInfo(m_guid, duration, elapsed, rate, m_services.providerUserId()));
}

void PlayerController::seekToPosition(double seconds) {
    m_services.nimbrel->seek(seconds);
    // A paused player reports no times until it plays again: the scrubber shows the new place now.
    m_position = seconds;
    emit playbackChanged();
    m_rack->restartTimer();
}

void PlayerController::rewind() {
    if (m_live || m_ads->inAd())
        return;
    seekToPosition(std::max(0.0, m_position - kSecondsToRewind));
}

void PlayerController::toggleCaptions() {
    Nimbrel& nim = *m_services.nimbrel;
    m_rack->restartTimer();
    if (const auto key =
            m_rack->captionsAlertKey(nim.isDeviceClosedCaptionDisplayEnabled(), m_services.mainBrand)) {
        if (m_services.modals)
            showAlert({QString(), Strings::text(*key), {{I18Strings::ok(), AlertAction::Role::normal, {}}}});
        return;
    }
    nim.setPlayerClosedCaptionButtonTapped(true);
    nim.setClosedCaptionDisplayEnabled(!nim.isClosedCaptionDisplayEnabled());
    if (m_services.engine)
        m_services.engine->setCaptionsEnabled(nim.isClosedCaptionDisplayEnabled());
    emit playbackChanged();
}

void PlayerController::shareVideo() {
    pausePlayback();
    QPointer<PlayerController> self(this);
    m_services.gated([self] {
        if (self && self->m_services.share)
            self->m_services.share(self->shareLink(), self->title());
    });
}

QString PlayerController::shareLink() const {
    if (m_live)
        return QString::fromStdString(m_services.liveShareLink);
    return QString::fromStdString(videoShareLink(m_video, m_services.shareLinks));
}

std::string PlayerController::playbackInfo() const {
    if (m_live)
        return livePlaybackInfo(m_guid, m_services.providerId(), m_station->callsign().toStdString(),
                                m_station->programmeTitle().toStdString(),
                                m_station->programmeTitle().toStdString());
    return vodPlaybackInfo(m_video, m_guid, m_services.providerId(), m_showTitle);
}

void PlayerController::onAirplay(const NimbrelEvent& event) {
    // Back on this screen the picture waits for the viewer; no second screen mirrors it here.
    if (m_rack->airplaySessionChanged(*event.subtype) && !m_rack->isStreaming())
        pausePlayback();
    LOG_DEBUG("ZRK: Airplay Session Event: " + ZRAirplaySessionName(*event.subtype));
}

void PlayerController::onCast(const NimbrelEvent& event) {
    if (m_rack->castStatusChanged(*event.subtype)) {
        m_ads->setCasting(m_rack->isCasting());
        if (m_rack->isCasting())
            m_rack->castVolume()->setValue(m_services.nimbrel->volume(), false);
    }
    LOG_DEBUG("ZRK: Google Cast Status Event: " + ZRChromecastName(*event.subtype));
}

void PlayerController::streamAuthorised() {
    // The viewer's home station is looked up once, for the main brand's stream, unless known.
    PlaybackReporter* reporter = m_services.reporter;
    if (!m_services.mainBrand || m_homeStationAsked || !reporter || reporter->homeCallSign())
        return;
    m_homeStationAsked = true;
    std::string dma;
    if (m_services.affiliates)
        if (const auto& station = m_services.affiliates->currentLocalAffiliate())
            dma = station->dmaCode.value_or("");
    m_authorisation->lookUpHomeStation(*reporter, m_services.providerId().value_or(""),
                                       m_services.providerUserId().value_or(""), dma);
}

void PlayerController::close() {
    reportEndCardOutcome(QStringLiteral("Close"));
    closePlayer(PlayerExitStatus{}, true);
}

void PlayerController::closePlayer(PlayerExitStatus status, bool trackProgress) {
    if (m_closed)
        return;
    m_closed = true;
    if (trackProgress)
        recordProgress();
    m_idle->stop();
    m_endCard->stopTimer();
    if (m_wait)
        m_wait->disappeared();
    m_services.nimbrel->events().unsubscribeAll(&m_observer);
    // A viewer who gave up waiting for a video that never played is worth knowing about; a short
    // wait, or one that ended in an error already reported, is not.
    const double waited = static_cast<double>(m_createdAt.msecsTo(m_services.clock->now())) / 1000.0;
    if (!m_started && !m_errors->didLogVideoPlaybackError() && waited > kClosedBeforeVideoPlayedSeconds &&
        m_services.reporter)
        m_services.reporter->closedBeforeVideoPlayed(QString::fromStdString(m_guid), waited, m_resumeTime);
    if (m_playerLoaded) {
        m_services.nimbrel->stop();
        // A playback that never started has no end to report either.
        if (m_started && m_services.reporter)
            m_services.reporter->videoEnded(QString::fromStdString(m_guid), m_position, m_duration);
    }
    if (m_services.containerViews)
        m_services.containerViews->takeBack(m_container);
    if (m_services.closed)
        m_services.closed(status);
}

void PlayerController::setState(State state) {
    m_state = state;
    emit changed();
}

QString PlayerController::title() const {
    if (m_live) {
        if (!m_station->programmeTitle().isEmpty())
            return m_station->programmeTitle();
        return m_station->callsign().isEmpty() ? Strings::text(QStringLiteral("Player-Live-Title"))
                                               : m_station->callsign();
    }
    return m_video ? QString::fromStdString(m_video->title.value_or("")) : QString();
}

QString PlayerController::episodeInfo() const {
    if (m_live)
        return m_station->seasonEpisode();
    return m_video ? vodEpisodeLine(*m_video) : QString();
}

QString PlayerController::rating() const {
    return m_video ? QString::fromStdString(m_video->vChipRating.value_or("")).toUpper() : QString();
}

QString PlayerController::description() const {
    if (m_live)
        return m_station->programmeDescription();
    return m_video ? QString::fromStdString(m_video->description.value_or("")) : QString();
}

} // namespace ostrel
