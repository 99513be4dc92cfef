/*
 * Builds the page of one show from the alias in the request. It turns an empty alias away, starts
 * loading the player ahead of the first tap, and then collects the calls the controller makes for
 * playback, favourites, watch history, sharing and the offer of a profile. The browse models are
 * shared with the services and passed on by reference, so they, like the other services captured
 * here, must outlive the controller.
 */
#include "app/BrowseModels.h"
#include "app/PlayerEnvironment.h"
#include "app/ProfileDestinations.h"
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "account/AuthenticationManager.h"
#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "content/ContentRuntime.h"
#include "content/model/UserRecords.h"
#include "context/AppContext.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlaybackService.h"
#include "platform/Platform.h"
#include "screens/show/ShowController.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/theme/Theme.h"

namespace ostrel {
namespace {

/// After a show was added to the favourites, a viewer without a profile is offered one, once a
/// session.
RegistrationOffer registrationOffer(ScreenServices& s) {
    RegistrationOffer offer;
    AuthenticationManager& authentication = s.authentication;
    GlobalNavigation& navigation = s.navigation;
    // The once-a-session state is read from here and not kept in the offer, so opening another
    // show page does not start it afresh.
    ProfileDestinations& profiles = profileDestinations(s);
    offer.profilesOffered = [&authentication, &navigation] {
        // Asked anew each time: profiles must be enabled and the registration screen registered,
        // or `open` would have nowhere to go.
        return authentication.isIDMEnabled() && navigation.isAvailable(Destination::favoritesRegistration);
    };
    offer.profileSignedIn = [&authentication] { return authentication.isProfileUserSignedIn(); };
    offer.shownThisSession = [&profiles] { return profiles.invitationShown(); };
    offer.sessionStart = [&profiles] { return profiles.sessionStart(); };
    offer.clock = &s.players.clock();
    offer.open = [&navigation](const QString& title, std::optional<std::int64_t> season) {
        navigation.open(FavoritesRegistrationRequest{title, QStringLiteral("Show Home Page"), season});
    };
    return offer;
}

} // namespace

std::optional<Screen> showDetailScreen(const ShowDetailRequest& request, ScreenServices& s) {
    // Without an alias there is no show to look up. The check comes before any other work, so a
    // refused request does not load the player.
    if (request.urlAlias.isEmpty())
        return std::nullopt;
    GlobalNavigation& navigation = s.navigation;
    AppContext& context = s.context;
    BrowseModels& browse = s.browse;
    // A show page lists episodes to play: the player's plugins load now, on a worker thread, and
    // not beside the authorisation of the episode tapped, where they would take the processor
    // from it and from the stream's first picture.
    context.playback().engine().prepare();
    ShowActions actions;
    actions.chrome = &s.chrome;
    actions.appearanceClock = &context.platform().clock();
    actions.events = &s.tracker.browse();
    actions.linkFailed = request.linkFailed;
    actions.reportError = [&context](const AppError& error) {
        context.platform().errorReporter().report(error);
    };
    // The two ways to play name the same page as their origin. This one goes through the shared
    // helper, while `playPicked` also carries the place of the pick and asks that the player
    // return to the screen that opened it.
    actions.play = playOverScreen(navigation, QStringLiteral("Show Home Page"));
    actions.playPicked = [&navigation](const std::string& guid, const analytics::ContentOrigin& where) {
        navigation.openPlayer(VideoPlayerRequest{QString::fromStdString(guid),
                                                 QStringLiteral("Show Home Page"), std::nullopt, where,
                                                 false},
                              PlayerReturn::toOpener);
    };
    actions.tiles = browse.tiles;
    actions.collections = &browse.api;
    actions.openShow = showOpener(navigation);
    actions.userId = [&browse] { return browse.currentUserId(); };
    actions.observeWatches = [&context](QObject* receiver, std::function<void()> changed) {
        // The handler is tied to `receiver` and drops the watch itself: the page learns only that
        // something changed and has to read the history again.
        return context.content().environment().watchUpdated.addHandler(
            receiver, [changed = std::move(changed)](QObject&, const Watch&) { changed(); });
    };
    actions.showHistory = [&browse](const VideoItem& video, const std::optional<std::string>& user) {
        return browse.pages.showHasHistory(video, user);
    };
    actions.isFavorite = [&browse](const std::string& alias) { return browse.isFavorite(alias); };
    actions.setFavorite = [&browse](const std::string& alias, bool add, std::function<void(bool)> done) {
        return browse.setFavorite(alias, add, std::move(done));
    };
    actions.alert = [&s](const QString& message) { s.modals.showAlert(errorAlert(message)); };
    actions.registrationOffer = registrationOffer(s);
    actions.share = [&s](const ShareParameters& parameters) {
        // The gate's block holds the parameters only, so a page gone meanwhile is no matter.
        const ScreenStyle& style = s.theme().screenStyle(ScreenStyleType::ShowDetail);
        // The sharing call sits inside the gate's block, so it runs only when the gate lets the
        // viewer through. The parameters are copied because the block may run after this call has
        // returned; the result of sharing is ignored.
        s.gate.prompt(&style, true, [&s, parameters] { s.sharing.share(parameters, [](bool) {}); });
    };
    actions.appName = brandDisplayName(context.brand());
    // Joins the two configured parts as they are, with no encoding: "base" and "a=1" give
    // "base?a=1", and an empty second part gives "base?".
    actions.shareLink = [&context] {
        // The question mark stands even when either part is empty.
        return context.configuration().showDetailShareUrl() + QLatin1Char('?') +
               context.configuration().showDetailShareUrlParameters();
    };
    // The actions are moved, so they must be complete by this point; anything set on `actions`
    // afterwards would not reach the controller.
    return Screen{Destination::showDetail, QUrl(QStringLiteral("qrc:/Ostrel/Show/ShowPage.qml")),
                  std::make_unique<ShowController>(browse.showDetails, browse.pages, std::move(actions),
                                                   request.urlAlias, request.season)};
}

} // namespace ostrel
