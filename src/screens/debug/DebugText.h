#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace ostrel {

/// "0.85", "2.0", "1e+300", "nan": fifteen significant digits in the C locale, with ".0" added
/// where the text has no point and no exponent.
QString decimalText(double value);

/// A value that may be missing as the menu shows it: the value itself, or "none".
QString valueOrNone(const std::optional<QString>& text);
QString valueOrNone(const std::optional<bool>& value);
QString truthText(bool value);

/// A configuration value as the editor shows it: arrays as "[a, b]", integers and strings as they
/// are, booleans as "true"/"false", null as nothing, and anything else (a fraction, an object)
/// as "PARSE ERROR: " and its JSON.
QString configValueText(const nlohmann::json& value);

/// The whole text as a number in the C locale (strtod's syntax); none when any of it is left over,
/// it starts with white space or holds a character beyond ASCII.
std::optional<double> parseDecimal(const QString& text);
/// The whole text as a decimal integer with an optional sign, within 64 bits.
std::optional<long long> parseInteger(const QString& text);

} // namespace ostrel
