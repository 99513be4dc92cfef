#include "nimbrel/playback/PlaybackEngine.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace ostrel {

const char* playbackFailureCode(PlaybackFailure failure) {
    switch (failure) {
    case PlaybackFailure::unsupportedAddress:
        return "-101";
    case PlaybackFailure::notFound:
        return "-102";
    case PlaybackFailure::refused:
        return "-103";
    case PlaybackFailure::network:
        return "-104";
    case PlaybackFailure::undecodable:
        return "-105";
    case PlaybackFailure::stalled:
        return "-106";
    }
    return "-100";
}

class PlaybackEngine::Listener final : public PipelineListener {
public:
    explicit Listener(PlaybackEngine& engine)
        : m_engine(engine) {}

    void pipelinePrerolled() override {
        PlaybackEngine& e = m_engine;
        e.m_lastFrameAtMs = e.m_clock.now().toMSecsSinceEpoch();
        if (!e.m_loaded) {
            e.m_loaded = true;
            emit e.loaded();
        }
        if (e.m_pendingSeekContent >= 0) {
            const double content = e.m_pendingSeekContent;
            e.m_pendingSeekContent = -1;
            e.seek(content);
        } else if (!e.m_wantPlaying) {
            e.setStatus(Status::paused);
        }
    }
    void pipelinePlaying() override {
        PlaybackEngine& e = m_engine;
        e.setStatus(Status::playing);
        if (!e.m_startedOnce) {
            e.m_startedOnce = true;
            e.m_healthySinceMs = e.m_clock.now().toMSecsSinceEpoch();
            emit e.started();
            e.showRating();
        } else {
            e.resumeRating();
        }
    }
    void pipelinePaused() override {
        if (!m_engine.m_wantPlaying) {
            m_engine.setStatus(Status::paused);
            m_engine.pauseRating();
        }
    }
    void pipelineBuffering(int percent) override {
        if (percent < 100 && !m_buffering)
            emit m_engine.buffering();
        m_buffering = percent < 100;
    }
    void pipelineSeekDone() override {
        PlaybackEngine& e = m_engine;
        e.m_lastFrameAtMs = e.m_clock.now().toMSecsSinceEpoch();
        e.setStatus(e.m_wantPlaying ? Status::playing : Status::paused);
    }
    void pipelineEnded() override {
        PlaybackEngine& e = m_engine;
        if (e.m_request.live) {
            // A live stream has no end: the server lost its window. Try again from the live edge.
            e.recover(PlaybackFailure::network, QStringLiteral("live stream ended"));
            return;
        }
        e.trackAds(e.m_lastStream + 1e6);
        e.m_ended = true;
        e.m_wantPlaying = false;
        e.m_ticker.reset();
        e.setStatus(Status::stopped);
        emit e.progress(e.contentDuration(), e.contentDuration());
        emit e.ended();
    }
    void pipelineFailed(PipelineFailure kind, const QString& message) override {
        PlaybackFailure failure = PlaybackFailure::network;
        switch (kind) {
        case PipelineFailure::notFound:
            failure = PlaybackFailure::notFound;
            break;
        case PipelineFailure::forbidden:
            failure = PlaybackFailure::refused;
            break;
        case PipelineFailure::network:
            failure = PlaybackFailure::network;
            break;
        case PipelineFailure::decode:
            failure = PlaybackFailure::undecodable;
            break;
        case PipelineFailure::other:
            failure = PlaybackFailure::undecodable;
            break;
        }
        m_engine.recover(failure, message);
    }
    void pipelineCaption(const QString& text, double at, double length) override {
        PlaybackEngine& e = m_engine;
        if (text == e.m_caption && at < e.m_captionEnd)
            return; // the same cue again, from the next caption segment
        e.m_caption = text;
        e.m_captionEnd = at + length;
        emit e.captionChanged();
        const QString shown = text;
        e.m_captionTimer = e.m_clock.after(static_cast<int>(length * 1000), &e, [&e, shown] {
            if (e.m_caption == shown)
                e.clearCaption();
        });
    }

private:
    PlaybackEngine& m_engine;
    bool m_buffering = false;
};

PlaybackEngine::PlaybackEngine(std::unique_ptr<VideoPipeline> pipeline, QNetworkAccessManager& network,
                               Clock& clock, QObject* parent)
    : QObject(parent)
    , m_pipeline(std::move(pipeline))
    , m_listener(std::make_unique<Listener>(*this))
    , m_network(network)
    , m_clock(clock) {
    m_pipeline->setListener(m_listener.get());
}

PlaybackEngine::~PlaybackEngine() {
    m_pipeline->setListener(nullptr);
    m_pipeline->stop();
}

void PlaybackEngine::setVideoItem(QQuickItem* item) {
    m_pipeline->setVideoItem(item);
}

void PlaybackEngine::setMaxBitrate(int kbps) {
    m_pipeline->setMaxBitrate(kbps);
}

void PlaybackEngine::load(const PlaybackRequest& request) {
    m_status = Status::unknown; // a new load replaces the old one without reporting it stopped
    stop();
    m_request = request;
    m_timeline = AdTimeline();
    m_status = Status::unknown;
    m_loaded = m_startedOnce = m_ended = m_failed = m_cuesKnown = false;
    m_wantPlaying = request.autoPlay;
    m_muted = request.muted;
    m_recoveries = 0;
    m_breakIndex = m_adIndex = -1;
    m_programmes.clear();
    m_programmeId.reset();
    m_pendingSeekContent = -1;
    m_lastStream = 0;
    const int generation = ++m_generation;

    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        request.url.host().isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    fail(PlaybackFailure::unsupportedAddress,
                         QStringLiteral("only http and https streams play"));
            },
            Qt::QueuedConnection);
        return;
    }
    if (request.live && request.programmes)
        fetchProgrammes();
    if (!request.live && request.cueList) {
        fetchCues();
        return; // the stream starts once the cue list says where content time lies
    }
    m_cuesKnown = true;
    startPipeline(request.live ? 0 : request.resumeFrom);
}

void PlaybackEngine::fetchCues() {
    QNetworkRequest req(*m_request.cueList);
    req.setTransferTimeout(5000);
    QNetworkReply* reply = m_network.get(req);
    reply->setParent(&m_requests);
    const int generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        if (generation != m_generation)
            return;
        if (reply->error() == QNetworkReply::NoError) {
            auto timeline =
                AdTimeline::fromCueList(Json::parse(reply->readAll().toStdString(), nullptr, false));
            if (timeline.ok())
                m_timeline = std::move(timeline.value());
            else
                LOG_WARNING("playback: " + timeline.error().description());
        } else {
            LOG_WARNING("playback: no ad cue list: " + reply->errorString().toStdString());
        }
        m_cuesKnown = true;
        QVariantList points;
        for (double p : m_timeline.breakPercentages(m_timeline.contentDuration()))
            points.append(p);
        if (!m_timeline.breaks().empty())
            emit adPoints(points);
        startPipeline(m_timeline.toStream(m_request.resumeFrom));
    });
}

void PlaybackEngine::startPipeline(double streamSeconds) {
    const int epoch = m_liveClock.epoch + 1;
    m_liveClock = LiveClock{};
    m_liveClock.epoch = epoch;
    m_pipeline->setVolume(m_volume);
    m_pipeline->setMuted(m_muted);
    m_lastStream = streamSeconds;
    m_lastFrames = 0;
    m_lastFrameAtMs = m_clock.now().toMSecsSinceEpoch();
    m_pipeline->load(m_request.url, streamSeconds);
    if (m_wantPlaying)
        m_pipeline->play();
    m_ticker = m_clock.every(m_tuning.tickMsec, this, [this] { tick(); });
}

void PlaybackEngine::play() {
    if (m_failed)
        return;
    if (m_ended) {
        m_ended = false;
        m_wantPlaying = true;
        startPipeline(0);
        return;
    }
    m_wantPlaying = true;
    m_lastFrameAtMs = m_clock.now().toMSecsSinceEpoch();
    m_pipeline->play();
}

void PlaybackEngine::pause() {
    m_wantPlaying = false;
    m_pipeline->pause();
}

void PlaybackEngine::seek(double contentSeconds) {
    if (m_request.live || m_failed)
        return;
    contentSeconds = std::clamp(contentSeconds, 0.0, std::max(0.0, contentDuration()));
    if (!m_loaded) {
        m_pendingSeekContent = contentSeconds;
        return;
    }
    setStatus(Status::seeking);
    m_lastFrameAtMs = m_clock.now().toMSecsSinceEpoch();
    m_lastStream = m_timeline.toStream(contentSeconds);
    m_pipeline->seek(m_lastStream);
}

void PlaybackEngine::stop() {
    ++m_generation;
    for (QObject* child : m_requests.children())
        delete child;
    m_ticker.reset();
    m_ratingTimer.reset();
    m_renewalTimer.reset();
    m_renewalAsked = false;
    m_pipeline->stop();
    m_wantPlaying = false;
    clearCaption();
    if (m_ratingVisible) {
        m_ratingVisible = false;
        emit ratingChanged();
    }
    if (m_status != Status::unknown)
        setStatus(Status::stopped);
}

void PlaybackEngine::setVolume(double volume) {
    m_volume = std::clamp(volume, 0.0, 1.0);
    m_pipeline->setVolume(m_volume);
}

void PlaybackEngine::setMuted(bool muted) {
    m_muted = muted;
    m_pipeline->setMuted(muted);
}

void PlaybackEngine::setCaptionsEnabled(bool enabled) {
    if (enabled == m_captionsEnabled)
        return;
    m_captionsEnabled = enabled;
    emit captionChanged();
}

double PlaybackEngine::contentPosition() const {
    // Live ad breaks stand at wall-clock times, not at stream positions.
    return m_request.live ? m_lastStream : m_timeline.toContent(m_lastStream);
}

double PlaybackEngine::contentDuration() const {
    const auto total = m_pipeline->duration();
    if (m_request.live)
        return total.value_or(0);
    if (!total)
        return m_timeline.contentDuration();
    return std::max(0.0, *total - m_timeline.totalAdSeconds());
}

const AdBreakCue* PlaybackEngine::currentBreak() const {
    return m_breakIndex >= 0 ? &m_timeline.breaks()[static_cast<size_t>(m_breakIndex)] : nullptr;
}

const AdCue* PlaybackEngine::currentAd() const {
    const AdBreakCue* b = currentBreak();
    return b && m_adIndex >= 0 ? &b->ads[static_cast<size_t>(m_adIndex)] : nullptr;
}

void PlaybackEngine::setStatus(Status status) {
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(static_cast<int>(status));
}

void PlaybackEngine::tick() {
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    if (auto pos = m_pipeline->position(); pos && m_status != Status::seeking)
        m_lastStream = *pos;
    const uint64_t frames = m_pipeline->framesShown();
    if (frames != m_lastFrames) {
        m_lastFrames = frames;
        m_lastFrameAtMs = now;
        if (now - m_healthySinceMs > 15000)
            m_recoveries = 0;
    } else if (m_wantPlaying && m_cuesKnown && now - m_lastFrameAtMs > m_tuning.stallMsec) {
        recover(PlaybackFailure::stalled, QStringLiteral("no picture for %1 ms").arg(now - m_lastFrameAtMs));
        return;
    }
    if (frames == 0)
        m_healthySinceMs = now;
    if (m_request.live) {
        // A few readings at first, then one now and then: the demuxer's window may have been a
        // playlist older than the one read beside it, never a newer one, so the earliest date holds.
        const qint64 every = m_liveClock.samples < 3 ? 1000 : 15000;
        if (m_startedOnce && !m_liveClock.undated && !m_liveClock.pending &&
            now - m_liveClock.sampledMs >= every)
            sampleLiveClock();
        if (const auto onScreen = liveOnScreenSeconds()) {
            trackAds(*onScreen);
            followProgrammes(*onScreen);
        }
    } else {
        trackAds(m_lastStream);
    }
    if (m_status == Status::playing && now - m_lastProgressMs >= 1000) {
        m_lastProgressMs = now;
        emit progress(contentPosition(), contentDuration());
    }
}

void PlaybackEngine::trackAds(double stream) {
    if (m_timeline.breaks().empty() || !m_startedOnce)
        return;
    const AdBreakCue* current = m_timeline.breakAt(stream);
    const int index = current ? static_cast<int>(current - m_timeline.breaks().data()) : -1;
    auto leaveAd = [&] {
        if (const AdCue* ad = currentAd()) {
            if (stream >= ad->streamStart + ad->duration - 0.5)
                fire(*ad, "complete");
            emit adEnded(m_breakIndex, m_adIndex);
        }
        m_adIndex = -1;
    };
    if (index != m_breakIndex) {
        if (m_breakIndex >= 0) {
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

void PlaybackEngine::fetchProgrammes() {
    if (m_programmesPending || !m_request.programmes)
        return;
    m_programmesPending = true;
    QNetworkRequest req(*m_request.programmes);
    req.setTransferTimeout(5000);
    QNetworkReply* reply = m_network.get(req);
    reply->setParent(&m_requests);
    const int generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        if (generation != m_generation)
            return;
        m_programmesPending = false;
        m_programmesFetchedMs = m_clock.now().toMSecsSinceEpoch();
        const Json doc = Json::parse(reply->readAll().toStdString(), nullptr, false);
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
        else if (variantNext && !line.isEmpty() && !line.startsWith('#'))
            return base.resolved(QUrl(QString::fromUtf8(line)));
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
    if (!m_startedOnce)
        return;
    const qint64 nowMs = m_clock.now().toMSecsSinceEpoch();
    const Programme* current = nullptr;
    for (const Programme& p : m_programmes)
        if (onScreen >= p.start && onScreen < p.end)
            current = &p;
    if (current && current->id != m_programmeId) {
        const bool first = !m_programmeId;
        m_programmeId = current->id;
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
        fetchProgrammes();
}

void PlaybackEngine::recover(PlaybackFailure failure, const QString& message) {
    if (m_failed)
        return;
    if (failure == PlaybackFailure::refused)
        return refuse(message);
    if (failure == PlaybackFailure::unsupportedAddress || ++m_recoveries > m_tuning.maxRecoveries) {
        fail(failure, message);
        return;
    }
    // The demuxer does not say why a download failed; ask the media service, which refuses a stream
    // whose token ran out on every request.
    m_ticker.reset();
    QNetworkRequest probe(m_request.url);
    probe.setTransferTimeout(m_tuning.probeMsec);
    QNetworkReply* reply = m_network.head(probe);
    reply->setParent(&m_requests);
    const int generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation, failure, message] {
        reply->deleteLater();
        if (generation != m_generation)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 401 || status == 403)
            refuse(QStringLiteral("the media service refused the stream (%1)").arg(status));
        else
            restart(failure, message);
    });
}

void PlaybackEngine::restart(PlaybackFailure failure, const QString& message) {
    double from = m_request.live ? 0 : m_lastStream;
    if (failure == PlaybackFailure::notFound || failure == PlaybackFailure::undecodable)
        from += m_tuning.skipSeconds * m_recoveries;
    LOG_INFO("playback: recovering (" + std::string(playbackFailureCode(failure)) + ", attempt " +
             std::to_string(m_recoveries) + ") from " + std::to_string(from) +
             " s: " + message.toStdString());
    if (!m_request.live && m_pipeline->duration() && from >= *m_pipeline->duration()) {
        m_listener->pipelineEnded();
        return;
    }
    if (!m_startedOnce && !m_wantPlaying)
        m_wantPlaying = m_request.autoPlay;
    startPipeline(from);
}

void PlaybackEngine::refuse(const QString& message) {
    if (!m_request.live || m_renewalAsked) {
        fail(PlaybackFailure::refused, message);
        return;
    }
    LOG_INFO("playback: the live stream was refused; asking for a fresh authorisation");
    m_renewalAsked = true;
    m_refusal = message;
    m_ticker.reset();
    m_pipeline->stop();
    const int generation = m_generation;
    m_renewalTimer = m_clock.after(m_tuning.renewalMsec, this, [this, generation] {
        // Out of the timer's own call, which giving up deletes.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    renewAddress(std::nullopt);
            },
            Qt::QueuedConnection);
    });
    emit liveStreamRefused();
}

void PlaybackEngine::renewAddress(const std::optional<QUrl>& url) {
    if (url && *url != m_request.url) {
        m_request.url = *url;
        m_renewalAsked = false; // the new address may be refused once more before the stream fails
    }
    if (!m_renewalTimer)
        return;
    m_renewalTimer.reset();
    if (!url) {
        m_renewalAsked = true;
        fail(PlaybackFailure::refused, m_refusal);
        return;
    }
    m_recoveries = 0;
    startPipeline(0);
}

void PlaybackEngine::fail(PlaybackFailure failure, const QString& message) {
    m_failed = true;
    m_renewalTimer.reset();
    m_ticker.reset();
    m_pipeline->stop();
    m_wantPlaying = false;
    clearCaption();
    LOG_WARNING("playback: failed (" + std::string(playbackFailureCode(failure)) +
                "): " + message.toStdString());
    setStatus(Status::stopped);
    emit failed(failure, message);
}

void PlaybackEngine::showRating() {
    if (m_request.rating.isEmpty())
        return;
    m_ratingTimer.reset(); // shown again: the full time from now
    m_ratingRemainingMsec = m_tuning.ratingMsec;
    m_ratingVisible = true;
    emit ratingChanged();
    resumeRating();
}

void PlaybackEngine::setRatingShown(bool shown) {
    if (shown)
        return showRating();
    m_ratingTimer.reset();
    if (!m_ratingVisible)
        return;
    m_ratingVisible = false;
    emit ratingChanged();
}

void PlaybackEngine::pauseRating() {
    if (!m_ratingVisible || !m_ratingTimer)
        return;
    m_ratingTimer.reset();
    m_ratingRemainingMsec -= static_cast<int>(m_clock.now().toMSecsSinceEpoch() - m_ratingShownAtMs);
}

void PlaybackEngine::resumeRating() {
    if (!m_ratingVisible || m_ratingTimer)
        return;
    m_ratingShownAtMs = m_clock.now().toMSecsSinceEpoch();
    m_ratingTimer = m_clock.after(std::max(0, m_ratingRemainingMsec), this, [this] {
        m_ratingTimer.reset();
        m_ratingVisible = false;
        emit ratingChanged();
    });
}

void PlaybackEngine::clearCaption() {
    m_captionTimer.reset();
    if (m_caption.isEmpty())
        return;
    m_caption.clear();
    m_captionEnd = 0;
    emit captionChanged();
}

} // namespace ostrel
