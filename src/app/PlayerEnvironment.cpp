/*
 * Assembles the services a player works with, from the app's context, authentication, provider
 * directory and navigation. The constructor builds the parts that all players share and connects
 * the Nimbrel load queue to reloads, failures and the network. services() then fills a fresh
 * PlayerServices in four steps, partly with values fixed at that moment and partly with callbacks
 * that ask again on each use. readyWhenLoaded() makes a player the current one and holds it back
 * until the library has loaded. The services point into this object and the objects it was given,
 * so all of them must outlive the players.
 */
#include "app/PlayerEnvironment.h"

#include "account/AuthenticationManager.h"
#include "account/ProviderRecords.h"
#include "account/SignInCompletion.h"
#include "app/DesktopNowPlaying.h"
#include "app/PlayerEndCardSources.h"
#include "app/ScreenServices.h"
#include "app/ServiceWiring.h"
#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "config/ChannelId.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "context/NimbrelLoadQueue.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "net/ConnectionService.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/playback/PlaybackService.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screens/player/PlayerController.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"

namespace ostrel {
namespace {

// Turns an empty setting into no value, so that whoever reads it can tell "not configured" from a
// real text.
std::optional<std::string> optionalText(const QString& value) {
    if (value.isEmpty())
        return std::nullopt;
    return value.toStdString();
}

/// The device's now-playing information: written to the log, and shown by the desktop's media
/// controls where a session bus runs. Information that did not change is not sent again.
class LoggedNowPlaying final : public NowPlayingCentre {
public:
    LoggedNowPlaying(DesktopNowPlaying::Identity identity, const Clock& clock)
        : m_desktop(std::move(identity), clock) {}

    void setNowPlaying(const NowPlayingInfo& info) override {
        // `m_last` starts out default-constructed, so information equal to that default is dropped
        // as well.
        if (info == m_last)
            return;
        m_last = info;
        LOG_DEBUG("#### NowPlaying Info: id=" + info.contentId + ", elapsed=" + std::to_string(info.elapsed) +
                  ", duration=" + (info.duration ? std::to_string(*info.duration) : std::string("none")) +
                  ", progress=" + std::to_string(info.progress) + ", rate=" + std::to_string(info.rate));
        m_desktop.setNowPlaying(info);
    }
    void clear() override {
        // Forgetting the last information lets the same item be sent again after a clear;
        // otherwise the comparison in setNowPlaying would swallow it.
        m_last = {};
        m_desktop.clear();
    }

private:
    NowPlayingInfo m_last;
    DesktopNowPlaying m_desktop;
};

/// How the desktop names the brand's player. Only the packaged brand has a desktop entry.
DesktopNowPlaying::Identity desktopIdentity(Brand brand) {
    DesktopNowPlaying::Identity identity;
    identity.name = brandAppName(brand);
    // The key's length is passed along, so the conversion does not rely on a terminating null.
    identity.busName = QString::fromUtf8(brandRawKey(brand).data(), qsizetype(brandRawKey(brand).size()));
    // A packaged key of "abc" gives the entry "abc-ostrel"; for other brands desktopEntry keeps
    // its default.
    if (identity.busName == QStringLiteral(OSTREL_PACKAGED_BRAND))
        identity.desktopEntry = identity.busName + QStringLiteral("-ostrel");
    return identity;
}

/// The signed-in provider's record, when the viewer is signed in with one.
std::optional<NimbrelMVPD> signedInProvider(AuthenticationManager& authentication) {
    // The record is read only while authenticated, so a signed-out viewer yields no provider ids
    // whatever mvpd() holds.
    if (!authentication.isAuthenticated())
        return std::nullopt;
    return authentication.mvpd();
}

/// Live is not part of the preview pass: its holder is told so, and may sign in there. False
/// when that screen could not be opened.
bool openLiveNotInPass(GlobalNavigation& navigation, const std::function<void(bool)>& done) {
    // Both buttons lead to one guarded answer, so `done` hears a single result. It is passed on as
    // the completion of the dismissal, not called directly from the button.
    auto finish = firstAnswer([&navigation, done](bool signedIn) {
        navigation.dismissPresented(true, [done, signedIn] { done(signedIn); });
    });
    TrialLiveNotAvailableRequest refusal;
    refusal.userDidCompleteAuthentication = [finish] { finish(true); };
    refusal.userDidTapNotNowButton = [finish] { finish(false); };
    // When this fails nothing here has called `done`, so the caller can still use it for the
    // ordinary sign-in.
    if (navigation.open(std::move(refusal)))
        return true;
    LOG_ERROR("TrialLiveNotAvailableViewController could not be created");
    return false;
}

/// TV-provider sign-in over the player. A viewer without a profile is offered one after signing
/// in, before playback goes on.
void openPlayerSignIn(GlobalNavigation& navigation, const SignInContext& context,
                      std::function<void(bool)> done) {
    // The player hears once: from the sign-in, or from a pass sign-up left before activation,
    // which takes the sign-in away with it and closes the player.
    auto answer = firstAnswer(std::move(done));
    SignInRequest request;
    request.completion = answer;
    request.offerProfile = true;
    if (context.show)
        request.show = QString::fromStdString(*context.show);
    if (context.season)
        request.season = QString::fromStdString(*context.season);
    // The pass sign-up is attached only when the episode is known, since its request carries the
    // guid.
    if (context.guid) {
        TrialSignupRequest pass;
        pass.authType = QString::fromStdString(rawValue(AuthenticationType::VODAsset));
        pass.mpxGUID = QString::fromStdString(*context.guid);
        pass.closedWithoutActivation = [&navigation, answer] {
            // Two screens are stacked here: the first dismissal takes away the pass sign-up, and
            // its completion dismisses the sign-in beneath. Only then does the player get its
            // answer.
            navigation.dismissPresented(true, [&navigation, answer] {
                navigation.dismissPresented(false, [answer] { answer(false); });
            });
        };
        request.passSignUp = std::move(pass);
    }
    if (!navigation.open(std::move(request))) {
        LOG_ERROR("Failed to init MVPDNavigationController");
        // The player waits for an answer, so a screen that did not open has to count as not signed
        // in.
        answer(false);
    }
}

} // namespace

// The API credentials are taken once, here, while its settings come from a callback and can follow
// later configuration changes. The member callbacks refer to `context` and `authentication`
// directly, so both must outlive this object.
PlayerEnvironment::PlayerEnvironment(AppContext& context, AuthenticationManager& authentication,
                                     ProviderDirectory& providers, Clock& clock, GlobalNavigation& navigation)
    : m_context(context)
    , m_authentication(authentication)
    , m_providers(providers)
    , m_clock(clock)
    , m_api(
          contentApiCredentials(context.configuration(), context.requestLimits()),
          [&context] { return contentApiSettings(context.configuration(), context.brand()); },
          context.platform().clock())
    , m_watches(StoreWatchRecorder::Parts{
          context.content().environment(), context.content().watches(),
          [&context] { return context.content().userIds().currentUserIDState(); },
          [&authentication](const TrialWatch& watch) { authentication.trackWatchInWexa(watch); },
          [this, &context](auto work) { context.content().userIds().whenSettled(this, std::move(work)); }})
    , m_containerViews(context.nimbrel())
    , m_nowPlaying(std::make_unique<LoggedNowPlaying>(desktopIdentity(context.brand()), clock))
    , m_castResume({context.nimbrel().events(), navigation,
                    [&nimbrel = context.nimbrel()] { return nimbrel.chromecastPlayerType(); },
                    [this] {
                        // A player that still exists but has been closed does not count as a
                        // current player for resuming a cast.
                        const PlayerController* player = currentPlayer();
                        return player && !player->isClosed();
                    }}) {
    // A failed load keeps its work queued; it is tried again when the connection returns or
    // more work waits for it.
    context.nimbrelLoadQueue().setReload([&context] { loadNimbrelConfiguration(context); });
    // The queue belongs to the context and may outlive this object, hence the guarded pointer. The
    // waiting list is swapped for an empty one before the loop, so a player that starts waiting
    // again from libraryFailed() joins the new list and does not disturb the one being walked.
    context.nimbrelLoadQueue().onLoadFailed([self = QPointer<PlayerEnvironment>(this)] {
        if (!self)
            return;
        // A player waiting for the library would otherwise wait for good.
        for (const QPointer<PlayerController>& player : std::exchange(self->m_waiting, {}))
            if (player)
                player->libraryFailed();
    });
    m_reachability = context.connectionService().reachableDidChange.addHandler(
        this, [](PlayerEnvironment& self, const std::optional<NetworkType>& type) {
            // No network type means there is no connection, so only a change to an actual type
            // retries the load.
            if (type)
                self.m_context.nimbrelLoadQueue().connectionReturned();
        });
}

// The player last given to readyWhenLoaded(). It can be null, so callers test it first, as the
// cast resume check does.
PlayerController* PlayerEnvironment::currentPlayer() const {
    return m_current.data();
}

void PlayerEnvironment::readyWhenLoaded(PlayerController* player) {
    m_current = player;
    // This and the entry in `m_waiting` come before the work is queued. If the queue ran the work
    // at once, a later setLibraryReady(false) would undo its true, and a later entry would never
    // be erased.
    player->setLibraryReady(false);
    m_waiting.emplace_back(player);
    m_context.nimbrelLoadQueue().performWhenLoaded(
        [self = QPointer<PlayerEnvironment>(this), player = QPointer<PlayerController>(player)] {
            // A player destroyed in the meantime compares as null here, so this clears out the
            // null entries. The two pointers are tested separately because either object can go
            // first.
            if (self)
                std::erase(self->m_waiting, player);
            // Failed work stays queued, so a player that was already told libraryFailed() can
            // still be told here that the library is ready after a later load.
            if (player)
                player->setLibraryReady(true);
        });
}

// Each step writes its own fields. The struct is new on each call, but the video API, the watch
// recorder and the now-playing centre behind it are shared by all players of this environment.
PlayerServices PlayerEnvironment::services(ScreenServices& screens) {
    PlayerServices s;
    addPlayback(s);
    addPresentation(s, screens);
    addProvider(s, screens);
    addEndCard(s, screens);
    return s;
}

void PlayerEnvironment::addPlayback(PlayerServices& s) {
    AppContext* context = &m_context;
    s.nimbrel = &m_context.nimbrel();
    s.engine = &m_context.playback().engine();
    s.containerViews = &m_containerViews;
    s.clock = &m_clock;
    s.videos = &m_api;
    s.watches = &m_watches;
    // Ownership stays with this object; the player gets a plain pointer.
    s.nowPlaying = m_nowPlaying.get();
    s.stationService = &m_context.localAffiliateService();
    s.affiliates = &m_context.localAffiliateManager();
    s.availability = &m_context.liveVideoAvailabilityManager();
    s.network = &m_context.network();
    // Network and location permission can change during playback, so these two are asked on each
    // use, unlike the brand, channel and tablet values below.
    s.playbackAllowed = [context] { return context->isVideoPlaybackAllowedOnCurrentNetwork(); };
    s.locationAllowed = [context] {
        return context->platform().device().locationPermission() == LocationPermission::authorized;
    };
    s.mainBrand = m_context.brand() == Brand::Ostrel;
    // Each brand plays on its own channel of the video platform.
    s.channelId = m_context.channelId().cachedChannelId().toStdString();
    s.tablet = m_context.platform().device().isTablet();
    // Read once per player, as the debug tools may change it between streams.
    s.idleThresholdSeconds = m_context.configuration().liveVideoUserInactivityTimeoutInSeconds();
}

void PlayerEnvironment::addPresentation(PlayerServices& s, ScreenServices& screens) {
    GlobalNavigation& navigation = screens.navigation;
    ModalStack& modals = screens.modals;
    AppContext* context = &m_context;
    s.modals = &modals;
    s.openSettings = [&settings = screens.systemSettings] { settings.openSettings(); };
    // The app's settings screen, where there is one, opens at the cellular switch.
    if (navigation.isAvailable(Destination::settings))
        s.openCellularSetting = [&navigation] {
            // Without a settings screen openCellularSetting is left unset, so a caller has to
            // check it before calling.
            navigation.navigateToSettings(QStringLiteral("allowVideoOverCellular"));
        };
    s.presentWebPage = [&modals](const QUrl& url, std::function<void()> closed) {
        const int page = modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/WebPageSheet.qml")),
                                        {{QStringLiteral("url"), url}});
        // The callback is tied to the page number that present() returned, so it is the closing of
        // this page that is reported and not that of another sheet.
        modals.whenDismissed(page, std::move(closed));
        return true;
    };
    s.presentCastMenu = [&navigation] { navigation.open(CastRequest{}); };
    s.share = [&sharing = screens.sharing](const QString& link, const QString& title) {
        ShareParameters parameters;
        parameters.title = title;
        parameters.linkURLString = link;
        sharing.share(parameters, [](bool) {});
    };
    s.gated = [&gate = screens.gate](std::function<void()> feature) {
        gate.prompt(nullptr, true, std::move(feature));
    };
    AppConfiguration& configuration = m_context.configuration();
    s.shareLinks = ShareLinkSettings{optionalText(configuration.playerVideoShareUrl()),
                                     optionalText(configuration.playerVideoShareUrlParameters()),
                                     optionalText(configuration.playerVideoShareUrlDefault())};
    // Unlike the share links above, an unset address arrives here as an empty string and not as no
    // value.
    s.liveShareLink = configuration.liveVideoShareURL().toString().toStdString();
    s.openUrl = [context](const QUrl& url) {
        // A failed opening is only logged; the player is not told.
        if (auto opened = context->platform().urlOpener().open(url); !opened)
            LOG_WARNING("Could not open " + url.toString().toStdString());
    };
    s.dismiss = [&navigation](const QObject* player) {
        navigation.showCastControls(false);
        navigation.dismissScreen(player);
    };
    s.minimized = [&navigation] {
        navigation.showCastControls(true);
        // Reads the state back after asking for the controls, so the player learns whether they
        // are really shown and not merely that they were requested.
        return navigation.castControlsShown();
    };
}

void PlayerEnvironment::addProvider(PlayerServices& s, ScreenServices& screens) {
    AuthenticationManager* authentication = &m_authentication;
    s.providerUserId = [authentication]() -> std::optional<std::string> {
        const auto mvpd = signedInProvider(*authentication);
        return mvpd ? mvpd->userID : std::nullopt;
    };
    s.providerId = [authentication]() -> std::optional<std::string> {
        const auto mvpd = signedInProvider(*authentication);
        return mvpd ? mvpd->ID : std::nullopt;
    };
    ProviderDirectory* providers = &m_providers;
    // The player words errors in QString and the directory in std::string, so the defaults are
    // converted on the way in and the chosen wording on the way back.
    s.wordProviderFailure = [providers](const std::optional<std::string>& typeDescription,
                                        const std::optional<std::string>& message, const std::string& mvpdId,
                                        ErrorWording defaults, std::function<void(ErrorWording)> done) {
        providers->wordFailure(
            typeDescription, message, mvpdId,
            ProviderErrorAlert{defaults.title.toStdString(), defaults.message.toStdString()},
            [done = std::move(done)](ProviderErrorAlert alert) {
                done(
                    ErrorWording{QString::fromStdString(alert.title), QString::fromStdString(alert.message)});
            });
    };
    s.trialRetries = int(m_context.configuration().threeEpisodeTrialRetries());
    // All three conditions must hold at the moment of asking, so signing in with a provider ends
    // the trial for the player even while the status is still InTrial.
    s.inTrial = [authentication] {
        return !authentication->isAuthenticated() && authentication->trialStatus() == TrialStatus::InTrial &&
               authentication->isEpisodeTrialSignupEnabled();
    };
    // The preview pass: the profile user's credits, spent on the profile's record once the library
    // authorised the episode under the pass; the watch itself goes to the pass service with the
    // rest of the episode's progress.
    s.pass.credits = [authentication] { return authentication->remainingTrialCredits(); };
    s.pass.email = [authentication] {
        // The sign-in check comes first because idmUser() is dereferenced; without a profile user
        // the address is empty.
        return authentication->isProfileUserSignedIn() ? authentication->idmUser()->email : std::string();
    };
    s.pass.spend = [authentication](const std::string& guid) { authentication->addTrialEpisode(guid); };
    s.pass.prompt = [&navigation = screens.navigation](const std::string& guid, std::function<void()> watch,
                                                       std::function<void()> cancel) {
        TrialEpisodeUseRequest request;
        request.mpxId = QString::fromStdString(guid);
        request.usingPass = true;
        request.watched = std::move(watch);
        // `cancel` is copied, not moved, because it is still needed below if the screen does not
        // open.
        request.cancelled = cancel;
        // Without the credit screen the episode is not played under the pass.
        if (!navigation.open(std::move(request)))
            cancel();
    };
    // TV-provider sign-in opens over the player; it answers whether the viewer signed in.
    s.signIn = [&navigation = screens.navigation, authentication](const SignInContext& context,
                                                                  std::function<void(bool)> done) {
        // A live stream with 2 credits left shows the refusal first; with 0 credits, or for an
        // on-demand video, the provider sign-in opens directly. If the refusal cannot be opened,
        // the code falls through to that sign-in, with `done` still intact because it was passed
        // by reference.
        if (context.live && authentication->remainingTrialCredits() > 0 &&
            openLiveNotInPass(navigation, done))
            return;
        openPlayerSignIn(navigation, context, std::move(done));
    };
}

void PlayerEnvironment::addEndCard(PlayerServices& s, ScreenServices& screens) {
    AppContext* context = &m_context;
    s.autoNextSeconds = [context] { return endCardCountdownSeconds(*context); };
    // The end card gets the same video API object as the player's own `videos` service.
    s.endCard = playerEndCardSources(m_context, m_authentication, m_api);
    // The opener is built once and kept in the callback; it finds the show by name, not by id.
    s.openShow = [open = showOpener(screens.navigation)](const EndCardShow& show) {
        open(QString::fromStdString(show.name));
    };
}

} // namespace ostrel
