// Live streams: the channel's programme list, its ad breaks, and the clock of the live picture.
#include "nimbrel/playback/PlaybackEngine.h"

#include "foundation/Log.h"
#include "net/UrlEncoding.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <cmath>

namespace ostrel {

void PlaybackEngine::fetchProgrammes(std::optional<double> onScreen) {
    if (m_programmesPending || !m_request.programmes)
        return;
    m_programmesPending = true;
    // The list starts with the programme on the picture, which runs behind the live edge (by more
    // than a programme after a rebuffer); without a picture yet, with the one on air.
    QUrl url = *m_request.programmes;
    if (onScreen) {
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("at"));
        query.addQueryItem(QStringLiteral("at"), QString::number(static_cast<qint64>(std::floor(*onScreen))));
        url.setQuery(query);
    }
    QNetworkRequest req(url);
    req.setTransferTimeout(5000);
    answerForThisLoad(m_network.get(req), [this](QNetworkReply* reply) {
        m_programmesPending = false;
        m_programmesFetchedMs = m_clock.now().toMSecsSinceEpoch();
        // A reply that timed out is closed and holds no body.
        const Json doc =
            Json::parse(reply->isOpen() ? reply->readAll().toStdString() : std::string(), nullptr, false);
        if (!doc.is_object() || !doc.contains("programmes") || !doc["programmes"].is_array())
            return;
        m_programmes.clear();
        for (const Json& p : doc["programmes"]) {
            if (!p.is_object() || !p.value("id", Json()).is_string() ||
                !p.value("start", Json()).is_number() || !p.value("end", Json()).is_number())
                continue;
            const Json rating = p.value("rating", Json());
            m_programmes.push_back(
                {p["id"].get<std::string>(), p["start"].get<qint64>(), p["end"].get<qint64>(),
                 rating.is_string() ? QString::fromStdString(rating.get<std::string>()) : QString()});
        }
        if (doc.contains("breaks"))
            takeLiveBreaks(doc);
    });
}

void PlaybackEngine::takeLiveBreaks(const Json& doc) {
    auto timeline = AdTimeline::fromCueList(doc);
    if (!timeline.ok()) {
        LOG_WARNING("playback: live ad breaks: " + timeline.error().description());
        return;
    }
    // Breaks already known keep their places (and indices); a fresh list only adds later ones.
    std::vector<AdBreakCue> breaks = m_timeline.breaks();
    for (const AdBreakCue& b : timeline.value().breaks())
        if (breaks.empty() || b.streamStart >= breaks.back().streamEnd())
            breaks.push_back(b);
    m_timeline = AdTimeline(std::move(breaks));
}

namespace {

/// The date of a media playlist's first segment: the first programme date, less the segments
/// before the one it dates. None when the playlist carries no dates.
std::optional<double> firstSegmentDate(const QByteArray& playlist) {
    double before = 0, pending = 0;
    for (const QByteArray& raw : playlist.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("#EXT-X-PROGRAM-DATE-TIME:")) {
            const QDateTime at = QDateTime::fromString(QString::fromLatin1(line.mid(25)), Qt::ISODateWithMs);
            if (!at.isValid())
                return std::nullopt;
            return at.toMSecsSinceEpoch() / 1000.0 - before;
        }
        if (line.startsWith("#EXTINF:"))
            pending = line.mid(8, line.indexOf(',') < 0 ? -1 : line.indexOf(',') - 8).toDouble();
        else if (!line.isEmpty() && !line.startsWith('#'))
            before += std::exchange(pending, 0.0);
    }
    return std::nullopt;
}

/// The first variant a master playlist lists, or none when the playlist is a media playlist.
std::optional<QUrl> firstVariant(const QByteArray& playlist, const QUrl& base) {
    bool variantNext = false;
    for (const QByteArray& raw : playlist.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("#EXT-X-STREAM-INF"))
            variantNext = true;
        else if (variantNext && !line.isEmpty() && !line.startsWith('#')) {
            const auto reference = parseUrl(line.toStdString());
            return reference ? std::optional(base.resolved(*reference)) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

void PlaybackEngine::sampleLiveClock() {
    const auto window = m_pipeline->seekableRange();
    if (!window)
        return; // not known yet: the next tick asks again
    m_liveClock.pending = true;
    m_liveClock.sampledMs = m_clock.now().toMSecsSinceEpoch();
    QNetworkRequest req(m_liveClock.mediaPlaylist.value_or(m_request.url));
    req.setTransferTimeout(5000);
    QNetworkReply* reply = m_network.get(req);
    reply->setParent(&m_requests);
    const int epoch = m_liveClock.epoch;
    const double windowStart = window->first;
    connect(reply, &QNetworkReply::finished, this, [this, reply, epoch, windowStart] {
        reply->deleteLater();
        if (epoch != m_liveClock.epoch)
            return;
        m_liveClock.pending = false;
        if (reply->error() != QNetworkReply::NoError)
            return; // read again later
        const QByteArray body = reply->readAll();
        if (!m_liveClock.mediaPlaylist) {
            if (auto variant = firstVariant(body, reply->url())) {
                m_liveClock.mediaPlaylist = *variant;
                m_liveClock.sampledMs = 0; // read the media playlist at the next tick
                return;
            }
            m_liveClock.mediaPlaylist = reply->url();
        }
        const auto first = firstSegmentDate(body);
        if (!first) {
            LOG_INFO("playback: the live playlist gives no programme dates; dating the picture by the clock");
            m_liveClock.undated = true;
            return;
        }
        const double anchor = *first - windowStart;
        m_liveClock.anchor = m_liveClock.anchor ? std::min(*m_liveClock.anchor, anchor) : anchor;
        ++m_liveClock.samples;
    });
}

std::optional<double> PlaybackEngine::liveOnScreenSeconds() const {
    if (m_liveClock.anchor)
        return *m_liveClock.anchor + m_lastStream;
    if (m_liveClock.undated)
        return m_clock.now().toMSecsSinceEpoch() / 1000.0 - m_tuning.liveLatencySeconds;
    return std::nullopt;
}

void PlaybackEngine::followProgrammes(double onScreen) {
    if (!hasStarted())
        return;
    const qint64 nowMs = m_clock.now().toMSecsSinceEpoch();
    const Programme* current = nullptr;
    for (const Programme& p : m_programmes)
        if (onScreen >= p.start && onScreen < p.end)
            current = &p;
    // The picture's first dating may run ahead (the playlist read beside the demuxer's may be the
    // newer) until a later reading corrects it. A programme before the one already reported is not
    // reported again: the reported one stands until the picture reaches the one after it.
    const bool reportedAhead = current && m_programmeId && current->start < m_programmeStart;
    if (current && !reportedAhead && current->id != m_programmeId) {
        const bool first = !m_programmeId;
        m_programmeId = current->id;
        m_programmeStart = current->start;
        // Each programme shows its own rating as it starts; the first keeps the one shown at start
        // unless the list names another.
        if (!current->rating.isEmpty() && (!first || current->rating != m_request.rating)) {
            m_request.rating = current->rating;
            showRating();
        }
        emit programmeStarted(QString::fromStdString(current->id));
    }
    const bool lastKnown = !current || current == &m_programmes.back();
    if (lastKnown && nowMs - m_programmesFetchedMs > 5000)
        fetchProgrammes(onScreen);
}

} // namespace ostrel
