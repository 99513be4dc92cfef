#pragma once

#include "analytics/Backends.h"

namespace ostrel::analytics {

class AnalyticsTracker;

/// Ads inserted into on-demand playback, from the player's property dictionary.
class AdEvents {
public:
    explicit AdEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    void trackVideoAdStart(const Properties& playback);
    void trackVideoAdEnd(const Properties& playback);

private:
    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
