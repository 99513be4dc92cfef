// The facade's side of casting: receivers found, sessions asked for, and media handed back.
#include "nimbrel/Nimbrel.h"

#include <QQuickItem>

namespace ostrel {

std::optional<std::vector<std::string>> Nimbrel::chromecastDeviceNames() const {
    std::vector<std::string> names;
    for (const NimbrelChromecastDevice& device : m_cast->availableDevices())
        if (device.friendlyName)
            names.push_back(*device.friendlyName);
    return names.empty() ? std::nullopt : std::optional(std::move(names));
}

void Nimbrel::chromecastConnect(const std::string& friendlyName) {
    const bool playing = m_player && m_player->status() == ZRPlaybackStatus::Playing;
    if (playing)
        m_state.resumeFrom = m_player->position();
    m_cast->connect(friendlyName, playing);
}

void Nimbrel::chromecastEventDidOccur(const NimbrelEvent& event) {
    if (event.subtype != static_cast<unsigned>(ZRChromecast::DidDisconnectFromDevice))
        return;
    if (event.info && event.info->sessionEndTime)
        m_state.resumeFrom = *event.info->sessionEndTime;
    const bool leftFromHere = event.info && event.info->extra.is_object() &&
                              event.info->extra.value("didOriginateCastSession", false);
    const auto media = m_cast->castMedia();
    if (!leftFromHere || !media || !m_containerView)
        return;
    const auto [channelId, eventId] = *media;
    const double from = eventId == kLiveAssetId ? 0 : m_state.resumeFrom;
    onMain([this, channelId, eventId, from] {
        if (m_player) {
            auto player = std::move(m_player);
            player->stopAndClose();
        }
        playVideo(eventId, channelId, Json{{"resumeFrom", from}});
    });
}

} // namespace ostrel
