#pragma once

#include "analytics/Backends.h"

#include <optional>

namespace ostrel::analytics {

class AnalyticsTracker;

/// On-demand playback: each video's start and end, and a failed playback's "Error". The player
/// passes its property dictionary keyed by `PlayerViewProperty`.
class PlaybackEvents {
public:
    explicit PlaybackEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    void trackVideoStart(const Properties& playback);
    void trackVideoEnd(const Properties& playback);
    /// The Mixpanel "Error" of a failed playback, from the video error reporter's payload.
    void trackVideoError(const Encodables& encodables, const std::optional<Properties>& payload);

private:
    /// The start's properties beyond the video's own: resume, entitlement, where it was chosen.
    Properties startProperties(const Properties& playback, const AnalyticsVideo& video) const;
    void countStart(const AnalyticsVideo& video);

    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
