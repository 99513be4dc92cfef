#pragma once

#include <functional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace ostrel {

class AdTimeline;
class LoadRequests;
struct AdBreakCue;
struct AdCue;

/// Follows the picture through the ad breaks of the timeline: tells each break and ad as it
/// starts and ends, and sends each ad's tracking beacons (its impression, quartiles and completion).
class AdTracker {
public:
    /// What the tracker tells, by break and ad index.
    struct Events {
        std::function<void(int breakIndex)> breakStarted;
        std::function<void(int breakIndex, int adIndex)> adStarted;
        std::function<void(int breakIndex, int adIndex)> adEnded;
        std::function<void(int breakIndex)> breakEnded;
    };

    AdTracker(const AdTimeline& timeline, QNetworkAccessManager& network, LoadRequests& requests,
              Events events);

    /// The picture stands at `stream` (stream seconds, or the live picture's Unix seconds).
    void follow(double stream);
    /// A new load: no break or ad plays.
    void reset();
    /// The ad break and ad playing now, if any.
    const AdBreakCue* currentBreak() const;
    const AdCue* currentAd() const;

private:
    void leaveAd(double stream);
    void fire(const AdCue& ad, const std::string& event);

    const AdTimeline& m_timeline;
    QNetworkAccessManager& m_network;
    LoadRequests& m_requests;
    Events m_events;
    int m_breakIndex = -1;
    int m_adIndex = -1;
    std::vector<std::string> m_firedQuartiles; // of the ad playing
};

} // namespace ostrel
