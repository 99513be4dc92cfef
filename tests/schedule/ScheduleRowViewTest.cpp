#include "../ui/QmlFixture.h"
#include "ScheduleFixture.h"

#include "screens/schedule/ScheduleController.h"

#include <QtQml/qqmlextensionplugin.h>

#include <memory>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Ostrel_SchedulePlugin)

namespace ostrel {
namespace {

using ScheduleRowViewTest = testing::QmlFixture;

// A closed row keeps the fixed height of a title over an episode's name and a rating. A title with
// neither below it has that room to itself, and takes a second line before it is cut; either one
// alone leaves it one line.
TEST_F(ScheduleRowViewTest, AClosedRowsTitleTakesTheRoomOfTheLinesItLacks) {
    testing::FakeSchedule fake;
    ScheduleViewModel model(fake.source);
    auto screen = std::make_unique<ScheduleController>(model, fake.clock, ScheduleActions{});
    struct Case {
        const char* what;
        QString videoName, rating;
        int lines;
    };
    const Case cases[] = {
        {"the title alone", {}, {}, 2},
        {"over an episode's name", QStringLiteral("Storm Season"), {}, 1},
        {"over a rating", {}, QStringLiteral("TV-14"), 1},
        {"over both", QStringLiteral("Storm Season"), QStringLiteral("TV-14"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Ostrel.Ui
            import Ostrel.Schedule
            Item {
                id: box
                required property ScheduleTable table
                required property string videoName
                required property string rating
                width: 375; height: 75
                ScheduleRowView {
                    table: box.table; index: 0; kind: ScheduleTable.Listing; rowY: 0; rowHeight: 75
                    time: "10:00pm"; title: "Channel Seven Evening News at Ten with the Weather"
                    videoName: box.videoName; showsVideoName: true; rating: box.rating
                    rowDescription: "The day's news."; audioDescription: false; live: false
                    playButton: false; collapsable: true; collapsed: true; separatorShown: true
                    headerText: ""; measured: true; rowsCollapse: true
                }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/Row.qml")));
        std::unique_ptr<QObject> box(component.createWithInitialProperties(
            {{QStringLiteral("table"), QVariant::fromValue<QObject*>(screen->table())},
             {QStringLiteral("videoName"), c.videoName},
             {QStringLiteral("rating"), c.rating}}));
        ASSERT_TRUE(box) << component.errorString().toStdString();
        auto* title = box->findChild<QQuickItem*>(QStringLiteral("scheduleRowTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->property("lineCount").toInt(), c.lines);
        // Whatever it takes stays inside the row, above the gap at its foot.
        EXPECT_LE(title->mapToItem(qobject_cast<QQuickItem*>(box.get()), {0, title->height()}).y(), 75 - 8);
    }
}

} // namespace
} // namespace ostrel
