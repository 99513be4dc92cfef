// The app killed outright while it plays, and while it runs signed in to a profile: the next launch
// finds the same store, the favourite and the progress recorded before, the profile and its pass
// credits, and delivers what had not reached the server yet.

#include "account/AuthenticationManager.h"
#include "app/LinkIntake.h"
#include "app/SignInServices.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "faults/Road.h"
#include "screens/navigation/NavigationContainer.h"
#include "store/DataStore.h"

#include <QCoreApplication>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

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

    // The same data folder in the app's own process, playing, then killed.
    QProcess app;
    app.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ostrel"));
    app.setArguments({QStringLiteral("--data-dir"), journey.dataDir(), QStringLiteral("--services"),
                      QString::fromStdString(journey.sandbox().origin()), QStringLiteral("--device"),
                      QStringLiteral("phone"),
                      QStringLiteral("ostreltve://video/") + QString::fromStdString(catalogue.freeEpisode)});
    // Its output joins this process's, which the secret check reads.
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start();
    ASSERT_TRUE(app.waitForStarted(10'000));
    // Progress is stored before each upload; a refused upload shows that one was stored.
    const bool recorded = journey.waitFor(
        [&] { return refusedUploads(journey.sandbox(), QStringLiteral("/watches")) > 0; }, 40'000);
    ASSERT_EQ(app.state(), QProcess::Running) << "the app ended by itself: " << app.exitCode();
    ASSERT_TRUE(recorded) << "the episode never played long enough to record progress";
    ::kill(static_cast<pid_t>(app.processId()), SIGKILL);
    ASSERT_TRUE(app.waitForFinished(10'000));
    EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);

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

/// The app started in its own process on the journey's data folder, its output joining this one's.
std::unique_ptr<QProcess> startApp(Journey& journey, const QStringList& links = {}) {
    auto app = std::make_unique<QProcess>();
    app->setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ostrel"));
    app->setArguments(QStringList{QStringLiteral("--data-dir"), journey.dataDir(),
                                  QStringLiteral("--services"),
                                  QString::fromStdString(journey.sandbox().origin()),
                                  QStringLiteral("--device"), QStringLiteral("phone")} +
                      links);
    app->setProcessChannelMode(QProcess::ForwardedChannels);
    app->start();
    return app;
}

TEST(Kill, AKillWhileSignedInToAProfileLosesNeitherItNorItsFavouriteNorItsPassCredits) {
    RoadStart start(DeviceIdiom::phone, false);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    AuthenticationManager* authentication = &journey.app().signIn().authentication();

    // Signed in to a profile, with its pass credits, and a show marked as its favourite.
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://sign-in")));
    ASSERT_TRUE(journey.waitForItem(QStringLiteral("profileSignInPage")));
    QObject* form =
        journey.find(QStringLiteral("profileSignInPage"))->property("controller").value<QObject*>();
    ASSERT_TRUE(form);
    form->setProperty("email", QStringLiteral("viewer@ostrel.test"));
    QMetaObject::invokeMethod(form, "setPassword", Q_ARG(QString, QStringLiteral("ostrel-demo")));
    QMetaObject::invokeMethod(form, "signIn");
    ASSERT_TRUE(journey.waitFor([&] { return authentication->isProfileUserSignedIn(); }, 20'000));
    road.clearOverlays();
    journey.app().navigation().dismissPresented(false);
    ASSERT_EQ(road.show(2), "");
    ASSERT_EQ(road.favourite(), "");
    ASSERT_EQ(road.favourites().size(), 1u);
    ASSERT_TRUE(journey.waitFor([&] { return road.serverFavourites() == road.favourites(); }));
    const std::int64_t credits = authentication->remainingTrialCredits();
    // The keychain writes on its own turn.
    journey.waitFor([] { return false; }, 1000);
    journey.quit();

    // The same data folder in the app's own process, killed once it is up.
    qint64 journalRead = 0;
    (void)journey.sandbox().journalSince(journalRead);
    const std::unique_ptr<QProcess> app = startApp(journey);
    ASSERT_TRUE(app->waitForStarted(10'000));
    // Its requests to the other services show that it is up and past its launch.
    const bool up = journey.waitFor(
        [&] {
            const std::vector<JournalEntry> seen = journey.sandbox().journalSince(journalRead);
            return std::ranges::any_of(seen, [](const JournalEntry& e) { return e.service == "content"; });
        },
        30'000);
    ASSERT_EQ(app->state(), QProcess::Running) << "the app ended by itself: " << app->exitCode();
    ASSERT_TRUE(up) << "the app never asked the content API anything";
    journey.waitFor([] { return false; }, 2000);
    ::kill(static_cast<pid_t>(app->processId()), SIGKILL);
    ASSERT_TRUE(app->waitForFinished(10'000));
    EXPECT_EQ(app->exitStatus(), QProcess::CrashExit);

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

} // namespace
} // namespace ostrel::testing
