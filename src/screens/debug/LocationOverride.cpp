#include "screens/debug/LocationOverride.h"

#include "screens/debug/DebugText.h"

#include "station/DebugLocationOverride.h"

#include <QQmlEngine>

#include <cmath>

namespace ostrel {

namespace {
bool validCoordinate(double latitude, double longitude) {
    return std::abs(latitude) <= 90 && std::abs(longitude) <= 180;
}
} // namespace

LocationOverrideTool::LocationOverrideTool(LocationOverrideSources sources, QObject* parent)
    : DebugTool(QStringLiteral("Geo Location"), parent)
    , m_sources(std::move(sources)) {
    if (m_sources.productionInUse())
        resetLocationOverride();
    m_showsUserLocation = !inForce();
    loadStations();
}

LocationOverrideTool::~LocationOverrideTool() = default;

QUrl LocationOverrideTool::page() const {
    return QUrl(QStringLiteral("qrc:/Ostrel/Debug/LocationOverridePage.qml"));
}

bool LocationOverrideTool::overrideOn() const {
    return m_sources.override && m_sources.override->enabled() && !m_sources.productionInUse();
}

bool LocationOverrideTool::inForce() const {
    return overrideOn() && m_sources.override->inForce();
}

QString LocationOverrideTool::label() const {
    return m_sources.productionInUse() ? QStringLiteral("Location override not available for prod config")
                                       : QStringLiteral("Override Device Location");
}

QVariantList LocationOverrideTool::stations() const {
    QVariantList tiles;
    for (const auto& tile : m_tiles)
        tiles.push_back(QVariant::fromValue(static_cast<QObject*>(tile.get())));
    return tiles;
}

void LocationOverrideTool::appear() {
    fillFields(m_sources.currentLocation());
    placePin();
}

void LocationOverrideTool::loadStations() {
    m_sources.remoteStations(
        m_lifetime.bind([this](std::vector<OstrelStationDTO> stations) { setStations(std::move(stations)); }),
        m_lifetime.bind([this] {
            // The packaged list stands in; without it the collection stays as it was.
            if (auto packaged = m_sources.packagedStations())
                setStations(packaged->value_or(std::vector<OstrelStationDTO>{}));
        }));
}

void LocationOverrideTool::setStations(std::vector<OstrelStationDTO> stations) {
    m_stations = std::move(stations);
    m_tiles.clear();
    m_selected = -1;
    const auto chosen = m_sources.override ? m_sources.override->station() : std::nullopt;
    for (size_t i = 0; i < m_stations.size(); ++i) {
        auto tile = std::make_unique<StationTile>();
        // The page reads the tiles; they stay the tool's.
        QQmlEngine::setObjectOwnership(tile.get(), QQmlEngine::CppOwnership);
        tile->configure(m_stations[i]);
        m_tiles.push_back(std::move(tile));
        if (chosen && *chosen == m_stations[i])
            m_selected = static_cast<int>(i);
    }
    emit stationsChanged();
    emit changed();
}

void LocationOverrideTool::fillFields(const std::optional<GeoPosition>& location) {
    if (!location)
        return;
    m_latitudeText = decimalText(location->latitude);
    m_longitudeText = decimalText(location->longitude);
    emit fieldsChanged();
}

void LocationOverrideTool::placePin() {
    // Out of force the current location is the device's own.
    const bool override = inForce();
    m_pin = override ? m_sources.currentLocation() : std::nullopt;
    m_device = !override && m_showsUserLocation ? m_sources.currentLocation() : std::nullopt;
    emit changed();
}

void LocationOverrideTool::clearStationSelection() {
    m_selected = -1;
    if (m_sources.override)
        m_sources.override->setStation(std::nullopt);
}

void LocationOverrideTool::resetLocationOverride() {
    clearStationSelection();
    // The stored position stays for the next time the override is turned on.
    m_showsUserLocation = true;
    placePin();
}

void LocationOverrideTool::setOverride(bool enabled) {
    if (!m_sources.override)
        return;
    if (!m_sources.productionInUse() && enabled != m_sources.override->enabled()) {
        m_sources.override->setEnabled(enabled);
        m_sources.replaceLocationService(enabled);
    }
    if (inForce()) {
        m_showsUserLocation = false;
        m_latitudeText.clear();
        m_longitudeText.clear();
        emit fieldsChanged();
        placePin();
    } else {
        resetLocationOverride();
    }
}

void LocationOverrideTool::typeLatitude(const QString& text) {
    m_latitudeText = text;
    applyTypedCoordinates();
}

void LocationOverrideTool::typeLongitude(const QString& text) {
    m_longitudeText = text;
    applyTypedCoordinates();
}

void LocationOverrideTool::storeLocation(GeoPosition position) {
    m_sources.override->setStoredLocation(position);
    DebugLocationOverride* override = m_sources.override;
    auto setGeoZip = m_sources.setGeoZip;
    // The geocoded ZIP comes later and stays in force over one set meanwhile.
    m_sources.reverseGeocodeZip(position, [setGeoZip, override, position](std::optional<std::string> zip) {
        if (zip && override->inForce() && override->storedLocation() == position)
            setGeoZip(*zip);
    });
}

void LocationOverrideTool::applyTypedCoordinates() {
    if (!inForce())
        return;
    // Both fields as they show now, whoever wrote them.
    const auto latitude = parseDecimal(m_latitudeText);
    const auto longitude = parseDecimal(m_longitudeText);
    if (latitude && longitude && validCoordinate(*latitude, *longitude)) {
        storeLocation(GeoPosition{*latitude, *longitude});
        clearStationSelection();
    }
    placePin();
}

void LocationOverrideTool::chooseStation(int index) {
    if (index < 0 || index >= static_cast<int>(m_stations.size()))
        return;
    if (!inForce()) {
        // Only the highlight moves.
        m_selected = index;
        emit changed();
        return;
    }
    const OstrelStationDTO station = m_stations[static_cast<size_t>(index)];
    m_selected = index;
    m_sources.override->setStation(station);
    storeLocation(GeoPosition{station.latitude, station.longitude});
    m_sources.setGeoZip(station.zipCode);
    m_showsUserLocation = false;
    m_latitudeText = decimalText(station.latitude);
    m_longitudeText = decimalText(station.longitude);
    emit fieldsChanged();
    placePin();
}

} // namespace ostrel
