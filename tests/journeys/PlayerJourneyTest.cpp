// Watching as a viewer does it, in the real window with real decoded frames: an episode tapped on
// a show page plays, its controls answer, an ad break passes, the episode resumes after a
// restart, the end card leads to the next one, and a locked one plays once the viewer signs in.

#include "analytics/AnalyticsTracker.h"
#include "app/LinkIntake.h"
#include "config/Brand.h"
#include "content/ContentRuntime.h"
#include "content/model/Show.h"
#include "content/model/Video.h"
#include "context/AppContext.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/player/PlayerController.h"
#include "support/FreeEpisodes.h"
#include "support/Journey.h"
#include "support/ProviderPage.h"
#include "ui/modal/ModalStack.h"
#include "ui/tiles/TileShelf.h"
#include "ui/tiles/VideoTileListModel.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace ostrel::testing {
namespace {

// The provider's sign-in page runs in the web engine, which must be prepared before the test's
// application object exists.
const bool webPagesPrepared = prepareWebPagesForJourneys();

/// Taps an episode of the show page, once the page and the episodes' shelf have moved it into the
/// window.
bool tapEpisode(Journey& journey, const QString& name) {
    const QRectF window(QPointF(0, 0), QSizeF(journey.window()->size()));
    const int index = name.section(QLatin1Char('_'), 1).toInt();
    const bool inView = journey.waitFor([&] {
        QQuickItem* page = journey.find(QStringLiteral("showScroll"));
        QQuickItem* shelf = journey.find(QStringLiteral("episodesRow_0"));
        if (!page || !shelf)
            return false;
        QQuickItem* item = journey.find(name);
        if (!item) {
            QMetaObject::invokeMethod(shelf, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4));
            return false;
        }
        // A shelf still sliding in with the page's entrance lies under the next one, which would
        // take the tap.
        for (const QQuickItem* up = item; up; up = up->parentItem())
            if (up->property("appearanceOffset").toReal() != 0.0)
                return false;
        const QRectF bounds = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (window.contains(bounds))
            return true;
        if (bounds.left() < 0 || bounds.right() > window.right())
            QMetaObject::invokeMethod(shelf, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4));
        const QPointF at =
            shelf->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        page->setProperty("contentY", std::max(0.0, at.y() - page->height() / 2));
        return false;
    });
    return inView && journey.tap(name);
}

PlayerController* player(Journey& journey) {
    QQuickItem* page = journey.find(QStringLiteral("playerPage"));
    return page ? page->property("controller").value<PlayerController*>() : nullptr;
}

/// The video a shelf's tile stands for, read from the shelf's own list.
QString tileGuid(Journey& journey, const QString& name) {
    QQuickItem* tile = journey.find(name);
    const int index = name.section(QLatin1Char('_'), 1).toInt();
    for (QQuickItem* up = tile; up; up = up->parentItem())
        if (auto* videos = qobject_cast<VideoTileListModel*>(up->property("model").value<QObject*>()))
            return videos->data(videos->index(index), VideoTileListModel::GuidRole).toString();
    return {};
}

/// Taps the episode until its player opens: the page may still move under the first tap, and a
/// tap that a neighbouring shelf took opens another video, whose player is closed again.
bool openEpisode(Journey& journey, const QString& name) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString guid = tileGuid(journey, name);
        if (!tapEpisode(journey, name) || !journey.waitUntilVisible(QStringLiteral("playerPage"), 5000))
            continue;
        PlayerController* p = player(journey);
        if (journey.waitFor([&] { return p && p->video(); }, 10'000) &&
            (guid.isEmpty() || QString::fromStdString(p->video()->guid) == guid))
            return true;
        std::cerr << "Tapping " << name.toStdString() << " (" << guid.toStdString() << ") opened "
                  << (p && p->video() ? p->video()->guid : std::string("no video")) << "; again.\n";
        if (p)
            p->close();
        journey.waitFor([&] { return journey.find(QStringLiteral("playerPage")) == nullptr; });
    }
    return false;
}

PlaybackEngine* engine(Journey& journey) {
    PlayerController* p = player(journey);
    return p ? qobject_cast<PlaybackEngine*>(p->engineObject()) : nullptr;
}

/// The tiny test media: episodes of 10 to 12 s with a 4 s ad before and every 6 s of content.
class PlayerJourney : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("OSTREL_MEDIA_PROFILE", "test"); }
};

/// The first tile of the home shelf with that title, brought into the window; null while there is
/// no such shelf.
QQuickItem* homeTile(Journey& journey, const QString& shelfTitle) {
    QQuickItem* shelves = journey.find(QStringLiteral("homeShelves"));
    auto* rows =
        shelves ? qobject_cast<TileShelfListModel*>(shelves->property("model").value<QObject*>()) : nullptr;
    if (!rows || !shelves->isVisible())
        return nullptr;
    for (int row = 0; row < rows->count(); ++row) {
        if (rows->shelfAt(row)->title() != shelfTitle)
            continue;
        const QString name = QStringLiteral("homeTile_%1_0").arg(row);
        if (!journey.find(name))
            QMetaObject::invokeMethod(shelves, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
        return journey.find(name);
    }
    return nullptr;
}

/// The contrast of white text over an opaque colour.
double contrastOfWhiteOver(const QColor& c) {
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 1.05 / (0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF()) + 0.05);
}

/// The pixels of an item that are white or nearly so: a glyph not tinted.
int whitePixels(Journey& journey, const QQuickItem& item) {
    const QImage frame = journey.window()->grabWindow();
    const double scale = frame.width() / double(journey.window()->width());
    const QRectF area = item.mapRectToScene(item.boundingRect());
    int white = 0;
    for (int y = int(area.top() * scale); y < int(area.bottom() * scale); ++y)
        for (int x = int(area.left() * scale); x < int(area.right() * scale); ++x) {
            const QColor c = frame.pixelColor(x, y);
            white += std::min({c.red(), c.green(), c.blue()}) > 230;
        }
    return white;
}

bool controlsShown(Journey& journey) {
    PlayerController* p = player(journey);
    if (p && !p->rack()->isVisible())
        p->tapPicture();
    // Once they have faded in.
    return journey.waitFor([&] {
        QQuickItem* rack = journey.find(QStringLiteral("controlRack"));
        return p && p->rack()->isVisible() && rack && rack->opacity() == 1.0;
    });
}

TEST_F(PlayerJourney, AFreeEpisodePlaysPausesScrubsAndResumesAfterARestart) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
    // The first episode listed is free to watch.
    ASSERT_TRUE(openEpisode(journey, QStringLiteral("videoTile_0")));
    ASSERT_TRUE(
        journey.waitFor([&] { return engine(journey) && engine(journey)->framesShown() > 5; }, 30'000));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    const QString title = p->title();

    // The pre-roll: marked as an ad, with the scrubber away, also once the controls have hidden.
    ASSERT_TRUE(journey.waitFor([&] { return p->ads()->inAd(); }, 30'000));
    ASSERT_TRUE(journey.waitFor([&] { return p->isPlaying(); }, 10'000));
    ASSERT_TRUE(journey.tap(QStringLiteral("playPauseButton")));
    ASSERT_TRUE(journey.waitFor([&] { return !p->isPlaying(); }));
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("adIndicator")));
    EXPECT_FALSE(journey.find(QStringLiteral("progressBarSlider"))->isVisible());
    journey.screenshot(QStringLiteral("journey-phone-player-ad"));
    journey.advance(8000);
    EXPECT_TRUE(journey.waitFor([&] { return !p->rack()->isVisible(); }));
    EXPECT_TRUE(journey.find(QStringLiteral("adIndicator"))->isVisible());
    p->togglePlayPause();
    ASSERT_TRUE(journey.waitFor([&] { return !p->ads()->inAd() && p->position() > 0.5; }, 20'000));
    EXPECT_FALSE(journey.find(QStringLiteral("adIndicator"))->isVisible());

    // Pause, then scrub to the middle while paused.
    ASSERT_TRUE(controlsShown(journey));
    ASSERT_TRUE(journey.waitFor([&] { return p->isPlaying(); }, 10'000));
    ASSERT_TRUE(journey.tap(QStringLiteral("playPauseButton")));
    ASSERT_TRUE(journey.waitFor([&] { return !p->isPlaying(); }));
    const double duration = p->duration();
    ASSERT_GT(duration, 5);
    ASSERT_TRUE(journey.tap(QStringLiteral("progressBarSlider")));
    EXPECT_TRUE(journey.waitFor([&] { return std::abs(p->position() - duration / 2) < 1.0; }))
        << p->position() << " of " << duration;

    // Captions on, and full screen fills the window with the picture.
    // The button shows the switch as the player holds it, through every tap.
    QQuickItem* captions = journey.find(QStringLiteral("captionsButton"));
    ASSERT_TRUE(captions);
    for (bool on : {true, false, true}) {
        ASSERT_TRUE(controlsShown(journey));
        ASSERT_TRUE(journey.tap(QStringLiteral("captionsButton")));
        EXPECT_TRUE(journey.waitFor([&] { return p->captionsEnabled() == on; }));
        EXPECT_EQ(captions->property("checked").toBool(), on);
        // On, the glyph is drawn in the brand's accent; off, in the white of its neighbours.
        ASSERT_TRUE(controlsShown(journey));
        // The new image comes a frame or two after the switch.
        EXPECT_TRUE(journey.waitFor([&] { return (whitePixels(journey, *captions) < 5) == on; }))
            << whitePixels(journey, *captions);
    }
    ASSERT_TRUE(journey.tap(QStringLiteral("fullscreenButton")));
    QQuickItem* picture = journey.find(QStringLiteral("playerContainer"));
    // On a portrait phone the picture turns on its side and fills the window.
    const QRectF window(QPointF(0, 0), QSizeF(journey.window()->size()));
    const auto onScreen = [&] {
        return picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
    };
    EXPECT_TRUE(journey.waitFor([&] { return onScreen() == window; }))
        << onScreen().width() << "x" << onScreen().height();
    ASSERT_TRUE(journey.tap(QStringLiteral("playPauseButton")));
    ASSERT_TRUE(journey.waitFor([&] { return p->isPlaying(); }));
    EXPECT_TRUE(journey.waitFor([&] { return !engine(journey)->caption().isEmpty(); }, 10'000))
        << "the captions show over the picture";
    journey.screenshot(QStringLiteral("journey-phone-player-fullscreen"));
    ASSERT_TRUE(controlsShown(journey));
    ASSERT_TRUE(journey.tap(QStringLiteral("fullscreenButton")));
    EXPECT_TRUE(journey.waitFor([&] { return onScreen().height() < window.height(); }));

    // The mid-roll comes after six seconds of the episode and passes.
    ASSERT_TRUE(journey.waitFor([&] { return p->ads()->inAd(); }, 20'000));
    ASSERT_TRUE(journey.waitFor([&] { return !p->ads()->inAd() && p->position() > 6; }, 20'000));
    ASSERT_TRUE(controlsShown(journey));
    journey.screenshot(QStringLiteral("journey-phone-player"));

    // Sharing pauses and offers the episode's own link.
    ASSERT_TRUE(journey.tap(QStringLiteral("playerShareButton")));
    EXPECT_TRUE(journey.waitFor([&] { return !p->isPlaying(); }));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("shareSheetTarget")));
    EXPECT_TRUE(journey.find(QStringLiteral("shareSheetTarget"))
                    ->property("text")
                    .toString()
                    .contains(QString::fromStdString(p->video()->guid)))
        << p->shareLink().toStdString();
    journey.modals().dismissTop();
    const double stoppedAt = p->position();
    ASSERT_TRUE(journey.tap(QStringLiteral("closeButton")));
    ASSERT_TRUE(journey.waitFor([&] { return journey.find(QStringLiteral("playerPage")) == nullptr; }));

    // Continue watching has it, also after a restart, and takes it up where it stopped.
    const QString continueWatching = QStringLiteral("Continue Watching");
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
    EXPECT_TRUE(journey.waitFor([&] { return homeTile(journey, continueWatching) != nullptr; }, 15'000));
    ASSERT_TRUE(journey.relaunch());
    ASSERT_TRUE(journey.waitUntilLaunched());
    // The relaunch opens the show page of the first launch's link again.
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
    ASSERT_TRUE(journey.waitFor([&] { return homeTile(journey, continueWatching) != nullptr; }, 15'000));
    QQuickItem* tile = homeTile(journey, continueWatching);
    ASSERT_TRUE(journey.scrollIntoView(tile->objectName()));
    journey.screenshot(QStringLiteral("journey-phone-continue-watching"));
    ASSERT_TRUE(journey.tap(tile->objectName()));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerPage")));
    p = player(journey);
    ASSERT_TRUE(p);
    ASSERT_TRUE(journey.waitFor([&] { return p->title() == title; }));
    ASSERT_TRUE(
        journey.waitFor([&] { return p->hasStarted() && !p->ads()->inAd() && p->position() > 0; }, 30'000));
    EXPECT_GE(p->position(), stoppedAt - 1.5) << "resumed where it stopped";
}

// A link's player closes onto its show's page over the show listing, Shows chosen; a second
// link while a video plays closes the first and ends on the new picture, not on a spinner.
TEST_F(PlayerJourney, ALinksPlayerClosesOntoItsShowAndASecondLinkPlaysItsOwnPicture) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/starlight-diner")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
    std::vector<QString> episodes;
    ASSERT_TRUE(
        journey.waitFor([&] { return (episodes = freeEpisodes(journey, "starlight-diner")).size() >= 2; }));
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("homeShelves")));

    const auto openLink = [&](const QString& guid) {
        journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://video/") + guid));
    };
    const auto playing = [&](const QString& guid) {
        PlayerController* p = player(journey);
        PlaybackEngine* e = engine(journey);
        return p && p->video() && QString::fromStdString(p->video()->guid) == guid && p->hasStarted() && e &&
               e->framesShown() > 10;
    };
    openLink(episodes[0]);
    ASSERT_TRUE(journey.waitFor([&] { return playing(episodes[0]); }, 30'000));
    openLink(episodes[1]);
    ASSERT_TRUE(journey.waitFor([&] { return playing(episodes[1]); }, 30'000))
        << "the new player stays on its spinner";
    const uint64_t frames = engine(journey)->framesShown();
    EXPECT_TRUE(journey.waitFor([&] {
        return engine(journey) && engine(journey)->framesShown() > frames + 10;
    })) << "the new picture stands still";
    EXPECT_EQ(journey.modals().depth(), 1) << "one player, the first one gone";

    player(journey)->close();
    ASSERT_TRUE(journey.waitFor([&] { return journey.find(QStringLiteral("playerPage")) == nullptr; }));
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("showPage")));
    EXPECT_EQ(journey.app().navigation().selectedMenuItem(), MenuItem::shows);
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("navigationBackButton"))) << "over the show listing";
    journey.screenshot(QStringLiteral("journey-phone-link-player-closed"));
}

TEST_F(PlayerJourney, AnotherBrandPlaysOnItsOwnChannel) {
    // The platform lists only the brand's own channels; asking for the main brand's fails the load.
    Journey journey({DeviceIdiom::phone, Brand::PELLAM,
                     brandUrlScheme(Brand::PELLAM) + QStringLiteral("://shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
    ASSERT_TRUE(openEpisode(journey, QStringLiteral("videoTile_0")));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    EXPECT_TRUE(journey.waitFor(
        [&] {
            return p->state() == ContentState::Failed ||
                   (engine(journey) && engine(journey)->framesShown() > 5);
        },
        30'000));
    EXPECT_NE(p->state(), ContentState::Failed) << "the video did not load";
}

TEST_F(PlayerJourney, TheEndCardCountsDownToTheNextEpisode) {
    // A classic show lists its oldest episode first; its first season is free.
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/starlight-diner"), 1});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
    ASSERT_TRUE(openEpisode(journey, QStringLiteral("videoTile_0")));
    PlayerController* p = nullptr;
    ASSERT_TRUE(journey.waitFor([&] { return (p = player(journey)) && p->hasStarted(); }, 30'000));
    const QString first = p->title();
    // A tablet's control row takes the large glyphs, the cast button's as well as its neighbours'.
    ASSERT_TRUE(journey.waitUntilPlayerControlShows(QStringLiteral("playerCastButton")));
    EXPECT_GE(journey.find(QStringLiteral("playerCastButton"))->property("iconSize").toDouble(),
              0.75 * journey.find(QStringLiteral("playerShareButton"))->property("iconSize").toDouble());
    // Upright, the title stands over the picture's bright bars and keeps 4.5:1 there: along its
    // middle, beside its text, no pixel of the frame is too bright for it. The title is the
    // episode's: the pre-roll shows the ad's own chrome, so the frame is read once it is over,
    // and once the window has been drawn at its new size.
    ASSERT_TRUE(journey.waitFor([&] { return !p->ads()->inAd(); }, 60'000)) << "the pre-roll did not end";
    const QSize wide = journey.window()->size();
    journey.resize(wide.transposed());
    ASSERT_TRUE(controlsShown(journey));
    QQuickItem* title = journey.find(QStringLiteral("headerVideoTitleLabel"));
    QQuickItem* close = journey.find(QStringLiteral("closeButton"));
    ASSERT_TRUE(title && close);
    QImage frame;
    ASSERT_TRUE(journey.waitFor([&] {
        frame = journey.window()->grabWindow();
        return frame.size() == wide.transposed() && journey.window()->size() == wide.transposed();
    })) << "the window was not drawn upright";
    const QPointF middle = title->mapToScene(QPointF(title->width() / 2, title->height() / 2));
    const qreal textHalf = title->property("contentWidth").toReal() / 2 + 2;
    double worst = 21;
    for (int x = int(close->mapToScene(QPointF(close->width(), 0)).x()) + 1; x < frame.width(); ++x)
        if (std::abs(x - middle.x()) > textHalf)
            worst = std::min(worst, contrastOfWhiteOver(frame.pixelColor(x, int(middle.y()))));
    EXPECT_GE(worst, 4.5);
    journey.resize(wide);
    journey.screenshot(QStringLiteral("journey-tablet-player"));

    // Both breaks and the whole episode play out; the card then offers the next one.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("endCard"), 60'000));
    EndCard* card = p->endCard();
    ASSERT_TRUE(card->isUpNext());
    EXPECT_FALSE(card->showTitle().isEmpty());
    EXPECT_TRUE(card->titleLine().contains(QStringLiteral("10"))) << card->titleLine().toStdString();
    // The controls fade out beneath the card.
    EXPECT_TRUE(journey.waitFor([&] {
        const QQuickItem* rack = journey.find(QStringLiteral("controlRack"));
        return rack && !rack->isVisible();
    }));
    journey.screenshot(QStringLiteral("journey-tablet-end-card"));
    const QString next = card->episodeTitleLine();
    EXPECT_NE(next, first);
    for (int second = 0; second < 11; ++second)
        journey.advance(1000);
    ASSERT_TRUE(journey.waitFor([&] { return !card->isShown() && p->title() == next; }));
    EXPECT_TRUE(journey.waitFor(
        [&] { return p->hasStarted() && p->isPlaying() && engine(journey)->framesShown() > 5; }, 30'000));
    journey.screenshot(QStringLiteral("journey-tablet-next-episode"));
    // The next episode is an episode, never a clip: the player's content requests ask by the
    // configured episode types, as the app's do, and every one of them carries the analytics
    // session's id.
    ASSERT_TRUE(p->video());
    EXPECT_EQ(p->video()->type.value_or(""), "Full Episode");
    const std::string session = analytics::AnalyticsTracker::processSessionId().toStdString();
    int contentRequests = 0;
    for (const JournalEntry& entry : journey.sandbox().journal()) {
        if (!entry.path.starts_with("/api/"))
            continue;
        ++contentRequests;
        EXPECT_EQ(entry.header("sid").value_or(""), session) << entry.path;
        if (entry.path.ends_with("/videos") && entry.queryItem("filter[show]")) {
            EXPECT_TRUE(entry.queryItem("filter[type][value][0]")) << entry.path << " asks for every type";
        }
    }
    EXPECT_GT(contentRequests, 0);
}

/// Opens a locked episode of a current show, signs in with a provider on its page, and answers the
/// offer of a profile that ends the sign-in with its button `answer` ("Skip" or "Yes"); false when
/// the offer did not come.
bool signInForALockedEpisode(Journey& journey, const char* answer) {
    if (!journey.waitUntilVisible(QStringLiteral("videoTile_0")))
        return false;
    // Older episodes of a current show are for TV-provider customers; their tiles say so.
    QString locked;
    const bool found = journey.waitFor([&] {
        QQuickItem* shelf = journey.find(QStringLiteral("episodesRow_0"));
        for (int i = 0; shelf && i < 12 && locked.isEmpty(); ++i) {
            QQuickItem* tile = journey.find(QStringLiteral("videoTile_%1").arg(i));
            if (!tile)
                QMetaObject::invokeMethod(shelf, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 4));
            else if (tile->property("signInFlag").toBool())
                locked = tile->objectName();
        }
        return !locked.isEmpty();
    });
    if (!found || !tapEpisode(journey, locked))
        return false;

    // The player asks for the provider; the viewer picks one and signs in on its page.
    QQuickItem* provider = nullptr;
    if (!journey.waitFor(
            [&] {
                return (provider = journey.find(QStringLiteral("providerTile_lumencable"))) &&
                       provider->isVisible();
            },
            20'000))
        return false;
    journey.screenshot(QStringLiteral("journey-phone-player-sign-in"));
    if (!signInOnProviderPage(journey, QStringLiteral("providerTile_lumencable"),
                              QStringLiteral("viewer@lumen.test"), QStringLiteral("ostrel")))
        return false;
    // With network profiles on offer, the sign-in ends on the offer of a profile.
    QString button;
    const std::string wanted(answer);
    const std::vector<std::string> names =
        wanted == "Skip"
            ? std::vector<std::string>{"profileBridgeSideSkip", "profileBridgeSkip", "loginBridgeSkip"}
            : std::vector<std::string>{"profileBridgeYes"};
    journey.waitFor(
        [&] {
            for (const std::string& name : names) {
                QQuickItem* item = journey.find(QString::fromStdString(name));
                if (item && item->isVisible())
                    button = item->objectName();
            }
            return !button.isEmpty();
        },
        20'000);
    return !button.isEmpty() && journey.tap(button);
}

/// A launch onto a current show's page whose locked episode the viewer signed in for, answering
/// the profile offer with `answer`; none, with the failure reported, when that did not come to
/// pass.
std::unique_ptr<Journey> lockedEpisodeSignedInFor(const char* answer) {
    if (!webPagesPrepared) {
        ADD_FAILURE() << "the web pages were not prepared";
        return nullptr;
    }
    auto journey = std::make_unique<Journey>(Journey::Options{
        DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    if (!journey->ok() || !journey->waitUntilLaunched() || !signInForALockedEpisode(*journey, answer)) {
        ADD_FAILURE() << "no sign-in for a locked episode: " << journey->error().toStdString();
        return nullptr;
    }
    return journey;
}

TEST_F(PlayerJourney, ALockedEpisodePlaysOnceTheViewerHasSignedIn) {
    WebEngineNotesPass notes;
    const auto launched = lockedEpisodeSignedInFor("Skip");
    ASSERT_TRUE(launched);
    Journey& journey = *launched;

    // Back on the player, which plays the episode now.
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("signInPage")); }));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    EXPECT_TRUE(journey.waitFor(
        [&] { return p->hasStarted() && engine(journey) && engine(journey)->framesShown() > 5; }, 30'000));
    journey.screenshot(QStringLiteral("journey-phone-locked-episode"));
}

// A yes to the profile offer opens the profile sign-in over the player, which waits for it: the
// episode plays once the profile sign-in has ended, not unseen behind the form.
TEST_F(PlayerJourney, ALockedEpisodeWaitsForTheProfileSignInTheViewerChose) {
    WebEngineNotesPass notes;
    const auto launched = lockedEpisodeSignedInFor("Yes");
    ASSERT_TRUE(launched);
    Journey& journey = *launched;
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSignInPage"), 15'000));
    PlayerController* p = player(journey);
    ASSERT_TRUE(p);
    // Long enough for the pre-roll to have started, had the player gone on.
    QTest::qWait(3000);
    EXPECT_FALSE(p->hasStarted());
    EXPECT_FALSE(engine(journey) && engine(journey)->framesShown() > 0) << "plays behind the form";

    // The viewer leaves the profile sign-in without signing in: the episode plays.
    ASSERT_TRUE(journey.tap(QStringLiteral("profileSignInClose")));
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("profileSignInPage")); }));
    EXPECT_TRUE(journey.waitFor(
        [&] { return p->hasStarted() && engine(journey) && engine(journey)->framesShown() > 5; }, 30'000));
}

} // namespace
} // namespace ostrel::testing
