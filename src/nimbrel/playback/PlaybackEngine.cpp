#include "nimbrel/playback/PlaybackEngine.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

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
            e.m_rating.show();
        } else {
            e.m_rating.resume();
        }
    }
    void pipelinePaused() override {
        if (!m_engine.m_wantPlaying) {
            m_engine.setStatus(Status::paused);
            m_engine.m_rating.pause();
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
        if (e.hasStarted())
            e.m_ads.follow(e.m_lastStream + 1e6);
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
        PlaybackEngine& e = m_engine;
        e.m_captions.take(text, at, length, e.m_request.live,
                          e.m_pipeline->position().value_or(e.m_lastStream));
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
    , m_clock(clock)
    , m_cues(network, m_requests, clock, *this)
    , m_ads(m_timeline, network, m_requests, adEvents())
    , m_live(*m_pipeline, network, m_requests, clock, m_timeline,
             [this](const LiveProgrammes::Programme& p, bool first) { reportProgramme(p, first); })
    , m_recovery(network, m_requests, clock, *this, recoveryHost())
    , m_captions(m_timeline, clock, *this, [this] { emit captionChanged(); })
    , m_rating(clock, *this, [this] { emit ratingChanged(); }) {
    m_pipeline->setListener(m_listener.get());
    m_pipeline->setCaptionsWanted(m_captionsEnabled);
    setTuning(m_tuning);
}

PlaybackEngine::~PlaybackEngine() {
    m_pipeline->setListener(nullptr);
    m_pipeline->stop();
}

void PlaybackEngine::setTuning(const Tuning& tuning) {
    m_tuning = tuning;
    m_recovery.setTuning({tuning.maxRecoveries, tuning.probeMsec, tuning.renewalMsec, tuning.maxRenewals});
    m_rating.setShowMsec(tuning.ratingMsec);
}

AdTracker::Events PlaybackEngine::adEvents() {
    return {[this](int b) {
                emit adBreakStarted(b);
                emit adChanged();
            },
            [this](int b, int a) { emit adStarted(b, a); }, [this](int b, int a) { emit adEnded(b, a); },
            [this](int b) {
                emit adBreakEnded(b);
                emit adChanged();
                m_rating.show();
            }};
}

StreamRecovery::Host PlaybackEngine::recoveryHost() {
    return {[this] { m_ticker.reset(); }, [this](PlaybackFailure f, const QString& m) { restart(f, m); },
            [this] { startPipeline(0); }, [this](PlaybackFailure f, const QString& m) { fail(f, m); },
            [this] {
                m_ticker.reset();
                m_pipeline->stop();
                emit liveStreamRefused();
            }};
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
    m_recovery.reset();
    m_ads.reset();
    m_rating.setRating(request.rating);
    m_pendingSeekContent = -1;
    m_lastStream = 0;

    const QString scheme = request.url.scheme().toLower();
    const bool web = request.url.isValid() &&
                     (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
                     !request.url.host().isEmpty();
    m_live.start(web && request.live ? request.programmes : std::nullopt, m_tuning.liveLatencySeconds);
    if (!web) {
        QMetaObject::invokeMethod(
            this,
            [this, load = m_requests.load()] {
                if (load == m_requests.load())
                    fail(PlaybackFailure::unsupportedAddress,
                         QStringLiteral("only http and https streams play"));
            },
            Qt::QueuedConnection);
        return;
    }
    if (!request.live && request.cueList) {
        readCues();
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

void PlaybackEngine::readCues() {
    m_cues.read(
        *m_request.cueList, {m_tuning.cueListMsec, m_tuning.cueListAttempts, m_tuning.cueListRetryMsec},
        [this](AdTimeline timeline) { takeCues(std::move(timeline)); },
        [this](PlaybackFailure failure, const QString& why) {
            // Without the list the engine cannot tell the episode from its ads: breaks would play
            // untracked, and position, length and resume point would all count the ads. A failure
            // the viewer can try again keeps the place they stopped at.
            fail(failure, QStringLiteral("the ad cue list could not be read: ") + why);
        });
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
    m_live.restartClock();
    m_pipeline->setVolume(m_volume);
    m_pipeline->setMuted(m_muted);
    m_lastStream = streamSeconds;
    m_lastFrames = 0;
    m_lastFrameAtMs = m_clock.now().toMSecsSinceEpoch();
    // A stream opened again has yet to play well: the recoveries before it are forgiven once it
    // has shown pictures for a while, not for the picture it prerolled with before failing again.
    m_healthySinceMs = m_lastFrameAtMs;
    m_progressDue = false;
    m_captions.restart(streamSeconds);
    m_pipeline->load(m_request.url, streamSeconds);
    if (m_wantPlaying)
        m_pipeline->play();
    m_ticker = m_clock.every(m_tuning.tickMsec, this, [this] { tick(); });
}

void PlaybackEngine::recover(PlaybackFailure failure, const QString& message) {
    if (m_load.outcome != Outcome::failed)
        m_recovery.recover(failure, message, m_request.url, m_request.live);
}

void PlaybackEngine::restart(PlaybackFailure failure, const QString& message) {
    // A live stream starts again at its live edge, which lies past any bad spot already; a start
    // position would seek back into its window, behind the air.
    double from = m_request.live ? 0 : m_lastStream;
    if (!m_request.live && (failure == PlaybackFailure::notFound || failure == PlaybackFailure::undecodable))
        from += m_tuning.skipSeconds * m_recovery.recoveries();
    LOG_INFO("playback: recovering (" + std::string(playbackFailureCode(failure)) + ", attempt " +
             std::to_string(m_recovery.recoveries()) + ") from " + std::to_string(from) +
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

void PlaybackEngine::renewAddress(const std::optional<QUrl>& url) {
    if (url && *url != m_request.url) {
        m_request.url = *url;
        m_recovery.addressChanged();
    }
    m_recovery.addressCame(url.has_value());
}

void PlaybackEngine::fail(PlaybackFailure failure, const QString& message) {
    m_load.outcome = Outcome::failed;
    m_recovery.stopWaiting(false);
    m_cues.stop();
    m_ticker.reset();
    m_pipeline->stop();
    m_wantPlaying = false;
    m_captions.clear();
    LOG_WARNING("playback: failed (" + std::string(playbackFailureCode(failure)) +
                "): " + message.toStdString());
    setStatus(Status::stopped);
    emit failed(failure, message);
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
    m_captions.restart(m_lastStream);
    m_captions.clear();
    m_pipeline->seek(m_lastStream);
}

void PlaybackEngine::endVideo() {
    // A break closed by the end shows the rating again; nothing is left for it to rate.
    m_rating.hide();
    m_load.outcome = Outcome::ended;
    m_wantPlaying = false;
    m_ticker.reset();
    setStatus(Status::stopped);
    if (m_cuesKnown)
        emit progress(contentDuration(), contentDuration());
    emit ended();
}

void PlaybackEngine::stop() {
    m_requests.dropAll();
    m_ticker.reset();
    m_recovery.stopWaiting(true);
    m_cues.stop();
    m_pipeline->stop();
    m_wantPlaying = false;
    m_captions.drop();
    m_rating.hide();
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
    m_pipeline->setCaptionsWanted(enabled);
    emit captionChanged();
}

void PlaybackEngine::setRatingShown(bool shown) {
    if (shown)
        m_rating.show();
    else
        m_rating.hide();
}

void PlaybackEngine::reportProgramme(const LiveProgrammes::Programme& programme, bool first) {
    // Each programme shows its own rating as it starts; the first keeps the one shown at start
    // unless the list names another.
    if (!programme.rating.isEmpty() && (!first || programme.rating != m_rating.rating())) {
        m_rating.setRating(programme.rating);
        m_rating.show();
    }
    emit programmeStarted(QString::fromStdString(programme.id));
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
    m_captions.showPlaced(m_lastStream);
    if (judgePicture(now))
        return;
    followPicture();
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

bool PlaybackEngine::judgePicture(qint64 now) {
    const uint64_t frames = m_pipeline->framesShown();
    if (frames != m_lastFrames) {
        m_lastFrames = frames;
        m_lastFrameAtMs = now;
        if (now - m_healthySinceMs > 15000)
            m_recovery.forgive();
    } else if (m_wantPlaying && m_cuesKnown && now - m_lastFrameAtMs > m_tuning.stallMsec) {
        recover(PlaybackFailure::stalled, QStringLiteral("no picture for %1 ms").arg(now - m_lastFrameAtMs));
        return true;
    }
    if (frames == 0)
        m_healthySinceMs = now;
    return false;
}

void PlaybackEngine::followPicture() {
    if (!m_request.live) {
        if (hasStarted())
            m_ads.follow(m_lastStream);
        return;
    }
    const auto onScreen = m_live.datePicture(m_lastStream, m_request.url, hasStarted());
    if (!onScreen || !hasStarted())
        return;
    m_ads.follow(*onScreen);
    m_live.followProgrammes(*onScreen);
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
