/*
 * Runs the test binary a second time as a child process, kills it, and checks that what the child
 * had reported stored is still in the store file and is uploaded later. The parent seeds a show
 * and a video, starts the child with a filter and an environment variable naming the shared
 * directory, then waits for a word on its standard output. The child leaves its uploads
 * unanswered, so they can complete only through the app the parent opens on the same file after
 * the kill.
 */
#include "content/UserDataApp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace ostrel;
using namespace ostrel::test;

namespace {

const UserIdState kUser{"user-1", std::nullopt, std::nullopt};
// Both the switch and the argument: the child test is skipped unless this is set, and its value is
// the directory that holds the store.
constexpr const char* kChildDir = "OSTREL_KILL_CHILD_DIR";

// The child: marks a favourite and records progress, says so once both are reported
// stored, then waits, with the uploads unanswered, to be killed.
TEST(KillChild, StoresThenWaitsToBeKilled) {
    if (!qEnvironmentVariableIsSet(kChildDir))
        GTEST_SKIP() << "run by KillTest only";
    const QString dir = qEnvironmentVariable(kChildDir);
    FileUserDefaults defaults;
    ManualClock clock;
    FakeContentServer server;
    UserDataApp app(dir + "/store.sqlite", defaults, clock, server);
    auto show = app.main().first<Show>();
    auto video = app.main().first<Video>();
    ASSERT_TRUE(show && video);
    bool favourite = false, watch = false;
    app.favorites.addFavorite(
        kUser, *show, [&](const Favorite&) { favourite = true; }, [](const AppError&) {});
    app.watches.updateWatch(
        kUser, *video, 0.42, 420, true, [&](const Watch&) { watch = true; }, [](const AppError&) {});
    ASSERT_TRUE(runUntil([&] { return favourite && watch; }));
    std::printf("STORED\n");
    // Standard output is a pipe here and so fully buffered; without the flush the word would stay
    // in the child and the parent would wait in vain.
    std::fflush(stdout);
    for (;;)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

TEST(KillTest, WhatWasReportedStoredSurvivesKillNineAndReachesTheServer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileUserDefaults defaults;
    ManualClock clock;
    FakeContentServer server;
    {
        // The child looks up a show and a video, so both are written before it starts, and the
        // scope closes this app before the child opens the same file.
        UserDataApp app(dir.filePath("store.sqlite"), defaults, clock, server);
        app.slot->write([](Context& c) {
            Show s{.frontends = std::vector<std::string>{"tv"}, .id = "show-0"};
            c.insert(s);
            Video v{.id = "video-0", .guid = "guid-0", .show = s.row};
            c.insert(v);
        });
        app.quiet();
    }

    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildDir, dir.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KillChild.*"});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    ASSERT_TRUE(runUntil([&] {
        child.waitForReadyRead(50);
        out += child.readAllStandardOutput();
        return out.contains("STORED");
    })) << out.toStdString();
    child.kill(); // SIGKILL: no clean-up, no flush beyond what was committed
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    UserDataApp app(dir.filePath("store.sqlite"), defaults, clock, server);
    auto favourite = app.main().first<Favorite>();
    auto watch = app.main().first<Watch>();
    ASSERT_TRUE(favourite && watch);
    EXPECT_FALSE(favourite->isSyncedWithBackend());
    EXPECT_DOUBLE_EQ(*watch->percentViewed, 0.42);

    app.favoriteCollection(kUser); // the next read pushes what was never uploaded
    app.watchCollection(kUser);
    // Answering one batch of calls can lead to another, so this repeats until none is waiting, ten
    // rounds at most.
    for (int round = 0; round < 10 && !server.calls.empty(); ++round) {
        server.settleAll();
        app.quiet();
    }
    EXPECT_EQ(server.favorites["user-1"].count("show-0"), 1u);
    EXPECT_DOUBLE_EQ(server.watches["user-1"]["guid-0"].percentViewed, 0.42);
    EXPECT_TRUE(app.main().first<Favorite>()->isSyncedWithBackend());
    EXPECT_TRUE(app.main().first<Watch>()->isSyncedWithBackend());
}

} // namespace
