// Casting as a viewer does it, in the real window against the sandbox's receivers: the cast button
// shows once receivers are found, the menu lists them, an episode started while connected plays
// on the receiver and answers the player's controls, and a receiver that vanishes hands the
// episode back to this device where it was.
#include "analytics/AnalyticsTracker.h"
#include "app/LinkIntake.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/ReceiverCastManager.h"
#include "nimbrel/ReceiverChannel.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "platform/ConnectionMonitor.h"
#include "platform/Device.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/player/ControlRack.h"
#include "screens/player/PlayerController.h"
#include "support/DeviceProviderAccount.h"
#include "support/FreeEpisodes.h"
#include "support/ItemSearch.h"
#include "support/Journey.h"
#include "support/MixpanelJournal.h"
#include "support/Wait.h"
#include "ui/modal/ModalStack.h"

#include <nlohmann/json.hpp>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ostrel::testing {
namespace {

/// What the receiver's own player says it does.
nlohmann::json receiver(Journey& journey, const std::string& id) {
    static QNetworkAccessManager network;
    QNetworkReply* reply = network.get(
        QNetworkRequest(QUrl(QString::fromStdString(journey.sandbox().url("/cast/receivers/" + id)))));
    nlohmann::json out;
    QObject::connect(reply, &QNetworkReply::finished, reply, [&out, reply] {
        out = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
    });
    journey.waitFor([&] { return !out.is_null(); }, 5000);
    return out;
}

bool shown(Journey& journey, const QString& objectName) {
    QQuickItem* item = journey.find(objectName);
    return item && item->isVisible();
}

PlayerController* player(Journey& journey) {
    QQuickItem* page = journey.find(QStringLiteral("playerPage"));
    return page ? page->property("controller").value<PlayerController*>() : nullptr;
}

/// Shrinks a casting player to the bar with its corner button.
bool minimiseToBar(Journey& journey, PlayerController* p) {
    if (!p->rack()->isVisible())
        p->tapPicture();
    return journey.tap(QStringLiteral("googleCastCloseButton")) &&
           journey.waitUntilVisible(QStringLiteral("castMiniControls"));
}

/// Taps the first episode of the show page until the player opens.
bool openFirstEpisode(Journey& journey) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (journey.waitForItem(QStringLiteral("videoTile_0")) &&
            journey.scrollIntoView(QStringLiteral("videoTile_0")) &&
            journey.tap(QStringLiteral("videoTile_0")) &&
            journey.waitUntilVisible(QStringLiteral("playerPage"), 5000))
            return true;
        journey.waitFor([] { return false; }, 500);
    }
    return false;
}

/// Opens the first episode of the show page, to play here; its player, or none.
PlayerController* openFirstEpisodeHere(Journey& journey) {
    return openFirstEpisode(journey) ? player(journey) : nullptr;
}

/// On the show page, connects to the living room from the header and plays the first episode,
/// until the receiver plays it.
bool castFirstEpisode(Journey& journey) {
    return journey.waitUntilVisible(QStringLiteral("googleCastButton"), 15'000) &&
           journey.tap(QStringLiteral("googleCastButton")) &&
           journey.waitUntilVisible(QStringLiteral("castDeviceRow0")) &&
           journey.tap(QStringLiteral("castDeviceRow0")) && journey.waitFor([&journey] {
               return journey.app().context().nimbrel().chromecastIsConnected();
           }) &&
           openFirstEpisode(journey) &&
           journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "playing"; }, 30'000);
}

/// On the show page, plays the first episode here into its mid-roll and casts it from the player's
/// own button, until the receiver plays it; the player, or none.
PlayerController* castDuringTheMidRoll(Journey& journey) {
    PlayerController* p = openFirstEpisodeHere(journey);
    // Past the pre-roll, into the mid-roll.
    if (!p || !journey.waitFor([&] { return p->isPlaying() && p->position() > 1.0; }, 40'000) ||
        !journey.waitFor([&] { return p->ads()->inAd(); }, 20'000))
        return nullptr;
    if (!p->rack()->isVisible())
        p->tapPicture();
    const bool cast =
        journey.waitUntilVisible(QStringLiteral("playerCastButton")) &&
        journey.tap(QStringLiteral("playerCastButton")) &&
        journey.waitUntilVisible(QStringLiteral("castDeviceRow0")) &&
        journey.tap(QStringLiteral("castDeviceRow0")) &&
        journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "playing"; }, 30'000) &&
        journey.waitFor([&] { return p->rack()->isCasting(); });
    return cast ? p : nullptr;
}

/// The receiver's owner stops it: the session ends, and the player waits with nothing turning.
void stopAtTheReceiver(Journey& journey, PlayerController* p, const std::string& id = "living-room") {
    ASSERT_TRUE(journey.sandbox().control("POST", "/cast/receivers/" + id + "/stop"));
    ASSERT_TRUE(
        journey.waitFor([&journey] { return !journey.app().context().nimbrel().chromecastIsConnected(); }));
    ASSERT_TRUE(journey.waitFor([&] { return !p->rack()->isCasting() && p->isHalted(); }));
    EXPECT_FALSE(journey.waitFor([&] { return shown(journey, QStringLiteral("loadingSpinner")); }, 1500))
        << "a spinner turns over a picture that waits for the viewer";
}

class CastJourney : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("OSTREL_MEDIA_PROFILE", "test"); }
};

TEST_F(CastJourney, AnEpisodeCastsIsControlledFromTheAppAndComesBackWhenTheReceiverVanishes) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());

    // Receivers found: the button shows, and its menu lists them in the order found.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("googleCastButton"), 15'000));
    ASSERT_TRUE(journey.tap(QStringLiteral("googleCastButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castDeviceRow1")));
    journey.screenshot(QStringLiteral("journey-phone-cast-menu"));
    ASSERT_TRUE(journey.tap(QStringLiteral("castDeviceRow0")));
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    ASSERT_TRUE(journey.waitFor([&] { return nimbrel.chromecastIsConnected(); }));
    EXPECT_EQ(nimbrel.chromecastSelectedDeviceName(), "Living Room TV");

    // With a session open the episode plays on the receiver, not here.
    ASSERT_TRUE(openFirstEpisode(journey));
    ASSERT_TRUE(
        journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "playing"; }, 30'000));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    EXPECT_FALSE(journey.waitFor([&] { return p->isPlaying() && !nimbrel.chromecastIsConnected(); }, 500));
    journey.screenshot(QStringLiteral("journey-phone-cast-player"));

    // Upright, the picture is too short to keep the receiver's volume clear of the play button's
    // square: a press on the handle where the two meet, the volume half up, drags the volume and
    // pauses nothing.
    const auto sceneY = [](QQuickItem* item, qreal y) { return item->mapToScene(QPointF(0, y)).y(); };
    QQuickItem* volume = journey.find(QStringLiteral("castVolume"));
    QQuickItem* playPause = journey.find(QStringLiteral("playPauseButton"));
    QQuickItem* slider = journey.find(QStringLiteral("castVolumeSlider"));
    ASSERT_TRUE(volume && playPause && slider);
    {
        const auto receiverVolume = [&] { return receiver(journey, "living-room")["volume"].get<double>(); };
        auto* level = slider->property("model").value<QObject*>();
        ASSERT_TRUE(level && QMetaObject::invokeMethod(level, "move", Q_ARG(double, 0.4)));
        ASSERT_TRUE(journey.waitFor([&] { return std::abs(receiverVolume() - 0.4) < 0.01; }));
        ASSERT_TRUE(journey.waitUntilSteady([&] { return slider->property("handleX"); }));
        const qreal handle = slider->property("handleSize").toReal();
        const QRectF button =
            playPause->mapRectToScene(QRectF(0, 0, playPause->width(), playPause->height()));
        const QPointF grip = slider->mapToScene(
            QPointF(slider->property("handleX").toReal() + handle / 2, (slider->height() - handle) / 2 + 1));
        ASSERT_TRUE(button.contains(grip)) << "the handle's top no longer reaches into the button's square";
        const QPoint from = grip.toPoint();
        const QPoint to(qRound(slider->mapToScene(QPointF(0, 0)).x()), from.y());
        QTest::mousePress(journey.window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(journey.window(), from + (to - from) * step / 10);
            QTest::qWait(10);
        }
        QTest::mouseRelease(journey.window(), Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_TRUE(journey.waitFor([&] { return receiverVolume() < 0.1; })) << receiverVolume();
        EXPECT_FALSE(
            journey.waitFor([&] { return receiver(journey, "living-room")["state"] != "playing"; }, 1000));
    }

    // On its side the picture has room for the receiver's volume below the play button's reach
    // and above the control row.
    const QSize upright = journey.window()->size();
    journey.resize(upright.transposed());
    QQuickItem* scrubber = journey.find(QStringLiteral("progressBarSlider"));
    ASSERT_TRUE(volume && playPause && scrubber);
    QQuickItem* controlRow = scrubber->parentItem();
    EXPECT_TRUE(journey.waitFor([&] { return sceneY(volume, 0) >= sceneY(playPause, playPause->height()); }))
        << sceneY(volume, 0) << " above " << sceneY(playPause, playPause->height());
    EXPECT_LE(sceneY(volume, volume->height()), sceneY(controlRow, 0));
    journey.resize(upright);

    // Paused and sought from the app.
    p->togglePlayPause();
    ASSERT_TRUE(journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "paused"; }));
    // Six seconds into the episode is later in the stream, which holds the ads too.
    const double target = nimbrel.videoPlayer()->streamTimeOf(6);
    EXPECT_GT(target, 6);
    nimbrel.seek(6);
    ASSERT_TRUE(journey.waitFor([&] {
        const auto there = receiver(journey, "living-room");
        return there["position"].is_number() && std::abs(there["position"].get<double>() - target) < 1.5;
    }));
    // The player's own clock follows the receiver, in the episode's time.
    ASSERT_TRUE(journey.waitFor([&] { return std::abs(p->position() - 6) < 1.5 && p->duration() > 6; }));

    // The cast menu now shows what is casting, paused.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("googleCastButton")) ||
                journey.find(QStringLiteral("googleCastButton")));

    // The receiver vanishes: the session ends and the episode plays on here from where it was.
    ASSERT_TRUE(journey.sandbox().control("POST", "/cast/receivers/living-room/vanish"));
    ASSERT_TRUE(journey.waitFor(
        [&] {
            journey.advance(600);
            return !nimbrel.chromecastIsConnected();
        },
        20'000));
    ASSERT_TRUE(journey.waitFor(
        [&] {
            return player(journey) && nimbrel.videoPlayer() &&
                   nimbrel.videoPlayer()->status() == ZRPlaybackStatus::Playing;
        },
        30'000));
    EXPECT_NEAR(nimbrel.videoPlayer()->position(), 6, 1.5) << "from where the receiver was";
    journey.sandbox().control("POST", "/cast/receivers/living-room/return");
}

TEST_F(CastJourney, ACastingPlayerMinimisesToTheBarWhichControlsItAndBringsItBack) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    ASSERT_TRUE(castFirstEpisode(journey));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);

    // While casting the player's corner button shrinks it to the bar; the receiver plays on.
    if (!p->rack()->isVisible())
        p->tapPicture();
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("googleCastCloseButton")));
    EXPECT_FALSE(shown(journey, QStringLiteral("closeButton")));
    ASSERT_TRUE(journey.tap(QStringLiteral("googleCastCloseButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castMiniControls")));
    EXPECT_FALSE(shown(journey, QStringLiteral("playerPage")));
    EXPECT_TRUE(shown(journey, QStringLiteral("navigationMenu"))) << "the app is back around the bar";
    EXPECT_EQ(journey.find(QStringLiteral("castMiniTitle"))->property("text").toString(), p->title());
    EXPECT_EQ(receiver(journey, "living-room")["state"], "playing");
    journey.screenshot(QStringLiteral("journey-phone-cast-mini-controls"));
    // The hidden player takes no keys: Escape goes back as the back button would.
    const int depth = journey.app().navigation().depth();
    ASSERT_GT(depth, 1);
    journey.window()->requestActivate();
    journey.waitFor([&] { return journey.window()->isActive(); }, 2000);
    QTest::keyClick(journey.window(), Qt::Key_Escape);
    EXPECT_TRUE(journey.waitFor([&] { return journey.app().navigation().depth() == depth - 1; }))
        << (journey.window()->activeFocusItem()
                ? journey.window()->activeFocusItem()->objectName().toStdString()
                : std::string("no focus"))
        << " depth " << journey.app().navigation().depth() << " modals " << journey.modals().depth();
    EXPECT_TRUE(shown(journey, QStringLiteral("castMiniControls")));

    // The bar pauses the receiver. On a cellular connection, where the viewer lets no video play,
    // it plays nothing, as the player's own button would; and a tap on it brings the player back.
    ASSERT_TRUE(journey.tap(QStringLiteral("castMiniPlayPause")));
    ASSERT_TRUE(journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "paused"; }));
    ASSERT_FALSE(journey.app().context().userSettings().allowsVideoOverCellular());
    journey.device().setConnection(ReachabilityStatus::reachableViaMobile);
    ASSERT_TRUE(
        journey.waitFor([&] { return !journey.app().context().isVideoPlaybackAllowedOnCurrentNetwork(); }));
    const int alerts = journey.modals().depth();
    ASSERT_TRUE(journey.tap(QStringLiteral("castMiniPlayPause")));
    EXPECT_TRUE(journey.waitFor([&] { return journey.modals().depth() > alerts; }))
        << "the viewer is told why";
    EXPECT_FALSE(
        journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "playing"; }, 2000));
    journey.modals().dismissTop();
    journey.device().setConnection(ReachabilityStatus::reachableViaWiFi);
    ASSERT_TRUE(
        journey.waitFor([&] { return journey.app().context().isVideoPlaybackAllowedOnCurrentNetwork(); }));
    ASSERT_TRUE(journey.waitFor([&] { return journey.modals().depth() == alerts; }));
    ASSERT_TRUE(journey.tap(QStringLiteral("castMiniControlsTapArea")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerPage")));
    EXPECT_FALSE(shown(journey, QStringLiteral("castMiniControls")));
    EXPECT_EQ(player(journey), p);

    // Minimised again, the end of the session takes the bar and the hidden player with it.
    ASSERT_TRUE(minimiseToBar(journey, p));
    ASSERT_TRUE(journey.tap(QStringLiteral("googleCastButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castMenuStopCasting")));
    ASSERT_TRUE(journey.tap(QStringLiteral("castMenuStopCasting")));
    ASSERT_TRUE(journey.waitFor([&] { return !nimbrel.chromecastIsConnected(); }));
    ASSERT_TRUE(journey.waitFor([&] { return !shown(journey, QStringLiteral("castMiniControls")); }));
    ASSERT_TRUE(journey.waitFor([&] { return journey.find(QStringLiteral("playerPage")) == nullptr; }));
    EXPECT_FALSE(nimbrel.videoPlayer() && nimbrel.videoPlayer()->status() == ZRPlaybackStatus::Playing)
        << "a player nobody sees plays nothing";
}

TEST_F(CastJourney, StoppedAtTheReceiverTheEpisodeWaitsHerePausedWithNothingTurning) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(castFirstEpisode(journey));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    Nimbrel& nimbrel = journey.app().context().nimbrel();

    // Its owner stops it: the session ends, and the episode stays stopped here too.
    ASSERT_NO_FATAL_FAILURE(stopAtTheReceiver(journey, p));
    EXPECT_FALSE(nimbrel.videoPlayer()->status() == ZRPlaybackStatus::Playing);
    if (!p->rack()->isVisible())
        p->tapPicture();
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playPauseButton")));
    journey.screenshot(QStringLiteral("journey-phone-cast-stopped"));

    // The viewer's play plays it here.
    ASSERT_TRUE(journey.tap(QStringLiteral("playPauseButton")));
    EXPECT_TRUE(journey.waitFor(
        [&] { return nimbrel.videoPlayer() && nimbrel.videoPlayer()->status() == ZRPlaybackStatus::Playing; },
        30'000));
}

/// The player pages in the window, a minimised one among them.
OSTREL_WALKS_WEB_ITEMS int playerPages(QQuickItem* item) {
    int pages = item->objectName() == QStringLiteral("playerPage") ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        pages += playerPages(child);
    return pages;
}

/// Waits until the living room plays the video of that guid.
bool livingRoomPlays(Journey& journey, const std::string& guid) {
    return journey.waitFor(
        [&] {
            const auto there = receiver(journey, "living-room");
            return there["state"] == "playing" && there["media"]["eventId"] == guid;
        },
        30'000);
}

/// On the show page, connects to the living room from the header while at least `wanted` of the
/// show's free episodes are listed; those episodes, or none when it did not connect.
std::vector<QString> connectBesideFreeEpisodes(Journey& journey, size_t wanted) {
    std::vector<QString> episodes;
    if (!journey.waitFor(
            [&] { return (episodes = freeEpisodes(journey, "harbour-lights")).size() >= wanted; }) ||
        !journey.waitUntilVisible(QStringLiteral("googleCastButton"), 15'000) ||
        !journey.tap(QStringLiteral("googleCastButton")) ||
        !journey.waitUntilVisible(QStringLiteral("castDeviceRow0")) ||
        !journey.tap(QStringLiteral("castDeviceRow0")) ||
        !journey.waitFor([&journey] { return journey.app().context().nimbrel().chromecastIsConnected(); }))
        return {};
    return episodes;
}

bool playsHereWithinASecond(Journey& journey) {
    return journey.waitFor(
        [&journey] {
            const Nimbrel& nimbrel = journey.app().context().nimbrel();
            return nimbrel.videoPlayer() && nimbrel.videoPlayer()->status() == ZRPlaybackStatus::Playing;
        },
        1000);
}

// A link is another way to the same player: while connected, what it opens plays on the receiver,
// the first as the second that takes its place.
TEST_F(CastJourney, AVideoOpenedByALinkWhileConnectedPlaysOnTheReceiver) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
    const std::vector<QString> episodes = connectBesideFreeEpisodes(journey, 2);
    ASSERT_FALSE(episodes.empty());
    Nimbrel& nimbrel = journey.app().context().nimbrel();

    for (const QString& link : {episodes[0], episodes[1]}) {
        const std::string guid = link.toStdString();
        SCOPED_TRACE(guid);
        journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://video/") + link));
        ASSERT_TRUE(livingRoomPlays(journey, guid)) << receiver(journey, "living-room").dump();
        PlayerController* p = player(journey);
        ASSERT_TRUE(p && p->video());
        EXPECT_EQ(p->video()->guid, guid);
        EXPECT_TRUE(p->rack()->isCasting());
        EXPECT_FALSE(playsHereWithinASecond(journey)) << "it plays here too";
    }
    nimbrel.chromecastDisconnect();
}

// A saved place counts the episode's own seconds; the receiver seeks its stream, ads and all. An
// episode opened while connected at a saved place past the mid-roll starts there on the receiver,
// not earlier by the ads before it.
TEST_F(CastJourney, AnEpisodeOpenedAtASavedPlaceWhileConnectedStartsThereOnTheReceiver) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    const std::vector<QString> episodes = connectBesideFreeEpisodes(journey, 1);
    ASSERT_FALSE(episodes.empty());
    Nimbrel& nimbrel = journey.app().context().nimbrel();

    constexpr double kSaved = 8; // past the mid-roll: a 4 s pre-roll and a 4 s mid-roll lie before it
    const std::string guid = episodes[0].toStdString();
    journey.app().links().enqueueOrRoute(
        QUrl(QStringLiteral("ostreltve://video/%1?resumeTime=%2").arg(episodes[0]).arg(kSaved)));
    ASSERT_TRUE(livingRoomPlays(journey, guid)) << receiver(journey, "living-room").dump();
    const auto there = receiver(journey, "living-room");
    NimbrelVideoPlayer* here = nimbrel.videoPlayer();
    ASSERT_TRUE(here && here->knowsContentTime()) << "the player here holds the episode with its ads";
    const double place = here->streamTimeOf(kSaved);
    ASSERT_GT(place, kSaved + 4) << "no ads before the saved place";
    EXPECT_GE(there["position"].get<double>(), place - 1) << there.dump();
    EXPECT_LT(there["position"].get<double>(), place + 3) << there.dump();
    EXPECT_FALSE(playsHereWithinASecond(journey)) << "it plays here too";
    nimbrel.chromecastDisconnect();
}

/// Connected beside the show's free episodes, casts the first until the living room plays it; the
/// first two, or none when it did not get there.
std::vector<QString> castTheFirstOfTwo(Journey& journey) {
    std::vector<QString> episodes = connectBesideFreeEpisodes(journey, 2);
    if (episodes.empty())
        return {};
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://video/") + episodes[0]));
    if (!livingRoomPlays(journey, episodes[0].toStdString()))
        return {};
    episodes.resize(2);
    return episodes;
}

// An episode opened at a saved place while another plays on the receiver is cast once the player
// here has read where its ads lie. A session left from here meanwhile hands nothing back of what
// the receiver played: the episode opened plays here.
TEST_F(CastJourney, ASessionLeftWhileAnEpisodeWaitsForItsPlacePlaysThatEpisodeHere) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok() && journey.waitUntilLaunched()) << journey.error().toStdString();
    const std::vector<QString> episodes = castTheFirstOfTwo(journey);
    ASSERT_EQ(episodes.size(), 2u) << receiver(journey, "living-room").dump();

    // The cue list of the next one is slow to come.
    const std::string next = episodes[1].toStdString();
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        nlohmann::json{{"path", next + "/cues\\.json"}, {"action", "delay"}, {"delayMs", 20'000}}.dump()));
    journey.app().links().enqueueOrRoute(
        QUrl(QStringLiteral("ostreltve://video/%1?resumeTime=8").arg(episodes[1])));
    ASSERT_TRUE(journey.waitFor([&] { return nimbrel.currentEventId() == next; }, 15'000));
    EXPECT_EQ(receiver(journey, "living-room")["media"]["eventId"], episodes[0].toStdString());
    nimbrel.chromecastDisconnect();
    ASSERT_TRUE(journey.waitFor([&] { return !nimbrel.chromecastIsConnected(); }));
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));

    EXPECT_TRUE(journey.waitFor(
        [&] {
            const NimbrelVideoPlayer* here = nimbrel.videoPlayer();
            return here && here->status() == ZRPlaybackStatus::Playing;
        },
        15'000))
        << "the episode waits here, paused";
    EXPECT_EQ(nimbrel.currentEventId(), next) << "the receiver's episode came back instead";
    PlayerController* p = player(journey);
    ASSERT_TRUE(p && p->video());
    EXPECT_EQ(p->video()->guid, next);
}

// A receiver out of reach for a while keeps its session: an episode opened meanwhile waits here,
// paused, and plays on the receiver once it answers again, from its saved place where it has one,
// whether its cue list came before or after the receiver went quiet.
TEST_F(CastJourney, AnEpisodeOpenedWhileTheReceiverIsAwayPlaysThereWhenItAnswersAgain) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok() && journey.waitUntilLaunched()) << journey.error().toStdString();
    const std::vector<QString> episodes = castTheFirstOfTwo(journey);
    ASSERT_EQ(episodes.size(), 2u) << receiver(journey, "living-room").dump();
    Nimbrel& nimbrel = journey.app().context().nimbrel();

    for (const auto& [episode, saved] : {std::pair{episodes[1], 0}, std::pair{episodes[0], 8}}) {
        const std::string guid = episode.toStdString();
        SCOPED_TRACE(guid + " from " + std::to_string(saved));
        // Silent past two of its statuses: the session is suspended, not ended.
        ASSERT_TRUE(journey.sandbox().control("POST", "/cast/receivers/living-room/hang"));
        journey.advance(ReceiverChannel::kSilenceMsec + 100);
        ASSERT_TRUE(journey.waitFor([&] {
            PlayerController* p = player(journey);
            return p && !p->rack()->isCasting();
        }));
        ASSERT_TRUE(nimbrel.chromecastIsConnected());

        journey.app().links().enqueueOrRoute(
            QUrl(QStringLiteral("ostreltve://video/%1?resumeTime=%2").arg(episode).arg(saved)));
        ASSERT_TRUE(journey.waitFor([&] { return nimbrel.currentEventId() == guid; }, 15'000));
        ASSERT_TRUE(journey.waitFor([&] { return nimbrel.videoPlayer()->knowsContentTime(); }, 15'000));
        EXPECT_FALSE(playsHereWithinASecond(journey)) << "it plays here while the session waits";

        ASSERT_TRUE(journey.sandbox().control("POST", "/cast/receivers/living-room/return"));
        journey.advance(ReceiverCastManager::kResumeDelayMsec + 100);
        ASSERT_TRUE(livingRoomPlays(journey, guid)) << receiver(journey, "living-room").dump();
        const double place = nimbrel.videoPlayer()->streamTimeOf(saved);
        EXPECT_GE(receiver(journey, "living-room")["position"].get<double>(), place - 1);
        PlayerController* p = player(journey);
        ASSERT_TRUE(p && p->video());
        EXPECT_EQ(p->video()->guid, guid);
        EXPECT_TRUE(journey.waitFor([&] { return p->rack()->isCasting(); }));
        EXPECT_FALSE(playsHereWithinASecond(journey)) << "it plays here too";
    }
    nimbrel.chromecastDisconnect();
}

// Paused and moved on the player while the receiver is out of reach: the player shows it at once,
// and the receiver, once it answers again, waits paused at that place rather than playing on.
TEST_F(CastJourney, AnEpisodePausedAndMovedWhileTheReceiverIsAwayWaitsThereWhenItAnswers) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok() && journey.waitUntilLaunched()) << journey.error().toStdString();
    ASSERT_TRUE(castFirstEpisode(journey)) << receiver(journey, "living-room").dump();
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    ASSERT_TRUE(journey.waitFor([&] { return p->isPlaying() && p->duration() > 6; })) << p->duration();

    ASSERT_TRUE(journey.sandbox().control("POST", "/cast/receivers/living-room/hang"));
    journey.advance(ReceiverChannel::kSilenceMsec + 100);
    ASSERT_TRUE(journey.waitFor([&] { return !p->rack()->isCasting(); }));
    ASSERT_TRUE(nimbrel.chromecastIsConnected());
    p->togglePlayPause();
    EXPECT_TRUE(journey.waitFor([&] { return p->isHalted(); })) << "the press shows nothing";
    p->seekTo(0.6);
    const double target = p->position();
    ASSERT_GT(target, 3);
    const double place = nimbrel.videoPlayer()->streamTimeOf(target);

    ASSERT_TRUE(journey.sandbox().control("POST", "/cast/receivers/living-room/return"));
    journey.advance(ReceiverCastManager::kResumeDelayMsec + 100);
    ASSERT_TRUE(journey.waitFor([&] { return p->rack()->isCasting(); }, 15'000));
    EXPECT_TRUE(journey.waitFor(
        [&] {
            const auto there = receiver(journey, "living-room");
            return there["state"] == "paused" && std::abs(there["position"].get<double>() - place) < 1.5;
        },
        15'000))
        << receiver(journey, "living-room").dump() << " for " << place;
    EXPECT_TRUE(journey.waitFor([&] { return p->isHalted() && std::abs(p->position() - target) < 1.5; }))
        << p->position() << " for " << target;
    EXPECT_FALSE(playsHereWithinASecond(journey)) << "it plays here";
    nimbrel.chromecastDisconnect();
}

TEST_F(CastJourney, ALinkThatStartsTheAppWithASessionOpenPlaysOnTheReceiver) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    std::vector<QString> episodes;
    ASSERT_TRUE(
        journey.waitFor([&] { return (episodes = freeEpisodes(journey, "harbour-lights")).size() >= 2; }));
    ASSERT_TRUE(castFirstEpisode(journey));

    // Started again by a link to another episode while the receiver still plays the first.
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://video/") + episodes[1]));
    ASSERT_TRUE(journey.waitUntilLaunched());
    const std::string guid = episodes[1].toStdString();
    ASSERT_TRUE(livingRoomPlays(journey, guid)) << receiver(journey, "living-room").dump();
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    EXPECT_TRUE(nimbrel.chromecastIsConnected());
    EXPECT_FALSE(playsHereWithinASecond(journey)) << "it plays here too";
    nimbrel.chromecastDisconnect();
}

/// Starts the app again while the receiver plays what it was cast; the player that comes back, once
/// it has taken the session up, or none.
PlayerController* takenUpPlayer(Journey& journey) {
    if (!journey.relaunch() || !journey.waitUntilLaunched() ||
        !journey.waitFor([&journey] { return journey.app().context().nimbrel().chromecastIsConnected(); },
                         15'000) ||
        !journey.waitUntilVisible(QStringLiteral("playerPage"), 15'000))
        return nullptr;
    PlayerController* p = player(journey);
    if (!p || !journey.waitFor([&] { return p->video().has_value() && p->hasStarted(); }))
        return nullptr;
    return p;
}

/// Pauses the taken-up receiver past the mid-roll from the player, its controls left shown; the
/// receiver's place, in the stream's own time, or none.
std::optional<double> holdPastTheMidRoll(Journey& journey, PlayerController* p) {
    constexpr double kPlace = 15; // a 4 s pre-roll, 6 s of the episode and a 4 s mid-roll before it
    if (!p->rack()->isVisible())
        p->tapPicture(); // while it plays, only the controls show
    p->togglePlayPause();
    if (!journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "paused"; }) ||
        p->duration() <= kPlace)
        return std::nullopt;
    p->seekTo(kPlace / p->duration());
    nlohmann::json there;
    if (!journey.waitFor([&] {
            there = receiver(journey, "living-room");
            return there["position"].is_number() && std::abs(there["position"].get<double>() - kPlace) < 1;
        }))
        return std::nullopt;
    return there["position"].get<double>();
}

/// The video starts the analytics have accepted, once the app has sent what it holds.
std::vector<nlohmann::json> videoStarts(Journey& journey) {
    journey.app().tracker().flushMixpanel();
    std::vector<nlohmann::json> starts = mixpanelEvents(journey.sandbox());
    std::erase_if(starts, [](const nlohmann::json& e) { return e.value("event", "") != "Video Start"; });
    return starts;
}

/// Once the episode plays here: it plays from the content at the receiver's place, not from the
/// place taken for content (which counts the ads before it).
void expectPlaysHereFromTheContentAt(Journey& journey, double streamPlace) {
    const Nimbrel& nimbrel = journey.app().context().nimbrel();
    ASSERT_TRUE(journey.waitFor(
        [&] { return nimbrel.videoPlayer() && nimbrel.videoPlayer()->status() == ZRPlaybackStatus::Playing; },
        30'000))
        << "the episode did not come back here";
    NimbrelVideoPlayer& here = *nimbrel.videoPlayer();
    ASSERT_TRUE(here.knowsContentTime());
    const double content = here.contentTimeOf(streamPlace);
    EXPECT_LT(content, streamPlace - 4) << "no ads before the place";
    EXPECT_GE(here.position(), content - 1);
    EXPECT_LT(here.position(), content + 3) << "from " << streamPlace << " s taken for the content's";
}

// A viewer who quits while casting finds, at the next start, the casting player of what the
// receiver plays: taken up where it is, not loaded again; stopping the cast from it plays the
// episode on here.
TEST_F(CastJourney, TheSessionOpenWhenTheAppQuitsIsTakenUpWithItsPlayerAtTheNextStart) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(castFirstEpisode(journey));
    PlayerController* first = player(journey);
    ASSERT_TRUE(first && first->video());
    const std::string guid = first->video()->guid;
    const auto before = receiver(journey, "living-room");

    PlayerController* p = takenUpPlayer(journey);
    ASSERT_TRUE(p) << "no player came back: " << journey.error().toStdString();
    EXPECT_EQ(journey.app().context().nimbrel().chromecastSelectedDeviceName(), "Living Room TV");
    EXPECT_EQ(p->video()->guid, guid);
    EXPECT_TRUE(p->resumesCasting());
    EXPECT_TRUE(p->rack()->isCasting());
    EXPECT_TRUE(journey.waitFor([&] { return p->isPlaying(); }));
    const auto there = receiver(journey, "living-room");
    EXPECT_EQ(there["state"], "playing");
    EXPECT_EQ(there["media"]["eventId"], guid);
    EXPECT_EQ(there["firstFrameAt"], before["firstFrameAt"]) << "the receiver loaded it again";
    EXPECT_GE(there["position"].get<double>(), before["position"].get<double>());
    EXPECT_FALSE(playsHereWithinASecond(journey)) << "it plays here too";

    // Stopped from its own cast button, the episode plays on here from where the receiver was.
    const auto held = holdPastTheMidRoll(journey, p);
    ASSERT_TRUE(held) << receiver(journey, "living-room").dump();
    ASSERT_TRUE(journey.tap(QStringLiteral("playerCastButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castMenuStopCasting")))
        << "the menu opens on the session";
    ASSERT_TRUE(journey.tap(QStringLiteral("castMenuStopCasting")));
    ASSERT_TRUE(journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "idle"; }));
    expectPlaysHereFromTheContentAt(journey, *held);
    EXPECT_EQ(journey.app().context().nimbrel().currentEventId(), guid);
}

// Stopped at the receiver, the taken-up player waits stopped as one that held the episode would,
// and the viewer's play loads the episode here, from where the receiver was.
TEST_F(CastJourney, ATakenUpSessionStoppedAtTheReceiverPlaysHereOnTheViewersPlay) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(castFirstEpisode(journey));
    PlayerController* p = takenUpPlayer(journey);
    ASSERT_TRUE(p) << "no player came back: " << journey.error().toStdString();
    const std::string guid = p->video()->guid;
    const auto held = holdPastTheMidRoll(journey, p);
    ASSERT_TRUE(held) << receiver(journey, "living-room").dump();
    Nimbrel& nimbrel = journey.app().context().nimbrel();

    ASSERT_NO_FATAL_FAILURE(stopAtTheReceiver(journey, p));
    EXPECT_FALSE(playsHereWithinASecond(journey)) << "it played before the viewer asked";
    const size_t startsBefore = videoStarts(journey).size();

    // The viewer's play: the play button, or a tap on the picture where the controls have gone.
    if (p->rack()->isVisible())
        ASSERT_TRUE(journey.tap(QStringLiteral("playPauseButton")));
    else
        p->tapPicture();
    expectPlaysHereFromTheContentAt(journey, *held);
    EXPECT_EQ(nimbrel.currentEventId(), guid);
    // Playing here is a start of its own, from the content's place.
    std::vector<nlohmann::json> starts;
    ASSERT_TRUE(journey.waitFor([&] { return (starts = videoStarts(journey)).size() > startsBefore; }))
        << "the episode played here unreported";
    const double content = nimbrel.videoPlayer()->contentTimeOf(*held);
    const double told = starts.back()["properties"].value("Resume Time", -1.0);
    EXPECT_NEAR(told, content, 1) << "the receiver's place is " << *held << " s of the stream";
}

TEST_F(CastJourney, ConnectingWhileAnEpisodePlaysHandsItOverWhereItWas) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(openFirstEpisode(journey));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    // Past the pre-roll, into the episode.
    ASSERT_TRUE(journey.waitFor([&] { return p->isPlaying() && p->position() > 1.0; }, 40'000));

    // The player's own cast button opens the menu over it.
    if (!p->rack()->isVisible())
        p->tapPicture();
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerCastButton")));
    ASSERT_TRUE(journey.tap(QStringLiteral("playerCastButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castDeviceRow0")));
    const double here = nimbrel.videoPlayer()->castMedia()->position;
    ASSERT_TRUE(journey.tap(QStringLiteral("castDeviceRow0")));

    // The receiver takes over where the episode was; the picture here waits, paused.
    ASSERT_TRUE(
        journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "playing"; }, 30'000));
    EXPECT_GE(receiver(journey, "living-room")["position"].get<double>(), here - 0.5);
    ASSERT_TRUE(journey.waitFor([&] { return nimbrel.videoPlayer()->status() == ZRPlaybackStatus::Paused; }));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("streamingOverlay")));
    journey.screenshot(QStringLiteral("journey-phone-cast-handed-over"));

    // The cast menu shows what is casting, and pauses it.
    if (!p->rack()->isVisible())
        p->tapPicture();
    ASSERT_TRUE(journey.tap(QStringLiteral("playerCastButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castMenuPlayPause")));
    EXPECT_EQ(journey.find(QStringLiteral("castMenuVideoTitle"))->property("text").toString(), p->title());
    journey.screenshot(QStringLiteral("journey-phone-cast-casting"));
    ASSERT_TRUE(journey.tap(QStringLiteral("castMenuPlayPause")));
    ASSERT_TRUE(journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "paused"; }));

    // Stop Casting: the episode plays on here.
    ASSERT_TRUE(journey.tap(QStringLiteral("castMenuStopCasting")));
    ASSERT_TRUE(journey.waitFor([&] { return !nimbrel.chromecastIsConnected(); }));
    ASSERT_TRUE(journey.waitFor([&] { return receiver(journey, "living-room")["state"] == "idle"; }));
    ASSERT_TRUE(journey.waitFor(
        [&] { return nimbrel.videoPlayer() && nimbrel.videoPlayer()->status() == ZRPlaybackStatus::Playing; },
        30'000));
}

// Cast during the mid-roll, the episode goes to the receiver and the ad stays behind, paused
// here: the player marks no ad and offers no advertiser, neither while casting, nor while the
// receiver is out of reach, nor once it answers again, and its bar shows where the receiver is.
TEST_F(CastJourney, AnEpisodeCastDuringAnAdLeavesTheAdBehindThroughASuspendedSession) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 1});
    ASSERT_TRUE(journey.ok() && journey.waitUntilLaunched()) << journey.error().toStdString();
    PlayerController* p = castDuringTheMidRoll(journey);
    ASSERT_TRUE(p);
    const auto adGone = [&] {
        return !shown(journey, QStringLiteral("adIndicator")) &&
               !shown(journey, QStringLiteral("visitAdvertiserButton"));
    };
    const auto barShown = [&] {
        if (!p->rack()->isVisible())
            p->tapPicture();
        return shown(journey, QStringLiteral("progressBarSlider")) &&
               shown(journey, QStringLiteral("elapsedLabel"));
    };
    EXPECT_TRUE(journey.waitFor(adGone)) << "the ad left behind shows as playing";

    Nimbrel& nimbrel = journey.app().context().nimbrel();
    ASSERT_TRUE(journey.sandbox().control("POST", "/cast/receivers/living-room/hang"));
    journey.advance(ReceiverChannel::kSilenceMsec + 100);
    ASSERT_TRUE(journey.waitFor([&] { return !p->rack()->isCasting(); }));
    ASSERT_TRUE(nimbrel.chromecastIsConnected());
    EXPECT_FALSE(journey.waitFor([&] { return !adGone(); }, 1000)) << "the paused ad offers its advertiser";

    ASSERT_TRUE(journey.sandbox().control("POST", "/cast/receivers/living-room/return"));
    journey.advance(ReceiverCastManager::kResumeDelayMsec + 100);
    ASSERT_TRUE(journey.waitFor([&] { return p->rack()->isCasting(); }, 15'000));
    EXPECT_TRUE(adGone()) << "the ad label stays over the receiver's episode";
    EXPECT_TRUE(journey.waitFor(barShown)) << "no bar for the receiver's episode";
    nimbrel.chromecastDisconnect();
}

// Cast during the mid-roll and left from this device at once, the episode comes back here by seek
// and play into the same ad, which the library tells nothing new of: the ad shows again with its
// label and without the bar, so that it cannot be skipped.
TEST_F(CastJourney, AnAdCastAwayAndLeftFromHereShowsAgainAsItPlaysOnHere) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 1});
    ASSERT_TRUE(journey.ok() && journey.waitUntilLaunched()) << journey.error().toStdString();
    PlayerController* p = castDuringTheMidRoll(journey);
    ASSERT_TRUE(p);

    journey.app().context().nimbrel().chromecastDisconnect();
    ASSERT_TRUE(journey.waitFor([&] { return !p->rack()->isCasting() && p->isPlaying(); }, 20'000));
    QObject* engine = p->engineObject();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->property("inAd").toBool()) << "the media came back past the ad";
    EXPECT_TRUE(journey.waitFor([&] { return shown(journey, QStringLiteral("adIndicator")); }))
        << "the ad plays here unmarked";
    EXPECT_TRUE(p->ads()->inAd());
    if (!p->rack()->isVisible())
        p->tapPicture();
    ASSERT_TRUE(journey.waitFor([&] { return p->rack()->isVisible(); }));
    EXPECT_FALSE(shown(journey, QStringLiteral("progressBarSlider"))) << "the ad can be skipped";
}

// A receiver that cannot open the episode handed over to it knows no duration of it: behind the
// failure's alert the player's bar keeps the episode's own, not 0:00.
TEST_F(CastJourney, AnEpisodeTheReceiverFailsOnKeepsItsDurationBehindTheAlert) {
    Journey journey(
        {DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok() && journey.waitUntilLaunched()) << journey.error().toStdString();
    ASSERT_TRUE(openFirstEpisode(journey));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    ASSERT_TRUE(
        journey.waitFor([&] { return p->isPlaying() && p->position() > 1.0 && p->duration() > 6; }, 40'000));
    ASSERT_TRUE(p->video());
    const QString length = journey.find(QStringLiteral("durationLabel"))->property("text").toString();
    ASSERT_NE(length, QStringLiteral("0:00"));

    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        nlohmann::json{{"path", p->video()->guid + "/master\\.m3u8"}, {"action", "fail"}, {"status", 404}}
            .dump()));
    ASSERT_TRUE(journey.waitFor([&] { return !nimbrel.chromecastAvailableDevices().empty(); }, 15'000));
    nimbrel.chromecastConnect("Living Room TV");
    const auto failed = [&] {
        ModalStack& modals = journey.modals();
        for (int row = 0; row < modals.rowCount(); ++row)
            if (modals.data(modals.index(row), ModalStack::EntryRole)
                    .toMap()
                    .value(QStringLiteral("title")) == QStringLiteral("Something went wrong"))
                return true;
        return false;
    };
    ASSERT_TRUE(journey.waitFor(failed, 30'000)) << receiver(journey, "living-room").dump();
    EXPECT_EQ(receiver(journey, "living-room")["idleReason"], "error");
    EXPECT_EQ(journey.find(QStringLiteral("durationLabel"))->property("text").toString().toStdString(),
              length.toStdString());
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));
    nimbrel.chromecastDisconnect();
}

// Another episode chosen beneath the bar of a minimised casting player takes that player's
// place, on the receiver and in the bar. On a tablet, whose show page has the next tile in view.
TEST_F(CastJourney, AnEpisodeChosenWhileTheCastingPlayerIsMinimisedTakesItsPlace) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights"), 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(castFirstEpisode(journey));
    QPointer<PlayerController> first = player(journey);
    ASSERT_TRUE(first && first->video());
    const std::string firstGuid = first->video()->guid;
    ASSERT_TRUE(minimiseToBar(journey, first));

    ASSERT_TRUE(journey.scrollIntoView(QStringLiteral("videoTile_1")));
    ASSERT_TRUE(journey.tap(QStringLiteral("videoTile_1")));
    QQuickItem* page = nullptr;
    ASSERT_TRUE(journey.waitFor([&] {
        return (page = findItem(journey.window()->contentItem(), QStringLiteral("playerPage"),
                                ItemSearch::visibleOnly)) != nullptr;
    }));
    auto* next = page->property("controller").value<PlayerController*>();
    ASSERT_TRUE(next && next != first);
    EXPECT_TRUE(journey.waitFor([&] { return !first; })) << "the minimised player is still held";
    EXPECT_EQ(playerPages(journey.window()->contentItem()), 1);
    EXPECT_FALSE(shown(journey, QStringLiteral("castMiniControls")));
    ASSERT_TRUE(journey.waitFor([&] { return next->video().has_value(); }, 20'000));
    const std::string guid = next->video()->guid;
    EXPECT_NE(guid, firstGuid);
    ASSERT_TRUE(livingRoomPlays(journey, guid)) << receiver(journey, "living-room").dump();
    EXPECT_TRUE(next->rack()->isCasting());
    EXPECT_FALSE(playsHereWithinASecond(journey)) << "it plays here too";

    // Minimised in its turn, the bar shows the one player.
    ASSERT_TRUE(minimiseToBar(journey, next));
    EXPECT_EQ(journey.find(QStringLiteral("castMiniTitle"))->property("text").toString(), next->title());
    journey.app().context().nimbrel().chromecastDisconnect();
}

/// Lets the app's clock run beside real time until the condition holds.
bool playUntil(Journey& journey, const std::function<bool()>& condition, int msec = 60'000) {
    QDeadlineTimer deadline(waitLimit(msec));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        journey.advance(100);
        journey.waitExactly(condition, 100);
    }
    return true;
}

/// Signs the device in with a provider account the viewer lets the app use, and plays the live
/// stream here until its picture shows; false when it does not.
bool playLiveSignedIn(Journey& journey) {
    giveDeviceProviderAccount(journey.dataDir());
    for (const auto& [name, body] :
         {std::pair{"device/granted-provider-account.json",
                    R"({"mvpd": "northwire", "accountToken": "northwire-device-token"})"},
          std::pair{"device/provider-permission.json", R"({"access": 3})"}}) {
        QFile file(QDir(journey.dataDir()).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(body) < 0)
            return false;
    }
    if (!journey.relaunch() || !journey.waitUntilLaunched())
        return false;
    journey.app().navigation().navigateToLivePlayer(QStringLiteral("Menu"), false);
    return playUntil(journey, [&] {
        PlayerController* p = player(journey);
        auto* engine = p ? qobject_cast<PlaybackEngine*>(p->engineObject()) : nullptr;
        return engine && engine->framesShown() > 10;
    });
}

/// From the live player, casts to the bedroom until it plays there.
bool castLiveToTheBedroom(Journey& journey, PlayerController* p) {
    if (!p->rack()->isVisible())
        p->tapPicture();
    return journey.waitUntilVisible(QStringLiteral("playerCastButton")) &&
           journey.tap(QStringLiteral("playerCastButton")) &&
           journey.waitUntilVisible(QStringLiteral("castDeviceRow1")) &&
           journey.tap(QStringLiteral("castDeviceRow1")) &&
           playUntil(journey, [&] { return receiver(journey, "bedroom")["state"] == "playing"; });
}

TEST_F(CastJourney, LiveCastsFromItsLiveEdgeWithTheStationsAuthorisation) {
    // Every programme needs a provider: the stream plays only with a token.
    qputenv("OSTREL_MEDIA_FREE_PROGRAMMES", "none");
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, {}, 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(playLiveSignedIn(journey)) << "no live picture: " << journey.error().toStdString();
    PlayerController* p = player(journey);
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    ASSERT_TRUE(castLiveToTheBedroom(journey, p));
    const auto there = receiver(journey, "bedroom");
    EXPECT_EQ(there["live"], true);
    EXPECT_EQ(there["authorized"], true) << "the station's token went with it";
    EXPECT_EQ(there["media"]["eventId"], "#LIVE");
    EXPECT_EQ(nimbrel.chromecastPlayerType(), 1u);
    journey.screenshot(QStringLiteral("journey-phone-cast-live"));
    nimbrel.chromecastDisconnect();
    qunsetenv("OSTREL_MEDIA_FREE_PROGRAMMES");
}

// The live stream a taken-up session cast, stopped at the receiver, waits here for the viewer,
// whose play starts it here as any live start: authorised for the station where the device is.
TEST_F(CastJourney, ATakenUpLiveSessionStoppedAtTheReceiverPlaysHereOnTheViewersPlay) {
    qputenv("OSTREL_MEDIA_FREE_PROGRAMMES", "none"); // the stream plays only with a token
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, {}, 2});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(playLiveSignedIn(journey)) << "no live picture: " << journey.error().toStdString();
    ASSERT_TRUE(castLiveToTheBedroom(journey, player(journey)));

    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    Nimbrel& nimbrel = journey.app().context().nimbrel();
    ASSERT_TRUE(journey.waitFor([&] { return nimbrel.chromecastIsConnected(); }, 15'000));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerPage"), 15'000)) << "no player came back";
    PlayerController* p = player(journey);
    ASSERT_TRUE(p && journey.waitFor([&] { return p->hasStarted(); }));
    EXPECT_TRUE(p->isLive());
    EXPECT_TRUE(p->resumesCasting());

    ASSERT_NO_FATAL_FAILURE(stopAtTheReceiver(journey, p, "bedroom"));
    EXPECT_FALSE(playsHereWithinASecond(journey)) << "it played before the viewer asked";
    if (p->rack()->isVisible())
        ASSERT_TRUE(journey.tap(QStringLiteral("playPauseButton")));
    else
        p->tapPicture();
    EXPECT_TRUE(playUntil(journey, [&] {
        auto* engine = qobject_cast<PlaybackEngine*>(p->engineObject());
        return engine && engine->framesShown() > 10;
    })) << "no live picture here";
    EXPECT_EQ(nimbrel.currentEventId(), "#LIVE");
    EXPECT_EQ(receiver(journey, "bedroom")["state"], "idle") << "it went back to the receiver";
    qunsetenv("OSTREL_MEDIA_FREE_PROGRAMMES");
}

} // namespace
} // namespace ostrel::testing
