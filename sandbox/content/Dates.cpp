/*
 * Converts between seconds since the Unix epoch and the API's fixed-width date text. Both
 * directions work in UTC and ignore the machine's time zone. The offset of a parsed date is folded
 * into the seconds, so formatting the result gives the same instant with "+00:00", not the
 * original text.
 */
#include "content/Dates.h"

#include <cstdio>
#include <ctime>

namespace sandbox::content {

std::string formatDate(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d+00:00", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::optional<std::int64_t> parseDate(const std::string& text) {
    // 0123456789012345678901234
    // yyyy-MM-ddTHH:mm:ss+hh:mm
    if (text.size() != 25)
        return std::nullopt;
    // Reads n digits from a fixed position and fails on anything else, signs and spaces included.
    // The length check above keeps every index in range.
    const auto digits = [&](std::size_t at, std::size_t n, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second, offH, offM;
    if (!digits(0, 4, year) || text[4] != '-' || !digits(5, 2, month) || text[7] != '-' ||
        !digits(8, 2, day) || text[10] != 'T' || !digits(11, 2, hour) || text[13] != ':' ||
        !digits(14, 2, minute) || text[16] != ':' || !digits(17, 2, second) ||
        (text[19] != '+' && text[19] != '-') || !digits(20, 2, offH) || text[22] != ':' ||
        !digits(23, 2, offM))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 ||
        offH > 23 || offM > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm normalises instead of failing: 31 April becomes 1 May, so the day read back is 1, not
    // 31, and the date is refused.
    const std::time_t made = timegm(&tm);
    std::tm check{};
    gmtime_r(&made, &check);
    if (check.tm_mday != day) // 31 April and the like
        return std::nullopt;
    const std::int64_t local = static_cast<std::int64_t>(made);
    // Local time is UTC plus the offset, hence the subtraction: "+05:30" is 19800 seconds, so
    // 12:00 there is 06:30 UTC.
    const std::int64_t offset = (offH * 3600 + offM * 60) * (text[19] == '-' ? -1 : 1);
    return local - offset;
}

} // namespace sandbox::content
