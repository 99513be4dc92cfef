/*
 * Keeps no caption state of its own: the library holds the switch and answers for it, and the
 * engine, when there is one, is told after each toggle.
 */
#include "screens/player/PlayerCaptions.h"

#include "nimbrel/Nimbrel.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "screens/player/ControlRack.h"

namespace ostrel {

PlayerCaptions::PlayerCaptions(Nimbrel& nimbrel, PlaybackEngine* engine)
    : m_nimbrel(nimbrel)
    , m_engine(engine) {}

bool PlayerCaptions::enabled() const {
    return m_nimbrel.isClosedCaptionDisplayEnabled();
}

std::optional<QString> PlayerCaptions::refusal(const ControlRack& rack, bool mainBrand) const {
    return rack.captionsAlertKey(m_nimbrel.isDeviceClosedCaptionDisplayEnabled(), mainBrand);
}

void PlayerCaptions::toggle() {
    m_nimbrel.setPlayerClosedCaptionButtonTapped(true);
    m_nimbrel.setClosedCaptionDisplayEnabled(!enabled());
    // Read back from the library rather than negated again, so the engine follows what the library
    // kept.
    if (m_engine)
        m_engine->setCaptionsEnabled(enabled());
}

} // namespace ostrel
