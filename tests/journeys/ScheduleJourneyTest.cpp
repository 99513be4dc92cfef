// The schedule as a viewer meets it: the menu's entry opens the local station's listings with the
// programme on air at the top, the date strip moves the table to another day, a row expands, and
// a live row's play button opens the live player, whose schedule button lays the schedule over it.

#include "context/AppContext.h"
#include "platform/Platform.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/player/PlayerController.h"
#include "screens/schedule/LiveScheduleController.h"
#include "screens/schedule/ScheduleController.h"
#include "screens/schedule/ScheduleTable.h"
#include "support/DeviceProviderAccount.h"
#include "support/Journey.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

class ScheduleJourney : public ::testing::TestWithParam<DeviceIdiom> {
protected:
    void SetUp() override {
        journey = std::make_unique<Journey>(Journey::Options{GetParam()});
        ASSERT_TRUE(journey->ok()) << journey->error().toStdString();
        ASSERT_TRUE(journey->waitUntilLaunched());
        // A viewer signed in through the device, so that the live stream plays at once.
        allowDeviceProviderAccount(journey->dataDir());
        ASSERT_TRUE(journey->relaunch()) << journey->error().toStdString();
        ASSERT_TRUE(journey->waitUntilLaunched());
    }
    void TearDown() override { journey.reset(); }
    std::string name(const char* what) const {
        return std::string(GetParam() == DeviceIdiom::tablet ? "schedule-tablet-" : "schedule-phone-") + what;
    }
    void openSchedule() {
        NavigationContainer& navigation = journey->app().navigation();
        ASSERT_TRUE(journey->waitUntilVisible("homeShelves"));
        ASSERT_TRUE(journey->waitFor(
            [&] { return navigation.menuAlpha() == 1.0 && !navigation.transitionAnimationRunning(); }));
        ASSERT_TRUE(journey->waitUntilVisible("menuButton_schedule"));
        ASSERT_TRUE(journey->tap("menuButton_schedule"));
        ASSERT_TRUE(journey->waitUntilVisible("schedulePage"));
        ASSERT_TRUE(journey->waitFor([&] { return schedule() && schedule()->table()->shown(); }, 20'000));
        ASSERT_TRUE(journey->waitFor([&] { return schedule()->table()->rowCount() > 3; }));
        ASSERT_TRUE(journey->waitFor([&] { return !navigation.transitionAnimationRunning(); }));
    }
    /// The listing at the top of the schedule table.
    const ScheduleRow* topRow() {
        ScheduleTable* table = schedule()->table();
        auto path = table->rowAt(table->contentY());
        const ScheduleRow* row = path ? schedule()->scheduleTableViewModel().rowViewModel(*path) : nullptr;
        // A day separator stands for the listing after it.
        if (row && !row->isListing())
            row = schedule()->scheduleTableViewModel().rowViewModel(IndexPath{path->section, path->item + 1});
        return row;
    }
    PlayerController* player() {
        QQuickItem* page = journey->find(QStringLiteral("playerPage"));
        if (!page || !page->isVisible())
            return nullptr;
        return qobject_cast<PlayerController*>(page->property("controller").value<QObject*>());
    }
    ScheduleController* schedule() {
        QQuickItem* page = journey->find(QStringLiteral("schedulePage"));
        return page ? qobject_cast<ScheduleController*>(page->property("controller").value<QObject*>())
                    : nullptr;
    }
    std::unique_ptr<Journey> journey;
};

TEST_P(ScheduleJourney, OpensFromTheMenuWithTheProgrammeOnAirAtTheTop) {
    openSchedule();
    journey->screenshot(QString::fromStdString(name("day")));
    // The row at the top airs now, with its live marker and play button.
    const ScheduleRow* top = topRow();
    ASSERT_NE(top, nullptr);
    const QDateTime now = journey->app().context().platform().clock().now();
    EXPECT_TRUE(top->startDate <= now && now < top->endDate)
        << top->startDate.toString(Qt::ISODate).toStdString() << " to "
        << top->endDate.toString(Qt::ISODate).toStdString() << " at "
        << now.toString(Qt::ISODate).toStdString() << ": " << top->title.toStdString();
    EXPECT_TRUE(top->shouldDisplayLiveTile);
    EXPECT_TRUE(journey->waitUntilVisible("schedulePlayLiveButton"));

    // The next day's cell moves the table to the same time on that day, and the strip with it.
    const int today = schedule()->coordinator()->dateCellIndex(
        journey->find("scheduleDays")->property("contentX").toReal());
    ASSERT_TRUE(journey->tap(QStringLiteral("scheduleDay_%1").arg(today + 1)));
    const QTimeZone zone = schedule()->scheduleTableViewModel().source().zone->deviceZone();
    const QDate tomorrow = now.toTimeZone(zone).date().addDays(1);
    ASSERT_TRUE(journey->waitFor([&] {
        const ScheduleRow* row = topRow();
        return row && row->endDate.toTimeZone(zone).date() >= tomorrow &&
               !schedule()->coordinator()->shouldIgnoreScheduleTableOffsetChange();
    })) << "the table stays on "
        << (topRow() ? topRow()->startDate.toString().toStdString() : "nothing");
    EXPECT_TRUE(journey->waitFor([&] {
        return schedule()->coordinator()->dateCellIndex(
                   journey->find("scheduleDays")->property("contentX").toReal()) == today + 1;
    }));
    journey->screenshot(QString::fromStdString(name("next-day")));

    // A row opens to show its description; at regular width and height every row shows it.
    ScheduleTable* table = schedule()->table();
    if (schedule()->cellsAreCollapsable()) {
        // Back to today, at the time of day the top programme started on the other day: that can be
        // a programme that has ended, so the table is then brought to the one on air, which opens.
        ASSERT_TRUE(journey->tap(QStringLiteral("scheduleDay_%1").arg(today)));
        const QDate day = now.toTimeZone(zone).date();
        ASSERT_TRUE(journey->waitFor([&] {
            const ScheduleRow* row = topRow();
            return row && !schedule()->coordinator()->shouldIgnoreScheduleTableOffsetChange() &&
                   row->startDate.toTimeZone(zone).date() <= day &&
                   row->endDate.toTimeZone(zone).date() >= day;
        })) << "the table stays on "
            << (topRow() ? topRow()->startDate.toString().toStdString() : "nothing");
        if (!topRow()->shouldDisplayLiveTile)
            QMetaObject::invokeMethod(table, "scrollToCurrentListing");
        ASSERT_TRUE(journey->waitFor([&] { return topRow() && topRow()->shouldDisplayLiveTile; }));
        ASSERT_TRUE(journey->waitUntilVisible("scheduleRowOnAir"));
        ASSERT_TRUE(journey->tap(QStringLiteral("scheduleRowOnAir")));
        ASSERT_TRUE(journey->waitFor([&] { return table->expandedIndexPath().has_value(); }));
        EXPECT_TRUE(journey->waitUntilVisible("scheduleDescription"));
        // The open row is as tall as its description needs.
        EXPECT_TRUE(
            journey->waitFor([&] { return table->rectForRow(*table->expandedIndexPath())->second > 100; }));
        journey->screenshot(QString::fromStdString(name("expanded")));
    } else {
        EXPECT_TRUE(journey->waitUntilVisible("scheduleDescription"));
    }
}

TEST_P(ScheduleJourney, AnOnAirRowPlaysTheLiveStreamWhoseScheduleButtonLaysTheScheduleOverIt) {
    openSchedule();
    ASSERT_TRUE(journey->waitUntilVisible("schedulePlayLiveButton"));
    ASSERT_TRUE(journey->tap("schedulePlayLiveButton"));
    ASSERT_TRUE(journey->waitUntilVisible("playerPage"));
    ASSERT_TRUE(journey->waitFor([&] { return player() && player()->isLive(); }));
    // The controls hide after a while of playing; a tap on the picture brings them back.
    ASSERT_TRUE(journey->waitFor(
        [&] {
            if (!journey->find("playerScheduleButton")->isVisible())
                player()->tapPicture();
            return journey->find("playerScheduleButton")->isVisible();
        },
        20'000));
    journey->screenshot(QString::fromStdString(name("live-player")));
    ASSERT_TRUE(journey->tap("playerScheduleButton"));
    ASSERT_TRUE(journey->waitUntilVisible("playerSchedulePage"));
    ASSERT_TRUE(journey->waitFor(
        [&] {
            QQuickItem* panel = journey->find("playerSchedulePage");
            auto* live =
                panel ? qobject_cast<LiveScheduleController*>(panel->property("controller").value<QObject*>())
                      : nullptr;
            return live && live->table()->shown() && live->table()->rowCount() > 0;
        },
        20'000));
    // Beside the player the live row has its marker and no play button.
    QQuickItem* panel = journey->find("playerSchedulePage");
    ScheduleTable* panelTable =
        qobject_cast<LiveScheduleController*>(panel->property("controller").value<QObject*>())->table();
    EXPECT_TRUE(journey->waitFor([&] {
        for (int slot = 0; slot < panelTable->rowCount(); ++slot)
            if (panelTable->data(panelTable->index(slot), ScheduleTable::LiveRole).toBool())
                return !panelTable->data(panelTable->index(slot), ScheduleTable::PlayButtonRole).toBool();
        return false;
    }));
    journey->screenshot(QString::fromStdString(name("panel")));
    ASSERT_TRUE(journey->tap("playerScheduleCloseButton"));
    ASSERT_TRUE(journey->waitFor([&] {
        QQuickItem* panel = journey->find("playerSchedulePage");
        return !panel || !panel->isVisible();
    }));
    EXPECT_NE(player(), nullptr) << "closing the schedule leaves the player playing";
}

INSTANTIATE_TEST_SUITE_P(Devices, ScheduleJourney,
                         ::testing::Values(DeviceIdiom::phone, DeviceIdiom::tablet));

} // namespace
} // namespace ostrel::testing
