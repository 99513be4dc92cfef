/*
 * Wires the player screens to the rest of the app. One environment object holds what the players
 * share and fills, for each new player, a bundle of pointers and callbacks over the app's
 * services. The registered factories add an analytics reporter, tell the player what to play and
 * then leave it with the environment until the video library has loaded. From there the load queue
 * either runs the task that marks the player ready or reports a failure that fails its start. The
 * callbacks hold plain pointers and references, so the environment, the context and the navigation
 * must outlive the screens and factories that use them.
 */
#include "app/PlayerScreens.h"

#include "account/AuthenticationManager.h"
#include "account/ProviderRecords.h"
#include "account/SignInCompletion.h"
#include "api/ContentApiAdapter.h"
#include "app/PlaybackAnalytics.h"
#include "app/PlayerEndCardSources.h"
#include "app/ServiceWiring.h"
#include "app/StoreWatchRecorder.h"
#include "config/AppConfiguration.h"
#include "config/ChannelId.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "context/NimbrelLoadQueue.h"
#include "foundation/Log.h"
#include "net/ConnectionService.h"
#include "nimbrel/playback/PlaybackService.h"
#include "nimbrel/playback/PlayerContainerViewManager.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screens/player/PlayerController.h"
#include "screens/player/PlayerWaitScreen.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Screen.h"
#include "ui/text/Strings.h"

namespace ostrel {

namespace {

// An empty text becomes no value, so the share settings built below can tell an unset entry from a
// set one.
std::optional<std::string> optionalText(const QString& value) {
    if (value.isEmpty())
        return std::nullopt;
    return value.toStdString();
}

/// The device's now-playing information. The system has no centre of its own for it here, so the
/// latest information is kept and written to the log.
class LoggedNowPlaying final : public NowPlayingCentre {
public:
    void setNowPlaying(const NowPlayingInfo& info) override {
        // A report equal to the last one is dropped, so repeats add nothing to the log. The first
        // report is compared with a default-made `NowPlayingInfo`, so one that equals that default
        // is not logged either.
        if (info == m_last)
            return;
        m_last = info;
        LOG_DEBUG("#### NowPlaying Info: id=" + info.contentId + ", elapsed=" + std::to_string(info.elapsed) +
                  ", duration=" + (info.duration ? std::to_string(*info.duration) : std::string("none")) +
                  ", progress=" + std::to_string(info.progress) + ", rate=" + std::to_string(info.rate));
    }

private:
    NowPlayingInfo m_last;
};

/// What the players share for the whole run, on the context's video library and station services:
/// the content API they load videos from, and the retry of a failed library configuration load.
class PlayerEnvironment : public QObject {
public:
    // The credentials are read once, here, while the content API's settings and the watch
    // recorder's user state sit behind callbacks and are read again at each call. The callbacks
    // refer to `context` and `authentication` themselves, which therefore have to outlive this
    // object.
    PlayerEnvironment(AppContext& context, AuthenticationManager& authentication,
                      ProviderDirectory& providers, Clock& clock)
        : m_context(context)
        , m_authentication(authentication)
        , m_providers(providers)
        , m_clock(clock)
        , m_api(
              contentApiCredentials(context.configuration()),
              [&context] { return contentApiSettings(context.configuration(), context.brand()); },
              context.platform().clock())
        , m_watches(StoreWatchRecorder::Parts{
              context.content().environment(), context.content().watches(),
              [&context] { return context.content().userIds().currentUserIDState(); },
              [&authentication](const TrialWatch& watch) { authentication.trackWatchInWexa(watch); }}) {
        // A failed load keeps its work queued; it is tried again when the connection returns or
        // more work waits for it.
        context.nimbrelLoadQueue().setReload([&context] { loadNimbrelConfiguration(context); });
        // The queue belongs to the context and this callback is not withdrawn here, so it checks
        // through a `QPointer` that the environment still exists. `std::exchange` empties the list
        // before the first player is told: a player that starts waiting again during the loop goes
        // into the fresh list and does not disturb the iteration.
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
                // Only a change that carries a network type counts as the connection returning; a
                // change without one retries nothing.
                if (type)
                    self.m_context.nimbrelLoadQueue().connectionReturned();
            });
    }

    /// Runs `task` once the library's configuration has loaded.
    void runAfterLoad(std::function<void()> task) {
        m_context.nimbrelLoadQueue().performWhenLoaded(std::move(task));
    }

    /// Readies `player` once the library's configuration has loaded, or fails its start when the
    /// load fails.
    void readyWhenLoaded(PlayerController* player) {
        // The order matters. The player is marked not ready and put on the waiting list before the
        // task is queued, so a task that runs at once finds the entry to remove and its ready mark
        // comes last. Queued first, such a task would leave a stale entry behind and its ready
        // mark would be overwritten.
        player->setLibraryReady(false);
        m_waiting.emplace_back(player);
        runAfterLoad([self = QPointer<PlayerEnvironment>(this), player = QPointer<PlayerController>(player)] {
            // The pointers are weak because the viewer may close the player before the load ends.
            // If that happened, `player` is null here and the erase removes the null entries,
            // which are those of players already destroyed. The failure handler clears the list
            // but does not withdraw this task.
            if (self)
                std::erase(self->m_waiting, player);
            if (player)
                player->setLibraryReady(true);
        });
    }

    PlayerServices services(GlobalNavigation& navigation) {
        // Built anew for each player. Plain values such as the share links, the trial retries and
        // the channel are copies taken now, whereas the callbacks ask the app's services each time
        // they are called and so follow a sign-in or a network change during playback.
        PlayerServices s;
        s.nimbrel = &m_context.nimbrel();
        s.engine = &m_context.playback().engine();
        s.containerViews = &m_containerViews;
        s.clock = &m_clock;
        s.videos = &m_api;
        s.watches = &m_watches;
        s.nowPlaying = &m_nowPlaying;
        AuthenticationManager* authentication = &m_authentication;
        // Gives no value both when nobody is signed in with a provider and when the provider
        // record is missing or has no user id, so a caller cannot tell these cases apart.
        s.providerUserId = [authentication]() -> std::optional<std::string> {
            if (!authentication->isAuthenticated())
                return std::nullopt;
            const auto mvpd = authentication->mvpd();
            return mvpd ? mvpd->userID : std::nullopt;
        };
        s.stationService = &m_context.localAffiliateService();
        s.affiliates = &m_context.localAffiliateManager();
        s.availability = &m_context.liveVideoAvailabilityManager();
        s.network = &m_context.network();
        s.modals = &ModalStack::instance();
        // The callbacks below copy this pointer instead of capturing `this`, so they depend on the
        // context's lifetime and not on the environment's.
        AppContext* context = &m_context;
        s.playbackAllowed = [context] { return context->isVideoPlaybackAllowedOnCurrentNetwork(); };
        s.locationAllowed = [context] {
            return context->platform().device().locationPermission() == LocationPermission::authorized;
        };
        s.openSettings = [] { SystemSettings::instance().openSettings(); };
        // The app's settings screen, where there is one, opens at the cellular switch.
        if (navigation.isAvailable(Destination::settings))
            s.openCellularSetting = [&navigation] {
                // Set only inside this branch. Where the app has no settings screen the member
                // keeps its default, so its user must test it before calling.
                navigation.navigateToSettings(QStringLiteral("allowVideoOverCellular"));
            };
        s.presentWebPage = [](const QUrl& url, std::function<void()> closed) {
            ModalStack& modals = ModalStack::instance();
            const int page = modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/WebPageSheet.qml")),
                                            {{QStringLiteral("url"), url}});
            // The id returned by `present` ties `closed` to this one sheet.
            modals.whenDismissed(page, std::move(closed));
            return true;
        };
        s.share = [](const QString& link, const QString& title) {
            ShareParameters parameters;
            parameters.title = title;
            parameters.linkURLString = link;
            // The outcome of sharing is ignored; the player is not told whether the viewer went
            // through with it.
            Sharing::instance().share(parameters, [](bool) {});
        };
        s.gated = [](std::function<void()> feature) {
            ParentalGate::instance().prompt(nullptr, true, std::move(feature));
        };
        ProviderDirectory* providers = &m_providers;
        s.wordProviderFailure = [providers](const std::optional<std::string>& typeDescription,
                                            const std::optional<std::string>& message,
                                            const std::string& mvpdId, ErrorWording defaults,
                                            std::function<void(ErrorWording)> done) {
            // The answer comes through a callback, so `done` is moved into it to stay alive until
            // then. The wording is converted from Qt strings to standard strings for the directory
            // and back again for the player.
            providers->wordFailure(
                typeDescription, message, mvpdId,
                ProviderErrorAlert{defaults.title.toStdString(), defaults.message.toStdString()},
                [done = std::move(done)](ProviderErrorAlert alert) {
                    done(ErrorWording{QString::fromStdString(alert.title),
                                      QString::fromStdString(alert.message)});
                });
        };
        AppConfiguration& configuration = m_context.configuration();
        s.shareLinks = ShareLinkSettings{optionalText(configuration.playerVideoShareUrl()),
                                         optionalText(configuration.playerVideoShareUrlParameters()),
                                         optionalText(configuration.playerVideoShareUrlDefault())};
        s.liveShareLink = configuration.liveVideoShareURL().toString().toStdString();
        s.providerId = [authentication]() -> std::optional<std::string> {
            if (!authentication->isAuthenticated())
                return std::nullopt;
            const auto mvpd = authentication->mvpd();
            return mvpd ? mvpd->ID : std::nullopt;
        };
        s.trialRetries = int(configuration.threeEpisodeTrialRetries());
        s.inTrial = [authentication] {
            // All three must hold: no provider sign-in, a trial that is running, and trial sign-up
            // enabled in the app. A viewer who signs in during a trial therefore stops counting as
            // in trial at the next call.
            return !authentication->isAuthenticated() &&
                   authentication->trialStatus() == TrialStatus::InTrial &&
                   authentication->isEpisodeTrialSignupEnabled();
        };
        s.mainBrand = m_context.brand() == Brand::Ostrel;
        // Each brand plays on its own channel of the video platform.
        s.channelId = m_context.channelId().cachedChannelId().toStdString();
        s.openUrl = [context](const QUrl& url) {
            // A link that cannot be opened is only logged; the player gets no answer.
            if (auto opened = context->platform().urlOpener().open(url); !opened)
                LOG_WARNING("Could not open " + url.toString().toStdString());
        };
        s.closed = [&navigation](PlayerExitStatus) { navigation.dismissPresented(true); };
        // TV-provider sign-in opens over the player; it answers whether the viewer signed in. A
        // viewer without a profile is offered one after signing in, before playback goes on.
        s.signIn = [&navigation](const SignInContext& context, std::function<void(bool)> done) {
            // `done` is copied here, not moved, because it is needed again below when the sign-in
            // screen does not open.
            SignInCompletion completion = [done](bool signedIn) { done(signedIn); };
            QVariantMap parameters{
                {QStringLiteral("completion"), QVariant::fromValue(completion)},
                {QStringLiteral("offerProfile"), true},
                {QStringLiteral("authType"),
                 QString::fromStdString(rawValue(context.live ? AuthenticationType::LiveStream
                                                              : AuthenticationType::VODAsset))}};
            // Show and season are added only when known, so the sign-in screen finds no entry at
            // all instead of an empty one.
            if (context.show)
                parameters.insert(QStringLiteral("show"), QString::fromStdString(*context.show));
            if (context.season)
                parameters.insert(QStringLiteral("season"), QString::fromStdString(*context.season));
            // Without a screen nothing would call the completion, so the refusal is answered here
            // as not signed in. Otherwise the player would wait for an answer that does not come.
            if (!navigation.open(Destination::signIn, parameters)) {
                LOG_ERROR("Failed to init MVPDNavigationController");
                done(false);
            }
        };
        s.autoNextSeconds = [context] { return endCardCountdownSeconds(*context); };
        s.endCard = playerEndCardSources(m_context, m_authentication, m_api);
        s.openShow = [&navigation](const EndCardShow& show) {
            navigation.open(Destination::showDetail,
                            {{QStringLiteral("urlAlias"), QString::fromStdString(show.name)}});
        };
        s.tablet = m_context.platform().device().isTablet();
        // Read once per player, as the debug tools may change it between streams.
        s.idleThresholdSeconds = m_context.configuration().liveVideoUserInactivityTimeoutInSeconds();
        return s;
    }

private:
    // Members are initialised in the order they are declared, and `m_containerViews` reads
    // `m_context` in its own initialiser, so the references must stay above it.
    AppContext& m_context;
    AuthenticationManager& m_authentication;
    ProviderDirectory& m_providers;
    Clock& m_clock;
    ContentApiAdapter m_api;
    StoreWatchRecorder m_watches;
    // Every player's picture goes through the one view the library draws into.
    PlayerContainerViewManager m_containerViews{m_context.nimbrel()};
    // `services` hands out the address of this and of the API, the recorder and the view manager
    // above, so no player may use them after the environment is gone.
    LoggedNowPlaying m_nowPlaying;
    // Players whose library load has neither finished nor failed. The entries are weak and own
    // nothing; the screen owns its player.
    std::vector<QPointer<PlayerController>> m_waiting;
    Disposable m_reachability;
};

// Reads the start position in seconds. The number 90 and the text "90" both give 90.0, and 0 is
// kept as a real position, while a missing entry, a text such as "abc" or a negative number gives
// no value.
std::optional<double> resumeParameter(const QVariantMap& parameters) {
    const QVariant value = parameters.value(QStringLiteral("resumeFrom"));
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    if (!value.isValid() || !ok || seconds < 0)
        return std::nullopt;
    return seconds;
}

} // namespace

// Registers the factories and returns the environment they share. They keep only a raw pointer to
// it, so the caller must hold the result for as long as the registry can still create a player.
std::unique_ptr<QObject> registerPlayerScreens(ScreenRegistry& registry, AppContext& context,
                                               GlobalNavigation& navigation,
                                               AuthenticationManager& authentication,
                                               ProviderDirectory& providers, Clock& clock) {
    auto owner = std::make_unique<PlayerEnvironment>(context, authentication, providers, clock);
    PlayerEnvironment* environment = owner.get();
    AppContext* appContext = &context;
    const QUrl page(QStringLiteral("qrc:/Ostrel/Player/PlayerPage.qml"));
    // A player with its analytics reporter, ready once the library's configuration is.
    auto makePlayer = [=, &navigation](const QString& origin,
                                       const std::function<void(PlayerController&)>& configure,
                                       const QVariant& contentOrigin = {}) {
        // The reporter needs the finished controller to follow it, while the controller needs the
        // reporter's address among its services. So the reporter is made first, lent as a raw
        // pointer, and handed over once the controller exists.
        auto reporter = std::make_unique<PlaybackAnalytics>(*appContext, origin);
        // The live factory passes no content origin. The default is an invalid `QVariant`, which
        // does not convert, so the reporter's own setting stays.
        if (contentOrigin.canConvert<analytics::ContentOrigin>())
            reporter->setContentOrigin(contentOrigin.value<analytics::ContentOrigin>());
        PlayerServices services = environment->services(navigation);
        services.reporter = reporter.get();
        auto controller = std::make_unique<PlayerController>(std::move(services));
        reporter->follow(controller.get());
        // From here the controller owns the reporter as its Qt parent and deletes it with itself;
        // without the `release` it would be deleted twice.
        reporter.release()->setParent(controller.get());
        // What to play is set before the player starts waiting for the library, since the ready
        // mark may come at once when the configuration has already loaded.
        configure(*controller);
        environment->readyWhenLoaded(controller.get());
        return controller;
    };
    registry.registerScreen(
        Destination::vodPlayer, [=](const ScreenRequest& request) -> std::optional<Screen> {
            const QString guid = request.parameters.value(QStringLiteral("videoGuid")).toString();
            // Without a video id there is nothing to play, so the factory refuses and no player is
            // made.
            if (guid.isEmpty())
                return std::nullopt;
            const QString origin = request.parameters.value(QStringLiteral("origin")).toString();
            auto controller = makePlayer(
                origin,
                [&](PlayerController& player) {
                    // Capturing by reference works here because `makePlayer` calls this before it
                    // returns and does not keep it.
                    player.configureForVOD(guid.toStdString(), resumeParameter(request.parameters), origin);
                },
                request.parameters.value(QStringLiteral("contentOrigin")));
            return Screen{Destination::vodPlayer, page, std::move(controller)};
        });
    registry.registerScreen(
        Destination::livePlayer, [=](const ScreenRequest& request) -> std::optional<Screen> {
            const QString origin = request.parameters.value(QStringLiteral("origin")).toString();
            auto controller =
                makePlayer(origin, [&](PlayerController& player) { player.configureForLive(origin); });
            return Screen{Destination::livePlayer, page, std::move(controller)};
        });
    // A link to the live stream waits here while the device's location is still being checked.
    Clock* waitClock = &clock;
    registry.registerScreen(
        Destination::liveLocationCheck, [=, &navigation](const ScreenRequest&) -> std::optional<Screen> {
            LiveVideoAvailabilityManager* availability = &appContext->liveVideoAvailabilityManager();
            PlayerWaitScreen::Parts parts;
            parts.clock = waitClock;
            // The subscription is bound to the receiver the wait screen passes in. The station
            // carried by the event is dropped, so the screen has to ask `liveVideoAvailable` for
            // the current state.
            parts.observeAvailability = [availability](QObject* receiver, std::function<void()> updated) {
                return availability->liveVideoAvailabilityUpdate.addHandler(
                    receiver,
                    [updated = std::move(updated)](QObject&, const LocalAffiliateDTO&) { updated(); });
            };
            parts.liveVideoAvailable = [availability] { return availability->isLiveVideoAvailable(); };
            parts.openLivePlayer = [&navigation] {
                navigation.navigateToLivePlayer(QStringLiteral("Deeplink"), false);
            };
            parts.presentErrorAlert = [&navigation](const QString& message) {
                // The viewer is taken home, with the player closed, before the alert is put up, so
                // it appears over the home screen and not over the abandoned wait.
                navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
                ModalStack::instance().showAlert(
                    {QString(), message, {{I18Strings::ok(), AlertAction::Role::normal, {}}}});
            };
            return Screen{Destination::liveLocationCheck,
                          QUrl(QStringLiteral("qrc:/Ostrel/Player/PlayerWaitScreen.qml")),
                          std::make_unique<PlayerWaitScreen>(std::move(parts))};
        });
    return owner;
}

} // namespace ostrel
