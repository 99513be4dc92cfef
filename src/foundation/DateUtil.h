#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <vector>

namespace ostrel {

/// A date range whose ends lie on time-step boundaries.
struct RoundedDateRange {
    QDateTime startDate;
    QDateTime endDate;
    bool operator==(const RoundedDateRange&) const = default;
};

/// What the time-step windows take from the running app: the configured step
/// ("time_step_minutes"), the device's time zone and the current instant.
struct TimeStepDefaults {
    int stepMinutes = 0;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    QDateTime now;
};

/// The app's date handling. Every text form uses the C locale and the Gregorian calendar,
/// whatever the device is set to.
namespace DateUtil {

/// "2017-05-01T16:00:00+00:00": UTC, with a numeric offset, never "Z".
QString iso8601String(const QDateTime& date);
/// Reads "yyyy-MM-ddTHH:mm:ss±hh:mm", then "yyyy-MM-ddTHH:mm:ss" as UTC, then
/// "yyyy-MM-ddTHH:mm:ss.SSS<zone>" with a zone name such as GMT, UTC, EST or GMT-5.
/// Anything else (a date alone, trailing text) gives none.
std::optional<QDateTime> dateFromISO8601String(const QString& text);

/// "01:01:01" for 3661 seconds; hours are not limited to two digits.
QString durationString(double seconds);
/// Whole minutes, halves away from zero.
std::int64_t minutesFromSeconds(double seconds);

/// "05/01/2017" in the given zone.
QString monthDayYearString(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
/// "2017-05-01 12:00:00 GMT-4" ("yyyy-MM-dd HH:mm:ss zzz") in the given zone.
QString dateTimeZoneString(const QDateTime& date, const QTimeZone& zone = QTimeZone::systemTimeZone());
/// Reads a provider's authorisation expiry, "2017/05/01 12:00:00 GMT -0400".
std::optional<QDateTime> dateFromAuthExpirationString(const QString& text);
/// The HTTP date form, "Mon, 01 May 2017 16:00:00 GMT", both ways.
QString rfc1123String(const QDateTime& date);
std::optional<QDateTime> dateFromRfc1123String(const QString& text);

/// The window of `stepMinutes` steps (the configured step when none) in `timeZone` (the
/// device's when none) from the step that holds `from` to the first boundary at or after
/// `to`; zones east of GMT get one step more. A step of zero or less does not round.
RoundedDateRange timeStepWindow(const QDateTime& from, const QDateTime& to, std::optional<int> stepMinutes,
                                std::optional<QTimeZone> timeZone, const TimeStepDefaults& defaults);

/// Windows of about `spanSeconds` covering [from, to], nearest to now first, alternately
/// reaching into the past and the future. An empty range or a span of zero or less gives
/// no windows.
std::vector<RoundedDateRange> timeStepWindows(const QDateTime& from, const QDateTime& to, double spanSeconds,
                                              std::optional<int> stepMinutes,
                                              std::optional<QTimeZone> timeZone,
                                              const TimeStepDefaults& defaults);

/// The start of the window that holds the moment `days` calendar days before now, as
/// seconds since 1970 or as ISO text.
double timestamp(int daysAgo, const TimeStepDefaults& defaults);
QString iso8601String(int daysAgo, const TimeStepDefaults& defaults);

/// A stored timestamp (seconds since 1970, to the millisecond) and back; the date is in UTC.
double timestampOf(const QDateTime& date);
QDateTime dateFromTimestamp(double timestamp);
/// The stored timestamp of an ISO text, read as dateFromISO8601String reads it.
std::optional<double> timestampFromISO8601String(const QString& text);

/// Whole seconds from a stored timestamp (seconds since 1970) to now, toward zero. A
/// timestamp that is not a number, or whose age does not fit, counts as very old.
std::int64_t ageInSeconds(double timestamp, double nowSince1970);

} // namespace DateUtil
} // namespace ostrel
