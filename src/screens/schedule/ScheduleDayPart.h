#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <map>
#include <optional>
#include <vector>

namespace ostrel {

/// The four parts of a broadcast day. Late night runs from 23:00 to 02:00 of the next day.
enum class ScheduleDayPart { latenight = 0, dawn = 1, day = 2, primetime = 3 };

namespace DayParts {

/// The part for a raw value 0 to 3; none for any other.
std::optional<ScheduleDayPart> fromRaw(int raw);
const std::vector<ScheduleDayPart>& all();
/// Late night follows primetime.
ScheduleDayPart next(ScheduleDayPart part);
/// 2, 8, 20 and 23 for dawn, day, primetime and late night.
int startHour(ScheduleDayPart part);
/// Where the part ends: its successor's start hour.
int cutoffHour(ScheduleDayPart part);
/// The part's start on the calendar day of `date` (late night: 23:00 of that day).
QDateTime startDate(ScheduleDayPart part, const QDateTime& date, const QTimeZone& zone);
/// Each part's cutoff on the calendar day of `date`; the late-night entry is the 02:00 that ends
/// the late night begun the evening before.
std::map<QDateTime, ScheduleDayPart> cutoffDates(const QDateTime& date, const QTimeZone& zone);
/// The part whose hours hold `date`.
ScheduleDayPart partAt(const QDateTime& date, const QTimeZone& zone);

} // namespace DayParts

/// One day part on one day: a section of the schedule table. It holds the listings that start up
/// to and including its cutoff.
struct ScheduleTableSection {
    QDateTime cutoffDate;
    ScheduleDayPart dayPart = ScheduleDayPart::day;
    bool operator==(const ScheduleTableSection& other) const {
        return cutoffDate == other.cutoffDate && dayPart == other.dayPart;
    }
};

/// The sections of the window [start, end) in time order, each ending where the next begins;
/// the last is the first whose cutoff is not earlier than `end`.
std::vector<ScheduleTableSection> formSections(const QDateTime& start, const QDateTime& end,
                                               const QTimeZone& zone);

} // namespace ostrel
