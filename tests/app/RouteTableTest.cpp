// The app's route table against a navigation that records what it was asked.

#include "app/RouteTable.h"
#include "app/ForcedUpdateAlert.h"
#include "app/RecordingNavigation.h"
#include "foundation/ErrorReporter.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Router.h"
#include "ui/text/Strings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Routes links through the real table while the flags below play the state of the app. A test sets
// flags, routes a link, then reads what the navigation and the alerts recorded.
class RouteTableTest : public ::testing::Test {
protected:
    void SetUp() override { registerFor(Brand::Ostrel); }
    void registerFor(Brand brand) {
        // The services capture the fixture and read its flags when they are called, so a test can
        // change a flag after registration without building the table again.
        RouteServices services{navigation, [this] { return allowed; }};
        services.lastLinkWasUniversal = [this] { return universal; };
        services.hasLocalStation = [this] { return station; };
        services.liveStreamAvailable = [this] { return liveRights; };
        services.locationServicesEnabled = [this] { return locationOn; };
        services.presentAlert = [this](const QString& message) { alerts.push_back(message); };
        services.presentCellularAlert = [this] { alerts.push_back(QStringLiteral("cellular")); };
        services.profilesEnabled = [this] { return profiles; };
        // A new router for each registration drops the routes of the brand before it; otherwise
        // one brand's links could still match under another.
        router = std::make_unique<Router>(reporter, &navigation);
        registerRoutes(*router, brand, services);
    }
    RouteDispatchResult route(const char* link) { return router->route(QUrl(QString::fromLatin1(link))); }

    RecordingNavigation navigation;
    bool allowed = true;
    bool universal = false;
    bool station = false;
    bool liveRights = false;
    bool locationOn = true;
    bool profiles = true;
    std::vector<QString> alerts;
    ErrorReporter reporter{nullptr};
    // Declared after the reporter and the navigation it is built on, so it is destroyed before
    // them.
    std::unique_ptr<Router> router = std::make_unique<Router>(reporter, &navigation);
};

TEST_F(RouteTableTest, VideoLinksPickTheGuidAndReadThePosition) {
    struct Case {
        const char* link;
        const char* guid;
        std::optional<int> resume;
    };
    // The guid is the part after "_ANV_", or the whole segment when that marker is absent:
    // "a_b_ANV_c" gives "c". The web form takes its last segment, here "7". A resume time that is
    // negative or not a number is dropped, and the video still plays from no given position.
    const Case cases[] = {
        {"ostreltve://video/abc_ANV_12345", "12345", std::nullopt},
        {"ostreltve://video/12345", "12345", std::nullopt},
        {"ostreltve://video/a_b_ANV_c", "c", std::nullopt},
        {"ostreltve://video/9?resumeTime=90", "9", 90},
        {"ostreltve://video/9?resumeTime=abc", "9", std::nullopt},
        {"ostreltve://video/9?resumeTime=-5", "9", std::nullopt},
        {"https://ostrel.example/harbour-lights/video/pilot/7", "7", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(route(c.link).isSuccess()) << c.link;
        EXPECT_EQ(navigation.guid, QString::fromLatin1(c.guid)) << c.link;
        // The recorder clears its position for each video, so the 90 of the fourth case cannot
        // hide a mistake in the fifth.
        EXPECT_EQ(navigation.resumeFrom, c.resume) << c.link;
    }
}

TEST_F(RouteTableTest, PlaybackNotAllowedLandsHomeAndAlertsAfterThisTurn) {
    allowed = false;
    // The link counts as handled although nothing plays: the viewer is taken home instead, and no
    // "vod" call appears.
    EXPECT_TRUE(route("ostreltve://video/1").isSuccess());
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"menu home"});
    // The alert is queued rather than shown during routing. It appears only once the event loop
    // has run, after the move to home.
    EXPECT_TRUE(alerts.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, std::vector<QString>{"cellular"});
}

TEST_F(RouteTableTest, AWebLinkPlaysAsAUniversalLink) {
    EXPECT_TRUE(route("ostreltve://video/1").isSuccess());
    EXPECT_EQ(navigation.origin, "Deeplink");
    // The origin follows this flag as it stands when the link is routed; the router is the same
    // one as before.
    universal = true;
    EXPECT_TRUE(route("https://ostrel.example/harbour-lights/video/pilot/2").isSuccess());
    EXPECT_EQ(navigation.guid, "2");
    EXPECT_EQ(navigation.origin, "UniversalLink");
}

TEST_F(RouteTableTest, LiveLinkPlaysOrSaysWhyTheReasonBeatingTheStation) {
    // The live player is not among the destinations available by default, and without it the link
    // would fail before any of these reasons could be weighed.
    navigation.registered.insert(Destination::livePlayer);
    const QString cellular = I18Strings::cellularPlaybackError();
    const QString location =
        QStringLiteral("Please enable location services on your device to view the live stream");
    const QString notHere = I18Strings::liveStreamLocationError();
    struct Case {
        const char* name;
        bool allowed, station, rights, locationOn;
        std::vector<std::string> calls;
        std::vector<QString> alerts;
    };
    // Read the flags as allowed, station, rights, location. With no station and location on, the
    // app goes home without a word, since the station may still come. Location being off is
    // reported with or without a station, and wins over missing rights, as the fifth case shows.
    // The message about the viewer's place appears only when a station is known, location is on
    // and the rights are missing.
    const Case cases[] = {
        {"plays", true, true, true, true, {"live"}, {}},
        {"waits for the station", true, false, false, true, {"menu home"}, {}},
        {"location off", true, false, false, false, {"menu home"}, {location}},
        {"cellular with a station", false, true, true, true, {"menu home"}, {cellular}},
        {"location off with a station", true, true, false, false, {"menu home"}, {location}},
        {"station without rights", true, true, false, true, {"menu home"}, {notHere}},
    };
    for (const Case& c : cases) {
        navigation.calls.clear();
        alerts.clear();
        allowed = c.allowed;
        station = c.station;
        liveRights = c.rights;
        locationOn = c.locationOn;
        EXPECT_TRUE(route("ostreltve://live").isSuccess()) << c.name;
        EXPECT_EQ(navigation.calls, c.calls) << c.name;
        // Checked without running the event loop: unlike the cellular alert of a video link, these
        // messages arrive during routing.
        EXPECT_EQ(alerts, c.alerts) << c.name;
    }
    // Repeats the wait for a station, now with a screen to wait on, which is placed over home.
    // Rights and location keep the values of the last case, false and true.
    navigation.registered.insert(Destination::liveLocationCheck);
    navigation.calls.clear();
    allowed = true;
    station = false;
    route("ostreltve://live");
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"menu home+liveLocationCheck"});
}

TEST_F(RouteTableTest, TheForkOpensOverHomeAsALinkSignIn) {
    navigation.registered.insert(Destination::signInFork);
    EXPECT_TRUE(route("ostreltve://authfork").isSuccess());
    // This text comes from resetUIStateToHomeAndPresent, so the fork is presented over a reset
    // home rather than opened on top of whatever was showing.
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"home+signInFork"});
    ASSERT_NE(navigation.last<SignInForkRequest>(), nullptr);
    EXPECT_TRUE(navigation.last<SignInForkRequest>()->deepLink);
}

TEST_F(RouteTableTest, EachBrandServesItsOwnTable) {
    // Makes these destinations available and allows playback, so a link that fails below fails
    // because the brand has no route for it and not because a screen is absent.
    navigation.registered.insert({Destination::favorites, Destination::settings, Destination::livePlayer});
    allowed = liveRights = station = true;
    struct Case {
        Brand brand;
        const char* link;
        const char* call;             // none: no route matched
        const char* filter = nullptr; // as the show list names its filters
    };
    // The same path can differ by brand: "shows" starts on "Current" for one and "All" for
    // another, and the favourites screen answers to "favorites" or to "watchlist", not to both.
    // Trelle has no live page on the web, so "/live" there is read as the name of a show. The
    // scheme counts too: Mirenda refuses "ostreltve" links.
    const Case cases[] = {
        {Brand::Ostrel, "ostreltve://shows", "menu shows+shows", "Current"},
        {Brand::PELLAM, "pellamtve://shows", "menu shows+shows", "All"},
        {Brand::Ostrel, "ostreltve://series", "menu shows+shows", "Current"},
        {Brand::Ostrel, "ostreltve://series-all", "menu shows+shows", "All"},
        {Brand::Ostrel, "https://ostrel.example/", nullptr},
        {Brand::Ostrel, "https://ostrel.example/shows", nullptr},
        {Brand::Ostrel, "ostreltve://favorites", "menu favorites"},
        {Brand::Ostrel, "ostreltve://watchlist", nullptr},
        {Brand::Ostrel, "ostreltve://signin", nullptr},
        {Brand::Ostrel, "http://ostrel.example/shows/classics", "menu shows+shows", "Classic"},
        {Brand::Selvaro, "https://selvaro.example/", "menu home"},
        {Brand::Selvaro, "http://selvaro.example/shows", "menu shows+shows", "All"},
        {Brand::Selvaro, "https://selvaro.example/some-show", "shows+showDetail"},
        {Brand::Selvaro, "selvarotve://watchlist", "menu favorites"},
        {Brand::Selvaro, "selvarotve://favorites", nullptr},
        {Brand::Selvaro, "selvarotve://signin", "settings signIn"},
        {Brand::Selvaro, "selvarotve://terms", "settings termsAndConditions"},
        {Brand::Zintar, "https://zintar.example/live", "live"},
        {Brand::PELLAM, "https://pellam.example/app", "menu home"},
        {Brand::PELLAM, "https://pellam.example/videos/live", "live"},
        {Brand::Trelle, "https://trelle.example/video/share/42", "vod"},
        {Brand::Trelle, "https://trelle.example/live", "shows+showDetail"},
        {Brand::CORVANE, "corvane://home", "menu home"},
        {Brand::Mirenda, "ostrelmirendatve://home", "menu home"},
        {Brand::Mirenda, "ostreltve://home", nullptr},
    };
    for (const Case& c : cases) {
        registerFor(c.brand);
        navigation.calls.clear();
        // Without this, a ShowsRequest left by an earlier case could satisfy the filter check of a
        // later one.
        navigation.lastRequest.reset();
        const auto result = route(c.link);
        if (!c.call) {
            EXPECT_FALSE(result.isSuccess()) << c.link;
            EXPECT_TRUE(navigation.calls.empty()) << c.link;
            continue;
        }
        EXPECT_TRUE(result.isSuccess()) << c.link << " " << result.message;
        // Compares the whole list, so a second, unwanted navigation fails the case as well.
        EXPECT_EQ(navigation.calls, std::vector<std::string>{c.call}) << c.link;
        if (c.filter) {
            const auto* shows = navigation.last<ShowsRequest>();
            ASSERT_NE(shows, nullptr) << c.link;
            EXPECT_EQ(shows->filter, QString::fromLatin1(c.filter)) << c.link;
        }
    }
}

TEST_F(RouteTableTest, UnregisteredDestinationsAndMissingParametersFail) {
    // The first four links have a route, but their destination is not in the default set. The last
    // two lack a required parameter: with only an email the signature is reported, and with only a
    // signature the email. The texts are compared exactly, so a change of wording in the table has
    // to be made here too.
    const std::pair<const char*, const char*> cases[] = {
        {"ostreltve://schedule", "schedule could not be created"},
        {"ostreltve://search", "search could not be created"},
        {"ostreltve://authfork", "AuthForkViewController could not be created"},
        {"ostreltve://live", "PlayerViewController could not be created"},
        {"ostreltve://activate?email=a%40b.example", "Signature not present"},
        {"ostreltve://activate?sig=x", "Email not present"},
    };
    for (const auto& [link, message] : cases) {
        const auto result = route(link);
        EXPECT_EQ(result.kind, RouteDispatchResult::Kind::dispatchFailure) << link;
        EXPECT_EQ(result.message, message) << link;
    }
    // A failed link must leave the viewer where they were, with no step home taken first.
    EXPECT_TRUE(navigation.calls.empty());
}

TEST_F(RouteTableTest, ProfileLinksFailWhileTheProfileFeaturesAreOff) {
    // With the screens available, the switch for profiles is the only thing left that can make
    // these links fail.
    for (Destination destination :
         {Destination::profileSignIn, Destination::profileRegistration, Destination::profileLanding})
        navigation.registered.insert(destination);
    profiles = false;
    for (const char* link : {"ostreltve://sign-in", "ostreltve://sign-up", "ostreltve://profile-landing"}) {
        const auto result = route(link);
        EXPECT_EQ(result.kind, RouteDispatchResult::Kind::dispatchFailure) << link;
        EXPECT_EQ(result.message, "Endpoint is not available.") << link;
    }
    EXPECT_TRUE(navigation.calls.empty());
    // No new registration is needed, because the table asks for this switch on each link.
    profiles = true;
    EXPECT_TRUE(route("ostreltve://sign-in").isSuccess());
    EXPECT_NE(navigation.last<ProfileSignInRequest>(), nullptr);
}

TEST_F(RouteTableTest, ShowLinksPushTheShowOverTheListingWithTheirSegments) {
    // The segments after "shows" are the show's alias and then its season, so this link asks for
    // season 3 of "some-show". The show page is pushed over the listing in a single call.
    EXPECT_TRUE(route("ostreltve://shows/some-show/3/clips").isSuccess());
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"shows+showDetail"});
    const auto* show = navigation.last<ShowDetailRequest>();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->urlAlias, "some-show");
    EXPECT_EQ(show->season, 3);
    EXPECT_TRUE(show->linkFailed);
    // A season that is not a number opens the page on its default season.
    EXPECT_TRUE(route("ostreltve://shows/some-show/latest").isSuccess());
    // Fetched anew because `show` pointed into the request that this second link has replaced.
    ASSERT_NE(navigation.last<ShowDetailRequest>(), nullptr);
    EXPECT_EQ(navigation.last<ShowDetailRequest>()->season, std::nullopt);
    EXPECT_TRUE(route("ostreltve://series").isSuccess());
    ASSERT_NE(navigation.last<ShowsRequest>(), nullptr);
    EXPECT_EQ(navigation.last<ShowsRequest>()->filter, "Current");
}

TEST_F(RouteTableTest, ASignInLinkCarriesItsFlowInItsRequest) {
    navigation.registered.insert(Destination::signIn);
    // The query values travel inside the request, so the sign-in screen needs no state shared with
    // the router. The link names no show and no profile offer, and both stay unset in the request.
    EXPECT_TRUE(route("ostreltve://mvpd-picker?authType=Deep-Link&showBanner=false&providerId=cable-one")
                    .isSuccess());
    const auto* signIn = navigation.last<SignInRequest>();
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->deepLink);
    EXPECT_FALSE(signIn->showBanner);
    EXPECT_FALSE(signIn->offerProfile);
    EXPECT_EQ(signIn->providerId, "cable-one");
    EXPECT_EQ(signIn->show, std::nullopt);
}

TEST(ForcedUpdateLinkTest, OnlyWebLinksLeaveTheApp) {
    EXPECT_TRUE(isSafeWebLink(QUrl("https://store.example/app")));
    EXPECT_TRUE(isSafeWebLink(QUrl("http://store.example")));
    for (const char* refused :
         {"file:///etc/passwd", "store.example/app", "javascript:alert(1)", "https://", ""})
        EXPECT_FALSE(isSafeWebLink(QUrl(QString::fromLatin1(refused)))) << refused;
}

} // namespace
} // namespace ostrel
