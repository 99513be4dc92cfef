/*
 * Collects callers who want a position, a ZIP or just a permission decision, and answers them from
 * shared location cycles. A request is queued, then a deferred step either prompts for permission
 * or starts a cycle; the source's listener calls carry the cycle on to a fix, an optional reverse
 * geocoding and the callbacks. The two flags for updating and geocoding keep cycles from
 * overlapping, so a request made meanwhile just joins the queue. Where location services are
 * switched off, callers are answered at once, without queueing.
 */
#include "nimbrel/Geolocation.h"

#include "nimbrel/NimbrelEvents.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

#include <QTimer>

namespace ostrel {

GeolocationManager::GeolocationManager(LocationSource& source, Clock& clock, NimbrelEventBus& events,
                                       QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_clock(clock)
    , m_events(events) {
    // The source keeps a plain pointer to this object, so the destructor has to clear it, and the
    // source must outlive the manager.
    m_source.setListener(this);
}

GeolocationManager::~GeolocationManager() {
    m_source.setListener(nullptr);
}

void GeolocationManager::locationWithCompletionHandler(LocationCompletion completion) {
    if (!completion)
        return;
    if (!m_source.servicesEnabled()) {
        completion(std::nullopt);
        return;
    }
    m_locCompletions.push_back(std::move(completion));
    startLocationProcess();
}

void GeolocationManager::locationZipWithCompletionHandler(LocationZipCompletion completion) {
    if (!completion)
        return;
    if (!m_source.servicesEnabled()) {
        completion(std::nullopt, std::nullopt);
        return;
    }
    m_zipCompletions.push_back(std::move(completion));
    startLocationProcess();
}

void GeolocationManager::startLocationProcessWithCompletionHandler(StartCompletion completion) {
    if (!completion)
        return;
    if (!m_source.servicesEnabled()) {
        completion();
        return;
    }
    m_startCompletions.push_back(std::move(completion));
    startLocationProcess();
}

// Both branches defer their work to the event loop, so the source is not prompted or started
// inside the caller's own call. While permission is undecided nothing is requested yet;
// authorizationChanged picks the queues up once the user has answered.
void GeolocationManager::startLocationProcess() {
    if (m_source.authorization() == LocationAuthorization::notDetermined) {
        QTimer::singleShot(0, this, [this] { m_source.requestWhenInUseAuthorization(); });
        return;
    }
    // Already decided: permission waiters need no prompt.
    QTimer::singleShot(0, this, [this] {
        // The queues are looked at again here because a cycle may have answered them between the
        // request and this deferred step; without the test an idle cycle would start for nobody.
        executeStartCallbacks();
        if (!m_locCompletions.empty() || !m_zipCompletions.empty())
            requestLocation();
    });
}

void GeolocationManager::requestLocation() {
    if (m_updating || m_geocoding)
        return; // the running cycle answers everyone queued
    LOG_DEBUG("requesting location");
    m_updating = true;
    // The limit of 20000 ms covers the wait for a fix. Geocoding starts after the handle is
    // dropped, so it does not run under this timer.
    m_timeout = m_clock.after(kCycleTimeoutMsec, this, [this] {
        LOG_WARNING("location manager gave no fix in time");
        m_source.stopUpdates();
        m_updating = false;
        executeCallbacks(std::nullopt, std::nullopt);
    });
    m_source.startUpdates();
}

void GeolocationManager::locationUpdated(GeoPosition position) {
    // Ignores a fix that arrives outside a cycle, such as a second one after updates were stopped.
    if (!m_updating)
        return;
    m_source.stopUpdates();
    m_updating = false;
    m_timeout.reset();
    LOG_DEBUG("location manager obtained location");
    // With no ZIP caller waiting, geocoding is skipped. With at least one, position callers wait
    // for the geocoder as well, since both queues are answered together.
    if (m_zipCompletions.empty()) {
        executeCallbacks(position, std::nullopt);
        return;
    }
    LOG_DEBUG("reverse geocoding location");
    m_geocoding = true;
    m_source.reverseGeocode(position, this,
                            [this, position](std::optional<LocationSource::Placemark> placemark) {
                                m_geocoding = false;
                                std::optional<std::string> zip;
                                // The ZIP stays empty for a place outside the US or when geocoding
                                // fails, while the position is still delivered.
                                if (placemark && placemark->isoCountryCode == "US")
                                    zip = placemark->postalCode;
                                LOG_DEBUG("reverse geocoding finished with " + zip.value_or("(null)"));
                                executeCallbacks(position, zip);
                            });
}

void GeolocationManager::locationFailed(bool notYetKnown, std::string message) {
    if (notYetKnown) {
        LOG_DEBUG(
            "got initial error from location manager, but skipping since we will wait for the real location");
        return;
    }
    LOG_WARNING("location manager failed with error: " + message);
    // An error outside a cycle is logged but must not answer callers whose own cycle has yet to
    // begin.
    if (!m_updating)
        return;
    m_source.stopUpdates();
    m_updating = false;
    m_timeout.reset();
    executeCallbacks(std::nullopt, std::nullopt);
}

void GeolocationManager::authorizationChanged(LocationAuthorization status) {
    // An undecided status answers nobody; the waiters stay queued for the real decision.
    if (status == LocationAuthorization::notDetermined)
        return;
    if (status == LocationAuthorization::denied)
        m_events.postNotification(kLocationDeniedNotification);
    // Any decided status answers the permission waiters; then a fix is sought, or, without
    // permission, the waiting callers are answered with none.
    executeStartCallbacks();
    if (m_locCompletions.empty() && m_zipCompletions.empty())
        return;
    if (status == LocationAuthorization::authorizedWhenInUse ||
        status == LocationAuthorization::authorizedAlways)
        requestLocation();
    else
        executeCallbacks(std::nullopt, std::nullopt);
}

void GeolocationManager::executeCallbacks(std::optional<GeoPosition> position,
                                          std::optional<std::string> zip) {
    // The queues are emptied before anything is called, because a completion may ask for a
    // location again. Its new entry then waits for the next cycle and cannot disturb the vector
    // being walked.
    auto locs = std::move(m_locCompletions);
    auto zips = std::move(m_zipCompletions);
    m_locCompletions.clear();
    m_zipCompletions.clear();
    for (auto& c : locs)
        c(position);
    for (auto& c : zips)
        c(position, zip);
}

void GeolocationManager::executeStartCallbacks() {
    // Taken out first for the same reason as in executeCallbacks.
    auto waiters = std::move(m_startCompletions);
    m_startCompletions.clear();
    for (auto& c : waiters)
        c();
}

} // namespace ostrel
