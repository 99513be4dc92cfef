#include "nimbrel/playback/LiveProgrammes.h"

#include "foundation/Log.h"
#include "net/UrlEncoding.h"
#include "nimbrel/playback/AdTimeline.h"
#include "nimbrel/playback/LoadRequests.h"
#include "nimbrel/playback/VideoPipeline.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <cmath>
#include <utility>

namespace ostrel {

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

LiveProgrammes::LiveProgrammes(VideoPipeline& pipeline, QNetworkAccessManager& network,
                               LoadRequests& requests, Clock& clock, AdTimeline& timeline, Started started)
    : m_pipeline(pipeline)
    , m_network(network)
    , m_requests(requests)
    , m_clock(clock)
    , m_timeline(timeline)
    , m_started(std::move(started)) {}

void LiveProgrammes::start(const std::optional<QUrl>& list, double latencySeconds) {
    m_list = list;
    m_latencySeconds = latencySeconds;
    m_programmes.clear();
    m_programmeId.reset();
    m_programmeStart = 0;
    m_listPending = false; // a list asked for by the load before is answered to no one
    m_listFetchedMs = 0;
    if (m_list)
        fetch();
}

void LiveProgrammes::restartClock() {
    const int epoch = m_liveClock.epoch + 1;
    m_liveClock = PictureClock{};
    m_liveClock.epoch = epoch;
}

std::optional<double> LiveProgrammes::datePicture(double stream, const QUrl& streamUrl, bool started) {
    // A few readings at first, then one now and then: the demuxer's window may have been a
    // playlist older than the one read beside it, never a newer one, so the earliest date holds.
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    const qint64 every = m_liveClock.samples < 3 ? 1000 : 15000;
    if (started && !m_liveClock.undated && !m_liveClock.pending && now - m_liveClock.sampledMs >= every)
        sampleClock(streamUrl);
    return onScreenSeconds(stream);
}

void LiveProgrammes::fetch(std::optional<double> onScreen) {
    if (m_listPending || !m_list)
        return;
    m_listPending = true;
    // The list starts with the programme on the picture, which runs behind the live edge (by more
    // than a programme after a rebuffer); without a picture yet, with the one on air.
    QUrl url = *m_list;
    if (onScreen) {
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("at"));
        query.addQueryItem(QStringLiteral("at"), QString::number(static_cast<qint64>(std::floor(*onScreen))));
        url.setQuery(query);
    }
    QNetworkRequest req(url);
    req.setTransferTimeout(5000);
    m_requests.answer(m_network.get(req), [this](QNetworkReply* reply) {
        m_listPending = false;
        m_listFetchedMs = m_clock.now().toMSecsSinceEpoch();
        // A reply that timed out is closed and holds no body.
        takeList(
            Json::parse(reply->isOpen() ? reply->readAll().toStdString() : std::string(), nullptr, false));
    });
}

void LiveProgrammes::takeList(const Json& doc) {
    if (!doc.is_object() || !doc.contains("programmes") || !doc["programmes"].is_array())
        return;
    m_programmes.clear();
    for (const Json& p : doc["programmes"]) {
        if (!p.is_object() || !p.value("id", Json()).is_string() || !p.value("start", Json()).is_number() ||
            !p.value("end", Json()).is_number())
            continue;
        const Json rating = p.value("rating", Json());
        m_programmes.push_back(
            {p["id"].get<std::string>(), p["start"].get<qint64>(), p["end"].get<qint64>(),
             rating.is_string() ? QString::fromStdString(rating.get<std::string>()) : QString()});
    }
    if (doc.contains("breaks"))
        takeBreaks(doc);
}

void LiveProgrammes::takeBreaks(const Json& doc) {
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

void LiveProgrammes::sampleClock(const QUrl& streamUrl) {
    const auto window = m_pipeline.seekableRange();
    if (!window)
        return; // not known yet: the next tick asks again
    m_liveClock.pending = true;
    m_liveClock.sampledMs = m_clock.now().toMSecsSinceEpoch();
    QNetworkRequest req(m_liveClock.mediaPlaylist.value_or(streamUrl));
    req.setTransferTimeout(5000);
    m_requests.answer(m_network.get(req),
                      [this, epoch = m_liveClock.epoch, windowStart = window->first](QNetworkReply* reply) {
                          if (epoch != m_liveClock.epoch)
                              return;
                          m_liveClock.pending = false;
                          if (reply->error() != QNetworkReply::NoError)
                              return; // read again later
                          takeSample(reply->readAll(), reply->url(), windowStart);
                      });
}

void LiveProgrammes::takeSample(const QByteArray& body, const QUrl& from, double windowStart) {
    if (!m_liveClock.mediaPlaylist) {
        if (auto variant = firstVariant(body, from)) {
            m_liveClock.mediaPlaylist = *variant;
            m_liveClock.sampledMs = 0; // read the media playlist at the next tick
            return;
        }
        m_liveClock.mediaPlaylist = from;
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
}

std::optional<double> LiveProgrammes::onScreenSeconds(double stream) const {
    if (m_liveClock.anchor)
        return *m_liveClock.anchor + stream;
    if (m_liveClock.undated)
        return m_clock.now().toMSecsSinceEpoch() / 1000.0 - m_latencySeconds;
    return std::nullopt;
}

void LiveProgrammes::followProgrammes(double onScreen) {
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
        m_started(*current, first);
    }
    const bool lastKnown = !current || current == &m_programmes.back();
    if (lastKnown && nowMs - m_listFetchedMs > 5000)
        fetch(onScreen);
}

} // namespace ostrel
