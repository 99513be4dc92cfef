#pragma once

#include "nimbrel/NimbrelLocation.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Clock;
class TimerHandle;
class NimbrelEventBus;

/// The platform's location permission states.
enum class LocationAuthorization { notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse };

/// The device's location facility: a permission, a device-wide switch, one-shot fixes and reverse
/// geocoding. The app supplies it (real positioning or the simulated device); tests drive it.
class LocationSource {
public:
    struct Placemark {
        std::optional<std::string> postalCode;
        std::optional<std::string> isoCountryCode;
    };
    struct Listener {
        virtual ~Listener() = default;
        virtual void locationUpdated(GeoPosition position) = 0;
        /// `notYetKnown` is the transient "no fix yet" error, which the manager skips.
        virtual void locationFailed(bool notYetKnown, std::string message) = 0;
        virtual void authorizationChanged(LocationAuthorization status) = 0;
    };

    virtual ~LocationSource() = default;
    virtual bool servicesEnabled() const = 0;
    virtual LocationAuthorization authorization() const = 0;
    /// Shows the in-app permission prompt; the answer comes through `authorizationChanged`.
    virtual void requestWhenInUseAuthorization() = 0;
    virtual void setListener(Listener* listener) = 0;
    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
    /// Answers once with the first placemark, or none when geocoding failed.
    virtual void reverseGeocode(GeoPosition position, QObject* context,
                                std::function<void(std::optional<Placemark>)> done) = 0;
};

/// The library's one source of the device position and its US ZIP. Every caller that queues during a
/// cycle is answered by the cycle's one fix (position callers first, then ZIP callers, in queue order).
/// A cycle that gets no fix within the time-out answers with none, so every request is answered.
class GeolocationManager : public QObject, private LocationSource::Listener {
public:
    using LocationCompletion = std::function<void(std::optional<GeoPosition>)>;
    using LocationZipCompletion = std::function<void(std::optional<GeoPosition>, std::optional<std::string>)>;
    using StartCompletion = std::function<void()>;

    GeolocationManager(LocationSource& source, Clock& clock, NimbrelEventBus& events,
                       QObject* parent = nullptr);
    ~GeolocationManager() override;

    void locationWithCompletionHandler(LocationCompletion completion);
    void locationZipWithCompletionHandler(LocationZipCompletion completion);
    /// Answered once location use is decided: at once when already decided, else at the user's answer.
    void startLocationProcessWithCompletionHandler(StartCompletion completion);

    LocationAuthorization authorization() const { return m_source.authorization(); }
    static constexpr int kCycleTimeoutMsec = 20000;

private:
    void startLocationProcess();
    void requestLocation();
    void executeCallbacks(std::optional<GeoPosition> position, std::optional<std::string> zip);
    void executeStartCallbacks();
    void locationUpdated(GeoPosition position) override;
    void locationFailed(bool notYetKnown, std::string message) override;
    void authorizationChanged(LocationAuthorization status) override;

    LocationSource& m_source;
    Clock& m_clock;
    NimbrelEventBus& m_events;
    std::vector<LocationCompletion> m_locCompletions;
    std::vector<LocationZipCompletion> m_zipCompletions;
    std::vector<StartCompletion> m_startCompletions;
    std::unique_ptr<TimerHandle> m_timeout;
    bool m_updating = false;
    bool m_geocoding = false;
};

} // namespace ostrel
