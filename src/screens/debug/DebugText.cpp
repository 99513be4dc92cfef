#include "screens/debug/DebugText.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ostrel {

QString decimalText(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // snprintf follows the C locale, which the app never changes.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::fromLatin1(buffer);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

QString valueOrNone(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("none"));
}

QString valueOrNone(const std::optional<bool>& value) {
    return value ? truthText(*value) : QStringLiteral("none");
}

QString truthText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString configValueText(const nlohmann::json& value) {
    if (value.is_array()) {
        QStringList parts;
        for (const auto& element : value)
            parts << QString::fromStdString(element.dump());
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.is_number_integer())
        return QString::fromStdString(value.dump());
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return truthText(value.get<bool>());
    if (value.is_null())
        return {};
    return QStringLiteral("PARSE ERROR: ") + QString::fromStdString(value.dump());
}

namespace {
bool plainAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return !text.isEmpty() && !text.front().isSpace();
}
} // namespace

std::optional<double> parseDecimal(const QString& text) {
    if (!plainAscii(text))
        return std::nullopt;
    const QByteArray bytes = text.toLatin1();
    char* end = nullptr;
    const double value = std::strtod(bytes.constData(), &end);
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(const QString& text) {
    if (!plainAscii(text))
        return std::nullopt;
    const QByteArray bytes = text.toLatin1();
    qsizetype digitsFrom = (bytes.front() == '+' || bytes.front() == '-') ? 1 : 0;
    if (digitsFrom == bytes.size())
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < bytes.size(); ++i)
        if (bytes[i] < '0' || bytes[i] > '9')
            return std::nullopt;
    errno = 0;
    const long long value = std::strtoll(bytes.constData(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

} // namespace ostrel
