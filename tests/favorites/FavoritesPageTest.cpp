/*
 * Loads the real QML favorites page into a window and checks what it draws: descriptions, the edit
 * button, recycled rows, tiles made on demand, entrance and removal animations, and lists that
 * shrink while rows are being made. Page and test share one controller and view model fed by the
 * fake sources, so a test answers the loads, lets the page settle and then looks at its items.
 * Animations run in real time through `play`, apart from the controller's manual clock. Items a
 * list has made are looked up by walking the drawn items, the page's own ones by object name.
 */
#include "FavoritesFakes.h"

#include "platform/Clock.h"
#include "screens/favorites/FavoritesController.h"
#include "support/HeldIncubation.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML plugins have to be named in the program; otherwise the linker may leave
// them out and the page's imports fail.
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_TilesPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_FavoritesPlugin)

namespace ostrel {
namespace {

using testing::show;
using testing::user;
using testing::video;

// Follows the visual parents, not QObject ownership, and goes on below a match. A parent comes
// before its children in `out`, so the front is the outermost first match.
void collect(QQuickItem* item, const QString& prefix, std::vector<QQuickItem*>& out) {
    if (item->objectName().startsWith(prefix))
        out.push_back(item);
    for (auto* child : item->childItems())
        collect(child, prefix, out);
}

class FavoritesPageTest : public ::testing::Test {
protected:
    FavoritesPageTest() {
        engine.addImportPath(QStringLiteral("qrc:/"));
        FavoritesActions actions;
        actions.clock = &clock;
        // Just the clock and the viewer are supplied; the other actions stay as
        // default-constructed.
        actions.currentUser = [] { return user("u"); };
        controller = std::make_unique<FavoritesController>(model, std::move(actions));
    }
    ~FavoritesPageTest() override {
        // The page hangs in the window's content item and uses the controller, so it goes first
        // and the window second, while engine and controller are still alive.
        page.reset();
        window.reset();
    }
    void showPage(QSize size = QSize(390, 844)) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Ostrel/Favorites/FavoritesPage.qml")));
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        // Passing the controller as an initial property sets it before the page is complete, so
        // its first bindings already see it.
        page.reset(
            component.createWithInitialProperties({{"controller", QVariant::fromValue(controller.get())}}));
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(page) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(page.get());
        // This gives the item its place in the window, not an owner; `page` still owns it.
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(size));
        window->show();
        settle();
    }
    /// Lets queued work run and the list lay out its rows, as a frame would.
    void settle() {
        // Laying out the list may make rows that queue work of their own, and that work may change
        // the layout again, hence several rounds.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            if (auto* list = page ? find("favoritesList") : nullptr)
                QMetaObject::invokeMethod(list, "forceLayout");
        }
    }
    // Goes by QObject children and returns null when there is no such item. It needs a live page,
    // which is why `settle` checks `page` first.
    QQuickItem* find(const char* name) const {
        return page->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    ManualClock clock;
    testing::FakeLists lists;
    testing::FakePages pages;
    FavoritesViewModel model{{lists, pages, nullptr, [] { return user("u"); }}};
    std::unique_ptr<FavoritesController> controller;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> page;
};

TEST_F(FavoritesPageTest, WithNothingYetBothRowsSayWhatToDoAndThereIsNothingToEdit) {
    showPage();
    ASSERT_FALSE(lists.episodeRequests.empty()) << "the page loads as it shows";
    lists.answerEpisodes({});
    lists.answerShows({});
    settle();
    auto* edit = find("favoritesEditButton");
    ASSERT_TRUE(edit);
    EXPECT_EQ(controller->state(), ContentState::Empty);
    EXPECT_TRUE(find("continueWatchingDescription")->isVisible());
    auto* empty = find("emptyFavoritesDescription");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_TRUE(empty->property("text").toString().contains("image://ostrel-icon/FavoritesPlusIconSmall"));
    // The placeholder in the text must have been replaced by the icon's image address.
    EXPECT_FALSE(empty->property("text").toString().contains("#{add-icon}"));

    // No new load is made: the same two requests are answered a second time, and the model accepts
    // them because they are still the latest.
    lists.answerShows({show("a")});
    lists.answerEpisodes({video("v1")});
    settle();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(find("continueWatchingDescription")->isVisible());
    EXPECT_EQ(edit->property("text").toString(), "Edit");
    controller->toggleEditMode();
    settle();
    EXPECT_EQ(edit->property("text").toString(), "Done");
}

TEST_F(FavoritesPageTest, RecycledRowsShowTheirOwnShowsEpisodes) {
    showPage();
    std::vector<FavoriteShow> shows;
    shows.reserve(40);
    // The ids run from "show100" to "show139". Being equally long, none is a prefix of another,
    // which the `startsWith` check below relies on; "show1" would also match an episode of
    // "show10".
    for (int i = 0; i < 40; ++i)
        shows.push_back(show("show" + std::to_string(100 + i)));
    lists.answerEpisodes({});
    lists.answerShows(shows);
    settle();
    auto* list = qobject_cast<QQuickItem*>(find("favoritesList"));
    ASSERT_TRUE(list);
    // Every row shown asks for its episodes; answer them as they come, then scroll on.
    const double end = list->property("contentHeight").toDouble();
    for (double y = 0; y < end; y += 300) {
        // The 0 is ListView.Beginning, which puts the row at the top. Steps of 300 over 250 move
        // on by one row and now and then by two: 1200 gives row 4, 1500 gives row 6.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, static_cast<int>(y / 250)),
                                  Q_ARG(int, 0));
        settle();
        // Answering for all forty shows is harmless, since a show with no open request is passed
        // over.
        for (const auto& s : shows)
            pages.answer(s.id, 3);
        settle();
        std::vector<QQuickItem*> rows;
        collect(window->contentItem(), QStringLiteral("favoriteShowRow_"), rows);
        ASSERT_FALSE(rows.empty());
        int checked = 0;
        for (auto* row : rows) {
            if (!row->isVisible())
                continue;
            // Inside this loop `model` is the row's own object and hides the fixture's view model.
            auto* model = row->property("row").value<FavoriteShowRow*>();
            ASSERT_TRUE(model);
            std::vector<QQuickItem*> tiles;
            collect(row, QStringLiteral("favorite_"), tiles);
            for (auto* tile : tiles)
                if (tile->isVisible() && tile->objectName().contains(QStringLiteral("_Tile_"))) {
                    ++checked;
                    // An episode's own title is its subtitle on a show's row.
                    EXPECT_TRUE(tile->property("subtitle").toString().startsWith(model->showIdText()))
                        << tile->property("subtitle").toString().toStdString() << " under "
                        << model->showIdText().toStdString();
                }
        }
        // Without the count the test would pass on rows that have no tiles at all.
        EXPECT_GT(checked, 0) << "the rows in view show their episodes";
    }
}

TEST_F(FavoritesPageTest, ARemovedShowsRowShrinksAwayAndTheListCountsTrue) {
    showPage();
    lists.answerEpisodes({});
    lists.answerShows({show("a"), show("b"), show("c")});
    settle();
    controller->toggleEditMode();
    // The overlays fade in over half a second.
    QElapsedTimer fade;
    fade.start();
    // The fade runs on real time, so the loop keeps the page going for longer than the fade lasts;
    // the manual clock has no say in it.
    while (fade.elapsed() < 700)
        settle();
    std::vector<QQuickItem*> deleteButtons;
    collect(window->contentItem(), QStringLiteral("favoriteShowDeleteButton"), deleteButtons);
    ASSERT_EQ(deleteButtons.size(), 3u);
    EXPECT_TRUE(deleteButtons[1]->isVisible()) << "edit mode offers each show's removal";
    // Emits the button's signal directly, with no mouse event involved.
    QMetaObject::invokeMethod(deleteButtons[1], "clicked");
    settle();
    auto* list = find("favoritesList");
    EXPECT_EQ(list->property("count").toInt(), 2);
    EXPECT_EQ(model.shows()->indexOf("b"), -1);
    // A reload that lands while the row is still shrinking leaves it out.
    controller->appeared();
    // The fake has not confirmed the deletion of "b" as stored, so the model still leaves it out
    // of an answer that lists it.
    lists.answerShows({show("a"), show("b"), show("c")});
    settle();
    EXPECT_EQ(list->property("count").toInt(), 2);
}

TEST_F(FavoritesPageTest, ARowMakesTheTilesInViewAndTheRestOnceScrolledAside) {
    showPage();
    lists.answerEpisodes({});
    lists.answerShows({show("a")});
    settle();
    pages.answer("a", 5);
    settle();
    const auto made = [&] {
        std::vector<QQuickItem*> tiles;
        // The number in the object name is the row: these are the tiles of the first show.
        collect(window->contentItem(), QStringLiteral("favorite_0_Tile_"), tiles);
        std::vector<QQuickItem*> more;
        collect(window->contentItem(), QStringLiteral("favorite_0_More"), more);
        return std::pair{tiles.size(), more.size()};
    };
    EXPECT_EQ(made(), (std::pair<size_t, size_t>{2, 0})) << "a phone shows two tiles of a row";
    std::vector<QQuickItem*> strips;
    collect(window->contentItem(), QStringLiteral("favorite_0_Strip"), strips);
    ASSERT_EQ(strips.size(), 1u);
    // Moving the strip by its property, even by 40, counts as scrolling aside and brings the
    // remaining tiles.
    strips[0]->setProperty("contentX", 40);
    settle();
    EXPECT_EQ(made(), (std::pair<size_t, size_t>{5, 1})) << "scrolled aside, the row has them all";
}

/// Runs the window's animations for `msec` of real time.
void play(int msec) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The limit of 10 ms per pass keeps one busy pass from running far beyond `msec`.
    while (elapsed.elapsed() < msec)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST_F(FavoritesPageTest, TheRowsSlideInAgainOnEveryVisit) {
    showPage();
    lists.answerEpisodes({video("v1"), video("v2")});
    lists.answerShows({show("a"), show("b")});
    settle();
    pages.answer("a", 3);
    pages.answer("b", 3);
    settle();
    // The item's opacity, found among the drawn items (a list's tiles are no QObject children).
    const auto shown = [&](const char* name) {
        std::vector<QQuickItem*> found;
        collect(window->contentItem(), QString::fromLatin1(name), found);
        // -1 marks a name that is not drawn, a value no opacity has.
        return found.empty() ? -1.0 : found.front()->opacity();
    };
    play(2600);
    ASSERT_EQ(shown("continueWatchingTitle"), 1.0);
    ASSERT_EQ(shown("favoriteShowTitle"), 1.0);
    ASSERT_EQ(shown("continueWatchingTile_0"), 1.0);

    // The first visit is the one above. The third shows that the entrance is armed again after a
    // replay too, not just after the first run.
    for (int visit = 2; visit <= 3; ++visit) {
        auto* item = qobject_cast<QQuickItem*>(page.get());
        // Hiding and showing the same page object makes a visit here; neither the page nor the
        // lists are built anew.
        item->setVisible(false);
        settle();
        item->setVisible(true);
        settle();
        play(100);
        EXPECT_LT(shown("continueWatchingTitle"), 1.0) << "visit " << visit;
        EXPECT_LT(shown("favoriteShowTitle"), 1.0) << "visit " << visit;
        EXPECT_LT(shown("continueWatchingTile_0"), 1.0) << "visit " << visit;
        EXPECT_LT(shown("favorite_0_Tile_0"), 1.0) << "visit " << visit;
        play(2600);
        EXPECT_EQ(shown("continueWatchingTitle"), 1.0) << "visit " << visit;
        EXPECT_EQ(shown("favoriteShowTitle"), 1.0) << "visit " << visit;
        EXPECT_EQ(shown("favorite_0_Tile_0"), 1.0) << "visit " << visit;
    }
}

TEST_F(FavoritesPageTest, TheLastItemAnimatesAwayBeforeItsSectionSaysItIsEmpty) {
    showPage();
    lists.answerEpisodes({video("v1")});
    lists.answerShows({show("a")});
    settle();
    // Lets the entrance finish, so that whatever moves afterwards comes from the removal alone.
    play(2600);
    controller->toggleEditMode();
    play(700);

    controller->removeContinueWatching(0);
    settle();
    // The model's list is empty already, but the page holds the description back until the tile
    // has gone.
    EXPECT_FALSE(find("continueWatchingDescription")->isVisible()) << "the tile shrinks away first";
    play(900);
    EXPECT_TRUE(find("continueWatchingDescription")->isVisible());

    // Continue watching is empty by now, so this takes the last item there is to edit.
    controller->removeShow(0);
    settle();
    EXPECT_FALSE(find("emptyFavoritesRow")->isVisible()) << "the row shrinks away first";
    play(700);
    EXPECT_TRUE(find("emptyFavoritesRow")->isVisible());
    EXPECT_FALSE(controller->editMode()) << "with nothing left to edit, edit mode ends";
}

// A list makes the rows past its edge in the background, one at a time: the page its show rows
// below, continue watching its tiles to the right. When the page comes back both lists load
// again, and the row under way may be one the new list no longer has: the list must not be left
// cancelling a row past its new end (a warning, which fails the test).
TEST_F(FavoritesPageTest, ListsThatShrinkWhileARowIsBeingMadeLeaveThePageSound) {
    // `shrink` runs while rows are still being made; the two numbers are the show rows and episode
    // tiles expected afterwards.
    struct Case {
        const char* what;
        std::function<void()> shrink;
        int showRows;
        int episodeTiles;
    };
    // Answers just the shows of the reload, so the six videos already on the model stay: 2 rows
    // and 6 tiles. `twoVideos` is the mirror image.
    const auto twoShows = [&] { lists.answerShows({show("a"), show("b")}); };
    const auto twoVideos = [&] { lists.answerEpisodes({video("v0"), video("v1")}); };
    // No answer is needed here: changing the viewer empties both lists at once.
    const auto anotherViewer = [&] { model.didChangeUserID(user("v")); };
    const Case cases[] = {
        {"the reload keeps two shows", twoShows, 2, 6},
        {"the reload keeps two videos", twoVideos, 6, 2},
        {"another viewer's lists start empty", anotherViewer, 0, 0},
    };
    std::vector<VideoItem> videos;
    std::vector<FavoriteShow> shows;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
        videos.push_back(video("v" + std::to_string(videos.size())));
        shows.push_back(show(id));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The model lives through all the cases, so each begins again with the same viewer and
        // full lists.
        model.didChangeUserID(user("u"));
        showPage(QSize(390, 400));
        lists.answerEpisodes(videos);
        lists.answerShows(shows);
        settle();
        // The page alone goes; the model keeps its six shows and six videos, so the next page
        // starts with rows to make straight away.
        page.reset();

        // Back on the page, the rows and tiles in sight are made at once and the next ones after.
        testing::HeldIncubation held;
        // What the engine makes asynchronously now waits for `held` to drive it, which keeps rows
        // unfinished until the list has shrunk.
        engine.setIncubationController(&held);
        showPage(QSize(390, 400));
        // Shrinking before anything is under way would test nothing, so the wait makes sure that
        // more than one object is unfinished.
        ASSERT_TRUE(testing::waitUntil([&] { return held.incubatingObjectCount() > 1; }, 3000));
        c.shrink();
        // Lets the remaining creation run, so that a list still holding on to a row it no longer
        // has would show it now.
        held.incubateFor(1000);
        settle();
        EXPECT_EQ(find("favoritesList")->property("count").toInt(), c.showRows);
        EXPECT_EQ(model.continueWatchingTiles()->count(), c.episodeTiles);
        // The lists cancel what they are still making as they go.
        page.reset();
        // Page and window are both gone before `held` leaves scope at the end of the round.
        window.reset();
    }
}

} // namespace
} // namespace ostrel
