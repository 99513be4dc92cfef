/*
 * Converts dates between QDateTime, several fixed text forms and seconds since 1970, and cuts date
 * ranges into windows aligned to time steps. The readers match a whole pattern, turn the zone into
 * an offset in seconds and give a UTC date, or none when a part is out of range. timeStepWindow
 * does the rounding in seconds shifted to local time; timeStepWindows and timestamp build on it.
 * These three take the current instant from TimeStepDefaults, and an invalid one there means the
 * system clock, so a set value makes results repeatable.
 */
#include "foundation/DateUtil.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <limits>

namespace ostrel::DateUtil {
namespace {

// Seconds from 1970 to the reference date the time-step boundaries count from (2001-01-01 UTC).
constexpr double kReferenceDate = 978307200.0;

int number(const QRegularExpressionMatch& m, int group) {
    return m.capturedView(group).toInt();
}

// A wall-clock date and time read from captures 1-6 (and milliseconds from 7 when given) at a fixed offset.
std::optional<QDateTime> dateAt(const QRegularExpressionMatch& m, int offsetSeconds, int msecGroup = 0) {
    // QDate and QTime do the range checks: 30 February, hour 24 or second 60 is invalid and gives
    // none rather than rolling over.
    const QDate day(number(m, 1), number(m, 2), number(m, 3));
    const QTime time(number(m, 4), number(m, 5), number(m, 6), msecGroup ? number(m, msecGroup) : 0);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    // The offset says how far the text's clock is ahead of UTC, so 12:00 at -14400 becomes 16:00
    // UTC.
    return QDateTime(day, time, QTimeZone(offsetSeconds)).toUTC();
}

// Gives seconds east of UTC: "-", "04", "30" becomes -(14400 + 1800) = -16200. Missing minutes
// count as zero, and the sign applies to hours and minutes together.
std::optional<int> offsetFromSign(QStringView sign, QStringView hours, QStringView minutes) {
    const int h = hours.toInt();
    const int m = minutes.isEmpty() ? 0 : minutes.toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return (sign == u"-" ? -1 : 1) * (h * 3600 + m * 60);
}

// Short zone names as they appear in server texts.
std::optional<int> offsetOfZoneName(const QString& name) {
    static const QRegularExpression gmtOffset(QStringLiteral("^(?:GMT|UTC)([+-])(\\d{1,2})(?::?(\\d{2}))?$"));
    if (name == u"GMT" || name == u"UTC" || name == u"Z")
        return 0;
    if (const auto m = gmtOffset.match(name); m.hasMatch())
        return offsetFromSign(m.capturedView(1), m.capturedView(2), m.capturedView(3));
    static const std::pair<const char16_t*, int> kNames[] = {
        {u"EST", -5}, {u"EDT", -4},  {u"CST", -6},  {u"CDT", -5},  {u"MST", -7}, {u"MDT", -6}, {u"PST", -8},
        {u"PDT", -7}, {u"AKST", -9}, {u"AKDT", -8}, {u"HST", -10}, {u"BST", 1},  {u"CET", 1},  {u"CEST", 2},
    };
    // Standard and summer time have separate entries with fixed offsets, so the date plays no
    // part: "EST" is -18000 even in July. Names are matched with case, and an unlisted one gives
    // none.
    for (const auto& [zone, hours] : kNames) {
        if (name == QStringView(zone))
            return hours * 3600;
    }
    return std::nullopt;
}

// A zone's short name as servers write it: its abbreviation ("EDT"), or "GMT" with the offset
// in hours ("GMT-4", "GMT+5:30") where the zone has none. Qt writes such zones "UTC-04".
QString shortZoneName(const QTimeZone& zone, const QDateTime& at) {
    QString abbreviation = zone.abbreviation(at);
    if (!abbreviation.isEmpty() && !abbreviation.startsWith(u"UTC"))
        return abbreviation;
    const int offset = zone.offsetFromUtc(at);
    if (offset == 0)
        return QStringLiteral("GMT");
    // The sign is written separately, so the split works on the absolute value: -12600 seconds is
    // 210 minutes, which gives 3 and 30 and the name "GMT-3:30".
    const int minutes = std::abs(offset) / 60;
    QString name = QStringLiteral("GMT") + (offset < 0 ? u'-' : u'+') + QString::number(minutes / 60);
    if (minutes % 60)
        name += u':' + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return name;
}

// The offset is the one in force at the current instant, not at the date being rounded. An invalid
// zone counts as UTC.
double offsetSeconds(const QTimeZone& zone, const QDateTime& now) {
    const QDateTime at = now.isValid() ? now : QDateTime::currentDateTimeUtc();
    return zone.isValid() ? double(zone.offsetFromUtc(at)) : 0.0;
}

} // namespace

QString iso8601String(const QDateTime& date) {
    return QLocale::c().toString(date.toUTC(), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
           QStringLiteral("+00:00");
}

// The three patterns exclude one another: a zone without a fraction, neither, or a fraction with a
// zone that begins with a letter. "2017-05-01T12:00:00.250EDT" takes the last one and gives
// 16:00:00.250 UTC.
std::optional<QDateTime> dateFromISO8601String(const QString& text) {
    static const QRegularExpression withOffset(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):?(\\d{2}))$"));
    static const QRegularExpression plain(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})$"));
    static const QRegularExpression withMillis(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{3})([A-Za-z]{1,5}(?:[+-"
                       "]\\d{1,2}(?::?\\d{2})?)?)$"));
    if (const auto m = withOffset.match(text); m.hasMatch()) {
        // Groups 8 to 10 are empty when group 7 caught the "Z", so that case must not go through
        // offsetFromSign.
        const auto offset = m.capturedLength(7)
                                ? std::optional<int>(0)
                                : offsetFromSign(m.capturedView(8), m.capturedView(9), m.capturedView(10));
        if (offset)
            return dateAt(m, *offset);
        return std::nullopt;
    }
    if (const auto m = plain.match(text); m.hasMatch())
        return dateAt(m, 0);
    if (const auto m = withMillis.match(text); m.hasMatch()) {
        if (const auto offset = offsetOfZoneName(m.captured(8)))
            return dateAt(m, *offset, 7);
    }
    return std::nullopt;
}

// Each part is floored first because "%02.f" rounds: 59.9 seconds would otherwise print as 60.
// snprintf cuts the text to the buffer, so a huge value cannot overrun it.
QString durationString(double x) {
    const double hours = std::floor(x / 3600);
    const double minutes = std::floor(std::fmod(x / 60, 60));
    const double seconds = std::floor(std::fmod(x, 60));
    char text[96];
    std::snprintf(text, sizeof text, "%02.f:%02.f:%02.f", hours, minutes, seconds);
    return QString::fromLatin1(text);
}

std::int64_t minutesFromSeconds(double seconds) {
    const double minutes = std::round(seconds / 60);
    // Casting a double that does not fit the integer type is undefined, so infinities, NaN and
    // values near the 64-bit limit become 0 first.
    if (!std::isfinite(minutes) || std::fabs(minutes) >= 9.2e18)
        return 0;
    return static_cast<std::int64_t>(minutes);
}

QString monthDayYearString(const QDateTime& date, const QTimeZone& zone) {
    return QLocale::c().toString(date.toTimeZone(zone), QStringLiteral("MM/dd/yyyy"));
}

QString dateTimeZoneString(const QDateTime& date, const QTimeZone& zone) {
    // The zone name is taken at this same date, so it follows summer time: New York gives a
    // different name in July than in January.
    const QDateTime local = date.toTimeZone(zone);
    return QLocale::c().toString(local, QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + shortZoneName(zone, local);
}

// Groups 1 to 6 must stay in the order year, month, day, hour, minute, second, because dateAt
// reads them by position.
std::optional<QDateTime> dateFromAuthExpirationString(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2}) GMT ([+-])(\\d{2})(\\d{2})$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto offset = offsetFromSign(m.capturedView(7), m.capturedView(8), m.capturedView(9));
    return offset ? dateAt(m, *offset) : std::nullopt;
}

QString rfc1123String(const QDateTime& date) {
    // The C locale keeps day and month names English, and the conversion to UTC is what makes the
    // fixed " GMT" true.
    return QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
           QStringLiteral(" GMT");
}

std::optional<QDateTime> dateFromRfc1123String(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), (\\d{2}) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) (\\d{4}) "
        "(\\d{2}):(\\d{2}):(\\d{2}) (GMT|UTC)$"));
    static const QStringList months = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                       QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                       QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                       QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Here the day comes before the month and the year, so dateAt does not fit. The pattern admits
    // only listed months, so indexOf finds one: "May" is at 4 and becomes 5.
    const QDate day(m.capturedView(4).toInt(), int(months.indexOf(m.captured(3))) + 1,
                    m.capturedView(2).toInt());
    const QTime time(m.capturedView(5).toInt(), m.capturedView(6).toInt(), m.capturedView(7).toInt());
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, QTimeZone::utc());
}

// Example with 60-minute steps in UTC: 10:20 to 12:05 starts at 10:00, needs ceil(125 / 60) = 3
// steps and ends at 13:00. In a zone one hour east the same range ends one step later, at 14:00
// UTC. West of GMT or in UTC, equal ends that lie exactly on a boundary give an empty window.
RoundedDateRange timeStepWindow(const QDateTime& from, const QDateTime& to, std::optional<int> stepMinutes,
                                std::optional<QTimeZone> timeZone, const TimeStepDefaults& defaults) {
    const std::int64_t minutes = stepMinutes.value_or(defaults.stepMinutes);
    if (minutes <= 0)
        return {from.toUTC(), to.toUTC()}; // nothing to round to
    const double s = double(minutes * 60);
    const double o = offsetSeconds(timeZone.value_or(defaults.timeZone), defaults.now);

    // Adding the offset makes boundaries fall on local clock times: a step of 1440 minutes starts
    // at local midnight. The offset is taken off again in the returned dates.
    const double f = timestampOf(from) - kReferenceDate + o;
    double r = std::fmod(f, s);
    // fmod keeps the sign of f: with f = -100 and s = 3600 it gives -100, which becomes 3500, so
    // b0 is -3600 and not 0.
    if (r < 0)
        r += s; // round down also before the reference date
    const double b0 = f - r;
    const double t = timestampOf(to) - kReferenceDate;
    double b = b0;
    if (b0 - o < t) {
        double k = std::ceil((t + o - b0) / s);
        // Guards against a quotient that floating-point rounding left just short: the end must not
        // lie before `to`.
        while (b0 + k * s - o < t)
            k += 1;
        b = b0 + k * s;
    }
    if (o > 0)
        b += s; // zones east of GMT get one step more
    return {dateFromTimestamp(b0 - o + kReferenceDate), dateFromTimestamp(b - o + kReferenceDate)};
}

std::vector<RoundedDateRange> timeStepWindows(const QDateTime& from, const QDateTime& to, double span,
                                              std::optional<int> stepMinutes,
                                              std::optional<QTimeZone> timeZone,
                                              const TimeStepDefaults& defaults) {
    std::vector<RoundedDateRange> windows;
    if (!from.isValid() || !to.isValid() || !(from < to) || !(span > 0) || !std::isfinite(span))
        return windows;
    const QDateTime now = defaults.now.isValid() ? defaults.now : QDateTime::currentDateTimeUtc();
    const double lower = timestampOf(from);
    const double upper = timestampOf(to);
    // Both marks start one span after the step that holds now, so the first backward window covers
    // the present. Example: now 12:03, 10-minute steps in UTC, span 60 minutes, range 10:00 to
    // 14:00. The marks start at 13:00 and the windows are 12-13, 13-14, 11-12 and 10-11.
    const double n = timestampOf(timeStepWindow(now, now, stepMinutes, timeZone, defaults).startDate);
    double back = n + span;
    double fwd = n + span;
    bool backwards = true;
    while (back > lower || fwd < upper) {
        double start = 0;
        double end = 0;
        if (backwards) {
            end = std::min(upper, back);
            start = std::max(lower, end - span);
        } else {
            start = std::max(lower, fwd);
            end = std::min(upper, start + span);
        }
        backwards = !backwards;
        // A side that is used up, or a range that lies wholly ahead of or behind now, yields
        // nothing on its turn; the other direction goes on.
        if (end > start) {
            const RoundedDateRange w = timeStepWindow(dateFromTimestamp(start), dateFromTimestamp(end),
                                                      stepMinutes, timeZone, defaults);
            windows.push_back(w);
            // The marks follow the rounded ends, so the next window starts where this one really
            // reaches. min and max keep a window on one side from pulling back the mark of the
            // other.
            back = std::min(back, timestampOf(w.startDate));
            fwd = std::max(fwd, timestampOf(w.endDate));
        }
    }
    return windows;
}

double timestamp(int daysAgo, const TimeStepDefaults& defaults) {
    const QDateTime now = defaults.now.isValid() ? defaults.now : QDateTime::currentDateTimeUtc();
    // Days are subtracted in the local zone, so the clock time stays the same across a summer-time
    // change, where a day lasts 23 or 25 hours.
    const QDateTime then = now.toTimeZone(defaults.timeZone).addDays(-daysAgo);
    const QDateTime moment = then.isValid() ? then : now;
    return timestampOf(timeStepWindow(moment, moment, std::nullopt, std::nullopt, defaults).startDate);
}

QString iso8601String(int daysAgo, const TimeStepDefaults& defaults) {
    return iso8601String(dateFromTimestamp(timestamp(daysAgo, defaults)));
}

double timestampOf(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime dateFromTimestamp(double timestamp) {
    // Rounding matters, since 1.005 * 1000 comes out just under 1005 and truncation would lose a
    // millisecond.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(timestamp * 1000.0)),
                                          QTimeZone::utc());
}

std::optional<double> timestampFromISO8601String(const QString& text) {
    const auto date = dateFromISO8601String(text);
    return date ? std::optional(timestampOf(*date)) : std::nullopt;
}

// A timestamp slightly ahead of now gives a negative age: stored 110 and now 100 give -10. Callers
// that compare with a maximum age see it as fresh.
std::int64_t ageInSeconds(double stored, double now) {
    const double age = now - stored;
    constexpr double kLimit = 9.2e18; // within int64 range
    if (std::isnan(age) || age >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (age <= -kLimit)
        return std::numeric_limits<std::int64_t>::max(); // a corrupt timestamp far in the future
    return static_cast<std::int64_t>(age);
}

} // namespace ostrel::DateUtil
