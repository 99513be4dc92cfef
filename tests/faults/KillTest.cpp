// The app killed outright while it plays: the next launch finds the same store, the favourite and
// the progress recorded before, and delivers what had not reached the server yet.

#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "faults/Road.h"
#include "store/DataStore.h"

#include <QCoreApplication>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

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

} // namespace
} // namespace ostrel::testing
