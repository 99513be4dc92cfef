// Searching as a viewer does it: typing finds shows at once, scrolling to the end of the results
// brings the next page, a result opens its show's page, and a text that finds nothing offers the
// popular shows.

#include "app/LinkIntake.h"
#include "config/Brand.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrel::testing {
namespace {

/// Types the text into the focused field, one character a key press, as a keyboard would.
void type(Journey& journey, const QString& text) {
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QGuiApplication::sendEvent(journey.window(), &press);
        QGuiApplication::sendEvent(journey.window(), &release);
        QTest::qWait(20);
    }
}

int resultCount(Journey& journey) {
    QQuickItem* list = journey.find(QStringLiteral("searchResults"));
    return list ? list->property("count").toInt() : -1;
}

QString headerText(Journey& journey) {
    QQuickItem* header = journey.find(QStringLiteral("searchHeader"));
    return header ? header->property("text").toString() : QString();
}

bool openSearch(Journey& journey, Brand brand = Brand::Ostrel) {
    journey.app().links().enqueueOrRoute(QUrl(brandUrlScheme(brand) + QStringLiteral("://search")));
    return journey.waitUntilVisible(QStringLiteral("searchField")) &&
           journey.waitFor([&] { return journey.find(QStringLiteral("searchField"))->hasActiveFocus(); });
}

TEST(SearchJourney, TypingFindsShowsAndAResultOpensItsPage) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(openSearch(journey));
    journey.screenshot(QStringLiteral("journey-phone-search-empty"));

    type(journey, QStringLiteral("harb"));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("searchResult_0")));
    EXPECT_TRUE(journey.waitFor([&] { return headerText(journey).startsWith(QStringLiteral("We found")); }));
    EXPECT_FALSE(journey.find(QStringLiteral("searchEmptyResults"))->isVisible());
    journey.screenshot(QStringLiteral("journey-phone-search-results"));

    ASSERT_TRUE(journey.tap(QStringLiteral("searchResult_0")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("showPage")));
    int searches = 0;
    for (const auto& entry : journey.sandbox().journal())
        if (entry.service == "search")
            ++searches;
    // One request a keystroke: h, ha, har, harb.
    EXPECT_EQ(searches, 4);
}

TEST(SearchJourney, ScrollingToTheEndBringsTheNextPage) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(openSearch(journey));
    QQuickItem* list = journey.find(QStringLiteral("searchResults"));
    ASSERT_TRUE(list);

    // The arrow keys: down from the field into the list and on to its end.
    type(journey, QStringLiteral("a"));
    ASSERT_TRUE(journey.waitFor([&] { return resultCount(journey) == 20; }));
    for (int i = 0; i < 30 && resultCount(journey) == 20; ++i) {
        QTest::keyClick(journey.window(), Qt::Key_Down);
        QTest::qWait(20);
    }
    EXPECT_TRUE(journey.waitFor([&] { return resultCount(journey) > 20; }));
    EXPECT_TRUE(list->hasActiveFocus());

    // The wheel, turned over the list until its end comes into view.
    ASSERT_TRUE(journey.tap(QStringLiteral("searchClear")));
    type(journey, QStringLiteral("the"));
    ASSERT_TRUE(journey.waitFor([&] { return resultCount(journey) == 20; }));
    const QPointF centre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    for (int i = 0; i < 120 && resultCount(journey) == 20; ++i) {
        QWheelEvent wheel(centre, journey.window()->mapToGlobal(centre.toPoint()), QPoint(0, -60),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          i == 0 ? Qt::ScrollBegin : Qt::ScrollUpdate, false);
        QGuiApplication::sendEvent(journey.window(), &wheel);
        QTest::qWait(30);
    }
    EXPECT_TRUE(journey.waitFor([&] { return resultCount(journey) > 20; }));
    journey.screenshot(QStringLiteral("journey-phone-search-paged"));
    // Both pages of each text were asked once, and no further page.
    std::vector<std::string> pages;
    for (const auto& entry : journey.sandbox().journal())
        if (entry.service == "search")
            pages.push_back(nlohmann::json::parse(entry.body, nullptr, false).value("page", -1) == 1 ? "1"
                                                                                                     : "0");
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "1"), 2);
}

TEST(SearchJourney, ComingBackShowsTheLastSearchWhichTheClearButtonEmpties) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(openSearch(journey));
    type(journey, QStringLiteral("harb"));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("searchResult_0")));
    // Away and back a few times, the clear button tapped the moment the field takes the keys.
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
        ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("searchField")); }));
        ASSERT_TRUE(openSearch(journey));
        QQuickItem* field = journey.find(QStringLiteral("searchField"));
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("harb"));
        ASSERT_TRUE(journey.tap(QStringLiteral("searchClear")));
        EXPECT_TRUE(journey.waitFor([&] { return field->property("text").toString().isEmpty(); }));
        EXPECT_TRUE(field->hasActiveFocus());
        EXPECT_TRUE(journey.waitFor([&] { return resultCount(journey) == 0; }));
        type(journey, QStringLiteral("harb"));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("searchResult_0")));
    }
}

TEST(SearchJourney, NothingFoundOffersPopularShowsAndOddTextIsNoFault) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(openSearch(journey));
    type(journey, QStringLiteral("qqzzx"));
    ASSERT_TRUE(journey.waitUntilOpaque(QStringLiteral("searchEmptyResults")));
    EXPECT_EQ(journey.find(QStringLiteral("searchEmptyResults"))->property("text").toString(),
              QStringLiteral("Sorry, there are no results for... \u201Cqqzzx\u201D"));
    EXPECT_TRUE(journey.waitFor([&] { return resultCount(journey) > 0; }));
    EXPECT_EQ(headerText(journey), QStringLiteral("You might like these popular shows"));
    journey.screenshot(QStringLiteral("journey-phone-search-nothing"));

    // A thousand characters, pasted: the service refuses so long a text, and the screen says it
    // found nothing.
    ASSERT_TRUE(journey.tap(QStringLiteral("searchClear")));
    EXPECT_TRUE(journey.waitFor([&] { return resultCount(journey) == 0; }));
    QGuiApplication::clipboard()->setText(QString(1000, QLatin1Char('w')));
    QTest::keyClick(journey.window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(journey.waitFor([&] {
        return journey.find(QStringLiteral("searchEmptyResults"))
            ->property("text")
            .toString()
            .contains(QStringLiteral("wwww"));
    }));
    EXPECT_TRUE(journey.waitUntilOpaque(QStringLiteral("searchEmptyResults")));
    // Right-to-left text and an emoji find nothing and break nothing.
    ASSERT_TRUE(journey.tap(QStringLiteral("searchClear")));
    type(journey, QStringLiteral("\u05E9\u05DC\u05D5\u05DD \U0001F4FA"));
    EXPECT_TRUE(journey.waitUntilOpaque(QStringLiteral("searchEmptyResults")));
    EXPECT_TRUE(journey.find(QStringLiteral("searchField"))->isVisible());
}

// A tour for looking at the search screen: every brand of OSTREL_TOUR_BRANDS, phone and tablet,
// upright and on its side; results, and nothing found. Run as the other tours (docs/ui.md).
TEST(SearchJourney, DISABLED_ScreenshotTour) {
    visitLaunchedTourStops([&](Journey& journey, const TourStop& stop) {
        const QString prefix = stop.prefix(journey);
        ASSERT_TRUE(openSearch(journey, stop.brand));
        type(journey, QStringLiteral("the"));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("searchResult_2")));
        QTest::qWait(1500); // pictures arrive from the sandbox
        journey.screenshot(prefix + QStringLiteral("search-results"));
        ASSERT_TRUE(journey.tap(QStringLiteral("searchClear")));
        type(journey, QStringLiteral("qqzzx"));
        ASSERT_TRUE(journey.waitUntilOpaque(QStringLiteral("searchEmptyResults")));
        QTest::qWait(1500);
        journey.screenshot(prefix + QStringLiteral("search-nothing"));
    });
}

} // namespace
} // namespace ostrel::testing
