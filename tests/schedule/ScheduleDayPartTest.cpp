/*
 * Pins how a New York day is split into four parts, with cutoffs at 2:00, 8:00, 20:00 and 23:00,
 * and how a span of time becomes table sections, each made of a cutoff and the part that ends
 * there. Expected times come from two helpers: local() takes wall clock time, and at() takes an
 * absolute time for the days when the clocks change. The zone is passed to each calculation, so
 * the machine's own zone does not matter.
 */
#include "screens/schedule/ScheduleDayPart.h"
#include "screens/schedule/ScheduleCalendar.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

const QTimeZone newYork("America/New_York");

// The text carries its own offset, such as the "Z" for UTC. Converting to New York changes only
// how the instant is shown, and QDateTime compares instants, so the result can be checked against
// times built in another way.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toTimeZone(newYork);
}
// Local clock times in New York, written without an offset.
QDateTime local(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), newYork);
}

TEST(ScheduleDayPart, RawValuesAndCycle) {
    // The valid raw values are 0 to 3. Values outside give an empty result; they are not clamped
    // to the nearest part.
    for (int raw : {-1, 4, 5})
        EXPECT_FALSE(DayParts::fromRaw(raw)) << raw;
    EXPECT_EQ(DayParts::fromRaw(0), ScheduleDayPart::latenight);
    EXPECT_EQ(DayParts::fromRaw(3), ScheduleDayPart::primetime);
    // The cycle wraps from the last part to the first.
    EXPECT_EQ(DayParts::next(ScheduleDayPart::primetime), ScheduleDayPart::latenight);
    // A cutoff is the hour at which a part ends, not the one at which it starts.
    EXPECT_EQ(DayParts::cutoffHour(ScheduleDayPart::latenight), 2);
    EXPECT_EQ(DayParts::cutoffHour(ScheduleDayPart::day), 20);
}

// Latenight runs across midnight, so within one calendar day its cutoff at 2:00 comes before its
// start at 23:00. Both functions answer for the day of the given time and do not look for the
// nearest occurrence.
TEST(ScheduleDayPart, StartAndCutoffsLieOnTheGivenDay) {
    // Tuesday 1:00 gives Tuesday's 23:00, not Monday's.
    EXPECT_EQ(DayParts::startDate(ScheduleDayPart::latenight, local(2027, 3, 2, 1), newYork),
              local(2027, 3, 2, 23));
    const auto cutoffs = DayParts::cutoffDates(local(2027, 3, 2, 15), newYork);
    ASSERT_EQ(cutoffs.size(), 4u);
    EXPECT_EQ(cutoffs.at(local(2027, 3, 2, 2)), ScheduleDayPart::latenight);
    EXPECT_EQ(cutoffs.at(local(2027, 3, 2, 8)), ScheduleDayPart::dawn);
    EXPECT_EQ(cutoffs.at(local(2027, 3, 2, 20)), ScheduleDayPart::day);
    EXPECT_EQ(cutoffs.at(local(2027, 3, 2, 23)), ScheduleDayPart::primetime);
}

// A boundary belongs to the part that begins there: 7:59 is still dawn and 8:00 is day. Latenight
// appears at both ends of the list because it covers 23:00 to 2:00.
TEST(ScheduleDayPart, PartAtEachBoundary) {
    const struct {
        int hour, minute;
        ScheduleDayPart part;
    } cases[] = {{1, 59, ScheduleDayPart::latenight},  {2, 0, ScheduleDayPart::dawn},
                 {7, 59, ScheduleDayPart::dawn},       {8, 0, ScheduleDayPart::day},
                 {19, 59, ScheduleDayPart::day},       {20, 0, ScheduleDayPart::primetime},
                 {22, 59, ScheduleDayPart::primetime}, {23, 0, ScheduleDayPart::latenight}};
    for (const auto& c : cases)
        EXPECT_EQ(DayParts::partAt(local(2027, 3, 2, c.hour, c.minute), newYork), c.part)
            << c.hour << ":" << c.minute;
}

TEST(ScheduleSections, ThreeDaysFromMidnight) {
    // Monday 1 March 2027 00:00 to Thursday 00:00.
    const auto sections = formSections(local(2027, 3, 1, 0), local(2027, 3, 4, 0), newYork);
    // Three days with four cutoffs each make 12. The last hour before Thursday's midnight already
    // belongs to latenight, whose cutoff is Thursday 2:00, and that makes the thirteenth.
    ASSERT_EQ(sections.size(), 13u);
    EXPECT_EQ(sections.front(), (ScheduleTableSection{local(2027, 3, 1, 2), ScheduleDayPart::latenight}));
    EXPECT_EQ(sections[1], (ScheduleTableSection{local(2027, 3, 1, 8), ScheduleDayPart::dawn}));
    EXPECT_EQ(sections[3], (ScheduleTableSection{local(2027, 3, 1, 23), ScheduleDayPart::primetime}));
    EXPECT_EQ(sections.back(), (ScheduleTableSection{local(2027, 3, 4, 2), ScheduleDayPart::latenight}));
}

// A start exactly at a cutoff belongs to the following part, so 8:00 opens with the section ending
// at 20:00. An end exactly at a cutoff adds nothing after midnight to 8:00 (2:00 and 8:00), and
// one second more brings in a third. The span from 8:00 to 20:00 still counts two, though its
// first cutoff already meets the end.
TEST(ScheduleSections, FirstAndLastSection) {
    const struct {
        QDateTime start, end;
        ScheduleTableSection first;
        std::size_t count;
    } cases[] = {
        // Starting mid-morning, exactly at a cutoff, and after 23:00.
        {local(2027, 3, 1, 9, 30), local(2027, 3, 1, 21), {local(2027, 3, 1, 20), ScheduleDayPart::day}, 2},
        {local(2027, 3, 1, 8), local(2027, 3, 1, 20), {local(2027, 3, 1, 20), ScheduleDayPart::day}, 2},
        {local(2027, 3, 1, 23, 30),
         local(2027, 3, 2, 3),
         {local(2027, 3, 2, 2), ScheduleDayPart::latenight},
         2},
        // Ending exactly at a cutoff, and one second after it.
        {local(2027, 3, 1, 0), local(2027, 3, 1, 8), {local(2027, 3, 1, 2), ScheduleDayPart::latenight}, 2},
        {local(2027, 3, 1, 0),
         local(2027, 3, 1, 8, 0, 1),
         {local(2027, 3, 1, 2), ScheduleDayPart::latenight},
         3},
    };
    for (const auto& c : cases) {
        const auto sections = formSections(c.start, c.end, newYork);
        ASSERT_FALSE(sections.empty());
        EXPECT_EQ(sections.front(), c.first) << c.start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(sections.size(), c.count) << c.start.toString(Qt::ISODate).toStdString();
    }
}

TEST(ScheduleCalendar, ClockChanges) {
    // 14 March 2027: New York's clocks jump from 2:00 to 3:00; 7 November: 1:00 to 2:00 twice.
    EXPECT_EQ(ScheduleCalendar::atHour(QDate(2027, 3, 14), 2, newYork), at("2027-03-14T07:00:00Z"));
    // 2:00 does not exist on this day, so the answer is the first moment after the gap, 3:00 on
    // the clock or 07:00 UTC.
    EXPECT_EQ(ScheduleCalendar::atHour(QDate(2027, 3, 14), 2, newYork).toTimeZone(newYork).time(),
              QTime(3, 0));
    // 1:00 comes twice on this day, at 05:00 and at 06:00 UTC; the earlier one is taken.
    EXPECT_EQ(ScheduleCalendar::atHour(QDate(2027, 11, 7), 1, newYork), at("2027-11-07T05:00:00Z"));
    const auto sections = formSections(local(2027, 3, 14, 0), local(2027, 3, 15, 0), newYork);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections.front().cutoffDate, at("2027-03-14T07:00:00Z"));
    // The shift stays with the one cutoff that fell into the gap. Adding six hours to the previous
    // cutoff would give 9:00 here instead of 8:00.
    EXPECT_EQ(sections[1].cutoffDate, local(2027, 3, 14, 8));
    EXPECT_EQ(ScheduleCalendar::startOfDay(local(2027, 3, 2, 0, 30), newYork), local(2027, 3, 2, 0));
}

// Abbreviations are matched without regard to case and stand for a region, so "pst" gives Los
// Angeles with its summer time too. Full zone names pass through, and unknown or empty names give
// an empty result.
TEST(ScheduleCalendar, ZoneAbbreviations) {
    EXPECT_EQ(ScheduleCalendar::zoneNamed("ET")->id(), "America/New_York");
    EXPECT_EQ(ScheduleCalendar::zoneNamed("pst")->id(), "America/Los_Angeles");
    EXPECT_EQ(ScheduleCalendar::zoneNamed("Europe/Paris")->id(), "Europe/Paris");
    EXPECT_FALSE(ScheduleCalendar::zoneNamed("XYZ"));
    EXPECT_FALSE(ScheduleCalendar::zoneNamed(""));
}

} // namespace
} // namespace ostrel
