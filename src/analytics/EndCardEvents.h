#pragma once

#include "analytics/Backends.h"

#include <optional>

namespace ostrel::analytics {

class AnalyticsTracker;

/// The end card was left: what ended, what was recommended, and where the viewer went.
class EndCardEvents {
public:
    explicit EndCardEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    /// The caller's "End Card Outcome" decides the destination.
    void trackEndCardOutcome(const std::optional<AnalyticsVideo>& video,
                             const std::optional<AnalyticsVideo>& nextVideo,
                             const std::optional<AnalyticsShow>& nextShow,
                             const std::optional<Properties>& properties);

private:
    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
