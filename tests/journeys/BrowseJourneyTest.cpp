// Browsing as a viewer does it: the home page, the show list with its filters, a show's page, and
// an episode played from home.

#include "analytics/AnalyticsTracker.h"
#include "app/LinkIntake.h"
#include "config/Brand.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"
#include "support/LogCapture.h"
#include "ui/kit/ContentState.h"
#include "ui/modal/UiServices.h"
#include "ui/theme/Theme.h"

#include <QAccessible>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(BrowseJourney, PhoneGoesFromHomeToTheShowListAndAShowPage) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeShelves"));
    EXPECT_TRUE(journey.waitUntilVisible("homeCarousel"));
    journey.screenshot(QStringLiteral("journey-phone-home"));

    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://shows-classics")));
    ASSERT_TRUE(journey.waitUntilVisible("showsGrid"));
    // The classics link lands on the classics filter (the second configured one).
    EXPECT_TRUE(journey.waitFor([&] {
        QQuickItem* classics = journey.find(QStringLiteral("showFilter_1"));
        return classics && classics->property("checked").toBool();
    }));
    ASSERT_TRUE(journey.waitUntilVisible("showTile_1"));
    journey.screenshot(QStringLiteral("journey-phone-shows"));
    ASSERT_TRUE(journey.openFirstShow());
    EXPECT_TRUE(journey.waitUntilVisible("videoTile_0"));
    journey.screenshot(QStringLiteral("journey-phone-show"));
}

TEST(BrowseJourney, AFilterStripWiderThanThePhoneShowsTheChosenFilterAndNoButtonCut) {
    Journey journey({DeviceIdiom::phone, Brand::Selvaro, brandUrlScheme(Brand::Selvaro) + "://shows-all"});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("showFilter_3"));
    QQuickItem* strip = journey.find(QStringLiteral("showFilters"));
    ASSERT_TRUE(strip);
    ASSERT_GT(strip->property("contentWidth").toDouble(), strip->width()) << "the strip no longer overflows";
    const auto sceneRect = [](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    QString fault;
    EXPECT_TRUE(journey.waitFor([&] {
        const QRectF bounds = sceneRect(strip);
        fault.clear();
        for (int i = 0; i < 4 && fault.isEmpty(); ++i) {
            QQuickItem* button = journey.find(QStringLiteral("showFilter_%1").arg(i));
            const QRectF rect = button ? sceneRect(button) : QRectF();
            if (i == 3 && !bounds.contains(rect))
                fault = QStringLiteral("the chosen filter is not whole");
            else if (rect.left() < bounds.left() && rect.right() > bounds.left())
                fault = QStringLiteral("filter %1 is cut at the left edge").arg(i);
        }
        return fault.isEmpty();
    })) << fault.toStdString();
}

// Zintar's three filters, at their natural widths, would run a few points past the grid's right
// edge on an upright phone; they end on it, and the grid's left edge is their left edge.
TEST(BrowseJourney, APhonesFiltersLineUpWithTheGridsEdges) {
    Journey journey({DeviceIdiom::phone, Brand::Zintar, brandUrlScheme(Brand::Zintar) + "://shows-all"});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("showFilter_2"));
    ASSERT_TRUE(journey.waitUntilVisible("showTile_1"));
    const auto sceneRect = [&](const char* name) {
        QQuickItem* item = journey.find(QString::fromLatin1(name));
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    };
    // The right column's tile, whichever tile (the live one or a show) stands on the left.
    const auto edges = [&] {
        const QRectF first = sceneRect("showFilter_0"), last = sceneRect("showFilter_2");
        const QRectF tile = sceneRect("showTile_1");
        return QVariant(QList<QVariant>{first.left(), last.right(), tile.right()});
    };
    ASSERT_TRUE(journey.waitUntilSteady(edges));
    const QList<QVariant> at = edges().toList();
    const double gridLeft = journey.find(QStringLiteral("showsGrid"))->mapToScene(QPointF(16, 0)).x();
    EXPECT_NEAR(at[0].toDouble(), gridLeft, 0.5);
    EXPECT_NEAR(at[1].toDouble(), at[2].toDouble(), 0.5) << "filters end against the right column's edge";
    QQuickItem* strip = journey.find(QStringLiteral("showFilters"));
    EXPECT_LE(strip->property("contentWidth").toDouble(), strip->width())
        << "the filters fit without scrolling";
}

// Every screen names its controller's class once as it loads: the frame, home, the show list, a
// show's page, and the provider sign-in screens.
TEST(BrowseJourney, EveryScreenLogsItsLoadingWithItsControllersClassName) {
    // The app's log service takes the log's sinks when it starts; home loads after it.
    std::unique_ptr<LogCapture> capture;
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    capture = std::make_unique<LogCapture>();
    LogCapture& log = *capture;
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeShelves"));
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://shows-all")));
    ASSERT_TRUE(journey.waitUntilVisible("showTile_1"));
    ASSERT_TRUE(journey.openFirstShow());
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://mvpd-picker")));
    const auto loadingLines = [&] {
        std::string all;
        for (const auto& line : log.snapshot())
            if (line.find("Loading View Controller") != std::string::npos)
                all += line.substr(line.find("] ") + 2) + "; ";
        return all;
    };
    ASSERT_TRUE(journey.waitFor([&] { return log.contains("Loading View Controller: SignInController"); }))
        << loadingLines();
    for (const char* name : {"NavigationContainer", "HomeController", "ShowsController", "ShowController"})
        EXPECT_TRUE(log.contains(std::string("Loading View Controller: ") + name))
            << name << ": " << loadingLines();
    // Once per screen: the frame is made once, and the link's sign-in shows over a home of its own.
    EXPECT_EQ(log.count("Loading View Controller: NavigationContainer"), 1);
    EXPECT_EQ(log.count("Loading View Controller: ShowController"), 1);
    for (const char* old : {": navigation", ": MVPD", ": AuthFork", ": ProfileBridge"})
        EXPECT_FALSE(log.contains(std::string("Loading View Controller") + old)) << old;
}

// The arrow keys move between home's shelves as well as along them, and Return opens the tile
// that has the focus.
TEST(BrowseJourney, ArrowsMoveBetweenShelvesAndReturnOpensTheFocusedTile) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeTile_0_1"));
    // A shelf below to go down to; on a tablet it lies below the window, not yet made.
    QQuickItem* shelves = journey.find(QStringLiteral("homeShelves"));
    ASSERT_TRUE(journey.waitFor([&] { return shelves->property("count").toInt() > 1; }));
    journey.find(QStringLiteral("homeTile_0_1"))->forceActiveFocus(Qt::TabFocusReason);
    const auto focused = [&] {
        QQuickItem* item = journey.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    ASSERT_EQ(focused(), QStringLiteral("homeTile_0_1"));
    QTest::keyClick(journey.window(), Qt::Key_Right);
    EXPECT_TRUE(journey.waitFor([&] { return focused() == QStringLiteral("homeTile_0_2"); }))
        << focused().toStdString();
    QTest::keyClick(journey.window(), Qt::Key_Down);
    EXPECT_TRUE(journey.waitFor([&] { return focused().contains(QStringLiteral("_1_")); }))
        << focused().toStdString();
    QTest::keyClick(journey.window(), Qt::Key_Up);
    EXPECT_TRUE(journey.waitFor([&] { return focused().startsWith(QStringLiteral("homeTile_0_")); }))
        << focused().toStdString();
    QTest::keyClick(journey.window(), Qt::Key_Return);
    EXPECT_TRUE(
        journey.waitFor([&] { return journey.find(QStringLiteral("playerPage")) != nullptr; }, 15'000))
        << "Return opens the focused episode";
}

// The show grid's tiles share the width left by the insets and gaps, less one point, and are as
// tall as their 16:9 artwork and a 26-point strip; a longer tune-in gives way inside the strip.
/// Keeps `open` on a kind of device: launched anew at `link` when the device changes, and ready
/// once `shown` is visible.
bool openOn(std::unique_ptr<Journey>& open, DeviceIdiom device, const QString& link, const char* shown) {
    if (open && open->device().idiom() == device)
        return true;
    open.reset();
    open = std::make_unique<Journey>(Journey::Options{device, Brand::Ostrel, link});
    EXPECT_TRUE(open->ok()) << open->error().toStdString();
    return open->ok() && open->waitUntilLaunched() && open->waitUntilVisible(shown);
}

TEST(BrowseJourney, ShowGridTilesTakeTheGridsWidthByColumnsWhateverTheWindow) {
    struct Case {
        DeviceIdiom device;
        QSize window;
        int columns;
    };
    const Case cases[] = {{DeviceIdiom::phone, {390, 844}, 2},
                          {DeviceIdiom::phone, {844, 390}, 3},
                          {DeviceIdiom::tablet, {834, 1194}, 3},
                          {DeviceIdiom::tablet, {1194, 834}, 4}};
    std::unique_ptr<Journey> open;
    for (const Case& c : cases) {
        ASSERT_TRUE(openOn(open, c.device, QStringLiteral("ostreltve://shows-all"), "showTile_1"));
        Journey& journey = *open;
        journey.resize(c.window);
        QQuickItem* grid = journey.find(QStringLiteral("showsGrid"));
        ASSERT_TRUE(grid);
        const double inset = 16, spacing = 16;
        const double w = (grid->width() - (2 * inset + (c.columns - 1) * spacing)) / c.columns - 1;
        const double h = w * 0.5625 + 26;
        QString seen;
        EXPECT_TRUE(journey.waitFor([&] {
            QQuickItem* first = journey.find(QStringLiteral("showTile_1"));
            QQuickItem* second = journey.find(QStringLiteral("showTile_2"));
            if (!first || !second)
                return false;
            const QRectF a = first->mapRectToItem(grid, QRectF(0, 0, first->width(), first->height()));
            const QRectF b = second->mapRectToItem(grid, QRectF(0, 0, second->width(), second->height()));
            seen = QStringLiteral("%1x%2 at %3, next at %4")
                       .arg(a.width())
                       .arg(a.height())
                       .arg(a.x())
                       .arg(b.x());
            const bool sameRow = std::abs(a.y() - b.y()) < 0.5;
            return std::abs(a.width() - w) < 0.01 && std::abs(a.height() - h) < 0.01 &&
                   (!sameRow || std::abs(std::abs(b.x() - a.x()) - (w + spacing)) < 0.01);
        })) << c.window.width()
            << "x" << c.window.height() << ": " << seen.toStdString() << ", wanted " << w << "x" << h;
        QQuickItem* strip = journey.find(QStringLiteral("tuneInLabel"));
        ASSERT_TRUE(strip);
        EXPECT_DOUBLE_EQ(strip->height(), 26);
    }
}

// Holds back the requests for home's lists, and its carousel with them, as a slow network or
// device would, until they are let through.
bool holdBackHomesLists(Journey& journey) {
    return journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"path": "^/api/v4\\.0\\.0/collections", "action": "delay", "delayMs": 60000})");
}

bool letHomesListsThrough(Journey& journey) {
    return journey.sandbox().control("DELETE", "/sandbox/faults");
}

// Turns the carousel to each slide in turn and runs the check on the slide shown.
void everySlide(Journey& journey, const std::function<void(int)>& check) {
    QQuickItem* slides = journey.find(QStringLiteral("carouselSlides"));
    ASSERT_TRUE(slides);
    ASSERT_TRUE(journey.waitFor([&] { return slides->property("count").toInt() > 1; }));
    for (int i = 0; i < slides->property("count").toInt(); ++i) {
        slides->setProperty("currentIndex", i);
        const QString texts = QStringLiteral("carouselTexts_%1").arg(i);
        ASSERT_TRUE(journey.waitFor([&] {
            auto* item = journey.find(texts);
            return item && item->isVisible() && slides->property("moving") == false;
        })) << i;
        check(i);
    }
}

TEST(BrowseJourney, CarouselTextsStayClearOfTheDotsAndTheTitleArtAndWhole) {
    // A narrow phone whose home comes only once the window has its size, as on a slow device; a
    // window narrowed by hand once home is up; and a phone on its side.
    struct Case {
        QSize size;
        bool homeLate;
    };
    for (const auto& [size, homeLate] :
         {Case{QSize(320, 640), true}, Case{QSize(260, 633), false}, Case{QSize(844, 390), false}}) {
        Journey journey({DeviceIdiom::phone});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        // Home's lists, and its carousel with them, are held back until the resize.
        if (homeLate) {
            ASSERT_TRUE(holdBackHomesLists(journey));
        }
        ASSERT_TRUE(journey.waitUntilLaunched());
        journey.resize(size);
        if (homeLate) {
            ASSERT_TRUE(letHomesListsThrough(journey));
        }
        ASSERT_TRUE(journey.waitUntilVisible("homeCarousel"));
        // The page is read once its rows and its carousel have been placed.
        QQuickItem* shelves = journey.find(QStringLiteral("homeShelves"));
        ASSERT_TRUE(journey.waitUntilSteady([&] {
            return QVariantList{shelves->property("count"), shelves->property("contentY"),
                                shelves->property("originY")};
        }));
        QQuickItem* dots = journey.find(QStringLiteral("carouselDots"));
        ASSERT_TRUE(dots);
        const bool upright = size.height() > size.width();
        everySlide(journey, [&](int i) {
            QQuickItem* texts = journey.find(QStringLiteral("carouselTexts_%1").arg(i));
            const QRectF textRect = texts->mapRectToScene(texts->childrenRect());
            const QRectF dotsRect = dots->mapRectToScene(QRectF(0, 0, dots->width(), dots->height()));
            EXPECT_LE(textRect.bottom() + 8, dotsRect.top()) << size.width() << " slide " << i;
            // Where room is short the headline gives up lines, then size, before the show's name goes.
            QQuickItem* showName = journey.find(QStringLiteral("carouselShowName_%1").arg(i));
            ASSERT_TRUE(showName);
            EXPECT_TRUE(showName->property("text").toString().isEmpty() || showName->isVisible())
                << size.width() << " slide " << i;
            // Upright the artwork stands above the texts, with its title art in its lower part
            // though clear of its last grid step.
            if (upright) {
                QQuickItem* art = journey.find(QStringLiteral("carouselArt_%1").arg(i));
                ASSERT_TRUE(art);
                EXPECT_GE(textRect.top() + 8,
                          art->mapRectToScene(QRectF(0, 0, art->width(), art->height())).bottom())
                    << size.width() << " slide " << i;
            } else {
                // On its side the artwork keeps its whole frame above the first row.
                QQuickItem* art = journey.find(QStringLiteral("carouselArt_%1").arg(i));
                QQuickItem* carousel = journey.find(QStringLiteral("homeCarousel"));
                ASSERT_TRUE(art && carousel);
                const QRectF artRect = art->mapRectToScene(QRectF(0, 0, art->width(), art->height()));
                const qreal rowsTop = carousel->mapToScene(QPointF(0, carousel->height())).y() -
                                      carousel->property("topOffset").toReal();
                EXPECT_LE(artRect.bottom(), rowsTop + 1) << "slide " << i;
                EXPECT_NEAR(artRect.height(), artRect.width() * 9 / 16, 1) << "slide " << i;
            }
        });
        journey.screenshot(QStringLiteral("journey-phone-carousel-%1").arg(size.width()));
    }
    Journey journey({DeviceIdiom::tablet});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeCarousel"));
    everySlide(journey, [&](int i) {
        QQuickItem* headline = journey.find(QStringLiteral("carouselHeadline_%1").arg(i));
        ASSERT_TRUE(headline);
        EXPECT_FALSE(headline->property("truncated").toBool())
            << headline->property("text").toString().toStdString();
    });
    journey.screenshot(QStringLiteral("journey-tablet-carousel"));
}

TEST(BrowseJourney, TheCarouselTurnsRoundWithEachSlideWholeInView) {
    // Only the slide in view and its neighbours are made; turning on from the last slide comes to
    // the first, and every slide stands whole over the carousel, its neighbours just beside it.
    // The carousel also moves on by itself, so each stop is read from where it stands.
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("carouselArt_0"));
    QQuickItem* carousel = journey.find(QStringLiteral("homeCarousel"));
    QQuickItem* slides = journey.find(QStringLiteral("carouselSlides"));
    ASSERT_TRUE(carousel && slides);
    ASSERT_TRUE(journey.waitFor([&] { return slides->property("count").toInt() > 3; }));
    const int count = slides->property("count").toInt();
    const auto sceneX = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).x(); };
    const auto art = [&](int index) { return journey.find(QStringLiteral("carouselArt_%1").arg(index)); };
    std::set<int> seen;
    bool turnedRound = false;
    for (int turn = 0; turn < 2 * count && !(turnedRound && int(seen.size()) == count); ++turn) {
        const int before = slides->property("currentIndex").toInt();
        QMetaObject::invokeMethod(slides, "incrementCurrentIndex");
        // The slide coming in is drawn while it moves into view.
        const auto midway = [&] {
            const double offset = slides->property("offset").toDouble();
            return std::abs(offset - std::round(offset)) > 0.2;
        };
        ASSERT_TRUE(journey.waitFor(midway)) << "turn " << turn;
        QQuickItem* coming = art((before + 1) % count);
        ASSERT_TRUE(coming);
        EXPECT_TRUE(coming->isVisible() && art(before)->isVisible()) << "turn " << turn;
        int current = -1;
        const auto atRest = [&] {
            current = slides->property("currentIndex").toInt();
            QQuickItem* shown = art(current);
            return current != before && slides->property("moving") == false && shown &&
                   std::abs(sceneX(shown) - sceneX(carousel)) < 0.5;
        };
        ASSERT_TRUE(journey.waitFor(atRest)) << "slide " << current << " whole in view after turn " << turn;
        QQuickItem* next = art((current + 1) % count);
        QQuickItem* previous = art((current + count - 1) % count);
        ASSERT_TRUE(next && previous) << "the neighbours are made beside slide " << current;
        EXPECT_NEAR(sceneX(next), sceneX(carousel) + carousel->width(), 0.5) << "slide " << current;
        EXPECT_NEAR(sceneX(previous), sceneX(carousel) - carousel->width(), 0.5) << "slide " << current;
        // At rest only the slide in view is drawn: its neighbours hold no textures.
        EXPECT_TRUE(art(current)->isVisible() && !next->isVisible() && !previous->isVisible())
            << "slide " << current;
        turnedRound = turnedRound || current < before;
        seen.insert(current);
    }
    EXPECT_TRUE(turnedRound) << "the last slide turned on to the first";
    EXPECT_EQ(int(seen.size()), count);
}

TEST(BrowseJourney, TheFirstRowsTitleStandsOnTheBackgroundAndNotOnTheArtwork) {
    // A phone on its side: the first row reaches furthest into the carousel there.
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    journey.resize(QSize(844, 390));
    ASSERT_TRUE(journey.waitUntilVisible("homeRow_0"));
    ASSERT_TRUE(journey.waitFor([&] {
        QQuickItem* art = journey.find(QStringLiteral("carouselArt_0"));
        return art && art->property("status").toInt() == 2; // the picture is in
    }));
    const QImage frame(journey.screenshot(QStringLiteral("journey-phone-home-first-row")));
    QQuickItem* shelf = journey.find(QStringLiteral("homeRow_0"))->parentItem();
    const QRectF band = shelf->mapRectToScene(QRectF(0, 0, shelf->width(), 2));
    const QColor background = journey.app().ui().theme()->color("background");
    const double scale = frame.width() / double(journey.window()->width());
    int lit = 0;
    for (int x = int(band.left()); x < int(band.right()); ++x) {
        const QColor pixel = frame.pixelColor(int(x * scale), int((band.top() + 1) * scale));
        if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
                std::abs(pixel.blue() - background.blue()) >
            12)
            ++lit;
    }
    EXPECT_EQ(lit, 0) << "the artwork shows above the first row's title";
}

TEST(BrowseJourney, TheRowsScrollUpOverThePinnedCarousel) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeRow_0"));
    ASSERT_TRUE(journey.waitUntilVisible("carouselArt_0"));
    QQuickItem* carousel = journey.find(QStringLiteral("homeCarousel"));
    QQuickItem* shelves = journey.find(QStringLiteral("homeShelves"));
    const auto sceneY = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).y(); };
    const auto scrollBy = [&](double by) {
        shelves->setProperty("contentY", shelves->property("originY").toDouble() + by);
        QCoreApplication::processEvents();
    };
    // At rest the first row reaches into the carousel's lower part; the page may still be
    // settling as the fetched page follows the stored one, or its rows still sliding in, so the
    // positions are read once they hold.
    double top = 0, rowTop = 0;
    ASSERT_TRUE(journey.waitUntilSteady([&] {
        scrollBy(0);
        top = sceneY(carousel);
        rowTop = sceneY(journey.find(QStringLiteral("homeRow_0")));
        return QVariantList{top, rowTop};
    }));
    ASSERT_LT(rowTop, top + carousel->height());
    const double half = carousel->height() / 2;
    EXPECT_TRUE(journey.waitFor([&] {
        scrollBy(half);
        QQuickItem* art = journey.find(QStringLiteral("carouselArt_0"));
        return std::abs(sceneY(carousel) - top) < 0.5 &&
               std::abs(sceneY(journey.find(QStringLiteral("homeRow_0"))) - (rowTop - half)) < 0.5 &&
               std::abs(art->opacity() - 0.5) < 0.01;
    })) << "the carousel stays, the rows rise over it and its artwork is half faded";
    journey.screenshot(QStringLiteral("journey-tablet-home-scrolled"));
}

// Home left as it opened holds only what it shows: the rows below the window, with their tiles
// and pictures, are made ahead once the viewer moves the page.
TEST(BrowseJourney, HomeAtRestMakesOnlyTheRowsInViewAndADragMakesTheNextOnes) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeRow_0"));
    QQuickItem* shelves = journey.find(QStringLiteral("homeShelves"));
    ASSERT_TRUE(journey.waitUntilSteady([&] {
        return QVariantList{shelves->property("count"), shelves->property("contentY"),
                            shelves->property("originY")};
    }));
    const QRectF view(QPointF(0, 0), QSizeF(journey.window()->size()));
    const auto inView = [&](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersects(view);
    };
    const auto shelfAt = [&](int row) {
        QQuickItem* shelf = nullptr;
        QMetaObject::invokeMethod(shelves, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, shelf), Q_ARG(int, row));
        return shelf;
    };
    const int rows = shelves->property("count").toInt();
    int made = 0;
    for (int row = 0; row < rows; ++row) {
        if (QQuickItem* shelf = shelfAt(row)) {
            ++made;
            EXPECT_TRUE(inView(shelf)) << "row " << row << " is made below the window";
        }
    }
    ASSERT_GE(made, 1);
    ASSERT_LT(made, rows) << "the page has rows below the window";
    // Nor does a shelf laid aside for reuse keep its tiles: every tile belongs to a row in view.
    std::function<void(QQuickItem*)> everyTile = [&](QQuickItem* item) {
        const QStringList name = item->objectName().split(QLatin1Char('_'));
        if (name.size() == 3 &&
            (name[0] == QLatin1String("homeTile") || name[0] == QLatin1String("homeShow"))) {
            QQuickItem* shelf = shelfAt(name[1].toInt());
            EXPECT_TRUE(shelf && inView(shelf))
                << item->objectName().toStdString() << " outside the rows in view";
        }
        for (QQuickItem* child : item->childItems())
            everyTile(child);
    };
    everyTile(shelves);

    // Dragged a little, the page makes the next row while it still lies below the window.
    QQuickItem* next = nullptr;
    QPoint at = view.center().toPoint();
    QTest::mousePress(journey.window(), Qt::LeftButton, Qt::NoModifier, at);
    for (int step = 0; step < 6; ++step) {
        at.ry() -= 5;
        QTest::mouseMove(journey.window(), at, 16);
    }
    EXPECT_TRUE(journey.waitFor([&] { return (next = shelfAt(made)) != nullptr; })) << "row " << made;
    if (next) {
        EXPECT_GT(next->mapToScene(QPointF(0, 0)).y(), view.bottom()) << "row " << made << " came into view";
    }
    QTest::mouseRelease(journey.window(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST(BrowseJourney, TurningThePhoneKeepsTheHomeRowsInView) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeRow_1"));
    QQuickItem* shelves = journey.find(QStringLiteral("homeShelves"));
    const auto offset = [&] {
        return shelves->property("contentY").toDouble() - shelves->property("originY").toDouble();
    };
    // Upright and at its top, the page stays at its top through a turn.
    const QSize upright = journey.window()->size();
    const double uprightWidth = shelves->width();
    journey.resize(upright.transposed());
    ASSERT_TRUE(journey.waitFor([&] { return shelves->width() > uprightWidth; }));
    EXPECT_TRUE(journey.waitFor([&] { return offset() == 0; })) << offset();

    // From here on the viewer has moved the page, so the carousel's arrival no longer resets it.
    shelves->setProperty("scrolledByViewer", true);
    journey.resize(upright);
    ASSERT_TRUE(journey.waitFor([&] { return shelves->width() == uprightWidth; }));
    const auto range = [&] {
        return shelves->property("contentHeight").toDouble() + shelves->property("bottomMargin").toDouble() -
               shelves->height();
    };
    // Scrolled some way down the rows, once the upright layout holds.
    double scrolled = 0;
    ASSERT_TRUE(journey.waitFor([&] {
        scrolled = range() / 2;
        shelves->setProperty("contentY", shelves->property("originY").toDouble() + scrolled);
        QCoreApplication::processEvents();
        return scrolled > 100 && std::abs(offset() - scrolled) < 1;
    })) << range();
    // The list may still place its rows exactly as they are made; the offset is read once it holds.
    ASSERT_TRUE(journey.waitUntilSteady([&] { return std::round(offset()); }));
    scrolled = offset();
    journey.resize(upright.transposed());
    ASSERT_TRUE(journey.waitFor([&] { return shelves->width() > uprightWidth; }));
    EXPECT_TRUE(journey.waitFor([&] { return std::abs(offset() - std::min(scrolled, range())) < 1; }))
        << offset() << " after a turn from " << scrolled;
    journey.screenshot(QStringLiteral("journey-phone-home-turned"));
}

TEST(BrowseJourney, TabletOpensAShowPageByLinkAtItsSeason) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights/2")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("showPage"));
    ASSERT_TRUE(journey.waitUntilVisible("season_2"));
    EXPECT_TRUE(journey.find(QStringLiteral("season_2"))->property("checked").toBool());
    // The season numbers are set in the app's own face, not the system's.
    auto* number =
        journey.find(QStringLiteral("season_2"))->findChild<QQuickItem*>(QStringLiteral("seasonNumber"));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->property("font").value<QFont>().family(), QStringLiteral("Inter"));
    // The chosen number stands larger than the others, on the same baseline.
    auto* other =
        journey.find(QStringLiteral("season_1"))->findChild<QQuickItem*>(QStringLiteral("seasonNumber"));
    ASSERT_TRUE(other);
    const auto baseline = [](QQuickItem* item) {
        return item->mapToScene(QPointF(0, item->baselineOffset())).y();
    };
    EXPECT_GT(number->property("font").value<QFont>().pixelSize(),
              other->property("font").value<QFont>().pixelSize());
    EXPECT_NEAR(baseline(number), baseline(other), 0.5);
    EXPECT_TRUE(journey.waitUntilVisible("videoTile_0"));
    // The smart tile offers where to start, and the show's editorial shelves follow its videos.
    ASSERT_TRUE(journey.waitUntilVisible("quickPlayTile"));
    // The tile settles once the season's episodes have arrived, stored or fetched.
    const auto caption = [&] {
        return journey.find(QStringLiteral("smartTileCaption"))->property("text").toString();
    };
    EXPECT_TRUE(journey.waitFor([&] { return caption() == QStringLiteral("Start Watching"); }))
        << caption().toStdString();
    journey.screenshot(QStringLiteral("journey-tablet-show"));
    // The description opens under its own header and closes by its button.
    ASSERT_TRUE(journey.tap(QStringLiteral("moreInfoButton")));
    ASSERT_TRUE(journey.waitUntilVisible("showDescriptionSheet"));
    EXPECT_EQ(journey.find(QStringLiteral("showDescriptionTitle"))->property("text").toString(),
              QStringLiteral("About the Show"));
    EXPECT_FALSE(journey.find(QStringLiteral("showDescriptionText"))->property("text").toString().isEmpty());
    journey.screenshot(QStringLiteral("journey-tablet-show-description"));
    ASSERT_TRUE(journey.tap(QStringLiteral("showDescriptionClose")));
    EXPECT_TRUE(
        journey.waitFor([&] { return journey.find(QStringLiteral("showDescriptionSheet")) == nullptr; }));
    QMetaObject::invokeMethod(journey.find(QStringLiteral("showScroll")), "positionViewAtEnd");
    EXPECT_TRUE(journey.waitUntilVisible("editorialRow_0"));
    EXPECT_TRUE(journey.waitUntilVisible("editorialShow_1_0")) << "the shelf of shows like this one";
}

// A link to a show the server does not know is found out only once its page asks: the app goes
// home, and the header with it, from home or from a show page the link pushed over.
TEST(BrowseJourney, ALinkToAnUnknownShowReturnsHomeWithHomesHeader) {
    for (const bool fromShowPage : {false, true}) {
        SCOPED_TRACE(fromShowPage ? "from a show page" : "from home");
        Journey journey({DeviceIdiom::phone});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        ASSERT_TRUE(journey.waitUntilLaunched());
        NavigationContainer& navigation = journey.app().navigation();
        if (fromShowPage) {
            journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://shows/harbour-lights")));
            ASSERT_TRUE(journey.waitUntilVisible("showPage"));
            ASSERT_TRUE(journey.waitFor([&] {
                return navigation.chrome().secondLevel() && !navigation.chrome().transitionAnimationRunning();
            }));
        }
        journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://shows/no-such-show-anywhere")));
        ASSERT_TRUE(journey.waitFor(
            [&] {
                auto* show = journey.find(QStringLiteral("showPage"));
                return show == nullptr || !show->isVisible();
            },
            15'000));
        EXPECT_TRUE(journey.waitUntilVisible("homeShelves"));
        EXPECT_TRUE(journey.waitFor(
            [&] {
                return !navigation.chrome().transitionAnimationRunning() &&
                       !navigation.chrome().secondLevel() && !navigation.chrome().backButtonShown() &&
                       navigation.chrome().homeButtonShift() == 0.0 && navigation.depth() == 1;
            },
            5000))
            << "second level " << navigation.chrome().secondLevel() << ", back "
            << navigation.chrome().backButtonShown() << ", shift " << navigation.chrome().homeButtonShift()
            << ", depth " << navigation.depth();
        auto* back = journey.find(QStringLiteral("navigationBackButton"));
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->isVisible());
        journey.screenshot(QStringLiteral("journey-phone-unknown-show-home"));
    }
}

// A show page runs under the header and the bottom bar: scrolled, the page shows behind the bar
// that has faded, and back at its top it stands below the header, whose back button a tap reaches.
bool hasAccessibleName(const QQuickItem* item) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(item));
    return accessible && !accessible->text(QAccessible::Name).isEmpty();
}

TEST(BrowseJourney, AShowPagesButtonsStandInOneRowBesideOrBelowTheKeyArt) {
    struct Case {
        DeviceIdiom device;
        QSize window;
    };
    // Upright and on its side, narrowed by hand, and a tablet on its side (details beside the art).
    const Case cases[] = {{DeviceIdiom::phone, {390, 844}},
                          {DeviceIdiom::phone, {844, 390}},
                          {DeviceIdiom::phone, {300, 700}},
                          {DeviceIdiom::tablet, {1194, 834}}};
    std::unique_ptr<Journey> open;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.window.width()).arg(c.window.height()).toStdString());
        ASSERT_TRUE(
            openOn(open, c.device, QStringLiteral("ostreltve://shows/harbour-lights"), "favoriteButton"));
        Journey& journey = *open;
        journey.resize(c.window);
        QQuickItem* details = journey.find(QStringLiteral("showDetails"));
        ASSERT_TRUE(details);
        QString seen;
        EXPECT_TRUE(journey.waitFor([&] {
            seen.clear();
            std::optional<qreal> rowY;
            bool ok = true;
            for (const char* name : {"moreInfoButton", "favoriteButton", "shareButton"}) {
                const QQuickItem* button = journey.find(QString::fromLatin1(name));
                if (!button)
                    return false;
                const QRectF r =
                    button->mapRectToItem(details, QRectF(0, 0, button->width(), button->height()));
                seen += QStringLiteral("%1 %2x%3 at %4,%5; ")
                            .arg(QLatin1String(name))
                            .arg(r.width())
                            .arg(r.height())
                            .arg(r.x())
                            .arg(r.y());
                ok = ok && r.width() >= 44 && r.height() >= 44 && r.x() >= 0 &&
                     r.right() <= details->width() + 0.5 && (!rowY || std::abs(*rowY - r.y()) < 0.5) &&
                     hasAccessibleName(button);
                rowY = rowY.value_or(r.y());
            }
            return ok;
        })) << seen.toStdString()
            << "in " << details->width();
    }
    // Where the row has the room, every button keeps its title.
    open->resize({1024, 1366});
    EXPECT_TRUE(
        open->waitFor([&] { return !open->find("shareButton")->property("text").toString().isEmpty(); }));
}

TEST(BrowseJourney, APageScrollsUnderTheBarsAndItsBackButtonTakesATapOnceItShowsAgain) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("videoTile_0"));
    ASSERT_TRUE(journey.waitUntilAtRest(QStringLiteral("videoTile_0")));
    NavigationContainer& navigation = journey.app().navigation();
    ASSERT_TRUE(journey.waitFor([&] {
        return navigation.chrome().backButtonShown() && !navigation.chrome().transitionAnimationRunning();
    }));
    const int depth = navigation.depth();
    QQuickItem* scroll = journey.find(QStringLiteral("showScroll"));
    QQuickItem* header = journey.find(QStringLiteral("navigationHeader"));
    QQuickItem* back = journey.find(QStringLiteral("navigationBackButton"));
    QQuickItem* keyArt = journey.find(QStringLiteral("showKeyArt"));
    ASSERT_TRUE(scroll && header && back && keyArt);
    const QSizeF window(journey.window()->size());
    const qreal headerBottom = header->mapToScene(QPointF(0, header->height())).y();
    EXPECT_EQ(scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height())),
              QRectF(QPointF(0, 0), window))
        << "the page lies under both bars";
    EXPECT_NEAR(keyArt->mapToScene(QPointF(0, 0)).y(), headerBottom, 1)
        << "at rest it starts below the header";
    QQuickItem* backdrop = journey.find(QStringLiteral("showHeaderBackdrop"));
    ASSERT_TRUE(backdrop);
    EXPECT_FALSE(backdrop->isVisible()) << "at rest the header's gradient lies over the page";

    const auto turnWheel = [&](int steps, int by) {
        const QPointF at(window.width() / 2, window.height() / 2);
        for (int step = 0; step < steps; ++step) {
            QWheelEvent wheel(at, journey.window()->mapToGlobal(at), QPoint(), QPoint(0, by), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(journey.window(), &wheel);
            QTest::qWait(30);
        }
    };
    turnWheel(6, -120);
    ASSERT_TRUE(journey.waitFor([&] { return navigation.chrome().menuAlpha() == 0.0; }, 5000))
        << "the bottom bar fades as the page moves on: " << navigation.chrome().menuAlpha();
    EXPECT_LT(keyArt->mapToScene(QPointF(0, keyArt->height())).y(), headerBottom)
        << "the key art has scrolled on under the header";
    EXPECT_TRUE(backdrop->isVisible() && backdrop->opacity() == 1.0 &&
                backdrop->mapRectToScene(QRectF(0, 0, backdrop->width(), backdrop->height()))
                    .contains(header->mapRectToScene(QRectF(0, 0, header->width(), header->height()))))
        << "the page's text passes under a solid band, not under the header's buttons";
    QQuickItem* edge = journey.find(QStringLiteral("showHeaderBackdropEdge"));
    ASSERT_TRUE(edge);
    EXPECT_TRUE(edge->isVisible() && edge->height() > 0 &&
                qAbs(edge->mapToScene(QPointF(0, 0)).y() - headerBottom) <= 1)
        << "tiles fade out under the band rather than being cut off at its edge";
    QQuickItem* settings = journey.find(QStringLiteral("menuButton_settings"));
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->isEnabled()) << "a faded bar leaves taps to the page behind it";

    turnWheel(30, 120);
    ASSERT_TRUE(journey.waitFor(
        [&] { return navigation.chrome().menuAlpha() == 1.0 && back->opacity() == 1.0; }, 5000))
        << "menu " << navigation.chrome().menuAlpha() << ", back " << back->opacity();
    EXPECT_NEAR(keyArt->mapToScene(QPointF(0, 0)).y(), headerBottom, 1) << "back at rest below the header";
    EXPECT_TRUE(settings->isEnabled());
    ASSERT_TRUE(journey.tap(QStringLiteral("navigationBackButton")));
    EXPECT_TRUE(journey.waitFor([&] { return navigation.depth() == depth - 1; }, 5000))
        << "the back button took the tap";
}

// On a tablet the side menu stands beside the page: it stays whole and takes taps however far the
// page has scrolled, its end included.
TEST(BrowseJourney, ATabletsSideMenuStaysWholeDownToTheShowPagesEnd) {
    Journey journey({DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("videoTile_0"));
    ASSERT_TRUE(journey.waitUntilAtRest(QStringLiteral("videoTile_0")));
    NavigationContainer& navigation = journey.app().navigation();
    QQuickItem* scroll = journey.find(QStringLiteral("showScroll"));
    QQuickItem* settings = journey.find(QStringLiteral("menuButton_settings"));
    ASSERT_TRUE(scroll && settings);
    const QSizeF window(journey.window()->size());
    ASSERT_GT(window.width(), window.height()) << "on its side";
    const QPointF at(window.width() / 2, window.height() / 2);
    const auto atEnd = [&] {
        return scroll->property("contentY").toReal() >= scroll->property("endY").toReal() - 1;
    };
    for (int step = 0; step < 200 && !atEnd(); ++step) {
        QWheelEvent wheel(at, journey.window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(journey.window(), &wheel);
        QTest::qWait(20);
    }
    ASSERT_TRUE(journey.waitFor(atEnd)) << "the page reached its end";
    QTest::qWait(300);
    EXPECT_EQ(navigation.chrome().menuAlpha(), 1.0);
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_TRUE(settings->isVisible());
}

TEST(BrowseJourney, AShowOpenedBeforeHomeHasLoadedShowsItsOwnKeyArt) {
    // Home's lists carry their shows' artwork as well. A show opened while they are still on their
    // way, as on a slow device, shows the key art it shows once they have come.
    const QUrl link(QStringLiteral("ostreltve://shows/harbour-lights"));
    QUrl keyArt[2];
    for (const bool homeLate : {false, true}) {
        Journey journey({DeviceIdiom::tablet});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        if (homeLate) {
            ASSERT_TRUE(holdBackHomesLists(journey));
        }
        ASSERT_TRUE(journey.waitUntilLaunched());
        if (!homeLate) {
            ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("homeRow_0")));
        }
        journey.app().links().enqueueOrRoute(link);
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
        ASSERT_TRUE(journey.waitFor([&] {
            keyArt[homeLate] = journey.find(QStringLiteral("showKeyArt"))->property("url").toUrl();
            return !keyArt[homeLate].isEmpty();
        }));
        if (homeLate) {
            EXPECT_FALSE(journey.find(QStringLiteral("homeRow_0"))) << "home came before the show";
            letHomesListsThrough(journey);
        }
    }
    // Each journey has a sandbox of its own, on its own port.
    EXPECT_EQ(keyArt[1].path().toStdString(), keyArt[0].path().toStdString());
}

TEST(BrowseJourney, TabletShowPageReachesEveryShelfByWheelAndKeyboard) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights/2")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("videoTile_0"));
    ASSERT_TRUE(journey.waitUntilVisible("editorialRow_0"));
    const QRectF view(QPointF(0, 0), QSizeF(journey.window()->size()));
    const auto inView = [&](const char* name) {
        QQuickItem* item = journey.find(QString::fromLatin1(name));
        return item && item->isVisible() &&
               view.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
    };
    // The wheel turned over the middle of the page, where the shelves are, scrolls the page.
    QQuickItem* scroll = journey.find(QStringLiteral("showScroll"));
    // The page slides in and its shelves rise into place as it first shows; the wheel is turned
    // once they have come to rest, so that the first episode cannot slip past between two looks.
    ASSERT_TRUE(journey.waitUntilAtRest(QStringLiteral("videoTile_0")));
    bool sawTile = false;
    for (int step = 0; step < 80 && !inView("editorialRow_0"); ++step) {
        sawTile = sawTile || inView("videoTile_0");
        const QPointF at(view.width() / 2, view.height() / 2);
        QWheelEvent wheel(at, journey.window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(journey.window(), &wheel);
        QTest::qWait(30);
    }
    EXPECT_TRUE(sawTile) << "the first episode passed through the window";
    EXPECT_TRUE(inView("editorialRow_0")) << "contentY " << scroll->property("contentY").toDouble();
    // The arrow keys walk a shelf to its last tile, which comes into view.
    QQuickItem* first = journey.find(QStringLiteral("videoTile_0"));
    first->forceActiveFocus(Qt::TabFocusReason);
    const int count = journey.find(QStringLiteral("episodesRow_0"))->property("count").toInt();
    ASSERT_GT(count, 1);
    for (int i = 1; i < count; ++i)
        QTest::keyClick(journey.window(), Qt::Key_Right);
    QCoreApplication::processEvents();
    const QByteArray last = QByteArray("videoTile_") + QByteArray::number(count - 1);
    EXPECT_TRUE(journey.waitFor([&] { return inView(last.constData()); })) << last.constData();
}

// Peeks at the named tile with a right click, as a long press does, and checks the card's texts
// and that the peek counted its view.
void peekAt(Journey& journey, const char* name) {
    ASSERT_TRUE(journey.waitUntilVisible(name));
    ASSERT_TRUE(journey.scrollIntoView(QString::fromLatin1(name)));
    QQuickItem* tile = journey.find(QString::fromLatin1(name));
    const QPointF at = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 4));
    QTest::mouseClick(journey.window(), Qt::RightButton, Qt::NoModifier, at.toPoint());
    ASSERT_TRUE(journey.waitUntilVisible("peekTitle"));
    EXPECT_TRUE(journey.waitUntilVisible("peekImage"));
    EXPECT_FALSE(journey.find(QStringLiteral("peekTitle"))->property("text").toString().isEmpty());
    EXPECT_FALSE(journey.find(QStringLiteral("peekSubtitle"))->property("text").toString().isEmpty());
    EXPECT_EQ(journey.app().tracker().lastTrackedPageType(), "Video Details");
}

TEST(BrowseJourney, APeekAtAnEpisodeShowsItsPictureTextsAndActions) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    peekAt(journey, "videoTile_0");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_FALSE(journey.find(QStringLiteral("peekClipLabel"))->isVisible()) << "an episode is no clip";
    journey.screenshot(QStringLiteral("journey-phone-show-peek"));
}

TEST(BrowseJourney, APeekOnAPhoneOnItsSideFitsWholeInTheWindow) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    journey.resize(journey.window()->size().transposed());
    peekAt(journey, "videoTile_0");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(journey.waitUntilVisible("peekAction_0"));
    // The card keeps a margin to the window and its padding below the action: the picture gave way.
    QQuickItem* action = nullptr;
    for (int i = 0; QQuickItem* next = journey.find(QStringLiteral("peekAction_%1").arg(i)); ++i)
        action = next;
    const double bottom = action->mapToScene(QPointF(0, action->height())).y();
    EXPECT_LE(bottom, journey.window()->height() - 8 - 16);
    journey.screenshot(QStringLiteral("journey-phone-landscape-peek"));
}

TEST(BrowseJourney, APeekAtAHomeEpisodeShowsTheSameCard) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    peekAt(journey, "homeTile_0_0");
    journey.screenshot(QStringLiteral("journey-tablet-home-peek"));
}

TEST(BrowseJourney, TabletShowPageMarksAFavourite) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights/2")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("favoriteButton"));
    // In a low window the key art narrows and keeps its frame rather than losing its title art.
    const QQuickItem* keyArt = journey.find(QStringLiteral("showKeyArt"));
    EXPECT_NEAR(keyArt->width() * 9 / 16, keyArt->height(), 1.0);
    ASSERT_FALSE(journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool());
    // The heart is tapped once the episodes are in and their shelf has come to rest: a tap just as
    // they came in played an episode instead, or went nowhere.
    ASSERT_TRUE(journey.waitFor([&] {
        QQuickItem* page = journey.find(QStringLiteral("showPage"));
        QObject* controller = page ? page->property("controller").value<QObject*>() : nullptr;
        return controller && controller->property("listState").toInt() == ContentState::Ready;
    }));
    ASSERT_TRUE(journey.waitUntilAtRest(QStringLiteral("videoTile_0")));
    ASSERT_TRUE(journey.tap(QStringLiteral("favoriteButton")));
    ASSERT_TRUE(journey.waitUntilVisible("favoriteConfirmation"));
    journey.screenshot(QStringLiteral("journey-tablet-show-favorite"));
    EXPECT_TRUE(journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool());
    EXPECT_TRUE(
        journey.waitFor([&] { return !journey.find(QStringLiteral("favoriteConfirmation"))->isVisible(); }));
    EXPECT_TRUE(journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool())
        << "the favourite is stored";
}

// Episodes that arrive as the viewer reaches for the heart come in below it. A shelf shown
// before the page had placed it lay until the next frame at the top, over the header, and took
// the tap: it went nowhere, or played an episode.
TEST(BrowseJourney, EpisodesArrivingLieNowhereOverTheHeart) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights/2")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    // Long enough that a busy machine shows the page's header first.
    ASSERT_TRUE(journey.relaunchAfresh(
        R"json({"path": "seasons/episodes|videos-full-episode", "action": "delay", "delayMs": 3000})json"));
    ASSERT_TRUE(journey.waitUntilVisible("favoriteButton"));
    const QQuickItem* heart = journey.find(QStringLiteral("favoriteButton"));
    const auto sceneRect = [](const QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    int episodesShown = 0;
    QStringList over;
    for (const char* name : {"episodesRow_0", "clipsRow_0"}) {
        const QString row = QString::fromLatin1(name);
        // The row's shelf, in the slot the page shows once it has videos.
        const QQuickItem* slot = journey.find(row)->parentItem()->parentItem();
        if (row.startsWith(QLatin1String("episodes"))) {
            ASSERT_FALSE(slot->isVisible()) << "the episodes came before the heart";
        }
        QObject::connect(slot, &QQuickItem::visibleChanged, heart, [&, slot, row] {
            if (!slot->isVisible())
                return;
            episodesShown += row.startsWith(QLatin1String("episodes")) ? 1 : 0;
            if (sceneRect(slot).intersects(sceneRect(heart)))
                over << row;
        });
    }
    ASSERT_TRUE(journey.waitUntilAtRest(QStringLiteral("videoTile_0")));
    EXPECT_EQ(episodesShown, 1);
    EXPECT_TRUE(over.isEmpty()) << "shown over the heart: " << over.join(QStringLiteral(", ")).toStdString();
}

TEST(BrowseJourney, AnEpisodeTappedOnHomePlays) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeTile_0_0"));
    ASSERT_TRUE(journey.scrollIntoView(QStringLiteral("homeTile_0_0")));
    ASSERT_TRUE(journey.tap(QStringLiteral("homeTile_0_0")));
    ASSERT_TRUE(journey.waitUntilVisible("playerPage"));
    // Home stays beneath the player.
    EXPECT_NE(journey.find(QStringLiteral("homePage")), nullptr);
}

} // namespace
} // namespace ostrel::testing
