/*
 * Runs one viewing, live or on demand, from configuration to close. start() waits for the library
 * and for permission to play, then goes through waitForLiveAvailability() and playLive(), or
 * through loadModel(), didLoadVideo() and playVideo(); both paths end in the authorisation object
 * unless a cast is taken up. Library events come back through the relay into m_playback, which the
 * controls, the progress recorder and the measurement share. m_closed marks the end: closePlayer()
 * sets it first, and the lifetime guard covers callbacks that outlive the object.
 */
#include "screens/player/PlayerController.h"

#include "api/ContentServices.h"
#include "api/ImageDTO.h"
#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlayerContainerViewManager.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "screens/player/AdPresenter.h"
#include "screens/player/ControlRack.h"
#include "screens/player/EndCard.h"
#include "screens/player/EndOfVideo.h"
#include "screens/player/LibraryEventRelay.h"
#include "screens/player/LiveAvailabilityWait.h"
#include "screens/player/PlaybackControls.h"
#include "screens/player/PlayerAuthorisation.h"
#include "screens/player/PlayerLinks.h"
#include "screens/player/ProgressRecorder.h"
#include "screens/player/SecondScreens.h"
#include "screens/player/StationPresenter.h"
#include "screens/player/StillWatchingPrompt.h"
#include "screens/player/WatchProgress.h"
#include "station/LocalAffiliateManager.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

/// The video's related picture at the size the cast screens draw it.
QUrl wideImage(const VideoDTO& video, const ById<ImageDTO>& images) {
    const ImageDTO* image = relatedRecord(video.relationships, "image", images);
    // No other size is tried: a video without a related image, without derivatives or without this
    // one gets an empty URL.
    if (!image || !image->derivatives)
        return {};
    const auto it = image->derivatives->find(Derivative::SixteenNine350x2);
    return it == image->derivatives->end() ? QUrl() : QUrl(QString::fromStdString(it->second));
}
} // namespace

// The argument is moved from first, and what follows reads m_services instead. That member must
// therefore be declared ahead of m_measurement and m_captions, which are built from it.
PlayerController::PlayerController(PlayerServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_measurement(m_playback, m_services.reporter, *m_services.clock)
    , m_captions(*m_services.nimbrel, m_services.engine) {
    Clock& clock = *m_services.clock;
    // The fade is an animation: it keeps real time, as the scene's own animations do, not the
    // app's clock, which tests move by hand.
    static SystemClock animationTime;
    m_rack = new ControlRack(clock, animationTime, this);
    // QPointer turns null when the engine is destroyed, so a late call from the rack then does
    // nothing and reached is not called.
    if (QPointer<PlaybackEngine> engine = m_services.engine)
        m_rack->setPictureCall([engine](QObject* context, std::function<void()> reached) {
            if (engine)
                engine->callAtNextPicture(context, std::move(reached));
        });
    m_ads = new AdPresenter(m_services.network, this);
    m_station = new StationPresenter(m_services.stationService, clock, m_services.tablet, this);
    connect(m_station, &StationPresenter::changed, this, &PlayerController::changed);
    m_endCard = new EndCard(clock, this);
    m_authorisation = std::make_unique<PlayerAuthorisation>(*m_services.nimbrel, m_services.signIn);
    m_authorisation->trialRetries = m_services.trialRetries;
    m_authorisation->inTrial = m_services.inTrial;
    m_progress = new ProgressRecorder(m_playback, m_services.watches, clock, this);
    connect(m_progress, &ProgressRecorder::recorded, this, &PlayerController::didUpdateProgress);
    // The make and wire calls depend on what exists by now: the end of video needs the end card,
    // rack and recorder, the controls need the rack and ads. observeLibrary() comes last because
    // its handlers reach into nearly all of these parts.
    makeEndOfVideo();
    if (m_services.availability)
        m_liveWait = std::make_unique<LiveAvailabilityWait>(*m_services.availability, clock,
                                                            m_services.waitScreenMsec);
    makePlaybackControls();
    makeStillWatchingPrompt();
    makeErrorAlerts();
    wirePresenters();
    wireAuthorisation();
    observeLibrary();
}

PlayerController::~PlayerController() {
    // Taken down by its presenter: stop playback and keep progress, but tell nobody, and take
    // the player's own alerts with it.
    m_services.closed = nullptr;
    m_services.dismiss = nullptr;
    willClose = nullptr;
    // A player that has closed already must not stop the library again, which may be playing for
    // someone else by now. Otherwise progress is recorded here as on an ordinary close.
    if (!m_closed)
        closePlayer(PlayerExitStatus{}, true);
    if (m_services.modals)
        for (int id : m_alerts)
            m_services.modals->dismiss(id);
}

void PlayerController::makeErrorAlerts() {
    PlayerErrorAlerts::Parts parts;
    if (m_services.modals)
        parts.showAlert = m_lifetime.bind([this](Alert alert) { showAlert(std::move(alert)); });
    // Closing after an error still records progress, and the type travels in the exit status,
    // where tellContainer() turns it into success = false.
    parts.close =
        m_lifetime.bind([this](PlayerErrorType type) { closePlayer(PlayerExitStatus{type}, true); });
    parts.wordProviderFailure = m_services.wordProviderFailure;
    // Calls that return a value test the token themselves and give an empty answer once the
    // controller has gone; bind() is used for calls with nothing to return.
    parts.playbackInfo = [this, alive = m_lifetime.token()] {
        return alive.alive() ? playbackInfo() : std::string();
    };
    parts.homeCallSign = [this, alive = m_lifetime.token()]() -> std::optional<std::string> {
        return alive.alive() ? m_measurement.homeCallSign() : std::nullopt;
    };
    m_errors = std::make_unique<PlayerErrorAlerts>(std::move(parts));
}

void PlayerController::wirePresenters() {
    const LifetimeGuard::Token alive = m_lifetime.token();
    const auto openPage = [this, alive](const QUrl& page) { return alive.alive() && openInAppPage(page); };
    m_ads->pausePlayback = m_lifetime.bind([this] { pausePlayback(); });
    m_ads->resumePlayback = m_lifetime.bind([this] { togglePlayPause(); });
    m_ads->report = m_lifetime.bind(
        [this](bool started, const PlaybackReporter::Ad& ad) { m_measurement.ad(started, ad); });
    m_ads->openPage = openPage;
    // With no modal stack to ask on, or with the controller gone, the visit counts as agreed and
    // answer(true) runs at once. Otherwise the alert takes over the answer callback.
    m_ads->confirmVisit = [this, alive](std::function<void(bool)> answer) {
        if (!alive.alive() || !m_services.modals)
            return answer(true);
        showAlert(AdPresenter::visitAlert(std::move(answer)));
    };
    m_station->openPage = openPage;
    m_station->openLink = m_lifetime.bind([this](const QUrl& link) {
        if (m_services.openUrl)
            m_services.openUrl(link);
    });
    m_station->canOpen = [](const QUrl& url) { return bool(UrlOpener::check(url)); };
    m_station->willOpenLink = m_lifetime.bind([this] { pausePlayback(); });
    m_secondScreens =
        std::make_unique<SecondScreens>(*m_services.nimbrel, *m_rack, *m_ads, [this] { pausePlayback(); });
}

void PlayerController::makePlaybackControls() {
    PlaybackControls::Parts parts;
    parts.playbackAllowed = m_services.playbackAllowed;
    // These callbacks capture this without the guard: the controller owns the controls that hold
    // them.
    parts.refused = [this] {
        if (m_services.modals)
            showAlert(cellularPlaybackAlert(m_services.openCellularSetting));
    };
    parts.moved = [this] { emit playbackChanged(); };
    // Answers true when the play press was used up by loading the media here, which is needed
    // after a cast that stopped at the receiver. playHere() clears m_loadOnPlay, so the next press
    // gets false and is handled as ordinary play.
    parts.loadToPlay = [this] {
        if (!m_loadOnPlay || m_closed)
            return false;
        playHere();
        return true;
    };
    m_controls = std::make_unique<PlaybackControls>(*m_services.nimbrel, m_playback, *m_rack, *m_ads,
                                                    std::move(parts));
}

void PlayerController::makeEndOfVideo() {
    EndOfVideo::Actions actions;
    // Two ways out with different effects: this one records no progress, while the end card's
    // onClose below goes through close(), which tells the end of video that the viewer left and
    // records progress.
    actions.close = m_lifetime.bind([this] { closePlayer(PlayerExitStatus{}, false); });
    actions.openShow = m_services.openShow;
    actions.playNext =
        m_lifetime.bind([this](const VideoDTO& next, std::optional<EndCardShow> show, const QString& origin) {
            playNextVideo(next, std::move(show), origin);
        });
    EndCardSources sources = m_services.endCard;
    // Sources that bring no video service of their own use the one the player loads from.
    if (!sources.videos)
        sources.videos = m_services.videos;
    m_endOfVideo = std::make_unique<EndOfVideo>(*m_endCard, std::move(sources), *m_rack, *m_progress,
                                                m_measurement, std::move(actions));
    m_endCard->totalSeconds = m_services.autoNextSeconds;
    m_endCard->onPlayNext =
        m_lifetime.bind([this](bool fromCountdown) { m_endOfVideo->playNext(fromCountdown); });
    m_endCard->onClose = m_lifetime.bind([this] { close(); });
}

void PlayerController::wireAuthorisation() {
    // Live playback does not go straight to sign-in. It notes the authentication message and
    // becomes Ready rather than Failed, and onContentLoad() takes the message away once
    // authorisation is verified. A video has nothing to show meanwhile, so sign-in begins at once.
    m_authorisation->onNeedsSignIn = m_lifetime.bind([this] {
        if (m_playback.live) {
            m_liveMessaging.insert(LiveMessagingErrors::authentication);
            setState(ContentState::Ready);
            return;
        }
        beginSignIn();
    });
    // Cancelling closes the player of a video, without recording progress, but leaves a live one
    // open with its message.
    m_authorisation->onSignInCancelled = m_lifetime.bind([this] {
        if (!m_playback.live)
            closePlayer(PlayerExitStatus{}, false);
    });
}

void PlayerController::makeStillWatchingPrompt() {
    StillWatchingPrompt::Actions actions;
    actions.pause = m_lifetime.bind([this] { pausePlayback(); });
    actions.playOn = m_lifetime.bind([this] { togglePlayPause(); });
    actions.close = m_lifetime.bind([this] { closePlayer(PlayerExitStatus{}, true); });
    actions.showAlert = [this, alive = m_lifetime.token()](Alert alert) {
        return alive.alive() ? showAlert(std::move(alert)) : 0;
    };
    m_stillWatching = std::make_unique<StillWatchingPrompt>(
        *m_services.clock, m_services.idleThresholdSeconds, m_services.modals, std::move(actions));
}

bool PlayerController::openInAppPage(const QUrl& page) {
    // False tells the caller that no page was opened, so playback has nothing to wait for.
    if (!m_services.presentWebPage)
        return false;
    // Playback goes on once the viewer has closed the page.
    return m_services.presentWebPage(page, m_lifetime.bind([this] {
        // The guard covers a controller that was destroyed while the page was open; this test
        // covers one that has closed but still exists.
        if (!m_closed)
            togglePlayPause();
    }));
}

// Needs a modal stack, which is dereferenced here. The id is kept so that the destructor can take
// the alert down with the player, since its buttons may call back into it.
int PlayerController::showAlert(Alert alert) {
    const int id = m_services.modals->showAlert(std::move(alert));
    m_alerts.push_back(id);
    return id;
}

void PlayerController::configureForVOD(const std::string& guid, std::optional<double> resumeFrom,
                                       const QString& origin) {
    LOG_DEBUG("configureForVOD/resume guid: " + guid);
    m_playback.live = false;
    m_playback.guid = guid;
    // Kept as given, empty included, until didLoadVideo() hands it with the guid to the progress
    // recorder, which settles the place to start from.
    m_resumeFrom = resumeFrom;
    m_origin = origin;
}

void PlayerController::configureForLive(const QString& origin) {
    m_playback.live = true;
    m_playback.guid = kLiveAssetId;
    m_origin = origin;
}

void PlayerController::attachPlayerView(QQuickItem* container) {
    // Handed to the library only when playback starts: a module the library makes and drops at
    // once (to read its settings) must not draw into the page.
    m_container = container;
}

// Called by playVideo() and playLive() just before they ask for authorisation; closePlayer() takes
// the container back. Without a manager or a container it does nothing.
void PlayerController::lendPlayerView() {
    if (m_services.containerViews && m_container)
        m_services.containerViews->assignContainerView(m_container);
}

QObject* PlayerController::engineObject() const {
    return m_services.engine;
}

void PlayerController::observeLibrary() {
    // Every handler runs on the GUI loop, and none once the player has closed.
    auto on = [this](void (PlayerController::*handler)(const NimbrelEvent&)) {
        // Wraps a member function as a handler. Plain this is enough, because closePlayer() stops
        // the relay and the destructor closes a player that is still open.
        return [this, handler](const NimbrelEvent& event) { (this->*handler)(event); };
    };
    LibraryEventRelay::Handlers handlers;
    handlers.contentLoad = on(&PlayerController::onContentLoad);
    handlers.playbackStatus = on(&PlayerController::onPlaybackStatus);
    handlers.progress = on(&PlayerController::onProgress);
    // The ad, airplay and cast handlers dereference the subtype, so they need events that carry
    // one. The member handlers that read it fall back to 0 instead.
    handlers.ad = [this](const NimbrelEvent& event) {
        m_ads->handle(*event.subtype, event.info);
        LOG_DEBUG("ZRK: Ad Event: " + ZRAdObserverName(*event.subtype));
    };
    handlers.streamTimes = on(&PlayerController::onStreamTimes);
    handlers.airplay = [this](const NimbrelEvent& event) { m_secondScreens->airplayChanged(*event.subtype); };
    handlers.cast = [this](const NimbrelEvent& event) {
        m_secondScreens->castChanged(*event.subtype);
        // Only a cast that was already running when this player took it up is ended here. For one
        // begun from this player m_takenUp is false, and m_secondScreens alone deals with it.
        if (m_takenUp && event.subtype == static_cast<unsigned>(ZRChromecast::DidDisconnectFromDevice))
            castSessionEnded(event);
    };
    m_events = std::make_unique<LibraryEventRelay>(m_services.nimbrel->events(), std::move(handlers));
}

// Clears an earlier failure whichever way it is called, so a configuration that loads on a second
// try can still start the player. If start() has not been asked for yet, nothing happens now: the
// later start() finds m_libraryReady set.
void PlayerController::setLibraryReady(bool ready) {
    m_libraryReady = ready;
    m_libraryFailed = false;
    if (!ready || !m_startRequested)
        return;
    // The library finishes its own set-up after answering the load; start after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Asked again because readiness may have been withdrawn while the call was queued.
            // start() itself turns away a player that has loaded or closed in the meantime.
            if (m_libraryReady)
                start();
        },
        Qt::QueuedConnection);
}

// Works in either order. A failure after start() is reported at once; one before it is only
// remembered, and start() calls back here to report it when the viewer wants to play.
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
    // Set before the library is tested, because setLibraryReady() and libraryFailed() act only for
    // a player that was asked to start. start() may thus run twice: once to wait, then again from
    // the queued call.
    m_startRequested = true;
    if (!m_libraryReady) {
        setState(ContentState::Loading);
        if (m_libraryFailed)
            libraryFailed();
        return;
    }
    // Tested before the engine prepares or a request goes out, so a refused start uses no data for
    // the stream. It closes with its own error type and records no progress, as nothing was
    // watched.
    if (!m_controls->mayPlay()) {
        closePlayer(PlayerExitStatus{PlayerErrorType::CellularData}, false);
        return;
    }
    setState(ContentState::Loading);
    // The stream's address is authorised first; the engine makes ready beside it what it can.
    if (m_services.engine)
        m_services.engine->prepare();
    // The receiver plays the stream already, wherever the device is.
    if (m_playback.live && m_resumeCasting && m_services.nimbrel->chromecastPlayback())
        playLive();
    else if (m_playback.live)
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
    const std::string guid = m_playback.guid;
    m_services.videos->getVideoByGuid(guid, m_lifetime.bind([this, guid](Result<VideoWithIncludes> result) {
        // The guid was copied when the request went out. If playNextVideo() has moved on from A to
        // B since, the late answer for A no longer matches and is dropped instead of replacing B.
        if (m_closed || guid != m_playback.guid)
            return;
        if (!result) {
            LOG_DEBUG("PlayerViewController: video " + guid +
                      " did not load: " + result.error().description());
            setState(ContentState::Failed);
            handleError(VideoErrorInformation::unknown(PlayerErrorType::Unknown, kContentLoadStatusFailure,
                                                       result.error().description()));
            return;
        }
        m_show.reset();
        m_castImage = wideImage(result->video, result->images);
        // Only the first record in the map is used, and fields it lacks become empty strings. With
        // no show at all m_show stays empty, so the show title and the exit's show name do too.
        if (!result->shows.empty()) {
            const ShowDTO& show = result->shows.begin()->second;
            m_show = EndCardShow{show.id, show.urlAlias.value_or(""), show.shortTitle.value_or(""),
                                 show.description.value_or(""), std::nullopt};
        }
        didLoadVideo(result->video);
    }));
}

// Reached from loadModel() and also from playNextVideo(), which brings its video along. The
// record, show title and resume time are filled in before Ready is announced, since listeners read
// them then. m_playerLoaded is set before playback is asked for, so a close from then on stops the
// library.
void PlayerController::didLoadVideo(const VideoDTO& video) {
    if (m_playback.video && m_playback.video->guid != video.guid)
        LOG_DEBUG("PlayerViewVODViewModel changed video from: " +
                  m_playback.video->title.value_or("(absent)") + " to " + video.title.value_or("(absent)"));
    m_playback.video = video;
    m_playback.showTitle = m_show ? m_show->title : std::string();
    m_playback.resumeTime = m_progress->resumeTime(video.guid, m_resumeFrom);
    // A place settled here is in content time, with no ads counted. playHere() sets the flag when
    // it takes over a place that does count them.
    m_playback.resumeInStreamTime = false;
    m_loadOnPlay = false;
    setState(ContentState::Ready);
    m_endOfVideo->videoLoaded(video, m_show);
    m_playerLoaded = true;
    if (!takeUpCasting())
        playVideo();
}

// True means the receiver is playing already and the caller must load nothing here. m_takenUp
// prevents a second take-up. When the session has gone, the wish to resume is dropped as well, so
// the caller plays here and later loads do not ask again.
bool PlayerController::takeUpCasting() {
    if (!m_resumeCasting || m_takenUp)
        return false;
    const auto receiver = m_services.nimbrel->chromecastPlayback();
    if (!receiver) {
        LOG_INFO("cast: the resumed session has gone; " + m_playback.guid + " plays here");
        m_resumeCasting = false;
        return false;
    }
    LOG_INFO("cast: following the receiver's playback of " + m_playback.guid);
    m_takenUp = true;
    m_playback.status = static_cast<unsigned>(receiver->status);
    // The receiver's own times count its ads, which nothing here knows.
    m_playback.position = receiver->position;
    m_playback.playedPosition = receiver->position;
    // An unknown length, as a live stream may have, becomes 0.
    m_playback.duration = receiver->duration.value_or(0);
    m_playback.contentTimed = false;
    // Counted as started although no picture has come here, so that closePlayer() reports an end
    // for it. If playback later moves to this device, m_startUnreported lets that start through.
    m_playback.started = true;
    m_rack->update(true, true, true);
    updateNowPlaying(m_playback.isPlaying() ? 1.0f : 0.0f);
    emit playbackChanged();
    return true;
}

void PlayerController::castSessionEnded(const NimbrelEvent& event) {
    // Both flags are cleared even for a closed player. Left set, m_resumeCasting would make
    // playLive() look for the receiver again.
    m_takenUp = false;
    m_resumeCasting = false;
    if (m_closed)
        return;
    // The episode loads here afresh, with its own ads: no break left behind by the cast comes back.
    m_ads->breakEnded();
    // value() throws on anything but a JSON object, hence the test before it. An event without
    // info, or without the key, counts as a cast that ended at the receiver, so playback does not
    // start here unasked.
    const bool leftFromHere = event.info && event.info->extra.is_object() &&
                              event.info->extra.value("didOriginateCastSession", false);
    if (leftFromHere) {
        playHere();
        return;
    }
    // Stopped at the receiver: the player waits for the viewer, as one that held the media would.
    m_loadOnPlay = true;
    // Set by hand: no player here holds the media, so none will report a status. The next press of
    // play goes through loadToPlay and loads it.
    m_playback.status = static_cast<unsigned>(ZRPlaybackStatus::Stopped);
    emit playbackChanged();
}

void PlayerController::playHere() {
    m_loadOnPlay = false;
    // The player counts as started since the take-up, but the picture here is a start of its own.
    m_startUnreported = true;
    // A live stream has no place to carry over; it simply joins again through playLive().
    if (m_playback.live) {
        playLive();
        return;
    }
    // Nothing here held the media while it was cast. The receiver's place counts the ads it
    // played; the load reads it as the content's once it knows where they lie.
    m_playback.resumeTime = std::isfinite(m_playback.position) ? std::max(0.0, m_playback.position) : 0;
    // From here on resumeTime counts the ads, and the flag tells the authorisation request and
    // resumeTimeInContent() so. A position that was not finite or lay below zero has become 0.
    m_playback.resumeInStreamTime = true;
    playVideo();
}

// Converts a place taken from the receiver once the ads are known. With 30 seconds of ads before
// it, 125 seconds on the stream is 95 seconds of content. Until the library's player is on this
// very guid and knows its content time, nothing changes and the flag stays. Clearing the flag
// prevents a second conversion, which would take the ads off twice.
void PlayerController::resumeTimeInContent() {
    const NimbrelVideoPlayer* here = m_services.nimbrel->videoPlayer();
    if (!m_playback.resumeInStreamTime || !here || !here->knowsContentTime() ||
        here->currentEventId() != m_playback.guid)
        return;
    m_playback.resumeTime = here->contentTimeOf(m_playback.resumeTime);
    m_playback.resumeInStreamTime = false;
}

void PlayerController::playVideo() {
    lendPlayerView();
    PlayerAuthorisation::Request request;
    request.assetId = m_playback.guid;
    request.channelId = m_services.channelId;
    if (const auto& video = m_playback.video) {
        // A missing entitlement counts as not free, so the video goes through the pass or the
        // provider.
        request.free = video->entitlement.value_or("") == "free";
        request.title = video->title.value_or("");
        request.rating = video->vChipRating.value_or("");
        request.fullEpisode = video->isFullEpisode();
        request.resumeFrom = m_playback.resumeTime;
        request.resumeInStreamTime = m_playback.resumeInStreamTime;
        request.season = video->seasonNumber;
    }
    request.showTitle = m_playback.showTitle;
    // A free video never uses up a credit. For others the pass is tried first, and ordinary
    // authorisation follows only when it declines.
    if (!request.free && playUnderPass(request))
        return;
    m_authorisation->play(request);
}

// True means the pass has taken the request over, even while the viewer is still being asked;
// playVideo() must not authorise it as well. False leaves it to the ordinary way.
bool PlayerController::playUnderPass(const PlayerAuthorisation::Request& request) {
    const PlayerServices::Pass& pass = m_services.pass;
    const std::string email = pass.email();
    // A viewer with a TV provider has no credits; without any the episode asks for sign-in.
    if (pass.credits() <= 0 || email.empty())
        return false;
    auto play = m_lifetime.bind([this, request, email] {
        // Agreement holds for the controller's lifetime, so the next video played in it under the
        // pass is not asked about again.
        m_passUseAgreed = true;
        // The credit is not spent here but by the callback given to the authorisation. It carries
        // the guid of this request, so it charges the right episode even if m_playback.guid has
        // changed by then.
        m_authorisation->playUnderPass(
            request, email, m_lifetime.bind([this, guid = request.assetId] { m_services.pass.spend(guid); }));
    });
    if (m_passUseAgreed || !pass.prompt) {
        play();
        return true;
    }
    // Declining closes the player without recording progress, since the episode has not played.
    pass.prompt(request.assetId, play, m_lifetime.bind([this] { closePlayer(PlayerExitStatus{}, false); }));
    return true;
}

void PlayerController::waitForLiveAvailability() {
    // Location comes before anything else on the live path. A refusal leads to Ready with a
    // message rather than Failed, and the alert's callback closes the player with the location
    // error.
    if (!m_services.locationAllowed()) {
        m_liveMessaging.insert(LiveMessagingErrors::location);
        setState(ContentState::Ready);
        if (m_services.modals)
            showAlert(locationNeededAlert(m_services.openSettings, m_lifetime.bind([this] {
                closePlayer(PlayerExitStatus{PlayerErrorType::LocationServices}, false);
            })));
        return;
    }
    m_liveMessaging.remove(LiveMessagingErrors::location);
    // Without an availability service there is nothing to wait for.
    if (!m_liveWait) {
        playLive();
        return;
    }
    // The wait is the controller's own and ends with it.
    m_liveWait->begin([this] { playLive(); },
                      [this](const QString& message) {
                          // An error already on screen stays; a second message is not put over it.
                          if (m_closed || m_errors->shown())
                              return;
                          setState(ContentState::Failed);
                          m_errors->showMessage(message, PlayerErrorType::Geolocation);
                      },
                      [this] { emit changed(); });
}

bool PlayerController::isWaiting() const {
    return m_liveWait && m_liveWait->isWaiting();
}

// Also called by playHere() when a cast comes back, so it has to bear being run again.
// m_playerLoaded keeps start() from running a second time and makes closePlayer() stop the
// library. The station is set before the request is built, because the programme title in the
// request comes from it.
void PlayerController::playLive() {
    setState(ContentState::Ready);
    m_playerLoaded = true;
    if (m_services.affiliates && m_services.affiliates->currentLocalAffiliate())
        m_station->setStation(m_services.affiliates->currentLocalAffiliate());
    if (takeUpCasting()) {
        // Started here as well as below: a viewer may fall asleep in front of the receiver too.
        m_stillWatching->start();
        return;
    }
    lendPlayerView();
    PlayerAuthorisation::Request request;
    request.assetId = kLiveAssetId;
    request.channelId = m_services.channelId;
    request.live = true;
    request.showTitle = m_station->programmeTitle().toStdString();
    m_authorisation->play(request);
    m_stillWatching->start();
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
        // The second argument marks a failure to load, which handleError() passes to
        // contentLoadFailed() rather than playbackFailed().
        return handleError(VideoErrorInformation::fromContentLoad(event.info), true);
    case ZRContentLoadStatus::AuthZTokenVerified:
    case ZRContentLoadStatus::AuthZVerifiedwithIDM:
        // Takes away what onNeedsSignIn noted for a live stream. Removing it is harmless when it
        // was not there, as for a video.
        m_liveMessaging.remove(LiveMessagingErrors::authentication);
        emit changed();
        if (m_playback.live)
            streamAuthorised();
        break;
    default:
        break;
    }
}

void PlayerController::onPlaybackStatus(const NimbrelEvent& event) {
    m_playback.status = event.subtype.value_or(0);
    const auto status = static_cast<ZRPlaybackStatus>(m_playback.status);
    // The status is stored above before anyone is told, since the measurement and the listeners of
    // playbackChanged() read it from m_playback.
    if (status == ZRPlaybackStatus::Playing || status == ZRPlaybackStatus::Paused)
        m_rack->restartTimer();
    if (status == ZRPlaybackStatus::Playing) {
        // The presenter passes over the receiver's word while a cast goes on.
        m_ads->playsHere();
        updateNowPlaying(1.0f);
    } else if (m_playback.isHalted()) {
        updateNowPlaying(0.0f);
    }
    m_measurement.statusChanged();
    LOG_DEBUG("ZRK: Playback Status: " + ZRPlaybackStatusName(m_playback.status));
    emit playbackChanged();
}

void PlayerController::onProgress(const NimbrelEvent& event) {
    const auto progress = static_cast<ZRPlaybackProgress>(event.subtype.value_or(0));
    LOG_DEBUG("ZRK: Playback Progress Event: " + ZRPlaybackProgressName(event.subtype.value_or(0)));
    switch (progress) {
    case ZRPlaybackProgress::Started:
        // The exchange reads and clears the flag at once, so a start is reported once. A first
        // start passes because started is false; one after playHere() passes because of the flag,
        // although started was set at the take-up; a repeated event fails both tests.
        if (const bool loadedHere = std::exchange(m_startUnreported, false);
            !m_playback.started || loadedHere) {
            m_playback.started = true;
            // Done before the measurement is told, so that it finds the resume time in content
            // time where that can be known.
            resumeTimeInContent();
            m_measurement.videoStarted(title());
            m_rack->update(true, true, true);
        }
        emit playbackChanged();
        break;
    // A live stream that ends leads to no end card.
    case ZRPlaybackProgress::ReachedTheEnd:
        if (!m_playback.live)
            m_endOfVideo->reached();
        break;
    case ZRPlaybackProgress::NewProgramComplete:
        // The library has checked the station again for the programme now on air.
        if (m_playback.live && event.info && m_station->programmeChecked(*event.info) &&
            m_measurement.reporter())
            m_measurement.programmeChanged(*m_station->station());
        break;
    default:
        break;
    }
}

void PlayerController::onStreamTimes(const NimbrelEvent& event) {
    // An event without a position changes nothing, not even the duration.
    if (!event.info || !event.info->position)
        return;
    m_playback.position = *event.info->position;
    const Json& extra = event.info->extra;
    // A place told while no picture has come (a stream opened again, or one that shows none) was
    // not seen; a teller that does not say played it.
    const auto pictures = extra.is_object() ? extra.find("pictures") : extra.end();
    if (pictures == extra.end() || !pictures->is_boolean() || pictures->get<bool>())
        m_playback.playedPosition = m_playback.position;
    // When the event names no numeric duration, the last known one stays.
    if (extra.is_object() && extra.contains("duration") && extra["duration"].is_number())
        m_playback.duration = extra["duration"].get<double>();
    // Times count as content time unless the event says otherwise: a missing or non-boolean value
    // gives true, and only an explicit false gives false.
    m_playback.contentTimed =
        !(extra.is_object() && extra.contains("contentTime") && extra["contentTime"].is_boolean()) ||
        extra["contentTime"].get<bool>();
    // Told only once the position, duration and contentTimed belong together. The recorder and the
    // measurement read m_playback rather than the event, so they too must come after the
    // assignments.
    emit playbackChanged();
    m_measurement.streamTimesArrived();
    m_progress->streamTimesArrived();
    followNowPlayingJump();
}

void PlayerController::playNextVideo(const VideoDTO& next, std::optional<EndCardShow> show,
                                     const QString& origin) {
    // The same controller goes on with another video, so what belonged to the last one is reset
    // before didLoadVideo(). Changing the guid also makes a late answer to an earlier load go
    // unheard.
    m_show = std::move(show);
    m_origin = origin;
    // The next video comes without its image records, and an empty picture is better than the last
    // video's.
    m_castImage = QUrl();
    m_playback.guid = next.guid;
    m_nowPlayingTold.reset(); // the next video is told as it starts to play
    m_resumeFrom = 0;
    // Otherwise the next Started event would pass for a repeat, and neither the measurement nor
    // the controls would learn of the new video.
    m_playback.started = false;
    m_playback.position = 0;
    m_playback.playedPosition.reset();
    m_playback.duration = 0;
    m_playback.contentTimed = true;
    // The next video is loaded for the receiver like any other.
    m_resumeCasting = false;
    m_takenUp = false;
    m_startUnreported = false;
    // Announced before the load, so listeners let go of the last video's position and length at
    // once.
    emit playbackChanged();
    didLoadVideo(next);
}

void PlayerController::handleError(const VideoErrorInformation& info, bool contentLoad) {
    if (m_closed)
        return;
    // Each failure is measured, even when an alert for an earlier one is still up and the state is
    // left alone below.
    m_measurement.failed(info);
    // The ad that was playing went with the stream, shown or left behind by a cast: its chip and
    // its advertiser's link with it.
    m_ads->breakEnded();
    if (!m_errors->shown())
        setState(ContentState::Failed);
    if (contentLoad)
        m_errors->contentLoadFailed(info);
    else
        m_errors->playbackFailed(info);
}

void PlayerController::userActivity() {
    // The prompt is started only in playLive(), so activity matters to it only there.
    if (m_playback.live)
        m_stillWatching->userActivity();
}

EndCardModel& PlayerController::endCardModel() {
    return m_endOfVideo->model();
}

int PlayerController::playVideoAttempts() const {
    return m_authorisation->attempts();
}

bool PlayerController::isPlaying() const {
    return m_playback.isPlaying();
}

bool PlayerController::captionsEnabled() const {
    return m_captions.enabled();
}

void PlayerController::pausePlayback() {
    m_controls->pause();
}

void PlayerController::togglePlayPause() {
    m_controls->togglePlayPause();
}

void PlayerController::tapPicture() {
    userActivity();
    m_controls->tapPicture();
}

void PlayerController::seekTo(double share) {
    m_controls->seekTo(share);
}

void PlayerController::rewind() {
    m_controls->rewind();
}

void PlayerController::updateNowPlaying(float rate) {
    // The system's display is kept for videos only. A closed player must not write to it, or it
    // would bring back what closePlayer() has cleared.
    if (m_playback.live || !m_services.nowPlaying || m_closed)
        return;
    std::optional<double> duration;
    if (m_playback.video && m_playback.video->runTime)
        duration = double(*m_playback.video->runTime);
    // Converting NaN or infinity to int is undefined, hence the test. The fraction is cut off:
    // 12.9 is told as 12.
    const int elapsed = std::isfinite(m_playback.position) ? int(m_playback.position) : 0;
    NowPlayingInfo info =
        nowPlayingInfo(m_playback.guid, duration, elapsed, rate, m_services.providerUserId());
    if (m_playback.video)
        info.title = m_playback.video->title.value_or("");
    info.show = m_playback.showTitle;
    info.picture = m_castImage.toString().toStdString();
    m_services.nowPlaying->setNowPlaying(info);
    m_nowPlayingShown = true;
    // Place, rate and moment are kept together so that followNowPlayingJump() can work out where
    // the display has counted to.
    m_nowPlayingTold = ToldNowPlaying{elapsed, rate, m_services.clock->now()};
}

void PlayerController::followNowPlayingJump() {
    // Content time stands still during an ad; the jump, if any, shows once the break is left.
    if (!m_nowPlayingShown || !m_nowPlayingTold || m_ads->inAd())
        return;
    const ToldNowPlaying& told = *m_nowPlayingTold;
    // Told 100 seconds at rate 1, the display stands at 110 ten seconds later. A position of 111
    // is within the margin and is left alone; 400 is a jump and is told again. At rate 0 the count
    // stays at 100, so a seek while paused is noticed as well.
    const double counted = told.elapsed + told.rate * double(told.at.msecsTo(m_services.clock->now())) / 1000;
    // Told in whole seconds and read a moment apart: within this the video only played on.
    constexpr double kJumpSeconds = 2;
    // The rate goes by value, so it is copied before updateNowPlaying() overwrites the record that
    // told refers to.
    if (std::isfinite(m_playback.position) && std::abs(m_playback.position - counted) > kJumpSeconds)
        updateNowPlaying(told.rate);
}

void PlayerController::toggleCaptions() {
    m_rack->restartTimer();
    // Refusal is asked before anything changes, so a refused tap leaves both the library's switch
    // and the engine as they were. Without a modal stack the tap is simply ignored.
    if (const auto key = m_captions.refusal(*m_rack, m_services.mainBrand)) {
        if (m_services.modals)
            showAlert({QString(), Strings::text(*key), {{I18Strings::ok(), AlertAction::Role::normal, {}}}});
        return;
    }
    m_captions.toggle();
    emit playbackChanged();
}

void PlayerController::openCastMenu() {
    if (m_services.presentCastMenu)
        m_services.presentCastMenu();
}

void PlayerController::shareVideo() {
    // Paused before the gate, which may take the viewer elsewhere first. The link and title are
    // read inside the callback and so describe what is loaded when it runs.
    pausePlayback();
    m_services.gated(m_lifetime.bind([this] {
        if (m_services.share)
            m_services.share(shareLink(), title());
    }));
}

QString PlayerController::shareLink() const {
    if (m_playback.live)
        return QString::fromStdString(m_services.liveShareLink);
    return QString::fromStdString(videoShareLink(m_playback.video, m_services.shareLinks));
}

std::string PlayerController::playbackInfo() const {
    if (m_playback.live)
        return livePlaybackInfo(m_playback.guid, m_services.providerId(), m_station->callsign().toStdString(),
                                m_station->programmeTitle().toStdString(),
                                m_station->programmeTitle().toStdString());
    return vodPlaybackInfo(m_playback.video, m_playback.guid, m_services.providerId(), m_playback.showTitle);
}

void PlayerController::streamAuthorised() {
    // The viewer's home station is looked up once, for the main brand's stream, unless known.
    PlaybackReporter* reporter = m_measurement.reporter();
    if (!m_services.mainBrand || m_homeStationAsked || !reporter || reporter->homeCallSign())
        return;
    // Set before the look-up goes out, because verified events can repeat while it is under way.
    // It is not cleared afterwards, so a look-up that finds nothing is not tried again by this
    // player.
    m_homeStationAsked = true;
    std::string dma;
    if (m_services.affiliates)
        if (const auto& station = m_services.affiliates->currentLocalAffiliate())
            dma = station->dmaCode.value_or("");
    m_authorisation->lookUpHomeStation(m_services.channelId, *reporter, m_services.providerId().value_or(""),
                                       m_services.providerUserId().value_or(""), dma);
}

void PlayerController::openSchedule() {
    if (scheduleAvailable())
        m_services.openSchedule();
}

QUrl PlayerController::schedulePage() {
    // Called for its effect: it fills m_schedule, whose first part is the page's address.
    schedule();
    return m_schedule.first;
}

// Made on first demand and then kept in m_schedule. For a video, where the schedule is hidden or
// with nothing to make it, the result is null, and a later call tries again.
QObject* PlayerController::schedule() {
    if (!m_schedule.second && isLive() && !m_services.hidesExpandableSchedule && m_services.makeSchedule)
        m_schedule = m_services.makeSchedule();
    return m_schedule.second.get();
}

void PlayerController::close() {
    // Told first, while the player is still open; after closePlayer() the timers, events and
    // playback have been stopped.
    m_endOfVideo->left(QStringLiteral("Close"));
    closePlayer(PlayerExitStatus{}, true);
}

void PlayerController::keyActivity() {
    userActivity();
    m_rack->update(true, true, true);
}

void PlayerController::stepBack() {
    // The first step back only leaves full screen; the next one closes the player.
    if (m_rack->isFullscreen())
        return m_rack->toggleFullscreen();
    close();
}

bool PlayerController::isFrontmost(int modalId) const {
    const ModalStack* modals = m_services.modals;
    if (!modals || modals->depth() == 0)
        return false;
    // The last row is the one in front: with three modals open, row 2 is compared. An empty or
    // absent stack was answered above, so the row is never negative.
    return modals->data(modals->index(modals->depth() - 1), ModalStack::IdRole).toInt() == modalId;
}

void PlayerController::minimize() {
    // Hidden only where the mini-controls bring it back.
    if (m_closed || m_minimized || !isCasting() || !m_services.minimized || !m_services.minimized())
        return;
    // Only the visibility changes: playback, events and timers go on, and restore() undoes it.
    m_minimized = true;
    emit changed();
}

void PlayerController::restore() {
    if (m_closed || !m_minimized)
        return;
    m_minimized = false;
    m_rack->update(true, false, true);
    emit changed();
}

// The first two arguments are ignored. Unlike close() without arguments, this does not report a
// departure to the end of video.
void PlayerController::close(bool, bool, bool trackProgress) {
    // The container asked, on its way somewhere: it needs no word of where to land.
    willClose = nullptr;
    closePlayer(PlayerExitStatus{}, trackProgress);
}

void PlayerController::tellContainer(const PlayerExitStatus& status) {
    if (!willClose)
        return;
    PlayerExit exit;
    exit.success = !status.error;
    if (m_show && !m_show->name.empty())
        exit.showName = QString::fromStdString(m_show->name);
    // Emptied before it is called, so a container that closes the player again from inside the
    // callback is not told twice.
    std::exchange(willClose, nullptr)(exit);
}

// Every way out ends here, and only the first call does anything. The flag is set before any
// callback runs, so re-entry returns at once. Progress is recorded while the position still
// stands, and events are stopped before the library is, so what its stop sets off does not come
// back as a status or an error.
void PlayerController::closePlayer(PlayerExitStatus status, bool trackProgress) {
    if (m_closed)
        return;
    m_closed = true;
    if (trackProgress)
        m_progress->record();
    m_stillWatching->stop();
    m_endCard->stopTimer();
    if (m_liveWait)
        m_liveWait->stop();
    m_events->stop();
    m_measurement.closedBeforeVideoPlayed(m_errors->didLogVideoPlaybackError());
    // Before a load has finished nothing was played through the library, so there is nothing to
    // stop.
    if (m_playerLoaded) {
        m_services.nimbrel->stop();
        // A playback that never started has no end to report either.
        if (m_playback.started)
            m_measurement.videoEnded();
    }
    m_nowPlayingTold.reset();
    // The flag is set only where nowPlaying was found present, which is why it is used here
    // without a test. A player that showed nothing leaves the display as it is.
    if (std::exchange(m_nowPlayingShown, false))
        m_services.nowPlaying->clear();
    tellContainer(status);
    if (m_services.containerViews)
        m_services.containerViews->takeBack(m_container);
    // The presenter must not delete the controller during this call, since m_services.closed is
    // still read after it; deletion has to wait until control returns to the event loop.
    if (m_services.dismiss)
        m_services.dismiss(this);
    if (m_services.closed)
        m_services.closed(status);
}

void PlayerController::setState(ContentState::Value state) {
    m_state = state;
    // Emitted even when the state stays the same. Callers that have just changed m_liveMessaging
    // rely on this to have the page read it again.
    emit changed();
}

QString PlayerController::title() const {
    // For live, the programme's title comes first, then the station's call sign, then a fixed
    // text, so the title is not left blank while the station is unknown. A video has an empty
    // title until its record arrives.
    if (m_playback.live) {
        if (!m_station->programmeTitle().isEmpty())
            return m_station->programmeTitle();
        return m_station->callsign().isEmpty() ? Strings::text(QStringLiteral("Player-Live-Title"))
                                               : m_station->callsign();
    }
    const auto& video = m_playback.video;
    return video ? QString::fromStdString(video->title.value_or("")) : QString();
}

QString PlayerController::episodeInfo() const {
    if (m_playback.live)
        return m_station->seasonEpisode();
    return m_playback.video ? vodEpisodeLine(*m_playback.video) : QString();
}

QString PlayerController::rating() const {
    const auto& video = m_playback.video;
    return video ? QString::fromStdString(video->vChipRating.value_or("")).toUpper() : QString();
}

QString PlayerController::description() const {
    if (m_playback.live)
        return m_station->programmeDescription();
    const auto& video = m_playback.video;
    return video ? QString::fromStdString(video->description.value_or("")) : QString();
}

} // namespace ostrel
