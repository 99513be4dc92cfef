#pragma once

#include "platform/ConnectionMonitor.h"
#include "platform/GeoPosition.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <optional>
#include <string_view>

namespace ostrel {

enum class DeviceIdiom { phone, tablet };
/// "phone" or "tablet"; anything else gives none.
std::optional<DeviceIdiom> deviceIdiomFromName(std::string_view name);
std::string_view deviceIdiomName(DeviceIdiom idiom);

enum class LocationPermission { notDetermined, denied, authorized };

/// The device the app runs as: a phone or a tablet with its model and screen, whether it
/// shares the screen with another app, where it is and whether it may say so, and its
/// connection. On Linux it is simulated, chosen at launch (--device) and changed by tests.
class Device : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTablet READ isTablet CONSTANT FINAL)
    Q_PROPERTY(QString model READ model CONSTANT FINAL)
    Q_PROPERTY(bool splitScreen READ splitScreen NOTIFY splitScreenChanged FINAL)
public:
    explicit Device(DeviceIdiom idiom = DeviceIdiom::phone, QObject* parent = nullptr);

    DeviceIdiom idiom() const { return m_idiom; }
    bool isTablet() const { return m_idiom == DeviceIdiom::tablet; }
    /// The marketing model name ("Varn Phone 12").
    QString model() const;
    QString systemName() const { return QStringLiteral("Linux"); }
    /// The screen in points, portrait.
    QSize screenSize() const;
    /// The window size the app opens with (tablets open in landscape).
    QSize defaultWindowSize() const;

    bool splitScreen() const { return m_splitScreen; }
    void setSplitScreen(bool on);

    std::optional<GeoPosition> position() const { return m_position; }
    void setPosition(std::optional<GeoPosition> position);
    LocationPermission locationPermission() const { return m_permission; }
    void setLocationPermission(LocationPermission permission);

    /// The link the simulated device is on; a monitor made by connectionMonitor() follows it.
    ReachabilityStatus connection() const { return m_connection; }
    void setConnection(ReachabilityStatus status);
    /// A monitor that reports this device's connection (owned by the caller).
    std::unique_ptr<ConnectionMonitor> makeConnectionMonitor(QObject* parent = nullptr);

signals:
    void splitScreenChanged();
    void positionChanged();
    void locationPermissionChanged();
    void connectionChanged(ostrel::ReachabilityStatus status);

private:
    DeviceIdiom m_idiom;
    bool m_splitScreen = false;
    std::optional<GeoPosition> m_position;
    LocationPermission m_permission = LocationPermission::authorized;
    ReachabilityStatus m_connection = ReachabilityStatus::reachableViaWiFi;
};

} // namespace ostrel
