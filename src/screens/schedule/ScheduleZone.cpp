/*
 * Chooses between the device's time zone and a fallback zone for the schedule, and turns a date
 * into the weekday and month/day texts of a date cell. A flag on the zone object makes the choice
 * for scheduleTimeZone, while make takes its own flag from the caller.
 */
#include "screens/schedule/ScheduleZone.h"

#include "screens/schedule/ScheduleCalendar.h"
#include "ui/text/Strings.h"

#include <array>
#include <utility>

namespace ostrel {

ScheduleZone::ScheduleZone(const QTimeZone& deviceZone, const QString& fallbackZoneName)
    : m_device(deviceZone)
    , m_fallback(ScheduleCalendar::zoneNamed(fallbackZoneName)) {}

QTimeZone ScheduleZone::scheduleTimeZone() const {
    // The flag alone is not enough: without a fallback zone the device zone is used.
    return m_usesFallback && m_fallback ? *m_fallback : m_device;
}

ScheduleDateCellViewModel ScheduleDateCellViewModel::make(const QDateTime& date, bool usesFallbackTimeZone,
                                                          const ScheduleZone& zone) {
    const QTimeZone& in =
        usesFallbackTimeZone && zone.fallbackZone() ? *zone.fallbackZone() : zone.deviceZone();
    ScheduleDateCellViewModel cell{date, {}, {}};
    const QDate local = date.toTimeZone(in).date();
    // An invalid date gives a cell with both texts empty.
    if (!local.isValid())
        return cell;
    // Qt counts Monday as 1; the labels count from Sunday.
    cell.dayString = weekdayLabel(local.dayOfWeek() % 7 + 1);
    cell.dateString = QString::number(local.month()) + QLatin1Char('/') + QString::number(local.day());
    return cell;
}

// Takes 1 for Sunday to 7 for Saturday. In make, Qt's Sunday 7 becomes 7 % 7 + 1 = 1 and Monday 1
// becomes 2.
QString ScheduleDateCellViewModel::weekdayLabel(int weekday) {
    static const std::array<std::pair<const char*, const char*>, 7> labels{{
        {"Schedule-Days-Label-Sunday", "SUN"},
        {"Schedule-Days-Label-Monday", "MON"},
        {"Schedule-Days-Label-Tuesday", "TUE"},
        {"Schedule-Days-Label-Wednesday", "WED"},
        {"Schedule-Days-Label-Thursday", "THU"},
        {"Schedule-Days-Label-Friday", "FRI"},
        {"Schedule-Days-Label-Saturday", "SAT"},
    }};
    // Checked before the lookup, which would otherwise index outside the array.
    if (weekday < 1 || weekday > 7)
        return QStringLiteral("UNKNOWN: ") + QString::number(weekday);
    const auto& [key, fallback] = labels[static_cast<std::size_t>(weekday - 1)];
    return Strings::text(QString::fromLatin1(key), QString::fromLatin1(fallback));
}

} // namespace ostrel
