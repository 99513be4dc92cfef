/*
 * Formats one station record into the texts of its tile, the call sign, coordinates and place, and
 * announces them together with one changed signal.
 */
#include "screens/schedule/StationTile.h"

#include <cmath>
#include <cstdio>

namespace ostrel {

QString stationCoordinate(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // snprintf follows the C locale, which the app never changes.
    char buffer[40];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::fromLatin1(buffer);
    // A whole number still reads as a decimal: 41 prints as "41" and becomes "41.0", while "1e+20"
    // stays as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

void StationTile::configure(const std::optional<OstrelStationDTO>& station) {
    if (!station)
        return;
    m_callSign = QString::fromStdString(station->callSign);
    m_coordinates =
        stationCoordinate(station->latitude) + QStringLiteral(", ") + stationCoordinate(station->longitude);
    m_location = QString::fromStdString(station->city) + QStringLiteral(", ") +
                 QString::fromStdString(station->zipCode);
    emit changed();
}

} // namespace ostrel
