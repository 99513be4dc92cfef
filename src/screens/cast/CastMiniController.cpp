/*
 * Keeps a small playback bar in step with the cast session. The bar appears through updateView,
 * then refreshes on status changes and, given a clock, on a ticker. A tap or the end of the
 * session takes it down again through one shared path, closeBar. Title and picture come from the
 * player callbacks, while progress and the live state come from the session.
 */
#include "screens/cast/CastMiniController.h"

#include "foundation/Log.h"
#include "nimbrel/NimbrelEvents.h"
#include "platform/Clock.h"
#include "screens/cast/CastSession.h"

#include <algorithm>

namespace ostrel {

CastMiniController::CastMiniController(CastSession& session, PlayerScreen player, Clock* clock,
                                       QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_player(std::move(player))
    , m_clock(clock) {
    // Progress and play/pause follow the receiver's status, once a second.
    session.observe(
        this, [this](unsigned subtype) { googleCastStatusDidChange(subtype); },
        [this] {
            // Status changes while the bar is hidden are dropped; updateView emits when it
            // appears, so nothing stale is shown.
            if (m_shown)
                emit changed();
        });
}

QString CastMiniController::title() const {
    if (m_player.title)
        return m_player.title();
    const auto playback = m_session.playback();
    return playback ? QString::fromStdString(playback->title) : QString();
}

QString CastMiniController::episodeInfo() const {
    return m_player.episodeInfo ? m_player.episodeInfo() : QString();
}

bool CastMiniController::live() const {
    const auto playback = m_session.playback();
    return playback && playback->live;
}

QUrl CastMiniController::imageUrl() const {
    if (live() || !m_player.image)
        return {};
    return m_player.image();
}

double CastMiniController::progress() const {
    const auto playback = m_session.playback();
    // A missing or zero duration gives 0 and keeps the division below defined.
    if (!playback || !playback->duration || *playback->duration <= 0)
        return 0;
    // Position 30 of 120 gives 0.25; a position of 130 is held at 1.
    return std::clamp(playback->position / *playback->duration, 0.0, 1.0);
}

bool CastMiniController::showsPause() const {
    const auto playback = m_session.playback();
    const auto status = playback ? playback->status : ZRPlaybackStatus::Stopped;
    return status == ZRPlaybackStatus::Unknown || status == ZRPlaybackStatus::Playing ||
           status == ZRPlaybackStatus::Seeking;
}

// Defined here because the header only declares TimerHandle, and unique_ptr needs the complete
// type to delete it.
CastMiniController::~CastMiniController() = default;

void CastMiniController::updateView() {
    if (!m_player.exists || !m_player.exists())
        return;
    m_shown = true;
    // The receiver reports its position every second; the bar reads it as often.
    if (m_clock && !m_ticker)
        m_ticker = m_clock->every(1000, this, [this] { emit changed(); });
    emit changed();
}

void CastMiniController::didTapBar() {
    if (!m_player.exists || !m_player.exists())
        return;
    if (m_player.show)
        m_player.show();
    // The player is shown before the bar goes. Without a player the tap returns earlier and the
    // bar stays.
    closeBar();
}

void CastMiniController::togglePlayPause() {
    // The player decides, as its own button does: it asks whether video may play here first.
    if (m_player.exists && m_player.exists() && m_player.togglePlayPause)
        m_player.togglePlayPause();
}

void CastMiniController::googleCastStatusDidChange(unsigned subtype) {
    // Other events leave the bar as it is; only a disconnection ends it.
    if (subtype != static_cast<unsigned>(ZRChromecast::DidDisconnectFromDevice))
        return;
    closeBar();
    closePlayerIfHidden();
}

void CastMiniController::closeBar() {
    // Releasing the handle also lets the next updateView create a new ticker.
    m_ticker.reset();
    // Runs before the shown check, so the container is told on every call, even if the bar was
    // already down. During one disconnection that can happen twice.
    if (hideControls)
        hideControls();
    if (!m_shown)
        return;
    m_shown = false;
    emit changed();
}

void CastMiniController::closePlayerIfHidden() {
    LOG_DEBUG("#### Checking for a playerViewController!=nil on AppContext");
    if (!m_player.exists || !m_player.exists())
        return;
    // Without a hidden callback the player counts as visible and is left open.
    const bool hidden = m_player.hidden && m_player.hidden();
    LOG_DEBUG(std::string("#### We have a playerViewController on AppContext, playerIsHidden = ") +
              (hidden ? "true" : "false"));
    if (!hidden)
        return;
    LOG_DEBUG("#### playerViewController is currently hidden, try to close it");
    if (m_player.close)
        m_player.close();
    closeBar();
}

} // namespace ostrel
