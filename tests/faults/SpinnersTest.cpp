// The walks' "no spinner left turning" can fail: every busy indicator the app shows is found while
// it turns where the viewer sees it, and a step whose spinner keeps turning past its bound does not
// settle, while one whose spinner stops does; in the app's own window, the player's spinner turns
// while its stream is held back.

#include "faults/Spinners.h"
#include "app/LinkIntake.h"
#include "faults/Road.h"
#include "support/Wait.h"
#include "ui/QmlFixture.h"

#include <gmock/gmock.h>

namespace ostrel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::SizeIs;

using Spinners = QmlFixture;

std::vector<std::string> turningIn(QQuickWindow& window) {
    std::vector<std::string> places;
    for (const QString& place : turningSpinners(window.contentItem()))
        places.push_back(place.toStdString());
    return places;
}

struct Case {
    const char* what;
    const char* scene; // the children of a window-sized item
    bool turning;
};

TEST_F(Spinners, EveryBusyIndicatorTheViewerSeesTurningIsFound) {
    const Case cases[] = {
        {"the app's spinner", "Spinner {}", true},
        {"stopped", "Spinner { running: false }", false},
        {"shown, stopped", "Spinner { running: false; visible: true }", false},
        // The player's: turning while shown.
        {"turning while shown", "Spinner { running: visible; visible: true }", true},
        {"turning while shown, hidden", "Spinner { running: visible; visible: false }", false},
        {"under a hidden parent", "Item { visible: false; Spinner {} }", false},
        {"under a layer faded out", "Item { opacity: 0; Spinner {} }", false},
        {"under a layer fading", "Item { opacity: 0.5; Spinner {} }", true},
        // An instance that declares a property of its own has a class of its own.
        {"with properties of its own", "Spinner { property int turns: 3 }", true},
        {"made from it", "component Large: Spinner { large: true }\nLarge {}", true},
        {"a screen loading", "StateView { contentState: ContentState.Loading }", true},
        {"a screen ready", "StateView { contentState: ContentState.Ready }", false},
        {"a screen failed", "StateView { contentState: ContentState.Failed }", false},
        {"the dimmed overlay shown", "SpinnerOverlay { Component.onCompleted: show() }", true},
        {"the dimmed overlay hidden", "SpinnerOverlay {}", false},
        {"in a popup", "T.Popup { visible: true; width: 100; height: 100; contentItem: Spinner {} }", true},
        {"Qt's busy indicator", "T.BusyIndicator { running: true }", true},
        {"Qt's busy indicator stopped", "T.BusyIndicator { running: false }", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickItem* scene = show("import QtQuick\nimport QtQuick.Templates as T\nimport Ostrel.Ui\nItem {\n" +
                                 QByteArray(c.scene) + "\n}\n");
        ASSERT_TRUE(scene);
        processEvents();
        EXPECT_THAT(turningIn(*window), SizeIs(c.turning ? 1 : 0));
        delete std::exchange(root, nullptr);
    }
}

// As a walk's step waits: for the scene to settle within its bound.
TEST_F(Spinners, AStepWhoseSpinnerKeepsTurningPastItsBoundDoesNotSettle) {
    for (const bool stops : {false, true}) {
        SCOPED_TRACE(stops ? "the spinner stops" : "the spinner turns on");
        show(R"(
            import QtQuick
            import Ostrel.Ui
            Item {
                id: scene
                property bool stops
                Spinner { id: spinner; objectName: "loading" }
                Timer { interval: 300; running: scene.stops; onTriggered: spinner.running = false }
            }
        )");
        root->setProperty("stops", stops);
        const bool settled = waitUntil([&] { return turningIn(*window).empty(); }, 1500);
        EXPECT_EQ(settled, stops);
        if (!stops) {
            EXPECT_THAT(turningIn(*window), ElementsAre(EndsWith("/loading")));
        }
        delete std::exchange(root, nullptr);
    }
}

} // namespace
} // namespace ostrel::testing

namespace ostrel::testing {
namespace {

// In the app's own window: the player's spinner while its stream is held back is found, by the walks'
// own check, and is gone once the picture plays.
TEST(AppSpinners, ThePlayersSpinnerTurnsUntilItsStreamPlays) {
    RoadStart start(DeviceIdiom::phone);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"path": "^/media/.*/master\\.m3u8", "action": "delay", "delayMs": 3000, "times": 1})"));
    journey.app().links().enqueueOrRoute(
        QUrl(QStringLiteral("ostreltve://video/") + QString::fromStdString(catalogue.freeEpisode)));
    auto playerSpinner = [&] {
        for (const QString& place : road.turningSpinners())
            if (place.contains(QLatin1String("/playerPage/")))
                return true;
        return false;
    };
    EXPECT_TRUE(journey.waitFor(playerSpinner, 10'000)) << "no spinner while the stream was held";
    EXPECT_TRUE(road.settle([] { return true; }, Road::kSettleMsec))
        << "still turning: "
        << (road.turningSpinners().empty() ? "" : road.turningSpinners().front().toStdString());
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));
}

} // namespace
} // namespace ostrel::testing
