// The favourites screen as a viewer meets it, in the real window: a show marked on its page is
// found here, edit mode removes a video and a show and the server hears of both, and a started
// video plays from continue watching. The tour at the end draws the screen for looking at it:
//   QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl test_favorites_journeys --gtest_also_run_disabled_tests
//       --gtest_filter='*Tour*'
// (docs/ui.md gives the whole command); the pictures land in
// build/screenshots/tour-<brand>-<device>-<orientation>-favorites[-edit|-empty].png.

#include "app/LinkIntake.h"
#include "config/Brand.h"
#include "content/ContentRuntime.h"
#include "content/load/ShowLoader.h"
#include "content/model/Show.h"
#include "content/model/Video.h"
#include "content/user/Favorites.h"
#include "content/user/Watches.h"
#include "context/AppContext.h"
#include "screens/favorites/FavoriteShowRow.h"
#include "screens/player/PlayerController.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

/// Makes the first `shows` stored shows with a title the viewer's favourites, each with its
/// details (its seasons) fetched as its page would, and records progress on `videos` stored
/// episodes, through the app's own collections; answers the shows' titles.
std::vector<std::string> seed(Journey& journey, int shows, int videos) {
    ContentRuntime& content = journey.app().context().content();
    ContentEnvironment& env = content.environment();
    const auto user = content.userIds().currentUserIDState();
    std::vector<std::string> titles;
    int pending = 0;
    const auto storedShows = [&] {
        return env.records().read<Show>(Filter::of<Show>().notNull("shortTitle").notNull("name"),
                                        Sort{"sortTitle", true}, false, shows);
    };
    // Home stores the shows it lists after launch, which a slow machine may not have done yet.
    EXPECT_TRUE(journey.waitFor([&] { return std::ssize(storedShows()) >= shows; }));
    for (const Show& stored : storedShows()) {
        ++pending;
        titles.push_back(stored.shortTitle.value_or(""));
        // Each step is heard of more than once (stored, then fetched or uploaded); the first is enough.
        auto once = std::make_shared<bool>(false);
        auto done = [&pending, once] {
            if (!std::exchange(*once, true))
                --pending;
        };
        ShowLoader::showNamed(
            env, *stored.name, false,
            [&content, user, done, added = std::make_shared<bool>(false)](const Show& show) {
                if (std::exchange(*added, true))
                    return;
                content.favorites().addFavorite(
                    user, show, [done](const Favorite&) { done(); },
                    [](const AppError& error) { ADD_FAILURE() << error.description(); });
            },
            [](const AppError& error) { ADD_FAILURE() << error.description(); });
    }
    const double now = env.now();
    for (const Video& video : env.records().read<Video>(Filter::of<Video>().notNull("guid")))
        if (videos > 0 && video.isFullEpisode() && video.viewable(now)) {
            --videos;
            ++pending;
            auto once = std::make_shared<bool>(false);
            content.watches().updateWatch(
                user, video, 0.4, 4, true,
                [&pending, once](const Watch&) {
                    if (!std::exchange(*once, true))
                        --pending;
                },
                [](const AppError& error) { ADD_FAILURE() << error.description(); });
        }
    EXPECT_TRUE(journey.waitFor([&] { return pending == 0; }));
    return titles;
}

/// The favourite show row of that title, when a view shows it.
QQuickItem* rowTitled(Journey& journey, const QString& title) {
    for (int i = 0; QQuickItem* row = journey.find(QStringLiteral("favoriteShowRow_%1").arg(i)); ++i) {
        auto* model = row->property("row").value<FavoriteShowRow*>();
        if (model && model->displayTitle() == title)
            return row;
    }
    return nullptr;
}

/// Waits for the show page's heart, then has the first favourite upload answered 500 after
/// `delayMs`.
void refuseFirstFavouriteUpload(Journey& journey, int delayMs) {
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("favoriteButton")));
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"method": "POST", "path": "/favorites$", "action": "fail", "status": 500, "delayMs": )" +
            std::to_string(delayMs) + R"(, "times": 1})"));
}

/// Whether the show page's heart is full.
bool heartFull(Journey& journey) {
    return journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool();
}

/// Opens the screen from the menu's entry, or by the brand's link: the network's own names it
/// "favorites", the others "watchlist".
bool openFavorites(Journey& journey, bool fromMenu = false, Brand brand = Brand::Ostrel) {
    if (fromMenu) {
        const auto tappable = [&] {
            QQuickItem* button = journey.find(QStringLiteral("menuButton_favorites"));
            return button && button->isVisible() && button->isEnabled();
        };
        // Home may still be settling under the first tap (its rows arriving move the chrome), as a
        // viewer's first tap may miss: the journey taps again, as the viewer would.
        for (int attempt = 0; attempt < 3; ++attempt)
            if (journey.waitFor(tappable) && journey.tap(QStringLiteral("menuButton_favorites")) &&
                journey.waitUntilVisible(QStringLiteral("favoritesPage"), 5000))
                return true;
        return false;
    } else {
        const QString path =
            brand == Brand::Ostrel ? QStringLiteral("favorites") : QStringLiteral("watchlist");
        journey.app().links().enqueueOrRoute(QUrl(brandUrlScheme(brand) + QStringLiteral("://") + path));
    }
    return journey.waitUntilVisible(QStringLiteral("favoritesPage"));
}

TEST(FavoritesJourney, AShowMarkedOnItsPageIsFoundHereAndItsTileForMoreLeadsBack) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("favoriteButton")));
    // On a busy machine the page's first tap can come before it takes taps: the viewer taps again
    // while the heart is still empty.
    const auto marked = [&] {
        return journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool();
    };
    ASSERT_TRUE(journey.waitFor([&] {
        journey.tap(QStringLiteral("favoriteButton"));
        return journey.waitFor(marked, 2000);
    }));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("favoriteConfirmation")));
    ASSERT_TRUE(
        journey.waitFor([&] { return !journey.find(QStringLiteral("favoriteConfirmation"))->isVisible(); }));

    ASSERT_TRUE(openFavorites(journey));
    // The row waits for the favourite's store and the screen's load; a busy machine slows both.
    ASSERT_TRUE(journey.waitFor(
        [&] { return rowTitled(journey, QStringLiteral("Harbour Lights")) != nullptr; }, 20'000));
    const QString row = rowTitled(journey, QStringLiteral("Harbour Lights"))->objectName();
    const QString index = row.section(QLatin1Char('_'), 1);
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("favorite_%1_Tile_0").arg(index), 20'000))
        << "the show's episodes fill its row";
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("favoritesEditButton")));
    journey.screenshot(QStringLiteral("journey-phone-favorites"));

    // The tile for more closes the row.
    QQuickItem* strip = journey.find(QStringLiteral("favorite_%1_Strip").arg(index));
    ASSERT_TRUE(strip);
    // The season's page may still be on its way, and more tiles push the tile for more along:
    // scrolled to the end again, as a viewer would.
    bool tapped = false;
    for (int attempt = 0; attempt < 5 && !tapped; ++attempt) {
        QMetaObject::invokeMethod(strip, "place", Q_ARG(QVariant, 100'000));
        tapped = journey.tap(QStringLiteral("favorite_%1_More").arg(index));
    }
    ASSERT_TRUE(tapped);
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("showPage")));
}

// A favourite is stored first and uploaded after: one the server refused stands, unannounced,
// and goes up again when the favourites are next read.
TEST(FavoritesJourney, AFavouriteTheServerRefusedStandsWithoutAnAlertAndIsSentAgain) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_NO_FATAL_FAILURE(refuseFirstFavouriteUpload(journey, 0));
    const auto posts = [&](int status) {
        int count = 0;
        for (const auto& entry : journey.sandbox().journal())
            if (entry.method == "POST" && entry.path.ends_with("/favorites") && entry.status == status)
                ++count;
        return count;
    };
    ASSERT_TRUE(journey.waitFor([&] {
        journey.tap(QStringLiteral("favoriteButton"));
        return journey.waitFor([&] { return heartFull(journey); }, 2000);
    }));
    ASSERT_TRUE(journey.waitFor([&] { return posts(500) == 1; }));
    QTest::qWait(1000);
    EXPECT_EQ(journey.modals().depth(), 0) << "no alert for a favourite that stands";
    EXPECT_TRUE(heartFull(journey));
    EXPECT_EQ(posts(201), 0);

    ASSERT_TRUE(
        journey.waitFor([&] { return !journey.find(QStringLiteral("favoriteConfirmation"))->isVisible(); }));
    ASSERT_TRUE(openFavorites(journey));
    EXPECT_TRUE(journey.waitFor(
        [&] { return rowTitled(journey, QStringLiteral("Harbour Lights")) != nullptr; }, 20'000));
    EXPECT_TRUE(journey.waitFor([&] { return posts(201) == 1; }, 20'000)) << "sent again";
}

// Removed again while its addition is still on its way up: that upload failing is no news to a
// viewer whose removal stands.
TEST(FavoritesJourney, AnAdditionsFailedUploadDoesNotAlertOverTheRemovalThatFollowed) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_NO_FATAL_FAILURE(refuseFirstFavouriteUpload(journey, 5000));
    const auto refused = [&] {
        for (const auto& entry : journey.sandbox().journal())
            if (entry.method == "POST" && entry.path.ends_with("/favorites") && entry.status == 500)
                return true;
        return false;
    };
    const auto confirmationGone = [&] {
        return !journey.find(QStringLiteral("favoriteConfirmation"))->isVisible();
    };
    ASSERT_TRUE(journey.waitFor([&] {
        journey.tap(QStringLiteral("favoriteButton"));
        return journey.waitFor([&] { return heartFull(journey); }, 2000);
    }));
    ASSERT_TRUE(journey.waitFor(confirmationGone));
    // A viewer without a profile is offered one after an addition.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("favoritesInvitationPage")));
    journey.modals().dismissTop();
    ASSERT_TRUE(journey.waitFor([&] { return journey.modals().depth() == 0; }));
    ASSERT_FALSE(refused()) << "the addition's upload is still on its way";
    ASSERT_TRUE(journey.tap(QStringLiteral("favoriteButton")));
    ASSERT_TRUE(journey.waitFor([&] { return !heartFull(journey); }, 2000));
    ASSERT_TRUE(journey.waitFor(refused, 20'000));
    QTest::qWait(1000);
    EXPECT_EQ(journey.modals().depth(), 0) << "no alert over a removal that stands";
    EXPECT_FALSE(heartFull(journey));
}

/// Opens the screen from the menu, on a tablet, with two favourite shows and two started videos,
/// and turns edit mode on.
void openTwoOfEachInEditMode(Journey& journey) {
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    const auto titles = seed(journey, 2, 2);
    ASSERT_EQ(titles.size(), 2u);
    ASSERT_TRUE(openFavorites(journey, true));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("continueWatchingTile_1")));
    ASSERT_TRUE(
        journey.waitFor([&] { return rowTitled(journey, QString::fromStdString(titles[1])) != nullptr; }));
    ASSERT_TRUE(journey.tap(QStringLiteral("favoritesEditButton")));
    ASSERT_TRUE(journey.waitUntilOpaque(QStringLiteral("favoriteShowDeleteOverlay")));
}

/// The continue-watching strip's list.
QQuickItem* continueWatchingList(Journey& journey) {
    return journey.find(QStringLiteral("continueWatchingTile_0"))->parentItem()->parentItem();
}

/// In edit mode, removes the first video and the first show, and waits for both to go.
void removeAVideoAndAShow(Journey& journey) {
    ASSERT_TRUE(journey.tap(QStringLiteral("removeEpisodeButton")));
    QQuickItem* list = continueWatchingList(journey);
    ASSERT_TRUE(journey.waitFor([&] { return list->property("count").toInt() == 1; }));
    ASSERT_TRUE(journey.tap(QStringLiteral("favoriteShowDeleteButton")));
    QQuickItem* rows = journey.find(QStringLiteral("favoritesList"));
    ASSERT_TRUE(journey.waitFor([&] { return rows->property("count").toInt() == 1; }));
}

/// Goes home and opens the screen again; answers its list of shows once that has settled.
QQuickItem* reopenedShowList(Journey& journey) {
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
    EXPECT_TRUE(journey.waitFor([&] { return journey.find(QStringLiteral("favoritesPage")) == nullptr; }));
    EXPECT_TRUE(openFavorites(journey));
    QQuickItem* rows = journey.find(QStringLiteral("favoritesList"));
    if (rows) {
        EXPECT_TRUE(journey.waitUntilSteady([&] { return rows->property("count"); }));
    }
    return rows;
}

TEST(FavoritesJourney, EditModeRemovesAVideoAndAShowAndTheServerHearsOfBoth) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_NO_FATAL_FAILURE(openTwoOfEachInEditMode(journey));
    EXPECT_EQ(journey.find(QStringLiteral("favoritesEditButton"))->property("text").toString(), "Done");
    journey.screenshot(QStringLiteral("journey-tablet-favorites-edit"));
    ASSERT_NO_FATAL_FAILURE(removeAVideoAndAShow(journey));

    bool deleted = false, takenOff = false;
    ASSERT_TRUE(journey.waitFor([&] {
        for (const auto& entry : journey.sandbox().journal()) {
            deleted = deleted || (entry.method == "DELETE" &&
                                  entry.path.find("/favorites/") != std::string::npos && entry.status == 200);
            takenOff =
                takenOff || (entry.path.find("/watches/") != std::string::npos &&
                             entry.body.find("\"onContinueWatchingList\":false") != std::string::npos &&
                             entry.status == 200);
        }
        return deleted && takenOff;
    })) << "deleted "
        << deleted << ", taken off " << takenOff;

    // Both stay gone when the screen comes back.
    QQuickItem* rows = reopenedShowList(journey);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->property("count").toInt(), 1);
    EXPECT_FALSE(journey.find(QStringLiteral("favoritesEditButton"))->property("editing").toBool());
}

// The store holds both removals when their uploads fail: the rows stay gone, unannounced, and
// stay gone when the screen comes back.
TEST(FavoritesJourney, RemovalsWhoseUploadsFailStayGoneWithoutAnAlert) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_NO_FATAL_FAILURE(openTwoOfEachInEditMode(journey));
    for (const char* rule :
         {R"({"method": "DELETE", "path": "/favorites/", "action": "fail", "status": 500})",
          R"({"method": "POST", "path": "/watches/", "action": "fail", "status": 500})"})
        ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults", rule));
    ASSERT_NO_FATAL_FAILURE(removeAVideoAndAShow(journey));
    const auto failed = [&](const char* method, const char* path) {
        for (const auto& entry : journey.sandbox().journal())
            if (entry.method == method && entry.path.find(path) != std::string::npos && entry.status == 500)
                return true;
        return false;
    };
    ASSERT_TRUE(
        journey.waitFor([&] { return failed("DELETE", "/favorites/") && failed("POST", "/watches/"); }));
    QTest::qWait(1000);
    EXPECT_EQ(journey.modals().depth(), 0);
    EXPECT_EQ(continueWatchingList(journey)->property("count").toInt(), 1);
    EXPECT_EQ(journey.find(QStringLiteral("favoritesList"))->property("count").toInt(), 1);

    QQuickItem* rows = reopenedShowList(journey);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->property("count").toInt(), 1);
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("continueWatchingTile_0")));
    QQuickItem* list = continueWatchingList(journey);
    EXPECT_TRUE(journey.waitUntilSteady([&] { return list->property("count"); }));
    EXPECT_EQ(list->property("count").toInt(), 1);
    EXPECT_EQ(journey.modals().depth(), 0);
}

/// The first item named `name` in `item`'s tree.
QQuickItem* named(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = named(child, name))
            return found;
    return nullptr;
}

TEST(FavoritesJourney, ItsStripsAreAsTallAsTheirTilesAndStandEvenlyApart) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    seed(journey, 2, 2);
    ASSERT_TRUE(openFavorites(journey));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("continueWatchingTile_0")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("favorite_0_Tile_0"), 20'000));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("favorite_1_Tile_0"), 20'000));
    const struct {
        const char* tile;
        QQuickItem* strip;
    } rows[] = {
        {"continueWatchingTile_0",
         journey.find(QStringLiteral("continueWatchingTile_0"))->parentItem()->parentItem()},
        {"favorite_0_Tile_0", journey.find(QStringLiteral("favorite_0_Strip"))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tile);
        ASSERT_TRUE(row.strip);
        // A tile just made may report a point more until its texts settle.
        EXPECT_TRUE(journey.waitFor([&] {
            return std::abs(row.strip->height() - journey.find(QString::fromLatin1(row.tile))->height()) <= 1;
        })) << row.strip->height()
            << " for tiles of " << journey.find(QString::fromLatin1(row.tile))->height();
    }
    // From the tiles' foot to the next row's title: continue watching as each show's row.
    const auto gapBelow = [&](const char* tile, const char* nextRow) {
        const QQuickItem* above = journey.find(QString::fromLatin1(tile));
        QQuickItem* title =
            named(journey.find(QString::fromLatin1(nextRow)), QStringLiteral("favoriteShowTitle"));
        return title ? title->mapToScene({0, 0}).y() - above->mapToScene({0, above->height()}).y() : -1;
    };
    const qreal showsGap = gapBelow("favorite_0_Tile_0", "favoriteShowRow_1");
    EXPECT_GE(showsGap, 16);
    EXPECT_NEAR(gapBelow("continueWatchingTile_0", "favoriteShowRow_0"), showsGap, 1);
}

TEST(FavoritesJourney, AStartedVideoPlaysFromContinueWatching) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    seed(journey, 1, 1);
    ASSERT_TRUE(openFavorites(journey));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("continueWatchingTile_0")));
    const QString title =
        journey.find(QStringLiteral("continueWatchingTile_0"))->property("title").toString();
    ASSERT_TRUE(journey.tap(QStringLiteral("continueWatchingTile_0")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerPage")));
    QQuickItem* page = journey.find(QStringLiteral("playerPage"));
    auto* player = page->property("controller").value<PlayerController*>();
    ASSERT_TRUE(player);
    EXPECT_TRUE(journey.waitFor([&] { return player->hasStarted(); }, 30'000));
    EXPECT_NE(journey.find(QStringLiteral("favoritesPage")), nullptr)
        << "the screen stays beneath the player";
}

TEST(FavoritesJourney, DISABLED_ScreenshotTour) {
    visitTourStops([&](const TourStop& stop) {
        for (bool empty : {false, true}) {
            Journey journey({stop.device, stop.brand});
            ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
            ASSERT_TRUE(journey.waitUntilLaunched());
            stop.shapeWindow(journey);
            if (!empty)
                seed(journey, 6, 4);
            const QString name = stop.prefix(journey) + QStringLiteral("favorites");
            ASSERT_TRUE(openFavorites(journey, false, stop.brand));
            if (empty) {
                ASSERT_TRUE(journey.waitUntilOpaque(QStringLiteral("emptyFavoritesDescription")));
                journey.screenshot(name + QStringLiteral("-empty"));
                continue;
            }
            ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("continueWatchingTile_0")));
            ASSERT_TRUE(journey.waitUntilOpaque(QStringLiteral("continueWatchingTitle")));
            // The rows slide in over about two and a half seconds; pictures arrive meanwhile.
            journey.waitExactly([] { return false; }, 3000);
            journey.screenshot(name);
            ASSERT_TRUE(journey.tap(QStringLiteral("favoritesEditButton")));
            ASSERT_TRUE(journey.waitUntilOpaque(QStringLiteral("favoriteShowDeleteOverlay")));
            journey.screenshot(name + QStringLiteral("-edit"));
        }
    });
}

} // namespace
} // namespace ostrel::testing
