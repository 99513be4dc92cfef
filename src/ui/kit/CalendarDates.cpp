/*
 * Moves every date into the given time zone first and then reads or counts its local fields, so
 * the same instant can give another day or hour in another zone. One difference counts whole
 * elapsed units and the other subtracts unit numbers, so they can disagree for the same pair of
 * dates. Nothing is kept between calls. In the queries and differences an invalid date gives no
 * value, or 0 from the ordinal difference.
 */
#include "ui/kit/CalendarDates.h"

namespace ostrel {

std::optional<int> calendarComponent(CalendarUnit unit, const QDateTime& date, const QTimeZone& zone) {
    if (!date.isValid())
        return std::nullopt;
    const QDateTime local = date.toTimeZone(zone);
    switch (unit) {
    case CalendarUnit::year:
        return local.date().year();
    case CalendarUnit::month:
        return local.date().month();
    case CalendarUnit::day:
        return local.date().day();
    case CalendarUnit::hour:
        return local.time().hour();
    case CalendarUnit::minute:
        return local.time().minute();
    case CalendarUnit::second:
        return local.time().second();
    }
    return std::nullopt;
}

namespace {

// Starts from the difference of month numbers and moves it one towards zero if the last month is
// incomplete. 15 January to 10 March starts at 2, but 15 March is past the end, so the result is
// 1. Both dates must already be in the same zone.
qint64 monthsBetween(const QDateTime& from, const QDateTime& to) {
    qint64 months = (to.date().year() - from.date().year()) * 12 + (to.date().month() - from.date().month());
    // Count only whole months: step back when the last one is not complete.
    if (months > 0 && from.addMonths(static_cast<int>(months)) > to)
        --months;
    else if (months < 0 && from.addMonths(static_cast<int>(months)) < to)
        ++months;
    return months;
}

} // namespace

std::optional<qint64> componentDifference(CalendarUnit unit, const QDateTime& from, const QDateTime& to,
                                          const QTimeZone& zone) {
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    const QDateTime a = from.toTimeZone(zone), b = to.toTimeZone(zone);
    const qint64 seconds = a.secsTo(b);
    switch (unit) {
    case CalendarUnit::year:
        // Division drops the remainder towards zero: 23 months are 1 year, -23 months are -1.
        return monthsBetween(a, b) / 12;
    case CalendarUnit::month:
        return monthsBetween(a, b);
    case CalendarUnit::day: {
        // Counted by local date and not in blocks of 86400 seconds, so a day of 23 or 25 hours at
        // a clock change is still one day.
        qint64 days = a.date().daysTo(b.date());
        if (days > 0 && a.addDays(days) > b)
            --days;
        else if (days < 0 && a.addDays(days) < b)
            ++days;
        return days;
    }
    case CalendarUnit::hour:
        return seconds / 3600;
    case CalendarUnit::minute:
        return seconds / 60;
    case CalendarUnit::second:
        return seconds;
    }
    return std::nullopt;
}

QDateTime addingCalendarUnits(CalendarUnit unit, int value, const QDateTime& date, const QTimeZone& zone) {
    QDateTime local = date.toTimeZone(zone);
    switch (unit) {
    case CalendarUnit::year:
        return local.addYears(value);
    case CalendarUnit::month:
        // A day the target month lacks becomes its last day: 31 January plus one month is 28 or 29
        // February.
        return local.addMonths(value);
    case CalendarUnit::day:
        return local.addDays(value);
    case CalendarUnit::hour:
        // Widened before multiplying: 600000 hours are 2160000000 seconds, more than a 32-bit int
        // holds.
        return local.addSecs(qint64(value) * 3600);
    case CalendarUnit::minute:
        return local.addSecs(qint64(value) * 60);
    case CalendarUnit::second:
        return local.addSecs(value);
    }
    return local;
}

qint64 ordinalDifference(CalendarUnit unit, const QDateTime& from, const QDateTime& to,
                         const QTimeZone& zone) {
    if (!from.isValid() || !to.isValid())
        return 0;
    const QDateTime a = from.toTimeZone(zone), b = to.toTimeZone(zone);
    switch (unit) {
    case CalendarUnit::year:
        return b.date().year() - a.date().year();
    case CalendarUnit::month:
        return (b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
    case CalendarUnit::day:
        return a.date().daysTo(b.date());
    case CalendarUnit::hour:
        // 23:59 to 00:01 the next day gives 1 * 24 + (0 - 23) = 1.
        return a.date().daysTo(b.date()) * 24 + (b.time().hour() - a.time().hour());
    case CalendarUnit::minute:
        return (a.date().daysTo(b.date()) * 24 + (b.time().hour() - a.time().hour())) * 60 +
               (b.time().minute() - a.time().minute());
    case CalendarUnit::second:
        return a.secsTo(b);
    }
    return 0;
}

} // namespace ostrel
