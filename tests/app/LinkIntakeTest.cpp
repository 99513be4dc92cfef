// Links from outside the running app: the command line's, and those a second invocation hands over.

#include "app/LinkIntake.h"

#include "support/Wait.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Drives a LinkIntake both directly and through its local socket, and records what it passes on.
// Links given before becomeReady are held back, and later ones go straight to the routing
// callback, which appends their text to routed. Links handed over through the socket arrive by way
// of the event loop, so those tests call listen and becomeReady first and then wait for routed to
// change.
class LinkIntakeTest : public ::testing::Test {
protected:
    // The order of these members matters: the socket's path needs the folder, and the intake's
    // callback writes to routed. Destruction runs in reverse, so the intake goes first.
    QTemporaryDir folder;
    QString socketPath = folder.filePath(QStringLiteral("ostrel.socket"));
    std::vector<QString> routed;
    LinkIntake intake{socketPath, [this](const QUrl& url) { routed.push_back(url.toString()); }};
};

TEST_F(LinkIntakeTest, LinksWaitForReadinessAndOnlyTheLatestIsServed) {
    intake.enqueueOrRoute(QUrl(QStringLiteral("ostrel://shows")));
    intake.enqueueOrRoute(QUrl(QStringLiteral("https://www.ostrel.example/live")));
    EXPECT_TRUE(routed.empty());
    // The type follows the link given last, even while that link is still waiting.
    EXPECT_EQ(intake.lastLinkType(), LinkIntake::LinkType::universalLink);
    intake.becomeReady();
    EXPECT_EQ(routed, std::vector<QString>{QStringLiteral("https://www.ostrel.example/live")});
    EXPECT_FALSE(intake.queued());
    // Once the intake is ready nothing is queued, so the link is in routed as soon as the call
    // returns.
    intake.enqueueOrRoute(QUrl(QStringLiteral("ostrel://schedule")));
    EXPECT_EQ(routed.back(), QStringLiteral("ostrel://schedule"));
    EXPECT_EQ(intake.lastLinkType(), LinkIntake::LinkType::deeplink);
}

TEST_F(LinkIntakeTest, ASecondInvocationHandsItsLinkToTheRunningApp) {
    // No one listens yet, so the handover reports failure and the caller knows that no running app
    // took the link.
    EXPECT_FALSE(LinkIntake::handToRunningApp(socketPath, QStringLiteral("ostrel://shows")));
    // A socket file left by an app that has gone does not stop the next one listening.
    QFile stale(socketPath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_TRUE(intake.listen());
    intake.becomeReady();

    EXPECT_TRUE(LinkIntake::handToRunningApp(socketPath, QStringLiteral("ostrel://show/night-harbor")));
    ASSERT_TRUE(testing::waitUntil([&] { return !routed.empty(); }, 5000));
    EXPECT_EQ(routed, std::vector<QString>{QStringLiteral("ostrel://show/night-harbor")});

    // Whatever it holds, the link reaches the router, which takes its failure path.
    EXPECT_TRUE(LinkIntake::handToRunningApp(socketPath, QStringLiteral("%%not a link")));
    EXPECT_TRUE(testing::waitUntil([&] { return routed.size() == 2; }, 5000));
}

TEST_F(LinkIntakeTest, AHandedOverLinkHoldingAControlCharacterIsRefusedWhole) {
    ASSERT_TRUE(intake.listen());
    intake.becomeReady();
    const QString cases[] = {QStringLiteral("ostrel://shows/a\nostrel://live"),
                             QStringLiteral("ostrel://shows/a\r\nostrel://live"),
                             QStringLiteral("ostrel://shows/a\tb"),
                             QStringLiteral("ostrel://shows/a") + QChar(0x85) + QStringLiteral("b"),
                             QStringLiteral("ostrel://shows/a") + QChar(0x2028) +
                                 QStringLiteral("ostrel://live"),
                             QStringLiteral("ostrel://shows/a") + QChar(0) + QStringLiteral("b")};
    for (const QString& link : cases) {
        // A link left from the pass before would end the wait below at once.
        routed.clear();
        // The handover itself succeeds even for these links. The refusal happens on the receiving
        // side and shows as an empty address in routed.
        ASSERT_TRUE(LinkIntake::handToRunningApp(socketPath, link));
        ASSERT_TRUE(testing::waitUntil([&] { return !routed.empty(); }, 5000));
        // One link arrives, and it is none: the router refuses it and shows home.
        EXPECT_EQ(routed, std::vector<QString>{QString()}) << link.toStdString();
        EXPECT_TRUE(LinkIntake::linkFromText(link).isEmpty());
    }
    // A link without one arrives as it was handed over.
    routed.clear();
    // Only the paths are compared at the end, because routed holds QUrl's readable form, in which
    // %C3%A9 may appear as the decoded letter. Both paths come to /night-harbor.
    const QString plain = QStringLiteral("ostrel://shows/night-harbor?from=%C3%A9t%C3%A9");
    ASSERT_TRUE(LinkIntake::handToRunningApp(socketPath, plain));
    ASSERT_TRUE(testing::waitUntil([&] { return !routed.empty(); }, 5000));
    EXPECT_EQ(routed.size(), 1u);
    EXPECT_EQ(QUrl(routed.front()).path(), QUrl(plain).path());
}

TEST_F(LinkIntakeTest, AnOversizedHandOverIsCutOff) {
    ASSERT_TRUE(intake.listen());
    intake.becomeReady();
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(QByteArray(20000, 'a'));
    socket.flush();
    // The test never closes the socket, so the disconnection has to come from the listening side.
    // Nothing of the unfinished text may be routed.
    EXPECT_TRUE(testing::waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(routed.empty());
}

} // namespace
} // namespace ostrel
