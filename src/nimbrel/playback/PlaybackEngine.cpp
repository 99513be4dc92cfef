#include "nimbrel/playback/PlaybackEngine.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cmath>
#include <utility>

namespace ostrel {

class PlaybackEngine::Listener final : public PipelineListener {
    /// How far before its length a stream may end and still count as played to its end: its
    /// sound and picture do not end at quite the same time, and the place is read at each tick.
    static constexpr double kEarlyEndSeconds = 1;

public:
    explicit Listener(PlaybackEngine& engine)
        : m_engine(engine) {}

    void pipelinePrerolled() override {
        PlaybackEngine& e = m_engine;
        e.m_lastFrameAtMs = e.m_clock.now().toMSecsSinceEpoch();
        if (e.m_load.reach == Reach::opening) {
            e.m_load.reach = Reach::loaded;
            emit e.loaded();
        }
        if (e.m_pendingSeekContent >= 0 && e.m_cuesKnown) {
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
        if (!e.hasStarted()) {
            e.m_load.reach = Reach::started;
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
        // The engine has told this end itself, the picture standing still at the stream's end;
        // the media library may tell it long after (a caption cue it placed past the end holds
        // the end back until the cue's time).
        if (e.m_load.outcome == Outcome::ended && e.m_load.endJudged)
            return;
        if (e.m_request.live) {
            // A live stream has no end: the server lost its window. Try again from the live edge.
            e.recover(PlaybackFailure::network, QStringLiteral("live stream ended"));
            return;
        }
        // The HLS demuxer now and then ends a stream just after a flushing seek, seconds short of
        // its end, its own position jumped to the end with it. A video ends near its length: an
        // end told while the picture stood further back is taken for a broken stream, reopened
        // where the picture stood as any other recovery. Told again at the same place, the stream
        // does end there, whatever length its playlist adds up to.
        const double reached = e.m_lastStream;
        const auto length = e.m_pipeline->duration();
        const auto shortEndAt = std::exchange(e.m_load.shortEndAt, std::nullopt);
        const bool again = shortEndAt && std::abs(reached - *shortEndAt) < kEarlyEndSeconds;
        if (length && reached < *length - kEarlyEndSeconds && !again) {
            e.m_load.shortEndAt = reached;
            e.recover(PlaybackFailure::network, QStringLiteral("the stream ended at %1 s of its %2 s")
                                                    .arg(reached, 0, 'f', 1)
                                                    .arg(*length, 0, 'f', 1));
            return;
        }
        e.trackAds(e.m_lastStream + 1e6);
        e.endVideo();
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
        case PipelineFailure::other:
            failure = PlaybackFailure::undecodable;
            break;
        case PipelineFailure::unplayable:
            // Opened again it would hold nothing more to watch.
            m_engine.fail(PlaybackFailure::undecodable, message);
            return;
        }
        m_engine.recover(failure, message);
    }
    void pipelineCaption(const QString& text, double at, double length) override {
        m_engine.takeCaption(text, at, length);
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
    m_pipeline->setCaptionsWanted(m_captionsEnabled);
}

PlaybackEngine::~PlaybackEngine() {
    m_pipeline->setListener(nullptr);
    m_pipeline->stop();
}

void PlaybackEngine::setVideoItem(QQuickItem* item) {
    m_pipeline->setVideoItem(item);
}

void PlaybackEngine::prepare() {
    m_pipeline->prepare();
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
    m_load = LoadState{};
    m_cuesKnown = false;
    m_wantPlaying = request.autoPlay;
    m_muted = request.muted;
    m_recoveries = m_renewals = 0;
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
        // From the beginning the stream starts at its own beginning, whatever breaks the cue list
        // gives (one standing there plays first), so the picture need not wait for it; a resume
        // starts once the cue list says where its content time lies.
        if (request.resumeFrom <= 0)
            startPipeline(0);
        return;
    }
    m_cuesKnown = true;
    startPipeline(request.live ? 0 : request.resumeFrom);
}

void PlaybackEngine::answerForThisLoad(QNetworkReply* reply, std::function<void(QNetworkReply*)> done) {
    reply->setParent(&m_requests);
    const int generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation, done = std::move(done)] {
        reply->deleteLater();
        if (generation == m_generation)
            done(reply);
    });
}

void PlaybackEngine::fetchCues(int attempt) {
    QNetworkRequest req(*m_request.cueList);
    req.setTransferTimeout(m_tuning.cueListMsec);
    answerForThisLoad(m_network.get(req), [this, attempt](QNetworkReply* reply) {
        std::optional<AdTimeline> timeline;
        QString why;
        // A list that came but cannot be read is as wrong as an undecodable stream; one that did
        // not come is the network's failure.
        PlaybackFailure failure = PlaybackFailure::network;
        // A stream without ads has no cue list: its host says it has none, with a 404 or, as
        // storage hosts do for a file that is not there, a 403 or a 410. A client error that may
        // pass (408, 429) is asked again like any failure to answer.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400 && status < 500 && status != 408 && status != 429) {
            timeline = AdTimeline();
        } else if (reply->error() != QNetworkReply::NoError) {
            why = reply->errorString();
        } else if (auto read =
                       AdTimeline::fromCueList(Json::parse(reply->readAll().toStdString(), nullptr, false));
                   read.ok()) {
            timeline = std::move(read.value());
        } else {
            why = QString::fromStdString(read.error().description());
            failure = PlaybackFailure::undecodable;
        }
        if (timeline)
            takeCues(std::move(*timeline));
        else
            cuesUnread(attempt, failure, why);
    });
}

void PlaybackEngine::cuesUnread(int attempt, PlaybackFailure failure, const QString& why) {
    LOG_WARNING("playback: ad cue list unread (attempt " + std::to_string(attempt) +
                "): " + why.toStdString());
    if (attempt < m_tuning.cueListAttempts) {
        m_cueRetry = m_clock.after(m_tuning.cueListRetryMsec * attempt, this,
                                   [this, attempt] { fetchCues(attempt + 1); });
        return;
    }
    // Without the list the engine cannot tell the episode from its ads: breaks would play untracked,
    // and position, length and resume point would all count the ads. A failure the viewer can try
    // again keeps the place they stopped at.
    fail(failure, QStringLiteral("the ad cue list could not be read: ") + why);
}

void PlaybackEngine::takeCues(AdTimeline timeline) {
    m_timeline = std::move(timeline);
    m_cuesKnown = true;
    QVariantList points;
    for (double p : m_timeline.breakPercentages(m_timeline.contentDuration()))
        points.append(p);
    if (!m_timeline.breaks().empty())
        emit adPoints(points);
    // A resume waited for the list to start; a place the stream counts may lie in the pre-roll,
    // at content 0, and starts there.
    const bool waiting = m_request.resumeFrom > 0;
    if (std::exchange(m_request.resumeInStreamTime, false))
        m_request.resumeFrom = m_timeline.toContent(m_request.resumeFrom);
    if (waiting)
        startPipeline(m_timeline.toStream(m_request.resumeFrom));
    else if (isLoaded() && m_pendingSeekContent >= 0)
        seek(std::exchange(m_pendingSeekContent, -1.0));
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
    // A stream opened again has yet to play well: the recoveries before it are forgiven once it
    // has shown pictures for a while, not for the picture it prerolled with before failing again.
    m_healthySinceMs = m_lastFrameAtMs;
    m_progressDue = false;
    restartCaptions(streamSeconds);
    m_pipeline->load(m_request.url, streamSeconds);
    if (m_wantPlaying)
        m_pipeline->play();
    m_ticker = m_clock.every(m_tuning.tickMsec, this, [this] { tick(); });
}

void PlaybackEngine::restart(PlaybackFailure failure, const QString& message) {
    // A live stream starts again at its live edge, which lies past any bad spot already; a start
    // position would seek back into its window, behind the air.
    double from = m_request.live ? 0 : m_lastStream;
    if (!m_request.live && (failure == PlaybackFailure::notFound || failure == PlaybackFailure::undecodable))
        from += m_tuning.skipSeconds * m_recoveries;
    LOG_INFO("playback: recovering (" + std::string(playbackFailureCode(failure)) + ", attempt " +
             std::to_string(m_recoveries) + ") from " + std::to_string(from) +
             " s: " + message.toStdString());
    // A recovery that would start at or past the end has nothing left to play. Where the picture
    // had already reached the end (the stream then stalled or broke before saying so), the video
    // played out and ends as it would have; a skip past a bad spot is no video watched to its end,
    // and fails where the viewer's place really is.
    if (const auto length = streamLength(); !m_request.live && length && from >= *length) {
        if (m_lastStream >= *length - kEndOfVideoMarginSeconds) {
            m_load.endJudged = true;
            m_listener->pipelineEnded();
            return;
        }
        LOG_INFO("playback: a recovery from " + std::to_string(from) + " s lies past the stream's end at " +
                 std::to_string(*length) + " s");
        fail(failure, message);
        return;
    }
    if (!hasStarted() && !m_wantPlaying)
        m_wantPlaying = m_request.autoPlay;
    startPipeline(from);
}

void PlaybackEngine::play() {
    if (m_load.outcome == Outcome::failed)
        return;
    if (m_load.outcome == Outcome::ended) {
        m_load.outcome = Outcome::open;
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
    if (m_request.live || m_load.outcome == Outcome::failed)
        return;
    // Content time lies in the stream where the cue list says; the seek waits for the stream's
    // length and the cue list both, and is held within them then.
    if (!isLoaded() || !m_cuesKnown) {
        m_pendingSeekContent = std::max(0.0, contentSeconds);
        return;
    }
    // A seek to the end, or past it, ends the video at once, as its natural end would: the media
    // library would land it on the last segment's start, or wrap it round to the beginning.
    if (contentDuration() > 0 && contentSeconds >= contentDuration() - kEndOfVideoMarginSeconds) {
        m_pipeline->stop();
        m_lastStream = m_timeline.toStream(contentDuration());
        endVideo();
        return;
    }
    contentSeconds = std::clamp(contentSeconds, 0.0, std::max(0.0, contentDuration()));
    m_load.endJudged = false; // the place sought reaches an end of its own
    setStatus(Status::seeking);
    m_lastFrameAtMs = m_clock.now().toMSecsSinceEpoch();
    m_lastStream = m_timeline.toStream(contentSeconds);
    // The cue on screen belongs to the place left; the new place's cues come with its stream.
    restartCaptions(m_lastStream);
    clearCaption();
    m_pipeline->seek(m_lastStream);
}

void PlaybackEngine::endVideo() {
    // A break closed by the end shows the rating again; nothing is left for it to rate.
    setRatingShown(false);
    m_load.outcome = Outcome::ended;
    m_wantPlaying = false;
    m_ticker.reset();
    setStatus(Status::stopped);
    if (m_cuesKnown)
        emit progress(contentDuration(), contentDuration());
    emit ended();
}

void PlaybackEngine::stop() {
    ++m_generation;
    for (QObject* child : m_requests.children())
        delete child;
    m_ticker.reset();
    m_ratingTimer.reset();
    m_renewalTimer.reset();
    m_cueRetry.reset();
    m_renewalAsked = false;
    m_pipeline->stop();
    m_wantPlaying = false;
    m_captionTrack.placed.clear();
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

void PlaybackEngine::setStatus(Status status) {
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(static_cast<int>(status));
}

std::optional<double> PlaybackEngine::streamLength() {
    if (const auto length = m_pipeline->duration())
        m_load.streamLength = length;
    return m_load.streamLength;
}

void PlaybackEngine::tick() {
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    if (!m_request.live)
        streamLength(); // kept for a recovery after the pipeline has gone
    if (auto pos = m_pipeline->position(); pos && m_status != Status::seeking)
        m_lastStream = *pos;
    showPlacedCaptions(m_lastStream);
    const uint64_t frames = m_pipeline->framesShown();
    if (frames != m_lastFrames) {
        m_lastFrames = frames;
        m_lastFrameAtMs = now;
        if (now - m_healthySinceMs > 15000)
            m_recoveries = m_renewals = 0;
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
        if (hasStarted() && !m_liveClock.undated && !m_liveClock.pending &&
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
        // Told with the next picture, so that the position's labels change in the frame that
        // draws it rather than in one of their own between two pictures. Should no picture come
        // before the next tick, that tick tells it.
        m_progressDue = true;
        callAtNextPicture(this, [this] { tellProgress(); });
    } else if (m_progressDue) {
        tellProgress();
    }
}

void PlaybackEngine::callAtNextPicture(QObject* context, std::function<void()> reached) {
    m_atPicture.emplace_back(context, std::move(reached));
    // Asked again each time: a new stream drops what its pipeline was asked for before.
    m_pipeline->callAtNextPicture([this] {
        for (auto& [context, reached] : std::exchange(m_atPicture, {}))
            if (context)
                reached();
    });
}

void PlaybackEngine::tellProgress() {
    // Until the cue list is read, stream time cannot be told apart from content time: a position
    // told then would count the ads and be stored as the viewer's place.
    if (!std::exchange(m_progressDue, false) || m_status != Status::playing || !m_cuesKnown)
        return;
    if (auto pos = m_pipeline->position())
        m_lastStream = *pos;
    emit progress(contentPosition(), contentDuration());
}

} // namespace ostrel
