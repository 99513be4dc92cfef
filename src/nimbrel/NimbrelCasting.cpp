// The facade's side of casting: receivers found, sessions asked for, media handed over to a
// receiver and back.
#include "nimbrel/Nimbrel.h"

#include "foundation/Log.h"

#include <QQuickItem>

#include <utility>

namespace ostrel {

std::optional<std::vector<std::string>> Nimbrel::chromecastDeviceNames() const {
    std::vector<std::string> names;
    for (const NimbrelChromecastDevice& device : m_cast->availableDevices())
        if (device.friendlyName)
            names.push_back(*device.friendlyName);
    return names.empty() ? std::nullopt : std::optional(std::move(names));
}

unsigned Nimbrel::chromecastPlayerType() const {
    const auto playback = m_cast->playback();
    if (!playback || !m_cast->castMedia())
        return 2;
    return playback->live ? 1 : 0;
}

void Nimbrel::chromecastConnect(const std::string& friendlyName) {
    const bool playing = m_player && m_player->status() == ZRPlaybackStatus::Playing;
    std::optional<NimbrelCastMedia> media;
    if (playing) {
        m_state.resumeFrom = m_player->position();
        m_state.resumeInStreamTime = false;
        media = m_player->castMedia();
    }
    m_cast->connect(friendlyName, std::move(media));
}

void Nimbrel::castCurrentMedia(double position) {
    auto media = m_player ? m_player->castMedia() : std::nullopt;
    if (!media)
        return;
    media->position = media->live ? 0 : position;
    m_cast->cast(*media);
}

void Nimbrel::castLoad(const NimbrelLoadRequest& request) {
    // The receiver seeks its stream, ads and all, while a saved place counts the content's
    // seconds: the place is cast once the player here has read where the ads before it lie.
    const bool inStreamTime =
        request.resumeFrom <= 0 || request.resumeInStreamTime || request.assetId == kLiveAssetId;
    if (inStreamTime)
        castCurrentMedia(request.resumeFrom);
    else if (m_player->knowsContentTime())
        castCurrentMedia(m_player->streamTimeOf(request.resumeFrom));
    else
        m_state.castAtContent = request.resumeFrom;
}

void Nimbrel::castWhenTimed(const NimbrelEvent& event) {
    if (!m_state.castAtContent)
        return;
    // A load that failed here casts nothing; its error stands.
    if (event.subtype == static_cast<unsigned>(ZRContentLoadStatus::Failure)) {
        m_state.castAtContent.reset();
        return;
    }
    if (!m_player || !m_player->knowsContentTime())
        return;
    const double content = *std::exchange(m_state.castAtContent, std::nullopt);
    if (m_cast->isConnected())
        castCurrentMedia(m_player->streamTimeOf(content));
}

void Nimbrel::chromecastEventDidOccur(const NimbrelEvent& event) {
    const auto subtype = static_cast<ZRChromecast>(event.subtype.value_or(0));
    if (subtype == ZRChromecast::DidConnectToDevice) {
        // The receiver took the media over: the picture here waits, paused where it handed over.
        if (isCasting() && m_player && m_player->status() == ZRPlaybackStatus::Playing)
            m_player->pause();
        return;
    }
    if (subtype != ZRChromecast::DidDisconnectFromDevice)
        return;
    // A load still waiting for its place never reached the receiver: the place the receiver ended
    // at is another media's, and the load here keeps its own.
    const bool loadWaited = std::exchange(m_state.castAtContent, std::nullopt).has_value();
    // The receiver counts the stream's time, ads included; the resume point counts content, where
    // a player here can tell it.
    if (event.info && event.info->sessionEndTime && !loadWaited) {
        m_state.resumeFrom =
            m_player ? m_player->contentTimeOf(*event.info->sessionEndTime) : *event.info->sessionEndTime;
        m_state.resumeInStreamTime = !m_player;
    }
    const bool leftFromHere = event.info && event.info->extra.is_object() &&
                              event.info->extra.value("didOriginateCastSession", false);
    if (loadWaited && leftFromHere && m_containerView && m_player) {
        LOG_INFO("cast: the load waiting for the receiver plays on this device");
        onMain([this, eventId = m_player->currentEventId()] {
            if (m_player && !m_cast->isConnected() && m_player->currentEventId() == eventId)
                m_player->play();
        });
        return;
    }
    const auto media = m_cast->castMedia();
    // Only a player still open here takes the media back; a closed one stays closed.
    if (!leftFromHere || !media || !m_containerView || !m_player) {
        LOG_DEBUG(std::string("cast: the media stays where it is (") + (leftFromHere ? "" : "stopped, ") +
                  (media ? "" : "nothing cast, ") + (m_containerView ? "" : "no view, ") +
                  (m_player ? "" : "no player") + ")");
        // The receiver's word stood while it played; the player here says again how it holds
        // the media, so that nothing waits for a receiver that has gone.
        if (m_player)
            m_events->postEventQueued(ZREventType::PlaybackStatus, static_cast<unsigned>(m_player->status()));
        return;
    }
    LOG_INFO("cast: the media comes back to this device");
    const auto [channelId, eventId] = *media;
    const double from = eventId == kLiveAssetId ? 0 : m_state.resumeFrom;
    onMain([this, channelId = channelId, eventId = eventId, from] {
        if (!m_player || m_cast->isConnected())
            return;
        // The player that held the media while it was cast plays on from where the receiver was.
        if (m_player->currentEventId() == eventId && m_player->currentChannelId() == channelId) {
            if (eventId != kLiveAssetId)
                m_player->seek(from);
            m_player->play();
            return;
        }
        auto player = std::move(m_player);
        player->stopAndClose();
        playVideo(eventId, channelId, Json{{"resumeFrom", from}});
    });
}

} // namespace ostrel
