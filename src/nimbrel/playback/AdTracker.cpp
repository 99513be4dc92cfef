/*
 * Turns a series of stream positions into break and ad events and tracking requests. Each call of
 * follow compares the break and ad at the position with the two stored indexes and reports the
 * difference, ends before starts. The indexes refer to the timeline held by reference, so reset
 * has to accompany a change of its breaks.
 */
#include "nimbrel/playback/AdTracker.h"

#include "nimbrel/playback/AdTimeline.h"
#include "nimbrel/playback/LoadRequests.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace ostrel {

AdTracker::AdTracker(const AdTimeline& timeline, QNetworkAccessManager& network, LoadRequests& requests,
                     Events events)
    : m_timeline(timeline)
    , m_network(network)
    , m_requests(requests)
    , m_events(std::move(events)) {}

const AdBreakCue* AdTracker::currentBreak() const {
    return m_breakIndex >= 0 ? &m_timeline.breaks()[static_cast<size_t>(m_breakIndex)] : nullptr;
}

const AdCue* AdTracker::currentAd() const {
    const AdBreakCue* b = currentBreak();
    return b && m_adIndex >= 0 ? &b->ads[static_cast<size_t>(m_adIndex)] : nullptr;
}

// Forgets without telling: no end event or beacon goes out for what was playing.
void AdTracker::reset() {
    m_breakIndex = m_adIndex = -1;
}

void AdTracker::leaveAd(double stream) {
    if (const AdCue* ad = currentAd()) {
        // Positions come in steps, so half a second of slack is given: an ad from 0 to 30 counts
        // as complete when left at 29.5 or later, but not on a seek back from 20 to 5.
        if (stream >= ad->streamStart + ad->duration - 0.5)
            fire(*ad, "complete");
        m_events.adEnded(m_breakIndex, m_adIndex);
    }
    // Cleared after the event, so a listener to adEnded still finds the ad through currentAd.
    m_adIndex = -1;
}

void AdTracker::follow(double stream) {
    if (m_timeline.breaks().empty())
        return;
    // This pointer is used again after the events below, so their listeners must not replace the
    // timeline's breaks.
    const AdBreakCue* current = m_timeline.breakAt(stream);
    const int index = current ? static_cast<int>(current - m_timeline.breaks().data()) : -1;
    if (index != m_breakIndex) {
        if (m_breakIndex >= 0) {
            leaveAd(stream);
            m_events.breakEnded(std::exchange(m_breakIndex, -1));
        }
        if (index >= 0) {
            m_breakIndex = index;
            m_events.breakStarted(index);
        }
    }
    if (!current)
        return;
    const auto ad = m_timeline.adAt(*current, stream);
    const int adIndex = ad ? static_cast<int>(*ad) : -1;
    if (adIndex != m_adIndex) {
        leaveAd(stream);
        if (adIndex >= 0) {
            m_adIndex = adIndex;
            // An ad entered again reports its quartiles afresh.
            m_firedQuartiles.clear();
            fire(current->ads[*ad], "impression");
            m_events.adStarted(index, adIndex);
        }
    }
    // A 20 s ad that started at 100 reaches 0.25 at 105. If the next position is 116, the fraction
    // is 0.8 and both midpoint and thirdQuartile go out, in that order; the list of fired events
    // stops repeats.
    if (const AdCue* playing = currentAd(); playing && playing->duration > 0) {
        const double fraction = (stream - playing->streamStart) / playing->duration;
        for (auto [mark, event] :
             {std::pair{0.25, "firstQuartile"}, {0.5, "midpoint"}, {0.75, "thirdQuartile"}}) {
            if (fraction >= mark && std::find(m_firedQuartiles.begin(), m_firedQuartiles.end(), event) ==
                                        m_firedQuartiles.end()) {
                m_firedQuartiles.push_back(event);
                fire(*playing, event);
            }
        }
    }
}

void AdTracker::fire(const AdCue& ad, const std::string& event) {
    const auto it = ad.tracking.find(event);
    if (it == ad.tracking.end())
        return;
    const QUrl url(QString::fromStdString(it->second));
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    m_requests.send(m_network.get(QNetworkRequest(url)));
}

} // namespace ostrel
