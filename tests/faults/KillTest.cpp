// The app killed outright while it plays: the next launch finds the same store and everything the
// viewer did before, and delivers what had not reached the server yet.

#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "faults/Road.h"
#include "store/DataStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

namespace ostrel::testing {
namespace {

/// How many segments of the episode's own picture (not its ads) the media service has served.
int episodeSegmentsServed(const SandboxProcess& sandbox, const std::string& guid) {
    int served = 0;
    for (const auto& line : sandbox.journal()) {
        const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (path.startsWith(QStringLiteral("/media/clips/") + QString::fromStdString(guid) +
                            QStringLiteral("/seg/ep")) &&
            path.endsWith(QStringLiteral(".ts")) && entry.value(QStringLiteral("status")).toInt() == 200)
            ++served;
    }
    return served;
}

TEST(Kill, AKillDuringPlaybackLosesNeitherTheStoreNorAFavouriteOnItsWayUp) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    const Catalogue catalogue = readCatalogue(journey.sandbox());
    ASSERT_TRUE(catalogue.ok());
    ASSERT_TRUE(journey.waitUntilLaunched());
    Road road(journey, catalogue);
    const QString store = journey.app().context().content().store()->path();

    // A favourite the server has not heard of yet: its uploads fail until the end.
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults", R"({"path": "/users/[^/]+/favorites", "action": "fail", "status": 503})"));
    ASSERT_EQ(road.show(3), "");
    ASSERT_EQ(road.favourite(), "");
    ASSERT_EQ(road.favourites().size(), 1u);
    journey.quit();

    // The same data folder in the app's own process, playing, then killed.
    QProcess app;
    app.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ostrel"));
    app.setArguments({QStringLiteral("--data-dir"), journey.dataDir(), QStringLiteral("--services"),
                      QString::fromStdString(journey.sandbox().origin()), QStringLiteral("--device"),
                      QStringLiteral("phone"),
                      QStringLiteral("ostreltve://video/") + QString::fromStdString(catalogue.freeEpisode)});
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.start();
    ASSERT_TRUE(app.waitForStarted(10'000));
    const bool playing = journey.waitFor(
        [&] { return episodeSegmentsServed(journey.sandbox(), catalogue.freeEpisode) >= 2; }, 40'000);
    ASSERT_EQ(app.state(), QProcess::Running) << "the app ended by itself: " << app.exitCode();
    ASSERT_TRUE(playing) << "the episode never played";
    ::kill(static_cast<pid_t>(app.processId()), SIGKILL);
    ASSERT_TRUE(app.waitForFinished(10'000));
    EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);

    // Back, and the server answers again.
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    EXPECT_EQ(journey.app().context().content().store()->path(), store) << "the store survived the kill";
    EXPECT_EQ(road.home(), "");
    EXPECT_EQ(road.show(3), "");
    const bool delivered = journey.waitFor([&] {
        const auto server = road.serverFavourites();
        return server.count(*road.favourites().begin()) == 1;
    });
    EXPECT_TRUE(delivered) << "the favourite reached the server";
    EXPECT_EQ(road.play(), "");
    EXPECT_THAT(road.secretsInLogs(), ::testing::IsEmpty());
}

} // namespace
} // namespace ostrel::testing
