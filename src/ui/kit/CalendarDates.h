#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace ostrel {

/// Calendar questions in a time zone (the user's, injected): components of a date, whole units
/// between two dates, dates so many units away, and differences counted by day number.
enum class CalendarUnit { year, month, day, hour, minute, second };

std::optional<int> calendarComponent(CalendarUnit unit, const QDateTime& date, const QTimeZone& zone);
/// Whole units elapsed from `from` to `to` (negative when `to` is earlier): 1 March 10:00 to
/// 3 March 09:00 is one day.
std::optional<qint64> componentDifference(CalendarUnit unit, const QDateTime& from, const QDateTime& to,
                                          const QTimeZone& zone);
/// The date `value` units away, carrying into larger units.
QDateTime addingCalendarUnits(CalendarUnit unit, int value, const QDateTime& date, const QTimeZone& zone);
/// The difference of the two dates' unit numbers: 23:59 to 00:01 the next day is one day.
qint64 ordinalDifference(CalendarUnit unit, const QDateTime& from, const QDateTime& to,
                         const QTimeZone& zone);

} // namespace ostrel
