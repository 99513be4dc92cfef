/*
 * Turns a station record into the three texts of a tile, with pairs joined by a comma.
 */
#include "screens/debug/StationTile.h"

#include "screens/debug/DebugText.h"

namespace ostrel {

void StationTile::configure(const std::optional<OstrelStationDTO>& station) {
    if (!station)
        return;
    m_callSign = QString::fromStdString(station->callSign);
    m_coordinates = decimalText(station->latitude) + QStringLiteral(", ") + decimalText(station->longitude);
    m_location = QString::fromStdString(station->city) + QStringLiteral(", ") +
                 QString::fromStdString(station->zipCode);
    // One signal serves all three properties, so it follows the last assignment.
    emit changed();
}

} // namespace ostrel
