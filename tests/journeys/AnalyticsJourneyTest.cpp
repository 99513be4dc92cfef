// What a viewer's visit sends to the measurement services, as the sandbox received it: the
// launch, the pages browsed, the episode played and the session's end in the background.

#include "analytics/AnalyticsTracker.h"
#include "app/LinkIntake.h"
#include "support/Journey.h"
#include "support/MixpanelJournal.h"

#include <nlohmann/json.hpp>

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrel::testing {
namespace {

std::vector<std::string> names(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> result;
    for (const auto& event : events)
        if (event.value("event", "").rfind('$', 0) != 0) // the service's own, such as aliases
            result.push_back(event.value("event", ""));
    return result;
}

std::ptrdiff_t indexOf(const std::vector<std::string>& list, const std::string& name,
                       std::ptrdiff_t from = 0) {
    auto it = std::find(list.begin() + std::min<std::ptrdiff_t>(from, std::ptrdiff_t(list.size())),
                        list.end(), name);
    return it == list.end() ? -1 : it - list.begin();
}

/// Moves the page's list so that the named item lies in the middle of the window.
void scrollTo(Journey& journey, QQuickItem* list, const char* name) {
    QQuickItem* item = journey.find(QString::fromLatin1(name));
    if (!item)
        return;
    const QPointF at = item->mapToItem(list->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
    list->setProperty("contentY", std::max(0.0, at.y() - list->height() / 2));
    QCoreApplication::processEvents();
}

TEST(AnalyticsJourney, LaunchBrowsePlayAndBackgroundArriveInOrder) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible("homeShelves"));

    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://shows")));
    ASSERT_TRUE(journey.waitUntilVisible("showTile_1"));
    ASSERT_TRUE(journey.openFirstShow());
    ASSERT_TRUE(journey.waitUntilVisible("videoTile_0"));
    journey.screenshot(QStringLiteral("journey-analytics-show"));
    // The first episode listed is free to watch.
    scrollTo(journey, journey.find(QStringLiteral("showScroll")), "videoTile_0");
    ASSERT_TRUE(journey.tap(QStringLiteral("videoTile_0")));
    ASSERT_TRUE(journey.waitUntilVisible("playerPage"));
    // Where the machine has no window system for video, the player fails and says so instead; a
    // picture that never comes fails only after the engine's three stall recoveries of 8 s each.
    ASSERT_TRUE(journey.waitFor(
        [&] {
            journey.app().tracker().flushMixpanel();
            const auto sent = names(mixpanelEvents(journey.sandbox()));
            return indexOf(sent, "Video Start") >= 0 || indexOf(sent, "Error") >= 0;
        },
        60'000));
    journey.screenshot(QStringLiteral("journey-analytics-player"));
    journey.window()->hide();
    ASSERT_TRUE(journey.waitFor(
        [&] { return indexOf(names(mixpanelEvents(journey.sandbox())), "Session End") >= 0; }, 15'000));

    const auto events = mixpanelEvents(journey.sandbox());
    auto sent = names(events);
    std::string all;
    for (const auto& name : sent)
        all += name + " | ";
    // The episode may open with an ad break, whose events come after its start.
    const auto isAd = [](const std::string& name) { return name.rfind("Video Ad ", 0) == 0; };
    if (const auto ad = std::find_if(sent.begin(), sent.end(), isAd); ad != sent.end()) {
        EXPECT_GT(ad - sent.begin(), indexOf(sent, "Video Start")) << all;
    }
    std::erase_if(sent, isAd);
    // One launch first, the pages of the visit, the tapped episode's start and its end in the
    // background (or its failure, but never an end without a start), and the session's end last.
    ASSERT_GE(sent.size(), 7u) << all;
    const bool played = sent[5] == "Video Start";
    std::vector<std::string> expected{"Launch", "Page Load", "Page Load", "Page Load", "Click Action"};
    if (played)
        expected.insert(expected.end(), {"Video Start", "Video End"});
    else
        expected.push_back("Error");
    expected.push_back("Session End");
    EXPECT_EQ(sent, expected) << all;
    if (played) {
        const auto ended = std::find_if(events.begin(), events.end(),
                                        [](const nlohmann::json& e) { return e["event"] == "Video End"; });
        ASSERT_NE(ended, events.end());
        EXPECT_EQ((*ended)["properties"].value("Video End Type", ""), "Background");
    }
    std::vector<nlohmann::json> own;
    for (const auto& event : events)
        if (event.value("event", "").rfind('$', 0) != 0)
            own.push_back(event);
    EXPECT_NE(own[5]["properties"].value("Video Detail: Video ID", "Data Not Available"),
              "Data Not Available")
        << all;
    if (played) {
        // The start says where on the show page the episode was picked.
        EXPECT_EQ(own[5]["properties"].value("Content Position", 0), 1) << all;
        EXPECT_EQ(own[5]["properties"].value("Custom Shelf Position", 0), 1) << all;
    }
    std::vector<std::string> pages;
    for (const auto& event : events)
        if (event["event"] == "Page Load")
            pages.push_back(event["properties"].value("Page Name", ""));
    EXPECT_EQ(pages,
              (std::vector<std::string>{"Homepage", "All Shows Page: Current", "Show Home Page: Episodes"}));
    for (const auto& event : events) {
        if (event.value("event", "").rfind('$', 0) == 0)
            continue;
        // Every event carries the launch's super properties and the session's id.
        EXPECT_EQ(event["properties"].value("Platform", ""), "iOS");
        EXPECT_EQ(event["properties"].value("sessionID", ""),
                  analytics::AnalyticsTracker::processSessionId().toStdString());
        if (event["event"] != "Error") { // an error names no orientation
            EXPECT_EQ(event["properties"].value("Orientation", ""), "Landscape");
        }
    }
    // The session's end, wherever the episode's ad events (whose order is not this test's
    // business) fell beside it.
    const auto sessionEnd = std::find_if(events.rbegin(), events.rend(),
                                         [](const nlohmann::json& e) { return e["event"] == "Session End"; });
    ASSERT_NE(sessionEnd, events.rend());
    const auto& end = (*sessionEnd)["properties"];
    EXPECT_EQ(end.value("Page Name", ""), "Show Home Page: Episodes");
    EXPECT_EQ(end.value("Page Type", ""), "Show Home Page");
    EXPECT_EQ(end.value("Video Plays", ""), played ? "1" : "0");
    EXPECT_EQ(events.front()["properties"].value("Open Type", ""), "Direct Open");
    EXPECT_EQ(events.front()["properties"].value("Total App Opens", 0), 1);
    // The window comes back before the app is taken down, so no page is left half made. A video
    // that played still covers the window; the show page keeps its tiles beneath it.
    journey.window()->show();
    if (played) {
        EXPECT_TRUE(journey.waitUntilVisible("playerPage"));
    }
    EXPECT_TRUE(journey.waitFor([&] { return journey.find(QStringLiteral("videoTile_0")) != nullptr; }));
    journey.screenshot(QStringLiteral("journey-analytics-back-again"));
}

} // namespace
} // namespace ostrel::testing
