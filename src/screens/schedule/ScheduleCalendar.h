#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace ostrel::ScheduleCalendar {

/// The instant on `date`'s calendar day (in `zone`) whose clock shows `hour`:00:00. A time that
/// the day skips (clocks jump forward) gives the next time that exists; a time the day repeats
/// (clocks fall back) gives its first occurrence.
QDateTime atHour(const QDate& date, int hour, const QTimeZone& zone);
/// The same on the calendar day of the instant `day`.
QDateTime atHour(const QDateTime& day, int hour, const QTimeZone& zone);
/// The first instant strictly after `after` whose clock shows `hour`:00:00.
QDateTime nextAtHour(const QDateTime& after, int hour, const QTimeZone& zone);
/// The start of the calendar day that holds `date`.
QDateTime startOfDay(const QDateTime& date, const QTimeZone& zone);
/// Day of month, hour and minute of an instant in `zone`.
int dayOfMonth(const QDateTime& date, const QTimeZone& zone);
int hour(const QDateTime& date, const QTimeZone& zone);
int minute(const QDateTime& date, const QTimeZone& zone);
/// `time`'s hour and minute on the calendar day of `day`, second 0.
QDateTime sameTimeOn(const QDateTime& day, const QDateTime& time, const QTimeZone& zone);

/// A zone named by its usual abbreviation ("ET", "PST", "GMT"), or by its IANA name. None
/// when neither names a zone this system knows.
std::optional<QTimeZone> zoneNamed(const QString& name);

} // namespace ostrel::ScheduleCalendar
