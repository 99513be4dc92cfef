#pragma once

#include <QString>

#include <optional>

namespace ostrel {

class ControlRack;
class Nimbrel;
class PlaybackEngine;

/// Captions over the picture: the viewer's switch, which the library keeps and the player shows.
class PlayerCaptions {
public:
    /// Without an engine only the library's switch changes.
    PlayerCaptions(Nimbrel& nimbrel, PlaybackEngine* engine);

    bool enabled() const;
    /// The message shown instead when the switch cannot be used here: the device's own caption
    /// setting decides, or the main brand's picture plays on another screen.
    std::optional<QString> refusal(const ControlRack& rack, bool mainBrand) const;
    /// Turns captions on or off, as the viewer's own choice.
    void toggle();

private:
    Nimbrel& m_nimbrel;
    PlaybackEngine* m_engine;
};

} // namespace ostrel
