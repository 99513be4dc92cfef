#pragma once

#include <QString>

namespace ostrel::analytics {

class AnalyticsTracker;

/// Stations, the rating prompt and feedback.
class EngagementEvents {
public:
    explicit EngagementEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    void trackLocalStation(const QString& station);
    void trackHomeStation(const QString& callSign);
    /// One of "Trap - Yes", "Trap - Not Really", "Send to App Store", "Maybe Later", "No Thanks".
    void trackRatingsTrap(const QString& answer);
    /// The feedback form was sent with this text.
    void trackFeedback(const QString& description);

private:
    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
