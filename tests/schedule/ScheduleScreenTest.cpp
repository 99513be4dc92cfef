#include "ScheduleFixture.h"

#include "screens/schedule/LiveScheduleController.h"
#include "screens/schedule/ScheduleController.h"
#include "ui/kit/ContentState.h"
#include "ui/text/Strings.h"

#include <memory>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using namespace testing;

/// Follows a screen's scroll requests as its page would, ending joint movements at once.
void followRequests(ScheduleController& screen) {
    ScheduleTable* table = screen.table();
    QObject::connect(table, &ScheduleTable::scrollRequested,
                     [table](double y, bool) { table->setViewport(y, table->viewportHeight()); });
    QObject::connect(&screen, &ScheduleController::stripScrollRequested,
                     [&screen](double x, bool) { screen.setStripOffset(x); });
    QObject::connect(&screen, &ScheduleController::bothScrollRequested, [&screen, table](double y, double x) {
        table->setViewport(y, table->viewportHeight());
        screen.setStripOffset(x);
        screen.bothMovementsEnded();
    });
    screen.setLayout(375, false, false);
    table->setViewport(0, 600);
}

TEST(ScheduleScreens, TheScreenOnTopHearsTheModelAndOneShownAgainCatchesUp) {
    FakeSchedule fake;
    ScheduleViewModel model(fake.source);
    auto under = std::make_unique<ScheduleController>(model, fake.clock, ScheduleActions{});
    followRequests(*under);
    fake.lookups.back().answer({{}, halfHours(ny(1, 12), 96), true, true, 1});
    ASSERT_TRUE(under->table()->shown());
    const double before = under->table()->contentHeight();

    auto top = std::make_unique<ScheduleController>(model, fake.clock, ScheduleActions{});
    followRequests(*top);
    EXPECT_EQ(model.delegate(), top.get());
    // The station becomes known: the screen underneath fetches too, and the delegate stays on top.
    under->refreshScheduleData();
    EXPECT_EQ(model.delegate(), top.get());
    fake.lookups.back().answer({{}, halfHours(ny(2, 11), 6), true, true, 2});
    EXPECT_LT(top->table()->contentHeight(), before);

    top.reset();
    under->appeared();
    EXPECT_EQ(model.delegate(), under.get());
    EXPECT_LT(under->table()->contentHeight(), before) << "the screen shown again keeps the old rows";
    EXPECT_TRUE(under->table()->rectForRow(*model.indexPath(ny(2, 12))));
}

TEST(ScheduleScreens, ThePicturesFollowADayTapAfterADrag) {
    FakeSchedule fake;
    ScheduleViewModel model(fake.source);
    ScheduleController screen(model, fake.clock, ScheduleActions{});
    followRequests(screen);
    fake.lookups.back().answer({{}, halfHours(ny(1, 12), 144), true, true, 1});
    ScheduleTable* table = screen.table();
    // The viewer drags the table to Tuesday's dawn.
    table->willBeginDragging();
    table->setViewport(table->rectForRow(*model.indexPath(ny(2, 7, 40)))->first, 600);
    table->didEndMoving();
    ASSERT_EQ(screen.dawnAlpha(), 1.0);
    int told = 0;
    QObject::connect(&screen, &ScheduleController::alphasChanged, [&] { ++told; });
    // Monday has no dawn in the window: the table goes to its top, Monday noon.
    screen.selectDay(0);
    EXPECT_GT(told, 0);
    EXPECT_EQ(screen.daytimeAlpha(), 1.0);
    EXPECT_EQ(screen.dawnAlpha(), 0.0);
}

TEST(ScheduleScreens, TodayRestsUnderTheLoupeWithNoRoomBeforeTheFirstDayAtEveryHour) {
    // After 23:00 the window, a day back, opens with a late night that ends today: no cell
    // stands for the day before, and today takes the strip's first place.
    struct Case {
        QDateTime now;
        int daysBefore;
    };
    for (const Case& c :
         {Case{ny(2, 12), 1}, Case{ny(2, 0, 10), 1}, Case{ny(2, 22, 59), 1}, Case{ny(2, 23, 30), 0}}) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        FakeSchedule fake;
        fake.clock.setNow(c.now);
        ScheduleViewModel model(fake.source);
        ScheduleController screen(model, fake.clock, ScheduleActions{});
        followRequests(screen);
        fake.lookups.back().answer({{}, halfHours(c.now.addDays(-1), 48 * 4), true, true, 1});
        ASSERT_TRUE(screen.table()->shown());
        // The window's few days share the 375-point strip out between them, to its end.
        const double page = screen.dateCellWidth();
        EXPECT_NEAR(page * static_cast<double>(model.dateCells().size()), 375.0, 1e-9);
        EXPECT_EQ(screen.dateCollectionInset(), page * c.daysBefore);
        EXPECT_GE(screen.dateCollectionContentX(), 0.0) << "the first day starts at the strip's edge";
        const int loupe = screen.coordinator()->dateCellIndex(screen.dateCollectionContentX());
        EXPECT_EQ(loupe, c.daysBefore);
        EXPECT_EQ(model.dateCells()[static_cast<std::size_t>(loupe)].date.toTimeZone(newYork()).date(),
                  c.now.date())
            << "today is under the loupe";
    }
}

TEST(ScheduleScreens, ThePanelHoldsTheProgrammeOnAirThoughItStartedBeforeTheStep) {
    FakeSchedule fake;
    fake.clock.setNow(ny(2, 12, 40));
    LiveScheduleController panel(fake.source, LiveScheduleActions{});
    panel.refreshSchedule();
    ASSERT_EQ(fake.lookups.size(), 1u);
    // A two-hour film on since eleven; the step is 12:30 to 13:00.
    EXPECT_LE(fake.lookups.back().from, ny(2, 11));
    EXPECT_EQ(fake.lookups.back().to, ny(2, 13));
    // What ended before the step is not shown.
    fake.lookups.back().answer(
        {{},
         {airing("news", ny(2, 10), 60), airing("film", ny(2, 11), 120), airing("next", ny(2, 13), 30)},
         true,
         true,
         1});
    EXPECT_EQ(panel.state(), ContentState::Ready);
    const ScheduleRow* onAir = panel.model().rowViewModel(*panel.model().indexPath(ny(2, 12, 40)));
    ASSERT_NE(onAir, nullptr);
    EXPECT_EQ(onAir->scheduleID, "film");
    EXPECT_EQ(panel.model().programmeStartDate(ny(2, 9)), ny(2, 11));
}

TEST(ScheduleScreens, ThePanelSaysWhyItIsEmpty) {
    FakeSchedule fake;
    fake.station.reset();
    LiveScheduleController panel(fake.source, LiveScheduleActions{});
    panel.refreshSchedule();
    EXPECT_EQ(panel.state(), ContentState::Empty);
    EXPECT_EQ(panel.emptyTitle(), Strings::text(QStringLiteral("Schedule-Empty-NoStation-Title")));
    EXPECT_NE(panel.emptyTitle(), Strings::text(QStringLiteral("Schedule-Empty-NoListings-Title")));
}

} // namespace
} // namespace ostrel
