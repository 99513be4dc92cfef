#include "../ui/QmlFixture.h"
#include "support/HeldIncubation.h"
#include "support/Wait.h"

#include "screens/search/SearchResultsModel.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

std::vector<ShowListingCellModel> results(int count) {
    std::vector<ShowListingCellModel> list;
    for (int i = 0; i < count; ++i) {
        ShowListingCellModel result;
        result.show.id = "id-" + std::to_string(i);
        result.show.seriesName = "show-" + std::to_string(i);
        result.show.shortTitle = "Show " + std::to_string(i);
        list.push_back(result);
    }
    return list;
}

using SearchResultsViewTest = testing::QmlFixture;

// The results list makes the rows past its edge in the background, one at a time, as the viewer
// scrolls. A new search may answer with fewer results than the row under way: the list must not
// be left cancelling a row past its new end (a warning, which fails the test).
TEST_F(SearchResultsViewTest, FewerResultsWhileTheListIsStillMakingARowLeaveItSound) {
    struct Case {
        const char* what;
        int results;
    };
    for (const Case& c : {Case{"a narrower search", 6}, Case{"a cleared search", 0}}) {
        SCOPED_TRACE(c.what);
        testing::HeldIncubation held;
        engine.setIncubationController(&held);
        SearchResultsModel model;
        model.setResults(results(40));
        // As the search page lays its results out: rows made ahead, and recycled.
        QQuickItem* view = show(R"(
            import QtQuick
            ListView {
                property var results
                model: results
                reuseItems: true
                cacheBuffer: 400
                delegate: Item { required property string title; width: 300; height: 60 }
            }
        )",
                                QSize(300, 400));
        ASSERT_TRUE(view);
        view->setProperty("results", QVariant::fromValue<QObject*>(&model));
        view->setProperty("contentY", 600);
        ASSERT_TRUE(testing::waitUntil([&] { return held.incubatingObjectCount() > 0; }, 3000));
        model.setResults(results(c.results));
        held.incubateFor(1000);
        processEvents();
        EXPECT_EQ(view->property("count").toInt(), c.results);
        // The list cancels what it is still making as it goes.
        delete std::exchange(root, nullptr);
        window.reset();
    }
}

} // namespace
} // namespace ostrel
