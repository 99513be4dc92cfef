/*
 * Checks the parsing and writing of dates, the rounding of time ranges to steps, and the
 * conversion of stored timestamps. The window functions take the step, the zone and the current
 * time from a TimeStepDefaults, so the tests fix all three and never read the real clock. Expected
 * values are mostly built in UTC by the two helpers below.
 */
#include "foundation/DateUtil.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ostrel;

namespace {
// The text needs its trailing Z; without it Qt would read local time and the result would depend
// on the machine.
QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}
// Takes wall clock time at a fixed offset, free of daylight saving: 10:07 at -5 becomes 15:07 UTC.
QDateTime at(QDate day, QTime time, int offsetHours) {
    return QDateTime(day, time, QTimeZone(offsetHours * 3600)).toUTC();
}
} // namespace

TEST(DateUtil, WritesUtcWithNumericOffsetAndReadsThreeForms) {
    EXPECT_EQ(DateUtil::iso8601String(QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())),
              "1970-01-01T00:00:00+00:00");
    struct Case {
        const char* text;
        const char* expected; // UTC, or nullptr for none
    } cases[] = {
        {"2017-05-01T12:00:00-04:00", "2017-05-01T16:00:00Z"},
        {"2017-05-01T12:00:00", "2017-05-01T12:00:00Z"},
        {"2017-05-01T12:00:00.250GMT", "2017-05-01T12:00:00.250Z"},
        {"2017-05-01T12:00:00.000EDT", "2017-05-01T16:00:00Z"},
        {"2017-05-01T12:00:00.000GMT-5", "2017-05-01T17:00:00Z"},
        {"2017-05-01", nullptr},
        {"2017-05-01T12:00:00+00:00 trailing", nullptr},
        {"2017-13-01T12:00:00", nullptr},
        {"", nullptr},
    };
    // A text without a zone counts as UTC. EDT is four hours behind and GMT-5 five, so 12:00
    // becomes 16:00 and 17:00. A date alone, trailing text, a month 13 and an empty text are
    // refused, not read in part.
    for (const auto& c : cases) {
        const auto date = DateUtil::dateFromISO8601String(QString::fromLatin1(c.text));
        if (!c.expected)
            EXPECT_FALSE(date.has_value()) << c.text;
        else
            EXPECT_EQ(date, utc(c.expected)) << c.text;
    }
}

TEST(DateUtil, DurationsMinutesAndFixedForms) {
    EXPECT_EQ(DateUtil::durationString(0), "00:00:00");
    // Fractions of a second are cut, not rounded, and the hours may grow past two digits: 360000 /
    // 3600 is 100.
    EXPECT_EQ(DateUtil::durationString(59.9), "00:00:59");
    EXPECT_EQ(DateUtil::durationString(3661), "01:01:01");
    EXPECT_EQ(DateUtil::durationString(360000), "100:00:00");
    // Minutes round to the nearest, halves upwards: 89 s is 1.48 and gives 1, 90 s is 1.5 and
    // gives 2.
    EXPECT_EQ(DateUtil::minutesFromSeconds(89), 1);
    EXPECT_EQ(DateUtil::minutesFromSeconds(90), 2);
    EXPECT_EQ(DateUtil::minutesFromSeconds(149), 2);
    const QDateTime d = utc("2017-05-01T16:00:00Z");
    EXPECT_EQ(DateUtil::rfc1123String(d), "Mon, 01 May 2017 16:00:00 GMT");
    EXPECT_EQ(DateUtil::dateFromRfc1123String("Mon, 01 May 2017 16:00:00 GMT"), d);
    // Only English month names are accepted, whatever language the text came from.
    EXPECT_FALSE(DateUtil::dateFromRfc1123String("Mon, 01 Mai 2017 16:00:00 GMT"));
    EXPECT_EQ(DateUtil::monthDayYearString(d, QTimeZone(-5 * 3600)), "05/01/2017");
    EXPECT_EQ(DateUtil::dateTimeZoneString(d, QTimeZone(-4 * 3600)), "2017-05-01 12:00:00 GMT-4");
    // 19800 s is five and a half hours; the minutes are written only when the offset has some. A
    // named zone, as below, shows its abbreviation for that date instead.
    EXPECT_EQ(DateUtil::dateTimeZoneString(d, QTimeZone(19800)), "2017-05-01 21:30:00 GMT+5:30");
    EXPECT_EQ(DateUtil::dateTimeZoneString(d, QTimeZone::utc()), "2017-05-01 16:00:00 GMT");
    EXPECT_EQ(DateUtil::dateTimeZoneString(d, QTimeZone("America/New_York")), "2017-05-01 12:00:00 EDT");
    EXPECT_EQ(DateUtil::dateFromAuthExpirationString("2017/05/01 12:00:00 GMT -0400"), d);
}

TEST(DateUtil, WindowRoundsToStepsWithAnExtraStepEastOfGmt) {
    const QDate day(2017, 5, 1);
    // The start rounds down and the end up to the half hour, so 10:07 to 10:07 gives 10:00 to
    // 10:30. East of GMT the end moves one more step, to 11:00; offset 0 does not count as east.
    struct Case {
        int offsetHours;
        QTime from, to, start, end;
    } cases[] = {
        {-5, QTime(10, 7), QTime(10, 7), QTime(10, 0), QTime(10, 30)},
        {-5, QTime(10, 7), QTime(11, 0), QTime(10, 0), QTime(11, 0)},
        {+1, QTime(10, 7), QTime(10, 7), QTime(10, 0), QTime(11, 0)},
        {0, QTime(10, 7), QTime(10, 7), QTime(10, 0), QTime(10, 30)},
        {-5, QTime(10, 30), QTime(10, 30), QTime(10, 30), QTime(10, 30)}, // on a boundary: empty
    };
    for (const auto& c : cases) {
        const QTimeZone zone(c.offsetHours * 3600);
        const TimeStepDefaults defaults{30, zone, at(day, QTime(12, 0), c.offsetHours)};
        const auto w = DateUtil::timeStepWindow(at(day, c.from, c.offsetHours), at(day, c.to, c.offsetHours),
                                                std::nullopt, std::nullopt, defaults);
        EXPECT_EQ(w.startDate, at(day, c.start, c.offsetHours))
            << c.offsetHours << " " << c.from.toString().toStdString();
        EXPECT_EQ(w.endDate, at(day, c.end, c.offsetHours))
            << c.offsetHours << " " << c.to.toString().toStdString();
    }
    // A step of zero or less from configuration leaves the range as it is.
    const TimeStepDefaults zero{0, QTimeZone(0), utc("2017-05-01T12:00:00Z")};
    const auto w = DateUtil::timeStepWindow(utc("2017-05-01T10:07:00Z"), utc("2017-05-01T10:08:00Z"),
                                            std::nullopt, std::nullopt, zero);
    EXPECT_EQ(w.startDate, utc("2017-05-01T10:07:00Z"));
    EXPECT_EQ(w.endDate, utc("2017-05-01T10:08:00Z"));
}

TEST(DateUtil, WindowListAlternatesFromNow) {
    const QTimeZone west(-5 * 3600);
    const QDateTime now = utc("2017-05-10T15:07:00Z");
    const TimeStepDefaults defaults{30, west, now};
    // The current time, 15:07, rounded down to the half hour; the windows are laid out from here.
    const QDateTime n = utc("2017-05-10T15:00:00Z");
    const double day = 86400;
    auto windows =
        DateUtil::timeStepWindows(now.addDays(-3), now.addDays(3), day, std::nullopt, std::nullopt, defaults);
    // After the first window the list steps forward and backward in turn. The range ends at 15:07
    // on the third day, seven minutes past the last full window, so a short one up to 15:30 is
    // added.
    const std::vector<RoundedDateRange> expected = {
        {n, n.addDays(1)},
        {n.addDays(1), n.addDays(2)},
        {n.addDays(-1), n},
        {n.addDays(2), n.addDays(3)},
        {n.addDays(-2), n.addDays(-1)},
        {n.addDays(3), n.addDays(3).addSecs(1800)},
        {n.addDays(-3), n.addDays(-2)},
    };
    EXPECT_EQ(windows, expected);

    const auto one = DateUtil::timeStepWindows(now.addSecs(-3600), now.addSecs(3600), day, std::nullopt,
                                               std::nullopt, defaults);
    // The two hours around now fit in one window, which has to begin before now to cover the first
    // of them.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_LE(one[0].startDate, now.addSecs(-3600));
    EXPECT_GE(one[0].endDate, now.addSecs(3600));

    // A range wholly in the past grows backwards only, until its start is covered.
    const auto past = DateUtil::timeStepWindows(now.addDays(-10), now.addDays(-7), day, std::nullopt,
                                                std::nullopt, defaults);
    ASSERT_EQ(past.size(), 3u);
    EXPECT_EQ(past.front().endDate, n.addDays(-7).addSecs(1800)); // the boundary at or after the range's end
    for (size_t i = 1; i < past.size(); ++i)
        EXPECT_EQ(past[i].endDate, past[i - 1].startDate);
    // The three windows must reach from 15:30 seven days ago back to 15:07 ten days ago. That is
    // 72 hours and 23 minutes, so they cannot all be exactly a day long.
    EXPECT_LE(past.back().startDate, now.addDays(-10));

    // Ranges that can never be covered give no windows instead of looping.
    EXPECT_TRUE(DateUtil::timeStepWindows(now, now, day, std::nullopt, std::nullopt, defaults).empty());
    EXPECT_TRUE(
        DateUtil::timeStepWindows(now, now.addDays(1), 0, std::nullopt, std::nullopt, defaults).empty());
    EXPECT_TRUE(
        DateUtil::timeStepWindows(now, now.addDays(1), -5, std::nullopt, std::nullopt, defaults).empty());
    // A step of 0 is no obstacle, unlike a window length of 0 or less.
    EXPECT_FALSE(DateUtil::timeStepWindows(now, now.addDays(2), day, 0, std::nullopt, defaults).empty());
}

TEST(DateUtil, DaysAgoAndAges) {
    const QTimeZone west(-5 * 3600);
    const TimeStepDefaults defaults{30, west, utc("2017-05-10T15:07:00Z")};
    // Ninety days before 10 May is 9 February, and 15:07 is rounded down to 15:00.
    EXPECT_EQ(DateUtil::iso8601String(90, defaults), "2017-02-09T15:00:00+00:00");
    EXPECT_EQ(DateUtil::ageInSeconds(100, 102.9), 2);
    // Cut towards zero: -0.5 s gives 0, not -1. Whole seconds in the future stay negative.
    EXPECT_EQ(DateUtil::ageInSeconds(100, 99.5), 0);
    EXPECT_EQ(DateUtil::ageInSeconds(100 + 3600, 100), -3600);
    // Values like these do not fit a 64-bit integer, and converting them would be undefined
    // behaviour. They count as infinitely old, even those that lie in the future.
    for (double corrupt : {std::nan(""), -1e300, 1e300, double(INFINITY)})
        EXPECT_EQ(DateUtil::ageInSeconds(corrupt, 1e9), std::numeric_limits<std::int64_t>::max()) << corrupt;
}

TEST(DateUtil, TextFormsIgnoreTheDevicesLocale) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime d = utc("2017-05-01T16:00:00Z");
    EXPECT_EQ(DateUtil::iso8601String(d), "2017-05-01T16:00:00+00:00");
    EXPECT_EQ(DateUtil::rfc1123String(d), "Mon, 01 May 2017 16:00:00 GMT");
    EXPECT_EQ(DateUtil::dateFromISO8601String("2017-05-01T12:00:00-04:00"), d);
    QLocale::setDefault(before);
}

TEST(DateUtil, StoredTimestampsKeepTheirMilliseconds) {
    // 1.005 s is 1004.999... ms as a double: cut instead of rounded it would lose a millisecond.
    for (double stored : {1.005, 1493654400.25, 1798800000.0}) {
        const QDateTime date = DateUtil::dateFromTimestamp(stored);
        EXPECT_EQ(date.offsetFromUtc(), 0) << stored;
        EXPECT_EQ(date.toMSecsSinceEpoch(), std::llround(stored * 1000)) << stored;
        EXPECT_DOUBLE_EQ(DateUtil::timestampOf(date), stored);
    }
    // 1493640000 is noon UTC on that day, and the 250 ms survive as .25.
    EXPECT_EQ(DateUtil::timestampFromISO8601String("2017-05-01T12:00:00.250GMT"), 1493640000.25);
    EXPECT_FALSE(DateUtil::timestampFromISO8601String("2017-05-01"));
}
