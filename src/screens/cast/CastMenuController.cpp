/*
 * Moves the cast menu between its receiver list and its session screens as cast events arrive.
 * Most displayed values are not stored but read on request from the player callbacks or the
 * session, so one changed signal refreshes them all. Choices go the other way, to the session or
 * the player. The player callbacks may each be unset and are tested before use, since calling an
 * empty std::function throws.
 */
#include "screens/cast/CastMenuController.h"

#include "foundation/Log.h"
#include "nimbrel/NimbrelEvents.h"
#include "screens/cast/CastSession.h"
#include "ui/text/Strings.h"

namespace ostrel {

CastMenuController::CastMenuController(CastSession& session, PlayerScreen player, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_player(std::move(player)) {
    // The play/pause button follows the receiver.
    session.observe(
        this, [this](unsigned subtype) { googleCastStatusDidChange(subtype); }, [this] { emit changed(); });
    m_volume.onMoved = [this](double value) { m_session.setVolume(value); };
    if (session.enabled())
        m_devices.setDevices(session.devices());
    // A menu opened during a session starts on that session's screen and skips the list.
    showScreen(session.connected() ? connectedScreen() : Menu);
}

CastMenuController::Screen CastMenuController::connectedScreen() const {
    // Without a player screen there is no video to return to, so the session shows as Connected.
    return m_player.exists && m_player.exists() ? Casting : Connected;
}

void CastMenuController::showScreen(Screen screen) {
    m_screen = screen;
    if (screen != Menu)
        m_volume.setValue(m_session.volume(), false);
    // Emitted even when the screen stays the same, because the title and the video details share
    // this signal.
    emit changed();
}

QString CastMenuController::title() const {
    if (m_screen == Menu)
        return Strings::text(QStringLiteral("Googlecast-Menu-Header-Title"));
    const auto name = m_session.receiverName();
    return name ? QString::fromStdString(*name) : QString();
}

QString CastMenuController::videoTitle() const {
    if (m_player.title)
        return m_player.title();
    // Reached when the player supplies no title; the receiver's own playback then names the video.
    const auto playback = m_session.playback();
    return playback ? QString::fromStdString(playback->title) : QString();
}

QString CastMenuController::videoEpisodeInfo() const {
    return m_player.episodeInfo ? m_player.episodeInfo() : QString();
}

bool CastMenuController::live() const {
    if (m_player.live)
        return m_player.live();
    const auto playback = m_session.playback();
    return playback && playback->live;
}

QUrl CastMenuController::videoImage() const {
    if (live() || !m_player.exists || !m_player.exists() || !m_player.image)
        return {};
    return m_player.image();
}

bool CastMenuController::showsPause() const {
    const auto playback = m_session.playback();
    // No playback counts as Stopped and shows play, while a status of Unknown shows pause.
    const auto status = playback ? playback->status : ZRPlaybackStatus::Stopped;
    return status == ZRPlaybackStatus::Unknown || status == ZRPlaybackStatus::Playing ||
           status == ZRPlaybackStatus::Seeking;
}

void CastMenuController::select(int row) {
    // A receiver without a name cannot be asked for by it.
    const auto name = m_devices.nameAt(row);
    if (!name)
        return;
    // The name is a copy, so it stays valid even if the device list is replaced during this call.
    // The row is marked afterwards, since setDevices clears the mark.
    m_session.connect(*name);
    m_devices.setConnecting(row);
    if (willConnect)
        willConnect();
    emit closeRequested();
}

void CastMenuController::stopCasting() {
    m_session.disconnect();
    emit closeRequested();
}

void CastMenuController::togglePlayPause() {
    // The player decides, as its own button does: it asks whether video may play here first.
    if (m_player.exists && m_player.exists() && m_player.togglePlayPause)
        m_player.togglePlayPause();
}

void CastMenuController::showPlayer() {
    // Without a player the menu stays open, as there is nothing to bring back.
    if (!m_player.exists || !m_player.exists())
        return;
    if (m_player.show)
        m_player.show();
    emit closeRequested();
}

void CastMenuController::close() {
    emit closeRequested();
}

void CastMenuController::googleCastStatusDidChange(unsigned subtype) {
    switch (static_cast<ZRChromecast>(subtype)) {
    case ZRChromecast::DeviceCameOnline:
    case ZRChromecast::DeviceWentOffline:
    case ZRChromecast::DeviceListUpdated:
        // Refreshes the rows and leaves the screen alone, so a receiver coming or going does not
        // interrupt an open session's controls.
        m_devices.setDevices(m_session.devices());
        break;
    case ZRChromecast::DidConnectToDevice:
    case ZRChromecast::DidResumeSession:
        showScreen(connectedScreen());
        break;
    case ZRChromecast::Unknown:
    case ZRChromecast::DidResumeWhileCasting:
        break;
    default:
        // Every subtype not named above lands here, disconnection included: the list is renewed
        // first, then shown.
        m_devices.setDevices(m_session.devices());
        showScreen(Menu);
        break;
    }
    LOG_DEBUG("#### ZRK: GoogleCastStatus: " + ZRChromecastName(subtype));
}

} // namespace ostrel
