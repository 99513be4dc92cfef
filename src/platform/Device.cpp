/*
 * Models a phone or tablet whose size and model follow from the idiom fixed at construction, while
 * split screen, position, location permission and connection change through setters that emit a
 * signal. A connection monitor made here starts from the device's current status and then follows
 * its connectionChanged signal. The free functions turn text into an idiom or a position, and give
 * none for text they can't accept.
 */
#include "platform/Device.h"

#include <charconv>
#include <cmath>

namespace ostrel {

std::optional<DeviceIdiom> deviceIdiomFromName(std::string_view name) {
    if (name == "phone")
        return DeviceIdiom::phone;
    if (name == "tablet")
        return DeviceIdiom::tablet;
    return std::nullopt;
}

std::string_view deviceIdiomName(DeviceIdiom idiom) {
    return idiom == DeviceIdiom::tablet ? "tablet" : "phone";
}

std::optional<GeoPosition> geoPositionFromText(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    // from_chars skips no spaces and stops at the first character it can't use. So the part is
    // trimmed first, and the parse must end exactly at the part's end: " 40.7 " gives 40.7,
    // "40.7N" gives none.
    auto read = [](std::string_view part) -> std::optional<double> {
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        double value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars also accepts "nan" and "inf". NaN has to be refused here, because the range
        // comparisons below are false for it and would let it through.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    };
    const auto lat = read(text.substr(0, comma));
    // The split is at the first comma, so "1,2,3" leaves "2,3" as the second part, which read()
    // refuses.
    const auto lon = read(text.substr(comma + 1));
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180)
        return std::nullopt;
    return GeoPosition{*lat, *lon};
}

Device::Device(DeviceIdiom idiom, QObject* parent)
    : QObject(parent)
    , m_idiom(idiom)
    // A simulated device starts downtown, with location allowed.
    , m_position(GeoPosition{40.7128, -74.0060}) {}

QString Device::model() const {
    return isTablet() ? QStringLiteral("Varn Tab 11") : QStringLiteral("Varn Phone 12");
}

QSize Device::screenSize() const {
    return isTablet() ? QSize(834, 1194) : QSize(390, 844);
}

QSize Device::defaultWindowSize() const {
    const QSize s = screenSize();
    // A tablet's 834 x 1194 portrait screen becomes a 1194 x 834 window; a phone keeps 390 x 844.
    return isTablet() ? s.transposed() : s;
}

void Device::setSplitScreen(bool on) {
    if (m_splitScreen == on)
        return;
    m_splitScreen = on;
    emit splitScreenChanged();
}

void Device::setPosition(std::optional<GeoPosition> position) {
    // Compares the optionals, so setting none over none is no change either and emits nothing.
    if (m_position == position)
        return;
    m_position = position;
    emit positionChanged();
}

void Device::setLocationPermission(LocationPermission permission) {
    if (m_permission == permission)
        return;
    m_permission = permission;
    emit locationPermissionChanged();
}

// Unlike the other setters it emits even when the status is the one already held.
void Device::setConnection(ReachabilityStatus status) {
    m_connection = status;
    emit connectionChanged(status);
}

std::unique_ptr<ConnectionMonitor> Device::makeConnectionMonitor(QObject* parent) {
    auto monitor = std::make_unique<ManualConnectionMonitor>(m_connection, parent);
    // The signal reports changes only, so the monitor is given the present status when made. Qt
    // drops this connection when either object is destroyed, so the monitor may go before the
    // device or after it.
    connect(this, &Device::connectionChanged, monitor.get(), &ManualConnectionMonitor::setStatus);
    return monitor;
}

} // namespace ostrel
