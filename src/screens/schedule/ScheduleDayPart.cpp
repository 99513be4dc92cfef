/*
 * Divides the day at 2, 8, 20 and 23 o'clock and cuts a span of time into table sections along
 * those hours. Only the start hours and the wrapping successor are stated; cutoffs are derived
 * from them, so a changed start hour also moves the end of the part before it. formSections chains
 * its sections, seeking each cutoff from the previous one.
 */
#include "screens/schedule/ScheduleDayPart.h"

#include "screens/schedule/ScheduleCalendar.h"

namespace ostrel {

namespace DayParts {

std::optional<ScheduleDayPart> fromRaw(int raw) {
    // Checked before the cast: startHour would take a value outside the four for late night and
    // answer 23.
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<ScheduleDayPart>(raw);
}

const std::vector<ScheduleDayPart>& all() {
    static const std::vector<ScheduleDayPart> parts{ScheduleDayPart::latenight, ScheduleDayPart::dawn,
                                                    ScheduleDayPart::day, ScheduleDayPart::primetime};
    return parts;
}

ScheduleDayPart next(ScheduleDayPart part) {
    // Needs the enumerators consecutive from 0: primetime is 3, and (3 + 1) % 4 wraps to late
    // night.
    return static_cast<ScheduleDayPart>((static_cast<int>(part) + 1) % 4);
}

int startHour(ScheduleDayPart part) {
    switch (part) {
    case ScheduleDayPart::dawn:
        return 2;
    case ScheduleDayPart::day:
        return 8;
    case ScheduleDayPart::primetime:
        return 20;
    case ScheduleDayPart::latenight:
        break;
    }
    return 23;
}

int cutoffHour(ScheduleDayPart part) {
    return startHour(next(part));
}

QDateTime startDate(ScheduleDayPart part, const QDateTime& date, const QTimeZone& zone) {
    return ScheduleCalendar::atHour(date, startHour(part), zone);
}

std::map<QDateTime, ScheduleDayPart> cutoffDates(const QDateTime& date, const QTimeZone& zone) {
    std::map<QDateTime, ScheduleDayPart> cutoffs;
    // The map orders by time: 02:00 late night, 08:00 dawn, 20:00 day, 23:00 primetime.
    // formSections relies on this to find the first cutoff after its start.
    for (ScheduleDayPart part : all())
        cutoffs.emplace(ScheduleCalendar::atHour(date, cutoffHour(part), zone), part);
    return cutoffs;
}

ScheduleDayPart partAt(const QDateTime& date, const QTimeZone& zone) {
    // Tested from the latest start back: 21:30 fails 23:00 and passes 20:00. At 01:00 all four
    // tests fail, which leaves the late night begun the evening before.
    if (date >= startDate(ScheduleDayPart::latenight, date, zone))
        return ScheduleDayPart::latenight;
    if (date >= startDate(ScheduleDayPart::primetime, date, zone))
        return ScheduleDayPart::primetime;
    if (date >= startDate(ScheduleDayPart::day, date, zone))
        return ScheduleDayPart::day;
    if (date >= startDate(ScheduleDayPart::dawn, date, zone))
        return ScheduleDayPart::dawn;
    return ScheduleDayPart::latenight;
}

} // namespace DayParts

std::vector<ScheduleTableSection> formSections(const QDateTime& start, const QDateTime& end,
                                               const QTimeZone& zone) {
    std::vector<ScheduleTableSection> sections;
    if (!start.isValid() || !end.isValid())
        return sections;
    std::optional<ScheduleTableSection> current;
    // Strictly later, so a start at 20:00 sharp opens primetime, not the day part that ends there.
    for (const auto& [cutoff, part] : DayParts::cutoffDates(start, zone))
        if (cutoff > start) {
            current = ScheduleTableSection{cutoff, part};
            break;
        }
    // After 23:00 the first section is the late night that ends on the following day.
    if (!current)
        current =
            ScheduleTableSection{ScheduleCalendar::nextAtHour(start, 2, zone), ScheduleDayPart::latenight};
    // From 21:00 to 03:00 the next day this yields primetime until 23:00, late night until 02:00
    // and dawn until 08:00.
    while (true) {
        sections.push_back(*current);
        const ScheduleDayPart part = DayParts::next(current->dayPart);
        ScheduleTableSection following{
            ScheduleCalendar::nextAtHour(current->cutoffDate, DayParts::cutoffHour(part), zone), part};
        if (following.cutoffDate >= end) {
            sections.push_back(following);
            break;
        }
        current = following;
    }
    return sections;
}

} // namespace ostrel
