#pragma once

#include "screens/debug/DebugTool.h"
#include "screens/debug/StationTile.h"

#include "foundation/LifetimeGuard.h"
#include "platform/GeoPosition.h"

#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

class DebugLocationOverride;

/// What the location and station override works on.
struct LocationOverrideSources {
    DebugLocationOverride* override = nullptr;
    /// The video-platform configuration in use is the production one: no override then.
    std::function<bool()> productionInUse = [] { return true; };
    /// The app's current location: the override's while it is in force.
    std::function<std::optional<GeoPosition>()> currentLocation = [] { return std::nullopt; };
    /// Stops the location service, puts the override in force or out of it, starts the service
    /// again and reloads the video-platform configuration.
    std::function<void(bool enabled)> replaceLocationService = [](bool) {};
    std::function<void(const std::string& zip)> setGeoZip = [](const std::string&) {};
    /// The ZIP code of a position, none when the geocoder has none.
    std::function<void(GeoPosition, std::function<void(std::optional<std::string>)>)> reverseGeocodeZip =
        [](GeoPosition, std::function<void(std::optional<std::string>)> done) { done(std::nullopt); };
    /// The owned stations from beside the configuration's geo address; exactly one callback.
    std::function<void(std::function<void(std::vector<OstrelStationDTO>)>, std::function<void()>)>
        remoteStations = [](std::function<void(std::vector<OstrelStationDTO>)>,
                            std::function<void()> failed) { failed(); };
    /// The packaged list: none when it is missing or unreadable, empty when it does not decode.
    std::function<std::optional<std::optional<std::vector<OstrelStationDTO>>>()> packagedStations = [] {
        return std::nullopt;
    };
};

/// The location and station override: a switch, the override's position on a drawn pane with a
/// pin, the two coordinate fields, and the network's owned stations to choose from. What it may
/// change follows the override's rule: nothing on the production configuration.
class LocationOverrideTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")
    Q_PROPERTY(bool switchVisible READ switchVisible NOTIFY changed FINAL)
    Q_PROPERTY(bool overrideOn READ overrideOn NOTIFY changed FINAL)
    Q_PROPERTY(QString label READ label CONSTANT FINAL)
    Q_PROPERTY(QString latitudeText READ latitudeText NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString longitudeText READ longitudeText NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(bool hasPin READ hasPin NOTIFY changed FINAL)
    Q_PROPERTY(double pinLatitude READ pinLatitude NOTIFY changed FINAL)
    Q_PROPERTY(double pinLongitude READ pinLongitude NOTIFY changed FINAL)
    Q_PROPERTY(bool showsUserLocation READ showsUserLocation NOTIFY changed FINAL)
    Q_PROPERTY(bool hasDevicePosition READ hasDevicePosition NOTIFY changed FINAL)
    Q_PROPERTY(double deviceLatitude READ deviceLatitude NOTIFY changed FINAL)
    Q_PROPERTY(double deviceLongitude READ deviceLongitude NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList stations READ stations NOTIFY stationsChanged FINAL)
    Q_PROPERTY(int selectedStation READ selectedStation NOTIFY changed FINAL)

public:
    explicit LocationOverrideTool(LocationOverrideSources sources, QObject* parent = nullptr);
    ~LocationOverrideTool() override;

    QUrl page() const override;
    void appear() override;

    bool switchVisible() const { return !m_sources.productionInUse(); }
    bool overrideOn() const;
    QString label() const;
    QString latitudeText() const { return m_latitudeText; }
    QString longitudeText() const { return m_longitudeText; }
    bool hasPin() const { return m_pin.has_value(); }
    double pinLatitude() const { return m_pin ? m_pin->latitude : 0; }
    double pinLongitude() const { return m_pin ? m_pin->longitude : 0; }
    bool showsUserLocation() const { return m_showsUserLocation; }
    /// The device's own position, drawn while the pane shows it rather than the override.
    bool hasDevicePosition() const { return m_device.has_value(); }
    double deviceLatitude() const { return m_device ? m_device->latitude : 0; }
    double deviceLongitude() const { return m_device ? m_device->longitude : 0; }
    /// The stations' tiles.
    QVariantList stations() const;
    int selectedStation() const { return m_selected; }
    /// Whether the override is in force now.
    bool inForce() const;

    Q_INVOKABLE void setOverride(bool enabled);
    Q_INVOKABLE void typeLatitude(const QString& text);
    Q_INVOKABLE void typeLongitude(const QString& text);
    Q_INVOKABLE void chooseStation(int index);

signals:
    void changed();
    void fieldsChanged();
    void stationsChanged();

private:
    void loadStations();
    void setStations(std::vector<OstrelStationDTO> stations);
    void fillFields(const std::optional<GeoPosition>& location);
    void placePin();
    void clearStationSelection();
    void resetLocationOverride();
    void applyTypedCoordinates();
    void storeLocation(GeoPosition position);

    LocationOverrideSources m_sources;
    QString m_latitudeText, m_longitudeText;
    std::optional<GeoPosition> m_pin;
    std::optional<GeoPosition> m_device;
    bool m_showsUserLocation = true;
    std::vector<OstrelStationDTO> m_stations;
    std::vector<std::unique_ptr<StationTile>> m_tiles;
    int m_selected = -1;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
