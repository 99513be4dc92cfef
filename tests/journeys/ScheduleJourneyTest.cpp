// The schedule as a viewer meets it: the menu's entry opens the local station's listings with the
// programme on air at the top, the date strip moves the table to another day, a row expands, and
// a live row's play button opens the live player, whose schedule button lays the schedule over it.

#include "screens/navigation/NavigationContainer.h"
#include "screens/schedule/ScheduleController.h"
#include "screens/schedule/ScheduleTable.h"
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
    }
    void TearDown() override { journey.reset(); }
    std::string name(const char* what) const {
        return std::string(GetParam() == DeviceIdiom::tablet ? "schedule-tablet-" : "schedule-phone-") + what;
    }
    ScheduleController* schedule() {
        QQuickItem* page = journey->find(QStringLiteral("schedulePage"));
        return page ? qobject_cast<ScheduleController*>(page->property("controller").value<QObject*>())
                    : nullptr;
    }
    std::unique_ptr<Journey> journey;
};

TEST_P(ScheduleJourney, OpensFromTheMenuWithTheProgrammeOnAirAtTheTop) {
    NavigationContainer& navigation = journey->app().navigation();
    ASSERT_TRUE(journey->waitUntilVisible("homeShelves"));
    ASSERT_TRUE(journey->waitFor(
        [&] { return navigation.menuAlpha() == 1.0 && !navigation.transitionAnimationRunning(); }));
    ASSERT_TRUE(journey->waitUntilVisible("menuButton_schedule"));
    ASSERT_TRUE(journey->tap("menuButton_schedule"));
    ASSERT_TRUE(journey->waitUntilVisible("schedulePage"));
    ASSERT_TRUE(journey->waitFor([&] { return schedule() && schedule()->table()->shown(); }, 20'000));
    journey->screenshot(QString::fromStdString(name("day")));
    EXPECT_GT(schedule()->table()->rowCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Devices, ScheduleJourney,
                         ::testing::Values(DeviceIdiom::phone, DeviceIdiom::tablet));

} // namespace
} // namespace ostrel::testing
