#include "screens/player/SecondScreens.h"

#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"
#include "screens/player/AdPresenter.h"
#include "screens/player/ControlRack.h"
#include "ui/kit/CastVolumeSlider.h"

namespace ostrel {

SecondScreens::SecondScreens(Nimbrel& nimbrel, ControlRack& rack, AdPresenter& ads,
                             std::function<void()> pause)
    : m_nimbrel(nimbrel)
    , m_rack(rack)
    , m_ads(ads)
    , m_pause(std::move(pause)) {
    m_rack.castVolume()->onMoved = [this](double volume) { m_nimbrel.setVolume(volume); };
    updateCastAvailable();
    // A player opened during a session plays to its receiver from the start.
    if (m_nimbrel.chromecastIsConnected())
        castChanged(static_cast<unsigned>(ZRChromecast::DidConnectToDevice));
}

void SecondScreens::updateCastAvailable() {
    m_rack.setCastAvailable(m_nimbrel.chromecastEnabled() && m_nimbrel.chromecastDeviceNames().has_value());
}

SecondScreens::~SecondScreens() {
    m_rack.castVolume()->onMoved = nullptr;
}

void SecondScreens::airplayChanged(unsigned event) {
    // Back on this screen the picture waits for the viewer; no second screen mirrors it here.
    if (m_rack.airplaySessionChanged(event) && !m_rack.isStreaming())
        m_pause();
    LOG_DEBUG("ZRK: Airplay Session Event: " + ZRAirplaySessionName(event));
}

void SecondScreens::castChanged(unsigned status) {
    updateCastAvailable();
    if (m_rack.castStatusChanged(status)) {
        m_ads.setCasting(m_rack.isCasting());
        if (m_rack.isCasting())
            m_rack.castVolume()->setValue(m_nimbrel.volume(), false);
    }
    LOG_DEBUG("ZRK: Google Cast Status Event: " + ZRChromecastName(status));
}

} // namespace ostrel
