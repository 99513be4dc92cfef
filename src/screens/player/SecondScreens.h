#pragma once

#include <functional>

namespace ostrel {

class AdPresenter;
class ControlRack;
class Nimbrel;

/// The picture playing on another screen, by AirPlay or on a cast device, as the library reports
/// it: the controls stay up meanwhile, the ad's visit button goes while casting, the volume
/// slider sets the receiver's volume, and the picture pauses when it comes back here.
class SecondScreens {
public:
    /// `pause` pauses the picture that comes back to this screen.
    SecondScreens(Nimbrel& nimbrel, ControlRack& rack, AdPresenter& ads, std::function<void()> pause);
    ~SecondScreens();

    /// The library's AirPlay session event of that number.
    void airplayChanged(unsigned event);
    /// The library's cast status of that number.
    void castChanged(unsigned status);

private:
    void updateCastAvailable();

    Nimbrel& m_nimbrel;
    ControlRack& m_rack;
    AdPresenter& m_ads;
    std::function<void()> m_pause;
};

} // namespace ostrel
