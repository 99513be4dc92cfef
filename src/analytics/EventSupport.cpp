/*
 * Turns optional or numeric values into the form the events send, and counts streamed plays for
 * the playback and live events.
 */
#include "analytics/EventSupport.h"

#include "analytics/AnalyticsTracker.h"
#include "foundation/Log.h"

#include <cmath>

namespace ostrel::analytics::support {

void logMissing(const char* entryPoint) {
    LOG_ERROR(std::string("Failed to retrieve all required properties for ") + entryPoint);
}

// The finite check must come before the cast, since converting NaN or infinity to an integer is
// undefined. 2.5 gives 3 and -2.5 gives -3.
std::optional<qint64> roundedAway(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return qint64(std::round(value));
}

// A playhead at 45 of 60 seconds gives 75. The result is not clamped, so a playhead past the end
// gives more than 100.
std::optional<qint64> percentComplete(const AnalyticsVideo& video, double currentTime) {
    if (!video.duration || !std::isfinite(*video.duration) || *video.duration <= 0)
        return std::nullopt;
    return roundedAway(currentTime / *video.duration * 100);
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// Only absence is replaced; an empty string stays empty.
QString orNotSet(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : wire(kNotSet);
}

QString orNotSet(const std::optional<QString>& value) {
    return value.value_or(wire(kNotSet));
}

void countStreamingPlays(AnalyticsTracker& tracker, const StreamingStatus& status) {
    // Each step passes on the counters gathered so far, so a play that used both routes updates
    // both totals in one call.
    Properties counters;
    if (status.airplayWasEnabled)
        counters = tracker.advancedSuperCounter(MixpanelProperty::TotalAirplayPlays, counters);
    if (status.googleCastWasEnabled)
        counters = tracker.advancedSuperCounter(MixpanelProperty::TotalChromecastPlays, counters);
    tracker.updateSuperProperties(counters);
    tracker.updatePeople([&](MixpanelPeople& people) {
        if (status.airplayWasEnabled)
            AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalAirplayPlays, people);
        if (status.googleCastWasEnabled)
            AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalChromecastPlays, people);
    });
}

} // namespace ostrel::analytics::support
