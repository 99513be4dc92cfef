#pragma once

#include <QString>

#include <optional>

namespace ostrel {

/// The patterns the app tests whole texts against.
enum class RegularExpression {
    Email,            // a plain e-mail address
    EmailWithSpecial, // also special characters and a quoted local part: what sign-up accepts
    AdvertisingId,    // a video id carrying the external platform's "_ANV_" marker
};

QString rawValue(RegularExpression expression);
/// The expression whose pattern is exactly `pattern`.
std::optional<RegularExpression> regularExpressionFromRawValue(const QString& pattern);

/// Whether the whole text, with its escape sequences removed, matches.
bool matches(RegularExpression expression, const QString& text);
bool matchesPattern(const QString& text, const QString& pattern);

/// Deletes the pairs backslash-space, backslash-backslash, backslash-quote and
/// backslash-at, in that order.
QString removingEscapeSequences(const QString& text);

} // namespace ostrel
