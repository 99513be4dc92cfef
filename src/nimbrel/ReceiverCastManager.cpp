#include "nimbrel/ReceiverCastManager.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

ZRPlaybackStatus playbackStatusOf(const ReceiverStatus& s) {
    if (s.state == "playing")
        return ZRPlaybackStatus::Playing;
    if (s.state == "paused")
        return ZRPlaybackStatus::Paused;
    if (s.state == "buffering")
        return ZRPlaybackStatus::Seeking;
    return ZRPlaybackStatus::Stopped;
}

/// The player code a receiver's failure goes under: none of the kinds that pick their own message.
constexpr const char* kReceiverFailureCode = "-100";

/// Where the receiver starts the media: a live stream at its live edge.
double startOf(const NimbrelCastMedia& media) {
    return media.live ? 0.0 : std::max(0.0, media.position);
}

} // namespace

ReceiverCastManager::ReceiverCastManager(NimbrelEventBus& events, NimbrelHttp& http, Clock& clock,
                                         std::string directory, UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_events(events)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_directory(http, clock, std::move(directory), this) {
    if (const auto kept = m_defaults ? m_defaults->json(kSessionKey) : std::nullopt;
        kept && kept->is_object()) {
        const Json& k = *kept;
        auto text = [&k](const char* key) {
            return k.contains(key) && k[key].is_string() ? k[key].get<std::string>() : std::string();
        };
        EarlierSession earlier{text("receiver"), text("session"), std::nullopt,
                               k.value("live", Json(false)).is_boolean() && k.value("live", false),
                               text("title")};
        if (!text("channelId").empty() && !text("eventId").empty())
            earlier.media = std::pair{text("channelId"), text("eventId")};
        if (!earlier.receiverId.empty() && !earlier.session.empty())
            m_earlier = std::move(earlier);
        else
            m_defaults->remove(kSessionKey);
    }
    m_directory.onCame = [this](const FoundReceiver&) {
        post(ZRChromecast::DeviceCameOnline);
        rejoinIfFound();
    };
    m_directory.onWent = [this](const FoundReceiver&) { post(ZRChromecast::DeviceWentOffline); };
    m_directory.onUpdated = [this] { post(ZRChromecast::DeviceListUpdated); };
    // The local player, holding the media paused, also reports; while casting the receiver's word
    // is the one that stands.
    m_events.subscribe(ZREventType::PlaybackStatus, this,
                       [this](const NimbrelEvent& e) { m_lastReported = e.subtype.value_or(0); });
}

ReceiverCastManager::~ReceiverCastManager() {
    if (m_channel)
        m_channel->abort();
}

void ReceiverCastManager::configure(const std::string& appId, const std::string& livePosterUrl,
                                    const std::string& liveThumbnailUrl, const std::string& captionLanguage) {
    (void)livePosterUrl;
    (void)liveThumbnailUrl;
    m_appId = appId;
    m_captionLanguage = captionLanguage.empty() ? "en" : captionLanguage;
    rejoinIfFound();
}

void ReceiverCastManager::rejoinIfFound() {
    if (!m_earlier || m_phase != Phase::idle || m_appId.empty())
        return;
    const auto& found = m_directory.receivers();
    const auto it = std::find_if(found.begin(), found.end(),
                                 [this](const FoundReceiver& r) { return r.id == m_earlier->receiverId; });
    if (it == found.end())
        return;
    const EarlierSession earlier = *std::exchange(m_earlier, std::nullopt);
    LOG_INFO("cast: taking up the session left open on " + it->name.value_or(it->id));
    m_receiver = *it;
    m_session = earlier.session;
    m_media = earlier.media;
    m_casting = earlier.media.has_value();
    m_pending.reset();
    m_playback = NimbrelCastPlayback{ZRPlaybackStatus::Unknown, 0, std::nullopt, earlier.live, earlier.title};
    m_phase = Phase::rejoining;
    m_channel = std::make_unique<ReceiverChannel>(m_clock, this);
    wireChannel();
    m_channel->open(m_receiver->host, m_receiver->port, m_appId, m_session);
}

void ReceiverCastManager::rememberSession() {
    if (!m_defaults || !m_receiver || !m_session)
        return;
    Json kept = {{"receiver", m_receiver->id},
                 {"session", *m_session},
                 {"live", m_playback.live},
                 {"title", m_playback.title}};
    if (m_casting && m_media) {
        kept["channelId"] = m_media->first;
        kept["eventId"] = m_media->second;
    }
    m_defaults->setJson(kSessionKey, kept);
}

void ReceiverCastManager::dropEarlierSession() {
    // Quietly: as far as the viewer knows, no session was open.
    m_phase = Phase::idle;
    endSession(false, false);
    m_media.reset();
    m_playback = NimbrelCastPlayback{};
}

void ReceiverCastManager::forgetSession() {
    m_earlier.reset();
    if (m_defaults && m_defaults->contains(kSessionKey))
        m_defaults->remove(kSessionKey);
}

void ReceiverCastManager::post(ZRChromecast subtype, std::optional<NimbrelEventInfo> info) {
    m_events.postEventQueued(ZREventType::Chromecast, static_cast<unsigned>(subtype), std::move(info));
}

unsigned ReceiverCastManager::status() const {
    switch (m_phase) {
    case Phase::idle:
    case Phase::rejoining:
        return 0;
    case Phase::connecting:
        return 1;
    case Phase::connected:
    case Phase::suspended:
        return m_casting ? 3 : 2;
    }
    return 0;
}

std::vector<NimbrelChromecastDevice> ReceiverCastManager::availableDevices() const {
    std::vector<NimbrelChromecastDevice> devices;
    for (const FoundReceiver& r : m_directory.receivers())
        devices.push_back({r.name, r.model});
    return devices;
}

std::optional<std::string> ReceiverCastManager::selectedDeviceName() const {
    if (status() < 2 || !m_receiver)
        return std::nullopt;
    return m_receiver->name;
}

void ReceiverCastManager::connect(const std::string& friendlyName, std::optional<NimbrelCastMedia> media) {
    const FoundReceiver* found = friendlyName.empty() ? nullptr : m_directory.byName(friendlyName);
    if (!found || m_appId.empty()) {
        LOG_WARNING("cast: no receiver of that name to connect to");
        post(ZRChromecast::ConnectionError);
        return;
    }
    if (m_phase != Phase::idle)
        endSession(false, false); // the session elsewhere gives way; its media does not come back
    m_receiver = *found;
    m_pending = std::move(media);
    m_media.reset();
    m_session.reset();
    m_casting = false;
    m_playback = NimbrelCastPlayback{};
    m_phase = Phase::connecting;
    LOG_INFO("cast: connecting to " + friendlyName);
    m_channel = std::make_unique<ReceiverChannel>(m_clock, this);
    wireChannel();
    m_channel->open(m_receiver->host, m_receiver->port, m_appId);
}

void ReceiverCastManager::wireChannel() {
    m_channel->onConnected = [this](const std::string& session, bool resumed) {
        m_session = session;
        sessionStarted(resumed);
    };
    m_channel->onRefused = [this](const std::string& reason) {
        if (m_phase == Phase::rejoining) {
            dropEarlierSession();
            return;
        }
        if (m_phase == Phase::suspended) {
            channelLost();
            return;
        }
        LOG_WARNING("cast: the receiver refused the session (" + reason + ")");
        m_phase = Phase::idle;
        m_receiver.reset();
        m_pending.reset();
        post(ZRChromecast::ConnectionError);
    };
    m_channel->onStatus = [this](const ReceiverStatus& s) { statusArrived(s); };
    m_channel->onClosed = [this](const std::string&) { endSession(false, false); };
    // Of all that is sent, only a load asks for what a receiver may not manage.
    m_channel->onError = [this](const std::string& reason) {
        if (m_loadSent)
            loadRefused(reason);
        else
            LOG_WARNING("cast: the receiver could not take a message (" + reason + ")");
    };
    m_channel->onLost = [this] { channelLost(); };
}

void ReceiverCastManager::sessionStarted(bool resumed) {
    if (m_phase == Phase::rejoining) {
        if (!resumed) {
            // The receiver no longer holds it: the new session it offers was not asked for.
            if (m_channel)
                m_channel->leave();
            dropEarlierSession();
            return;
        }
        LOG_INFO("cast: the session of the last run resumed");
        m_phase = Phase::connected;
        m_awaitingResumedMedia = m_casting;
        m_earlierRunsStatus = m_casting;
        rememberSession();
        post(ZRChromecast::DidResumeSession);
        post(ZRChromecast::DidConnectToDevice);
        return;
    }
    const bool wasSuspended = m_phase == Phase::suspended;
    m_phase = Phase::connected;
    m_resumeTries = 0;
    m_resumeTimer.reset();
    if (wasSuspended && resumed) {
        LOG_INFO("cast: the session resumed");
        m_awaitingResumedMedia = m_casting;
        sendHeld();
        post(ZRChromecast::DidResumeSession);
        post(ZRChromecast::DidConnectToDevice);
        return;
    }
    if (wasSuspended) {
        // The receiver forgot the session while it was away: it ended there.
        endSession(true, true);
        return;
    }
    LOG_INFO("cast: session started");
    rememberSession();
    if (m_pending)
        sendLoad(*std::exchange(m_pending, std::nullopt), true);
    post(ZRChromecast::DidConnectToDevice);
}

void ReceiverCastManager::sendHeld() {
    const std::optional<bool> playing = std::exchange(m_heldPlaying, std::nullopt);
    const std::optional<double> position = std::exchange(m_heldPosition, std::nullopt);
    const std::optional<bool> captions = std::exchange(m_heldCaptions, std::nullopt);
    if (m_pending) {
        // The media cast meanwhile starts where the viewer moved it, and paused if they paused it.
        NimbrelCastMedia media = *std::exchange(m_pending, std::nullopt);
        if (position)
            media.position = *position;
        if (captions)
            media.captions = *captions;
        sendLoad(media, playing.value_or(true));
        return;
    }
    if (!m_channel || !m_casting)
        return;
    if (position)
        m_channel->send({{"type", "seek"}, {"position", *position}});
    if (playing)
        m_channel->send({{"type", *playing ? "play" : "pause"}});
    if (captions)
        sendCaptions(*captions);
}

void ReceiverCastManager::cast(const NimbrelCastMedia& media) {
    if (m_phase == Phase::suspended) {
        // Out of reach for now: the receiver is sent it when the session resumes, and a session
        // lost meanwhile hands this media back from its own place, not what the receiver played.
        // Only what the receiver was sent is kept for the next run. What was pressed for the media
        // before it does not hold for this one.
        m_pending = media;
        m_heldPlaying.reset();
        m_heldPosition.reset();
        m_heldCaptions.reset();
        holdMedia(media);
        return;
    }
    sendLoad(media, true);
}

void ReceiverCastManager::sendLoad(const NimbrelCastMedia& media, bool autoplay) {
    if (m_phase != Phase::connected || !m_channel)
        return;
    Json load = {{"type", "load"},
                 {"url", media.address},
                 {"live", media.live},
                 {"position", startOf(media)},
                 {"autoplay", autoplay},
                 {"title", media.title},
                 {"captions", media.captions ? Json(m_captionLanguage) : Json(nullptr)},
                 {"media", {{"channelId", media.channelId}, {"eventId", media.eventId}}}};
    if (media.authorization)
        load["authorization"] = *media.authorization;
    m_channel->send(load);
    m_loadSent = true;
    m_earlierRunsStatus = false;
    holdMedia(media);
    rememberSession();
}

void ReceiverCastManager::holdMedia(const NimbrelCastMedia& media) {
    m_casting = true;
    m_media = std::pair{media.channelId, media.eventId};
    m_playback =
        NimbrelCastPlayback{ZRPlaybackStatus::Unknown, startOf(media), std::nullopt, media.live, media.title};
}

void ReceiverCastManager::statusArrived(const ReceiverStatus& s) {
    m_volume = s.volume;
    if (!m_casting)
        return;
    // Until the load sent is under way, the receiver still reports what it played before (a
    // resumed session's first status among them): that media's place is not this one's.
    if (m_loadSent && m_media && s.eventId) {
        if (s.channelId != m_media->first || *s.eventId != m_media->second)
            return;
        m_loadSent = false;
    }
    // A session taken up from the last run first reports what became of its media then: a failure
    // there was that run's, with no player of this one to show it.
    const bool earlierRuns = std::exchange(m_earlierRunsStatus, false);
    const ZRPlaybackStatus before = m_playback.status;
    m_playback.status = playbackStatusOf(s);
    m_playback.position = s.position;
    m_playback.duration = s.duration;
    m_playback.live = s.live;
    // An on-demand media's progress, in the content's time as the local player reports its own;
    // where nothing here can tell, in the stream's, and said to be so. A duration the receiver
    // does not know (before its player has read the stream, or after it failed on it) goes
    // unsaid: the player keeps the one it had.
    if (!s.live && s.state != "idle") {
        const auto toContent = [this](double t) { return m_toContent ? m_toContent(t) : std::nullopt; };
        const std::optional<double> at = toContent(s.position);
        const std::optional<double> length = s.duration ? toContent(*s.duration) : std::nullopt;
        const bool contentTimed = at && (length || !s.duration);
        NimbrelEventInfo times;
        times.position = contentTimed ? *at : s.position;
        times.extra = {{"contentTime", contentTimed}};
        if (s.duration)
            times.extra["duration"] = contentTimed ? *length : *s.duration;
        m_events.postEventQueued(ZREventType::StreamTimes, 0, times);
    }
    reportStatus(before);
    if (m_playback.status != before && s.state == "idle" && s.idleReason == "finished")
        m_events.postEventQueued(ZREventType::PlaybackProgressObserver,
                                 static_cast<unsigned>(ZRPlaybackProgress::ReachedTheEnd));
    if (m_playback.status != before && s.state == "idle" && s.idleReason == "error" && !earlierRuns)
        mediaFailed("the receiver's player failed on the stream");
    // Any word of the media but idle: playing, paused or seeking its place.
    if (m_awaitingResumedMedia && s.state != "idle") {
        m_awaitingResumedMedia = false;
        post(ZRChromecast::DidResumeWhileCasting);
        if (m_media) {
            NimbrelEventInfo info;
            info.extra = {{"ChromecastMetadata", {{"video", m_media->second}}}};
            m_events.postEventQueued(ZREventType::ChromecastMediaMetadata, 2, info);
        }
    }
}

void ReceiverCastManager::reportStatus(ZRPlaybackStatus before) {
    if (m_playback.status == before && m_lastReported == static_cast<unsigned>(m_playback.status))
        return;
    NimbrelEventInfo info;
    info.position = m_playback.position;
    m_events.postEventQueued(ZREventType::PlaybackStatus, static_cast<unsigned>(m_playback.status), info);
}

void ReceiverCastManager::loadRefused(const std::string& reason) {
    LOG_WARNING("cast: the receiver refused the media (" + reason + ")");
    // It plays on what it had, which is not what the viewer watches: that stops, and its statuses
    // stay aside as another media's.
    if (m_channel)
        m_channel->send({{"type", "stop"}});
    const ZRPlaybackStatus before = m_playback.status;
    m_playback.status = ZRPlaybackStatus::Stopped;
    reportStatus(before);
    mediaFailed(reason);
}

void ReceiverCastManager::mediaFailed(const std::string& reason) {
    // The player shows it as it would the failure of a load here.
    NimbrelEventInfo info;
    info.error =
        NimbrelError::playerFailure(kReceiverFailureCode, reason, std::nullopt, std::nullopt, std::nullopt,
                                    m_playback.title.empty() ? std::nullopt : std::optional(m_playback.title),
                                    m_media ? std::optional(m_media->second) : std::nullopt, false);
    m_events.postEventQueued(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::Failure),
                             info);
}

bool ReceiverCastManager::heldWhileAway(std::optional<bool> playing, std::optional<double> position) {
    if (m_phase != Phase::suspended || !m_casting)
        return false;
    // The viewer's latest word, shown now and sent once the receiver answers again.
    if (position) {
        m_heldPosition = position;
        m_playback.position = *position;
    }
    if (playing) {
        m_heldPlaying = playing;
        const ZRPlaybackStatus before = m_playback.status;
        m_playback.status = *playing ? ZRPlaybackStatus::Playing : ZRPlaybackStatus::Paused;
        reportStatus(before);
    }
    return true;
}

void ReceiverCastManager::channelLost() {
    if (m_phase == Phase::rejoining) {
        dropEarlierSession();
        return;
    }
    if (m_phase == Phase::connecting) {
        LOG_WARNING("cast: could not reach the receiver");
        m_phase = Phase::idle;
        m_receiver.reset();
        m_pending.reset();
        post(ZRChromecast::ConnectionError);
        return;
    }
    if (m_phase == Phase::connected) {
        LOG_WARNING("cast: the receiver stopped answering");
        m_phase = Phase::suspended;
        m_resumeTries = 0;
        post(ZRChromecast::DidSuspendSession);
    }
    if (m_phase != Phase::suspended)
        return;
    if (m_resumeTries >= kResumeAttempts) {
        endSession(true, true);
        return;
    }
    m_resumeTimer = m_clock.after(kResumeDelayMsec, this, [this] { tryResume(); });
}

void ReceiverCastManager::tryResume() {
    if (m_phase != Phase::suspended || !m_receiver)
        return;
    ++m_resumeTries;
    // The receiver may have come back elsewhere on the network.
    const auto it = std::find_if(m_directory.receivers().begin(), m_directory.receivers().end(),
                                 [this](const FoundReceiver& r) { return r.id == m_receiver->id; });
    if (it != m_directory.receivers().end())
        m_receiver = *it;
    m_channel = std::make_unique<ReceiverChannel>(m_clock, this);
    wireChannel();
    m_channel->open(m_receiver->host, m_receiver->port, m_appId, m_session);
}

void ReceiverCastManager::disconnect() {
    if (m_phase == Phase::idle)
        return;
    if (m_channel)
        m_channel->leave();
    endSession(true, false);
}

void ReceiverCastManager::endSession(bool leftWithoutStopping, bool withError) {
    const bool hadSession = m_phase == Phase::connected || m_phase == Phase::suspended;
    const bool wasConnecting = m_phase == Phase::connecting;
    if (m_channel) {
        m_channel->abort();
        m_channel.release()->deleteLater(); // this may run inside one of its callbacks
    }
    m_resumeTimer.reset();
    m_phase = Phase::idle;
    m_casting = false;
    m_awaitingResumedMedia = false;
    m_earlierRunsStatus = false;
    m_loadSent = false;
    m_pending.reset();
    m_heldPlaying.reset();
    m_heldPosition.reset();
    m_heldCaptions.reset();
    m_session.reset();
    m_receiver.reset();
    forgetSession();
    if (wasConnecting) {
        post(ZRChromecast::ConnectionError);
        return;
    }
    if (!hadSession)
        return;
    LOG_INFO(std::string("cast: session ended") + (withError ? " with an error" : ""));
    if (withError)
        post(ZRChromecast::DisconnectError);
    NimbrelEventInfo info;
    info.sessionEndTime = m_playback.position;
    info.extra = {{"didOriginateCastSession", leftWithoutStopping}};
    post(ZRChromecast::DidDisconnectFromDevice, info);
}

void ReceiverCastManager::setReceiverVolume(double volume) {
    if (!std::isfinite(volume))
        return;
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_channel && m_phase == Phase::connected)
        m_channel->send({{"type", "volume"}, {"level", m_volume}});
}

void ReceiverCastManager::play() {
    if (!heldWhileAway(true, std::nullopt) && m_channel && m_casting)
        m_channel->send({{"type", "play"}});
}

void ReceiverCastManager::pause() {
    if (!heldWhileAway(false, std::nullopt) && m_channel && m_casting)
        m_channel->send({{"type", "pause"}});
}

void ReceiverCastManager::seek(double seconds) {
    if (!std::isfinite(seconds))
        return;
    seconds = std::max(0.0, seconds);
    if (!heldWhileAway(std::nullopt, seconds) && m_channel && m_casting)
        m_channel->send({{"type", "seek"}, {"position", seconds}});
}

void ReceiverCastManager::setCaptions(bool shown) {
    if (m_phase == Phase::suspended && m_casting) {
        // The player here shows the choice already; the receiver is told once it answers again.
        m_heldCaptions = shown;
        return;
    }
    if (m_channel && m_casting)
        sendCaptions(shown);
}

void ReceiverCastManager::sendCaptions(bool shown) {
    m_channel->send({{"type", "captions"}, {"language", shown ? Json(m_captionLanguage) : Json(nullptr)}});
}

std::optional<NimbrelCastPlayback> ReceiverCastManager::playback() const {
    if (!m_casting)
        return std::nullopt;
    return m_playback;
}

} // namespace ostrel
