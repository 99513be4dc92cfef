#pragma once

// What the playback, live, ad and error events share in reading the player's dictionary.
// Private to the tracker's collaborators.

#include "analytics/Backends.h"
#include "analytics/PlaybackVocabulary.h"

#include <optional>
#include <string>

namespace ostrel::analytics {
class AnalyticsTracker;
}

namespace ostrel::analytics::support {

/// The value under `property` when it holds exactly a `T`; anything else counts as absent.
template <class T> std::optional<T> read(const Properties& properties, PlayerViewProperty property) {
    const QVariant value = properties.value(wire(rawValue(property)));
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

/// The one line an entry point logs when a required property is absent or of another type.
void logMissing(const char* entryPoint);

/// Halves away from zero, as the wire figures are rounded; none for a non-finite value.
std::optional<qint64> roundedAway(double value);

/// "% Complete" of a playhead: none when the video's duration is not positive and finite
/// (content data may give 0), or when the playhead is not finite.
std::optional<qint64> percentComplete(const AnalyticsVideo& video, double currentTime);

QString text(const std::string& value);
/// The text, or "Not Set" when absent.
QString orNotSet(const std::optional<std::string>& value);
QString orNotSet(const std::optional<QString>& value);

/// Counts a play that went to AirPlay or a cast receiver, as a super property and on the profile.
void countStreamingPlays(AnalyticsTracker& tracker, const StreamingStatus& status);

} // namespace ostrel::analytics::support
