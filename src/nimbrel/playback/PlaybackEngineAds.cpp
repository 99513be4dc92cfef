// Ads in the stream: which break and ad play now, and their tracking beacons.
#include "nimbrel/playback/PlaybackEngine.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace ostrel {

// Turns the stream position into ad events by comparing the break and ad found there with the
// indices kept from the last call, where -1 means none. A change closes the old ad and break
// before it opens new ones, so listeners get the end signals first. The indices point into
// m_timeline, so its known breaks must keep their places while one is playing.
const AdBreakCue* PlaybackEngine::currentBreak() const {
    return m_breakIndex >= 0 ? &m_timeline.breaks()[static_cast<size_t>(m_breakIndex)] : nullptr;
}

const AdCue* PlaybackEngine::currentAd() const {
    const AdBreakCue* b = currentBreak();
    return b && m_adIndex >= 0 ? &b->ads[static_cast<size_t>(m_adIndex)] : nullptr;
}

void PlaybackEngine::trackAds(double stream) {
    if (m_timeline.breaks().empty() || !hasStarted())
        return;
    const AdBreakCue* current = m_timeline.breakAt(stream);
    // Subtracting the start of the array gives the index, so breakAt must return a pointer into
    // that same array; the third break gives 2.
    const int index = current ? static_cast<int>(current - m_timeline.breaks().data()) : -1;
    auto leaveAd = [&] {
        if (const AdCue* ad = currentAd()) {
            // The half second allows for positions arriving in steps: an ad of 30 s starting at
            // 100 counts as complete from 129.5. Leaving earlier, or seeking back, ends it without
            // this beacon.
            if (stream >= ad->streamStart + ad->duration - 0.5)
                fire(*ad, "complete");
            emit adEnded(m_breakIndex, m_adIndex);
        }
        m_adIndex = -1;
    };
    if (index != m_breakIndex) {
        if (m_breakIndex >= 0) {
            // Must run before m_breakIndex is cleared, because currentAd() looks the ad up through
            // it.
            leaveAd();
            const int ended = m_breakIndex;
            m_breakIndex = -1;
            emit adBreakEnded(ended);
            emit adChanged();
            showRating();
        }
        if (index >= 0) {
            m_breakIndex = index;
            emit adBreakStarted(index);
            emit adChanged();
        }
    }
    if (!current)
        return;
    const auto ad = m_timeline.adAt(*current, stream);
    const int adIndex = ad ? static_cast<int>(*ad) : -1;
    if (adIndex != m_adIndex) {
        leaveAd();
        if (adIndex >= 0) {
            m_adIndex = adIndex;
            m_firedQuartiles.clear();
            fire(current->ads[*ad], "impression");
            emit adStarted(index, adIndex);
        }
    }
    if (const AdCue* playing = currentAd(); playing && playing->duration > 0) {
        const double fraction = (stream - playing->streamStart) / playing->duration;
        for (auto [mark, event] :
             {std::pair{0.25, "firstQuartile"}, {0.5, "midpoint"}, {0.75, "thirdQuartile"}}) {
            // A jump from 10% to 80% of an ad sends all three marks at once, in order.
            if (fraction >= mark && std::find(m_firedQuartiles.begin(), m_firedQuartiles.end(), event) ==
                                        m_firedQuartiles.end()) {
                m_firedQuartiles.push_back(event);
                fire(*playing, event);
            }
        }
    }
}

void PlaybackEngine::fire(const AdCue& ad, const std::string& event) {
    const auto it = ad.tracking.find(event);
    if (it == ad.tracking.end())
        return;
    const QUrl url(QString::fromStdString(it->second));
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    QNetworkReply* reply = m_network.get(QNetworkRequest(url));
    reply->setParent(&m_requests);
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

} // namespace ostrel
