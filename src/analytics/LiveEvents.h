#pragma once

#include "analytics/Backends.h"

#include <QDateTime>

#include <optional>

namespace ostrel::analytics {

class AnalyticsTracker;

/// The live stream at the local station: its start and end, and each programme seen on it, from
/// the live player's property dictionary.
class LiveEvents {
public:
    explicit LiveEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    void trackLinearStart(const Properties& playback);
    void trackLinearEnd(const Properties& playback);
    void trackLinearProgramStart(const Properties& playback);
    void trackLinearProgramEnd(const Properties& playback);
    int programOrder() const { return m_programOrder; }
    /// Seconds of live video watched; a non-finite amount is ignored.
    void incrementLiveVideoPlayDuration(double seconds);

private:
    AnalyticsTracker& m_tracker;
    int m_programOrder = 0;
    std::optional<QDateTime> m_linearStartTime;
};

} // namespace ostrel::analytics
