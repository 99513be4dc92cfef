/*
 * Compares the stored status number with the library's named statuses; one that is neither
 * playing, paused nor stopped answers false to both.
 */
#include "screens/player/CurrentPlayback.h"

#include "nimbrel/NimbrelEvents.h"

namespace ostrel {

bool CurrentPlayback::isPlaying() const {
    return status == static_cast<unsigned>(ZRPlaybackStatus::Playing);
}

bool CurrentPlayback::isHalted() const {
    const auto current = static_cast<ZRPlaybackStatus>(status);
    return current == ZRPlaybackStatus::Stopped || current == ZRPlaybackStatus::Paused;
}

} // namespace ostrel
