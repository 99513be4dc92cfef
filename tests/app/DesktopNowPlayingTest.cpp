// The now-playing information on the desktop's media controls, on a session bus of the test's
// own: a reader of our own stands in for the desktop, finds the player by its name and reads it
// as the desktop would, over the bus.

#include "app/DesktopNowPlaying.h"

#include "nimbrel/Nimbrel.h"
#include "platform/Clock.h"
#include "screens/player/PlayerController.h"
#include "screens/player/WatchProgress.h"
#include "support/PrivateSessionBus.h"
#include "support/UnservedVideos.h"
#include "support/Wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::waitUntil;

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

/// A map as the bus hands it over, at the top of a reply or inside a variant.
QVariantMap asMap(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

} // namespace

/// The desktop's side: what the players on the bus announce.
class MediaControls : public QObject {
    Q_OBJECT

public:
    struct Change {
        QString interface;
        QVariantMap changed;
    };
    std::vector<Change> changes;
    /// The positions each Seeked told, in microseconds.
    std::vector<qlonglong> seeks;

    explicit MediaControls(QDBusConnection bus)
        : m_bus(std::move(bus)) {
        m_bus.connect(QString(), kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                      SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        m_bus.connect(QString(), kPath, kPlayer, QStringLiteral("Seeked"), this, SLOT(seeked(qlonglong)));
    }

    /// Asks without blocking the loop that answers: the player runs on this thread.
    QDBusMessage ask(const QDBusMessage& call) {
        QDBusPendingCall pending = m_bus.asyncCall(call);
        EXPECT_TRUE(waitUntil([&pending] { return pending.isFinished(); }));
        return pending.reply();
    }
    /// The media players' names on the bus.
    QStringList players() {
        const QDBusMessage reply = ask(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames")));
        return reply.arguments().value(0).toStringList().filter(QStringLiteral("org.mpris.MediaPlayer2."));
    }
    /// Every property of one of the player's interfaces; empty when the player is not there.
    QVariantMap properties(const QString& service, const QString& interface) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, kPath, kProperties, QStringLiteral("GetAll"));
        call << interface;
        const QDBusMessage reply = ask(call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return asMap(reply.arguments().value(0));
    }
    qlonglong position(const QString& service) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, kPath, kProperties, QStringLiteral("Get"));
        call << kPlayer << QStringLiteral("Position");
        return ask(call).arguments().value(0).value<QDBusVariant>().variant().toLongLong();
    }

public slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
        changes.push_back({interface, changed});
    }
    void seeked(qlonglong position) { seeks.push_back(position); }

private:
    QDBusConnection m_bus;
};

namespace {

[[maybe_unused]] const auto* const kBus = ::testing::AddGlobalTestEnvironment(new testing::PrivateSessionBus);

NowPlayingInfo harbourLights(int elapsed, float rate) {
    NowPlayingInfo info;
    info.contentId = "OST12-101-A1";
    info.duration = 1800;
    info.elapsed = elapsed;
    info.rate = rate;
    info.title = "The Lantern Keeper";
    info.show = "Harbour Lights";
    info.picture = "http://127.0.0.1:8080/images/harbour-lights-350.jpg";
    return info;
}

class DesktopNowPlayingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()); }

    ManualClock clock;
    DesktopNowPlaying player{
        {QStringLiteral("Ostrel Network App"), QStringLiteral("ostrel-ostrel"), QStringLiteral("ostrel")},
        clock};
    MediaControls desktop{testing::PrivateSessionBus::connection(QStringLiteral("desktop"))};
};

TEST_F(DesktopNowPlayingTest, TheVideoArrivesAsAPlayerThatOnlyInforms) {
    EXPECT_TRUE(desktop.players().isEmpty()) << "nothing is published before a video plays";
    player.setNowPlaying(harbourLights(120, 1.0f));
    ASSERT_TRUE(waitUntil([&] { return desktop.players() == QStringList{player.serviceName()}; }));
    EXPECT_TRUE(player.serviceName().startsWith(QStringLiteral("org.mpris.MediaPlayer2.ostrel.instance")));

    const QVariantMap root =
        desktop.properties(player.serviceName(), QStringLiteral("org.mpris.MediaPlayer2"));
    EXPECT_EQ(root.value(QStringLiteral("Identity")).toString(), QStringLiteral("Ostrel Network App"));
    EXPECT_EQ(root.value(QStringLiteral("DesktopEntry")).toString(), QStringLiteral("ostrel-ostrel"));
    for (const char* name : {"CanQuit", "CanRaise", "HasTrackList"}) {
        ASSERT_TRUE(root.contains(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(root.value(QString::fromLatin1(name)).toBool()) << name;
    }

    const QVariantMap state = desktop.properties(player.serviceName(), kPlayer);
    EXPECT_EQ(state.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    EXPECT_DOUBLE_EQ(state.value(QStringLiteral("Rate")).toDouble(), 1.0);
    EXPECT_EQ(state.value(QStringLiteral("Position")).toLongLong(), 120'000'000);
    EXPECT_DOUBLE_EQ(state.value(QStringLiteral("Volume")).toDouble(), 1.0);
    QDBusMessage setVolume =
        QDBusMessage::createMethodCall(player.serviceName(), kPath, kProperties, QStringLiteral("Set"));
    setVolume << kPlayer << QStringLiteral("Volume") << QVariant::fromValue(QDBusVariant(0.2));
    EXPECT_EQ(desktop.ask(setVolume).type(), QDBusMessage::ErrorMessage) << "the volume is not the desktop's";
    for (const char* name : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek", "CanControl"}) {
        ASSERT_TRUE(state.contains(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(state.value(QString::fromLatin1(name)).toBool()) << name;
    }
    // Each field in the type the desktop reads it as: the track id a path, the length a 64-bit
    // count of microseconds, the artists a list.
    const QVariantMap metadata = asMap(state.value(QStringLiteral("Metadata")));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/tv/ostrel/video/OST12_2d101_2dA1"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).userType(), int(QMetaType::LongLong));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 1'800'000'000);
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("The Lantern Keeper"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Harbour Lights"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
              QStringList{QStringLiteral("Harbour Lights")});
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:artUrl")).toString(),
              QStringLiteral("http://127.0.0.1:8080/images/harbour-lights-350.jpg"));
}

TEST_F(DesktopNowPlayingTest, ARefreshIsAnnouncedAndThePositionCountsOnOnlyWhilePlaying) {
    player.setNowPlaying(harbourLights(120, 1.0f));
    ASSERT_TRUE(waitUntil([&] { return !desktop.players().isEmpty(); }));
    clock.advance(5'500);
    EXPECT_EQ(desktop.position(player.serviceName()), 125'500'000);

    // Paused: the status changes, what plays does not; the position stays where it paused.
    player.setNowPlaying(harbourLights(126, 0.0f));
    ASSERT_TRUE(waitUntil([&] { return desktop.changes.size() == 1; }));
    EXPECT_EQ(desktop.changes[0].interface, kPlayer);
    EXPECT_EQ(desktop.changes[0].changed.keys(), QStringList{QStringLiteral("PlaybackStatus")});
    EXPECT_EQ(desktop.changes[0].changed.value(QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Paused"));
    clock.advance(60'000);
    EXPECT_EQ(desktop.position(player.serviceName()), 126'000'000);
    const QVariantMap paused = desktop.properties(player.serviceName(), kPlayer);
    EXPECT_DOUBLE_EQ(paused.value(QStringLiteral("Rate")).toDouble(), 1.0) << "a paused rate is not 0";

    // Another video plays: it replaces the first, with only the fields it has.
    NowPlayingInfo next;
    next.contentId = "OST12-102-B2";
    next.rate = 1.0f;
    player.setNowPlaying(next);
    ASSERT_TRUE(waitUntil([&] { return desktop.changes.size() == 2; }));
    const QVariantMap changed = desktop.changes[1].changed;
    EXPECT_EQ(changed.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    const QVariantMap metadata = asMap(changed.value(QStringLiteral("Metadata")));
    EXPECT_EQ(metadata.keys(), QStringList{QStringLiteral("mpris:trackid")});
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/tv/ostrel/video/OST12_2d102_2dB2"));
    // The same information again announces nothing; a position never passes the video's end.
    player.setNowPlaying(next);
    player.setNowPlaying(harbourLights(1799, 1.0f));
    ASSERT_TRUE(waitUntil([&] { return desktop.changes.size() == 3; }));
    clock.advance(10'000);
    EXPECT_EQ(desktop.position(player.serviceName()), 1'800'000'000);
}

TEST_F(DesktopNowPlayingTest, AJumpInThePositionIsToldAsASeekAndPlayingOnIsNot) {
    player.setNowPlaying(harbourLights(120, 1.0f));
    ASSERT_TRUE(waitUntil([&] { return !desktop.players().isEmpty(); }));
    // Each refresh after the clock moved on, and the seeks it should tell (none: -1).
    const struct {
        int advanceMs;
        int elapsed;
        float rate;
        qlonglong seeked;
    } refreshes[] = {
        {5'900, 125, 1.0f, -1},           // played on, the position told in whole seconds
        {1'000, 600, 1.0f, 600'000'000},  // a seek forward
        {10'000, 610, 0.0f, -1},          // paused where it had played to
        {30'000, 590, 0.0f, 590'000'000}, // rewound while paused
        {4'000, 590, 1.0f, -1},           // played again from there
        {3'000, 593, 1.0f, -1},
    };
    std::vector<qlonglong> expected;
    for (const auto& refresh : refreshes) {
        clock.advance(refresh.advanceMs);
        player.setNowPlaying(harbourLights(refresh.elapsed, refresh.rate));
        if (refresh.seeked >= 0)
            expected.push_back(refresh.seeked);
    }
    // Another video starting elsewhere is no seek; the last seek shows that all has arrived.
    NowPlayingInfo next = harbourLights(900, 1.0f);
    next.contentId = "OST12-102-B2";
    player.setNowPlaying(next);
    player.setNowPlaying(harbourLights(30, 1.0f));
    player.setNowPlaying(harbourLights(300, 1.0f));
    expected.push_back(300'000'000);
    ASSERT_TRUE(waitUntil([&] { return desktop.seeks.size() >= expected.size(); }));
    EXPECT_EQ(desktop.seeks, expected);
}

/// The one video the player asks for, and a store that keeps nothing.
class OneVideo final : public testing::UnservedVideos {
public:
    void getVideoByGuid(const std::string&, Completion<VideoWithIncludes> done) override {
        VideoDTO video;
        video.guid = "OST12-101-A1";
        video.title = "The Lantern Keeper";
        video.type = "Full Episode";
        video.entitlement = "free";
        video.runTime = 1800;
        done(VideoWithIncludes{video, {}, {}});
    }
};
class NoWatches final : public WatchRecorder {
public:
    void record(const WatchReport&, std::function<void()> done) override { done(); }
    std::optional<double> resumePosition(const std::string&) const override { return std::nullopt; }
};

// The player tells the system of play and pause by their statuses; a seek comes as a jump in the
// position it is told, playing or paused, and must reach the desktop as a Seeked of its own.
TEST_F(DesktopNowPlayingTest, ThePlayersSeeksReachTheDesktopAsSeeked) {
    Nimbrel nim{NimbrelDependencies{}};
    OneVideo videos;
    NoWatches watches;
    ModalStack modals{nullptr};
    PlayerServices services;
    services.nimbrel = &nim;
    services.clock = &clock;
    services.videos = &videos;
    services.watches = &watches;
    services.modals = &modals;
    services.nowPlaying = &player;
    PlayerController controller(std::move(services));
    controller.configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    controller.start();
    modals.dismissAll();
    const auto status = [&](ZRPlaybackStatus s) {
        nim.events().postEvent(ZREventType::PlaybackStatus, static_cast<unsigned>(s));
        QCoreApplication::processEvents();
    };
    const auto at = [&](double position, int advanceMs) {
        clock.advance(advanceMs);
        NimbrelEventInfo info;
        info.position = position;
        info.extra = {{"duration", 1800.0}, {"contentTime", true}};
        nim.events().postEvent(ZREventType::StreamTimes, 0, info);
        QCoreApplication::processEvents();
    };
    at(120, 0);
    status(ZRPlaybackStatus::Playing);
    ASSERT_TRUE(waitUntil([&] { return !desktop.players().isEmpty(); }));
    at(121, 1'000); // playing on
    at(122.4, 1'000);
    status(ZRPlaybackStatus::Seeking);
    status(ZRPlaybackStatus::Playing); // before the new place is told
    at(600, 300);                      // a seek forward
    at(601, 1'000);
    status(ZRPlaybackStatus::Paused);
    at(601, 5'000);
    at(300, 1'000); // scrubbed back while paused
    at(300, 1'000);
    status(ZRPlaybackStatus::Playing);
    at(301, 1'000);
    at(250, 1'000); // the rewind button
    const std::vector<qlonglong> expected{600'000'000, 300'000'000, 250'000'000};
    ASSERT_TRUE(waitUntil([&] { return desktop.seeks.size() >= expected.size(); }));
    EXPECT_EQ(desktop.seeks, expected);
    controller.close();
}

TEST_F(DesktopNowPlayingTest, ClearedItIsGoneFromTheBusUntilTheNextVideo) {
    player.setNowPlaying(harbourLights(120, 1.0f));
    ASSERT_TRUE(waitUntil([&] { return !desktop.players().isEmpty(); }));
    player.clear();
    ASSERT_TRUE(waitUntil([&] { return desktop.players().isEmpty(); }));
    EXPECT_TRUE(desktop.properties(player.serviceName(), kPlayer).isEmpty());
    player.clear();

    player.setNowPlaying(harbourLights(0, 1.0f));
    ASSERT_TRUE(waitUntil([&] { return desktop.players() == QStringList{player.serviceName()}; }));
    EXPECT_EQ(desktop.properties(player.serviceName(), kPlayer).value(QStringLiteral("PlaybackStatus")),
              QStringLiteral("Playing"));
    EXPECT_EQ(desktop.position(player.serviceName()), 0);
}

TEST_F(DesktopNowPlayingTest, WithoutASessionBusNothingIsPublishedAndNothingFails) {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    {
        DesktopNowPlaying alone({QStringLiteral("Ostrel Network App"), QString(), QStringLiteral("ostrel")},
                                clock);
        alone.setNowPlaying(harbourLights(120, 1.0f));
        alone.setNowPlaying(harbourLights(130, 0.0f));
        alone.clear();
        alone.setNowPlaying(harbourLights(130, 1.0f));
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        EXPECT_TRUE(desktop.players().isEmpty());
        EXPECT_TRUE(desktop.changes.empty());
    }
}

} // namespace
} // namespace ostrel

#include "DesktopNowPlayingTest.moc"
