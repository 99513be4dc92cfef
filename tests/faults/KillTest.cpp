// The app killed outright while it plays, while it runs signed in to a profile, in the middle
// of something the viewer started in its window (a profile sign-in whose answer has not come, a
// favourite's removal on its way to the server), and while it casts an episode to a receiver: the
// next launch finds the same store, the favourite and the progress recorded before, the profile
// and its pass credits, keeps a removal, delivers what had not reached the server yet, and finds
// the receiver's session again.

#include "account/AuthenticationManager.h"
#include "app/LinkIntake.h"
#include "app/PermissionPrompts.h"
#include "app/SignInServices.h"
#include "content/ContentRuntime.h"
#include "content/user/UserIdManager.h"
#include "context/AppContext.h"
#include "faults/ChildApp.h"
#include "faults/Road.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Platform.h"
#include "screens/navigation/NavigationContainer.h"
#include "store/DataStore.h"
#include "ui/modal/SystemSettings.h"

#include <nlohmann/json.hpp>

#include <QQuickWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace ostrel::testing {
namespace {

/// How many uploads to that collection ("/watches", "/favorites") the app tried while uploads
/// were refused.
int refusedUploads(const SandboxProcess& sandbox, const QString& collection) {
    int refused = 0;
    for (const JournalEntry& entry : sandbox.journal())
        if (entry.service == "faults" && entry.method == "POST" &&
            entry.path.find(collection.toStdString()) != std::string::npos)
            ++refused;
    return refused;
}

/// One request to `path` held for up to a minute, then its connection reset without an answer.
std::string heldThenDropped(const std::string& path, const std::string& method = {}) {
    nlohmann::json rule{{"path", path}, {"action", "reset"}, {"delayMs", 60000}, {"times", 1}};
    if (!method.empty())
        rule["method"] = method;
    return rule.dump();
}

/// Waits for the content API's user id to have changed that way. The profile's sign-in and sign-out
/// reach it only through the analytics identity's round trips, so a favourite marked before then
/// is kept for the id that was in force.
bool waitForUserIdChange(Journey& journey, UserIdChangeType change) {
    const UserIdManager& ids = journey.app().context().content().userIds();
    return journey.waitFor([&] {
        const std::optional<UserIdState> state = ids.currentUserIDState();
        return state && state->changeType == change;
    });
}

/// Signs in to the demonstration profile through the sign-in form, as the profile walks do.
bool signInToProfile(Journey& journey) {
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://sign-in")));
    if (!journey.waitForItem(QStringLiteral("profileSignInPage")))
        return false;
    QObject* form =
        journey.find(QStringLiteral("profileSignInPage"))->property("controller").value<QObject*>();
    if (!form)
        return false;
    form->setProperty("email", QStringLiteral("viewer@ostrel.test"));
    QMetaObject::invokeMethod(form, "setPassword", Q_ARG(QString, QStringLiteral("ostrel-demo")));
    QMetaObject::invokeMethod(form, "signIn");
    AuthenticationManager& authentication = journey.app().signIn().authentication();
    return journey.waitFor([&] { return authentication.isProfileUserSignedIn(); }, 20'000) &&
           waitForUserIdChange(journey, UserIdChangeType::UnknownToKnown);
}

/// Marks the second show of the catalogue a favourite and waits for the server to have it; empty
/// once it has, else why not.
std::string favouriteOnServer(Journey& journey, Road& road) {
    if (std::string why = road.show(2); !why.empty())
        return why;
    if (std::string why = road.favourite(); !why.empty())
        return why;
    if (road.favourites().size() != 1)
        return "the show did not become a favourite";
    if (!journey.waitFor([&] { return road.serverFavourites() == road.favourites(); }))
        return "the favourite never reached the server";
    return {};
}

/// A returning viewer has answered the notifications prompt in an earlier session, so that the
/// app's own process does not ask again over the page it is driven on (a journey's simulated
/// device is never asked).
void answerNotificationsPrompt(Journey& journey) {
    journey.app().platform().userDefaults().setInteger(PermissionPrompts::kNotificationPermissionKey,
                                                       SystemSettings::Denied);
}

/// Where to tap an item in the app's own process: its centre on the page a link opens, read from
/// the same page in the journey's window, and that window's size.
struct TapPoint {
    QPoint at;
    QSize windowSize;
};

/// Opens the link, reads where its item lies once the page has settled, and ends the journey's
/// app as a quit does, the notifications prompt answered.
std::optional<TapPoint> tapPointThenQuit(Journey& journey, const QString& link, const QString& item) {
    journey.app().links().enqueueOrRoute(QUrl(link));
    std::optional<QPoint> at;
    if (journey.waitForItem(item)) {
        journey.waitFor([] { return false; }, 1500);
        at = centreOf(journey, item);
    }
    const QSize size = journey.window()->size();
    answerNotificationsPrompt(journey);
    journey.quit();
    return at ? std::optional<TapPoint>(TapPoint{*at, size}) : std::nullopt;
}

/// Taps, then types, until the sandbox has taken the held request: a page still coming in takes
/// no input, so the viewer tries again. True once the request is in flight.
bool driveUntilTaken(Journey& journey, ChildApp& app, const std::string& path,
                     const std::function<void()>& drive) {
    for (int attempt = 0; attempt < 8 && app.running(); ++attempt) {
        journey.waitFor([] { return false; }, 2000);
        drive();
        if (faultTaken(journey, path, 4000))
            return true;
    }
    return false;
}

TEST(Kill, AKillDuringPlaybackLosesNeitherTheStoreNorAFavouriteNorProgressOnTheirWayUp) {
    RoadStart start(DeviceIdiom::phone, false);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    const QString store = journey.app().context().content().store()->path();

    // The server hears of no favourite and no progress until the end.
    const std::string refuseUploads =
        R"rule({"path": "/users/[^/]+/(favorites|watches)", "action": "fail", "status": 503})rule";
    ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults", refuseUploads));
    ASSERT_EQ(road.show(3), "");
    ASSERT_EQ(road.favourite(), "");
    ASSERT_EQ(road.favourites().size(), 1u);
    // The page shows the mark at once; the app has stored it once it tries to upload it.
    ASSERT_TRUE(journey.waitFor([&] {
        return refusedUploads(journey.sandbox(), QStringLiteral("/favorites")) > 0;
    })) << "the favourite was never stored";
    journey.quit();

    // The same data folder in the app's own process, playing, then killed. Its output joins this
    // process's, which the secret check reads.
    ChildApp app(journey,
                 {QStringLiteral("ostreltve://video/") + QString::fromStdString(catalogue.freeEpisode)});
    ASSERT_TRUE(app.running()) << "the app did not start";
    // Progress is stored before each upload; a refused upload shows that one was stored.
    const bool recorded = journey.waitFor(
        [&] { return refusedUploads(journey.sandbox(), QStringLiteral("/watches")) > 0; }, 40'000);
    ASSERT_TRUE(app.running()) << "the app ended by itself";
    ASSERT_TRUE(recorded) << "the episode never played long enough to record progress";
    ASSERT_TRUE(app.kill());

    // Back, and the server answers again.
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    // The same store, and in it what the viewer did: the favourite as it was marked, and progress on
    // the episode that was playing. A store that opens with its rows gone or garbled fails here.
    EXPECT_EQ(journey.app().context().content().store()->path(), store);
    EXPECT_EQ(road.storedFavourites(), road.favourites()) << "the favourite survived the kill";
    const std::optional<Progress> kept = road.storedProgress(catalogue.freeEpisode);
    ASSERT_TRUE(kept) << "the progress survived the kill";
    EXPECT_EQ(kept->videoId, catalogue.freeEpisodeId);
    EXPECT_GT(kept->share, 0);
    EXPECT_LE(kept->share, 1);
    EXPECT_GT(kept->seconds, 0);
    EXPECT_EQ(road.home(), "");
    const bool delivered = journey.waitFor([&] {
        const auto server = road.serverFavourites();
        return server.count(*road.favourites().begin()) == 1;
    });
    EXPECT_TRUE(delivered) << "the favourite reached the server";
    const bool progressDelivered = journey.waitFor([&] {
        const auto watched = road.serverWatches();
        const auto found = watched.find(catalogue.freeEpisodeId);
        return found != watched.end() && found->second > 0;
    });
    EXPECT_TRUE(progressDelivered) << "the progress reached the server: "
                                   << ::testing::PrintToString(road.serverWatches());
    EXPECT_EQ(road.play(), "");
    EXPECT_THAT(road.unauthorisedStreams(), ::testing::IsEmpty());
    EXPECT_THAT(road.secretsInLogs(output), ::testing::IsEmpty());
}

TEST(Kill, AKillWhileSignedInToAProfileLosesNeitherItNorItsFavouriteNorItsPassCredits) {
    RoadStart start(DeviceIdiom::phone, false);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    AuthenticationManager* authentication = &journey.app().signIn().authentication();

    // Signed in to a profile, with its pass credits, and a show marked as its favourite.
    ASSERT_TRUE(signInToProfile(journey));
    road.clearOverlays();
    journey.app().navigation().dismissPresented(false);
    ASSERT_EQ(favouriteOnServer(journey, road), "");
    const std::int64_t credits = authentication->remainingTrialCredits();
    // The keychain writes on its own turn.
    journey.waitFor([] { return false; }, 1000);
    journey.quit();

    // The same data folder in the app's own process, killed once it is up.
    qint64 journalRead = 0;
    (void)journey.sandbox().journalSince(journalRead);
    ChildApp app(journey, {});
    ASSERT_TRUE(app.running()) << "the app did not start";
    // Its requests to the other services show that it is up and past its launch.
    const bool up = journey.waitFor(
        [&] {
            const std::vector<JournalEntry> seen = journey.sandbox().journalSince(journalRead);
            return std::ranges::any_of(seen, [](const JournalEntry& e) { return e.service == "content"; });
        },
        30'000);
    ASSERT_TRUE(app.running()) << "the app ended by itself";
    ASSERT_TRUE(up) << "the app never asked the content API anything";
    journey.waitFor([] { return false; }, 2000);
    ASSERT_TRUE(app.kill());

    // Back: the same profile, its favourite and its credits.
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    authentication = &journey.app().signIn().authentication();
    EXPECT_TRUE(journey.waitFor([&] { return authentication->isProfileUserSignedIn(); }))
        << "the profile survived the kill";
    EXPECT_EQ(road.storedFavourites(), road.favourites()) << "the favourite survived the kill";
    EXPECT_TRUE(journey.waitFor([&] { return authentication->remainingTrialCredits() == credits; }))
        << "the pass credits: " << authentication->remainingTrialCredits() << ", not " << credits;
    EXPECT_EQ(road.home(), "");
    EXPECT_THAT(road.secretsInLogs(output), ::testing::IsEmpty());
}

TEST(Kill, AKillDuringAProfileSignInLosesNeitherTheViewersFavouriteNorTheProfilesPassCredits) {
    ASSERT_TRUE(ChildApp::canDrive()) << "xdotool is missing (tools/packages.txt)";
    RoadStart start(DeviceIdiom::phone, false);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;

    // The profile's credits as the server gives them, then signed out again.
    ASSERT_TRUE(signInToProfile(journey));
    AuthenticationManager* authentication = &journey.app().signIn().authentication();
    const std::int64_t credits = authentication->remainingTrialCredits();
    authentication->logoutOfIDM(true);
    ASSERT_TRUE(journey.waitFor([&] { return !authentication->isProfileUserSignedIn(); }));
    ASSERT_TRUE(waitForUserIdChange(journey, UserIdChangeType::KnownToUnknown));
    road.clearOverlays();
    journey.app().navigation().dismissPresented(false);
    // A favourite of the viewer as a guest, on the server too.
    ASSERT_EQ(favouriteOnServer(journey, road), "");
    // Where the form's address field lies, read from the same page in this window.
    const std::optional<TapPoint> email = tapPointThenQuit(journey, QStringLiteral("ostreltve://sign-in"),
                                                           QStringLiteral("profileSignInEmail"));
    ASSERT_TRUE(email);

    // The viewer signs in in the app's own process; the answer never comes, and the app is killed.
    const std::string path = "/authenticate$";
    ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults", heldThenDropped(path)));
    {
        ChildApp app(journey, {QStringLiteral("ostreltve://sign-in")});
        ASSERT_EQ(app.waitForWindow(email->windowSize), "");
        const bool sent = driveUntilTaken(journey, app, path, [&] {
            app.tap(email->at);
            app.key(QStringLiteral("ctrl+a"));
            app.type(QStringLiteral("viewer@ostrel.test"));
            app.key(QStringLiteral("Return"));
            app.type(QStringLiteral("ostrel-demo"));
            app.key(QStringLiteral("Return"));
        });
        ASSERT_TRUE(sent) << "the sign-in never reached the identity service";
        ASSERT_TRUE(app.running()) << "the app ended by itself";
        ASSERT_TRUE(app.kill());
    }
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));

    // Back: still the guest, with the favourite; a sign-in now finds the profile's credits whole.
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    authentication = &journey.app().signIn().authentication();
    journey.waitFor([] { return false; }, 1000);
    EXPECT_FALSE(authentication->isProfileUserSignedIn()) << "a sign-in that never finished counts as none";
    EXPECT_EQ(road.storedFavourites(), road.favourites()) << "the favourite survived the kill";
    EXPECT_EQ(road.home(), "");
    ASSERT_TRUE(signInToProfile(journey)) << "a sign-in after the kill";
    EXPECT_TRUE(journey.waitFor([&] { return authentication->remainingTrialCredits() == credits; }))
        << "the pass credits: " << authentication->remainingTrialCredits() << ", not " << credits;
    EXPECT_THAT(road.secretsInLogs(output), ::testing::IsEmpty());
}

TEST(Kill, AKillWhileAFavouriteIsBeingRemovedKeepsItRemovedAndDeliversTheRemoval) {
    ASSERT_TRUE(ChildApp::canDrive()) << "xdotool is missing (tools/packages.txt)";
    RoadStart start(DeviceIdiom::phone, false);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;

    // A favourite, on the server too, and where the page's button for it lies.
    ASSERT_EQ(favouriteOnServer(journey, road), "");
    const std::string show = *road.favourites().begin();
    const QString showLink =
        QStringLiteral("ostreltve://shows/") + QString::fromStdString(catalogue.shows.at(2).first);
    // The page as the link opens it, from home and not scrolled, as the app's own process will
    // show it.
    ASSERT_EQ(road.home(), "");
    const std::optional<TapPoint> button =
        tapPointThenQuit(journey, showLink, QStringLiteral("favoriteButton"));
    ASSERT_TRUE(button);

    // The viewer unmarks it in the app's own process; the removal is held, and the app is killed.
    const std::string path = "/users/[^/]+/favorites";
    ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults", heldThenDropped(path, "DELETE")));
    {
        ChildApp app(journey, {showLink});
        ASSERT_EQ(app.waitForWindow(button->windowSize), "");
        ASSERT_TRUE(driveUntilTaken(journey, app, path, [&] { app.tap(button->at); }))
            << "the removal never reached the content API";
        ASSERT_TRUE(app.running()) << "the app ended by itself";
        ASSERT_TRUE(app.kill());
    }
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));
    // Let go, the held removal is dropped unanswered: what reaches the server next is the app's own.
    EXPECT_TRUE(journey.waitFor([&] {
        return std::ranges::any_of(journey.sandbox().journal(), [](const JournalEntry& e) {
            return e.service == "faults" && e.method == "DELETE" && e.status == 0;
        });
    })) << "the held removal was dropped";

    // Back: the show is no favourite here, and the server hears so.
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    EXPECT_THAT(road.storedFavourites(), ::testing::IsEmpty()) << "the removal survived the kill";
    EXPECT_TRUE(journey.waitFor([&] { return road.serverFavourites().empty(); }, 30'000))
        << "the removal reached the server: " << ::testing::PrintToString(road.serverFavourites());
    EXPECT_EQ(road.home(), "");
    EXPECT_THAT(road.secretsInLogs(output), ::testing::IsEmpty());
}

/// What the sandbox's one receiver plays, by the media's event id (the video's guid), and whether a
/// sender is connected to it.
struct ReceiverSays {
    std::string state, playing;
    bool connected = false;
};
ReceiverSays livingRoom(Journey& journey) {
    const QJsonObject status = receiverStatus(journey.sandbox(), "living-room");
    return {status.value(QStringLiteral("state")).toString().toStdString(),
            status.value(QStringLiteral("media"))
                .toObject()
                .value(QStringLiteral("eventId"))
                .toString()
                .toStdString(),
            status.value(QStringLiteral("connected")).toBool()};
}

TEST(Kill, AKillWhileCastingLeavesTheReceiversSessionToBeTakenUpAndLosesNothing) {
    RoadStart start(DeviceIdiom::phone, false, 1);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    const std::string episode = freeEpisodeOfAnotherShow(journey.sandbox(), catalogue);
    ASSERT_FALSE(episode.empty()) << "no other show has a free episode";
    Nimbrel* nimbrel = &journey.app().context().nimbrel();

    // A favourite on the server, progress on an episode played here, and a session opened from the
    // header's cast menu, which the app keeps as it quits.
    ASSERT_EQ(favouriteOnServer(journey, road), "");
    road.watchEpisodeFor(2000);
    ASSERT_EQ(road.play(), "");
    ASSERT_TRUE(road.progress().count(catalogue.freeEpisode)) << "the episode played here kept no progress";
    ASSERT_EQ(road.home(), "");
    ASSERT_TRUE(journey.waitFor([&] { return !nimbrel->chromecastAvailableDevices().empty(); }, 15'000))
        << "no receiver found";
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("googleCastButton"), 15'000));
    ASSERT_TRUE(journey.tap(QStringLiteral("googleCastButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castDeviceRow0")));
    ASSERT_TRUE(journey.tap(QStringLiteral("castDeviceRow0")));
    ASSERT_TRUE(journey.waitFor([&] { return nimbrel->chromecastIsConnected(); }));
    answerNotificationsPrompt(journey);
    journey.quit();

    // The app's own process takes the session up and casts another show's episode that a link
    // opens; it is killed while the receiver plays it.
    {
        ChildApp app(journey, {QStringLiteral("ostreltve://video/") + QString::fromStdString(episode)});
        ASSERT_TRUE(app.running()) << "the app did not start";
        ReceiverSays there;
        const bool casting = journey.waitFor(
            [&] {
                there = livingRoom(journey);
                return there.connected && there.state == "playing" && there.playing == episode;
            },
            40'000);
        ASSERT_TRUE(app.running()) << "the app ended by itself";
        ASSERT_TRUE(casting) << "the receiver: " << there.state << " " << there.playing << ", connected "
                             << there.connected;
        journey.waitFor([] { return false; }, 2000);
        ASSERT_TRUE(app.kill());
    }
    // The receiver plays on, its sender gone without a word.
    EXPECT_TRUE(journey.waitFor([&] { return !livingRoom(journey).connected; }, 10'000));
    EXPECT_EQ(livingRoom(journey).state, "playing");

    // Back: connected to the same session, which still plays the episode, and nothing turns.
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    nimbrel = &journey.app().context().nimbrel();
    EXPECT_TRUE(journey.waitFor([&] { return nimbrel->chromecastIsConnected(); }, 15'000))
        << "the session was not taken up";
    EXPECT_EQ(nimbrel->chromecastSelectedDeviceName(), "Living Room TV");
    const ReceiverSays there = livingRoom(journey);
    EXPECT_TRUE(there.connected);
    EXPECT_EQ(there.state, "playing");
    EXPECT_EQ(there.playing, episode);
    EXPECT_EQ(road.home(), "");

    // Nothing the viewer did is lost: the favourite, the progress made here as it was left, and
    // whatever the cast made on the other episode within bounds.
    EXPECT_EQ(road.storedFavourites(), road.favourites()) << "the favourite survived the kill";
    EXPECT_THAT(road.progressProblems(), ::testing::IsEmpty());
    if (const std::optional<Progress> cast = road.storedProgress(episode)) {
        EXPECT_GE(cast->share, 0);
        EXPECT_LE(cast->share, 1);
    }
    EXPECT_TRUE(journey.waitFor([&] { return road.serverFavourites() == road.favourites(); }))
        << ::testing::PrintToString(road.serverFavourites());

    // Stopped from the app, the receiver is released.
    nimbrel->chromecastDisconnect();
    EXPECT_TRUE(journey.waitFor([&] { return livingRoom(journey).state == "idle"; }, 10'000))
        << livingRoom(journey).state;
    EXPECT_TRUE(journey.waitFor([&] { return !nimbrel->chromecastIsConnected(); }));
    EXPECT_THAT(road.unauthorisedStreams(), ::testing::IsEmpty());
    EXPECT_THAT(road.secretsInLogs(output), ::testing::IsEmpty());
}

} // namespace
} // namespace ostrel::testing
