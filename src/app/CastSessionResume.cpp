/*
 * Reopens a player for a resumed cast session, moving one way from idle through waiting to done. A
 * resume status starts the wait, a media description names the video, and navigationReady allows
 * players to open; the player is opened once both of the latter have come. Each subscription is
 * dropped when its phase is over.
 */
#include "app/CastSessionResume.h"

#include "foundation/Log.h"
#include "nimbrel/NimbrelEvents.h"
#include "ui/navigation/GlobalNavigation.h"

#include <utility>

namespace ostrel {
namespace {

constexpr unsigned kMediaDescribed = 2;
constexpr unsigned kLivePlayerType = 1;
const QString kUnknownOrigin = QStringLiteral("Unknown");

/// The video the receiver plays (for the live stream, its asset id), as the media description
/// names it; none without one.
std::optional<std::string> describedVideo(const NimbrelEvent& event) {
    // The type is checked at each level before reading deeper, so a description of another shape,
    // or an empty video name, gives nothing.
    if (!event.info || !event.info->extra.is_object())
        return std::nullopt;
    const auto media = event.info->extra.find("ChromecastMetadata");
    if (media == event.info->extra.end() || !media->is_object())
        return std::nullopt;
    const auto video = media->find("video");
    if (video == media->end() || !video->is_string() || video->get<std::string>().empty())
        return std::nullopt;
    return video->get<std::string>();
}

} // namespace

CastSessionResume::CastSessionResume(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts)) {
    m_parts.events.subscribe(ZREventType::Chromecast, this,
                             [this](const NimbrelEvent& event) { statusChanged(event); });
    m_parts.events.subscribe(ZREventType::ChromecastMediaMetadata, this,
                             [this](const NimbrelEvent& event) { mediaChanged(event); });
}

void CastSessionResume::statusChanged(const NimbrelEvent& event) {
    const auto status = static_cast<ZRChromecast>(event.subtype.value_or(0));
    if (m_phase != Phase::idle ||
        (status != ZRChromecast::DidResumeSession && status != ZRChromecast::DidResumeWhileCasting))
        return;
    m_phase = Phase::waiting;
    // The phase does not return to idle, so status events have no more use.
    m_parts.events.unsubscribe(ZREventTypeName(static_cast<unsigned>(ZREventType::Chromecast)), this);
}

void CastSessionResume::mediaChanged(const NimbrelEvent& event) {
    if (m_phase != Phase::waiting || event.subtype != kMediaDescribed)
        return;
    auto video = describedVideo(event);
    if (!video) {
        LOG_DEBUG("cast: a media description without a video; still waiting");
        return;
    }
    // Until the launch is over only the latest description is kept; a newer one replaces it.
    if (!m_ready) {
        m_described = std::move(video);
        return;
    }
    bringBack(*video);
}

void CastSessionResume::navigationReady() {
    m_ready = true;
    // The kept description is emptied before use. If opening fails, the next try comes from a new
    // description through mediaChanged, not from this one.
    if (m_phase == Phase::waiting && m_described)
        bringBack(*std::exchange(m_described, std::nullopt));
}

void CastSessionResume::bringBack(const std::string& video) {
    // playerOpen may be left unset, which counts as no player open. playerType is called untested
    // and has to be set.
    if (m_parts.playerOpen && m_parts.playerOpen()) {
        LOG_INFO("cast: a player is open; the resumed session's " + video + " is not brought back");
        finish();
        return;
    }
    // Only type 1 is live; 0 and 2 both take the on-demand branch. The live request does not carry
    // the video's id.
    const bool live = m_parts.playerType() == kLivePlayerType;
    LOG_INFO("cast: bringing back the player of " + (live ? std::string("the live stream") : video));
    bool opened = false;
    if (live) {
        LivePlayerRequest request{kUnknownOrigin};
        request.resumeCasting = true;
        opened = m_parts.navigation.openPlayer(std::move(request), PlayerReturn::toOpener);
    } else {
        VideoPlayerRequest request;
        request.videoGuid = QString::fromStdString(video);
        request.origin = kUnknownOrigin;
        request.resumeCasting = true;
        opened = m_parts.navigation.openPlayer(std::move(request), PlayerReturn::toOpener);
    }
    // A player that could not be made leaves the next description to try again.
    if (!opened) {
        LOG_WARNING("cast: the player of the resumed session could not be opened");
        return;
    }
    finish();
}

void CastSessionResume::finish() {
    m_phase = Phase::done;
    m_parts.events.unsubscribe(ZREventTypeName(static_cast<unsigned>(ZREventType::ChromecastMediaMetadata)),
                               this);
}

} // namespace ostrel
