/*
 * Turns clock times in a zone into instants, reads clock fields back from instants, and finds a
 * zone by its name. The first atHour settles times that a clock change skips or repeats, and the
 * other functions that build an instant go through it, so they inherit its answers. No state is
 * kept between calls apart from a constant table.
 */
#include "screens/schedule/ScheduleCalendar.h"

#include <QString>

#include <algorithm>
#include <array>
#include <utility>

namespace ostrel::ScheduleCalendar {

QDateTime atHour(const QDate& date, int hourOfDay, const QTimeZone& zone) {
    // The clock time read as if it were UTC; the zone's offsets around it give the candidates.
    const QDateTime naive(date, QTime(hourOfDay, 0), QTimeZone::utc());
    const qint64 local = naive.toSecsSinceEpoch();
    // Two days is more than any zone's offset from UTC, so these probes fall on either side of a
    // clock change near the wanted time.
    const int before = zone.offsetFromUtc(naive.addSecs(-2 * 86400));
    const int after = zone.offsetFromUtc(naive.addSecs(2 * 86400));
    std::optional<qint64> first;
    for (int offset : {before, after, zone.offsetFromUtc(naive)}) {
        const qint64 utc = local - offset;
        const QDateTime candidate = QDateTime::fromSecsSinceEpoch(utc, QTimeZone::utc());
        // A candidate counts only if the zone's own offset at that instant leads back to the
        // wanted clock time. When New York falls back, 1:00 fits both 05:00 and 06:00 UTC, and the
        // earlier one is kept.
        if (utc + zone.offsetFromUtc(candidate) == local && (!first || utc < *first))
            first = utc;
    }
    // In a gap the clock skips the time: the instant the gap ends shows the next existing time.
    const qint64 utc = first ? *first : local - before;
    // When New York springs forward, 2:00 fits no candidate; the offset before the change, five
    // hours, gives 07:00 UTC, which shows as 3:00.
    return QDateTime::fromSecsSinceEpoch(utc, zone);
}

QDateTime atHour(const QDateTime& day, int hourOfDay, const QTimeZone& zone) {
    return atHour(day.toTimeZone(zone).date(), hourOfDay, zone);
}

QDateTime nextAtHour(const QDateTime& after, int hourOfDay, const QTimeZone& zone) {
    QDate date = after.toTimeZone(zone).date();
    for (int i = 0; i < 3; ++i, date = date.addDays(1)) {
        QDateTime candidate = atHour(date, hourOfDay, zone);
        // An exact match counts as passed: asked at 18:00:00 for hour 18, this moves on to the
        // next day.
        if (candidate > after)
            return candidate;
    }
    return atHour(date, hourOfDay, zone);
}

QDateTime startOfDay(const QDateTime& date, const QTimeZone& zone) {
    return atHour(date, 0, zone);
}

int dayOfMonth(const QDateTime& date, const QTimeZone& zone) {
    return date.toTimeZone(zone).date().day();
}

int hour(const QDateTime& date, const QTimeZone& zone) {
    return date.toTimeZone(zone).time().hour();
}

int minute(const QDateTime& date, const QTimeZone& zone) {
    return date.toTimeZone(zone).time().minute();
}

QDateTime sameTimeOn(const QDateTime& day, const QDateTime& time, const QTimeZone& zone) {
    const QDateTime start = atHour(day, hour(time, zone), zone);
    // The minutes are added as elapsed time and the seconds of `time` are dropped: 20:30:45
    // becomes 20:00 plus 1800 seconds. On a day that skips 2:00, a time of 2:30 gives 3:30.
    return start.addSecs(60LL * minute(time, zone));
}

std::optional<QTimeZone> zoneNamed(const QString& name) {
    static const std::array<std::pair<const char*, const char*>, 22> abbreviations{{
        {"ET", "America/New_York"},
        {"EST", "America/New_York"},
        {"EDT", "America/New_York"},
        {"CT", "America/Chicago"},
        {"CST", "America/Chicago"},
        {"CDT", "America/Chicago"},
        {"MT", "America/Denver"},
        {"MST", "America/Denver"},
        {"MDT", "America/Denver"},
        {"PT", "America/Los_Angeles"},
        {"PST", "America/Los_Angeles"},
        {"PDT", "America/Los_Angeles"},
        {"AKT", "America/Anchorage"},
        {"AKST", "America/Anchorage"},
        {"AKDT", "America/Anchorage"},
        {"HT", "Pacific/Honolulu"},
        {"HST", "Pacific/Honolulu"},
        {"AT", "America/Halifax"},
        {"AST", "America/Puerto_Rico"},
        {"GMT", "UTC"},
        {"UTC", "UTC"},
        {"Z", "UTC"},
    }};
    const QString upper = name.trimmed().toUpper();
    // The table is tried before the IANA names and ignores case. Standard and daylight forms share
    // a regional zone, so "EST" in July still shows New York's summer time.
    for (const auto& [abbreviation, iana] : abbreviations)
        if (upper == QLatin1String(abbreviation))
            return QTimeZone(iana);
    const QByteArray id = name.trimmed().toUtf8();
    if (!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone(id);
    return std::nullopt;
}

} // namespace ostrel::ScheduleCalendar
