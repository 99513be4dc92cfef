#pragma once

#include "ui/images/ImageAsset.h"
#include "ui/theme/SizeClass.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

/// The player's controls that have images of their own.
enum class ControlImageName {
    Play,
    Pause,
    Rewind,
    Airplay,
    CC,
    Share,
    Fullscreen,
    Minimize,
    LiveVideo,
    ExternalPlaybackLiveBackground,
    GoogleCastPlay,
    GoogleCastPause,
};
enum class ControlImageSize { small, medium, large };
enum class ControlImageState { normal, selected };

/// Exact, case-sensitive matches of the names ("Play"), sizes ("small") and states ("" and
/// "Selected"); anything else gives none.
std::optional<ControlImageName> controlImageNameFrom(std::string_view raw);
std::optional<ControlImageSize> controlImageSizeFrom(std::string_view raw);
std::optional<ControlImageState> controlImageStateFrom(std::string_view raw);
std::string_view controlImageNameRaw(ControlImageName name);

/// The size the transport controls (play, pause, rewind) take for a size class: medium when the
/// window is short, small when it is narrow, else large.
ControlImageSize transportImageSize(SizeClass sizeClass);
/// The size of every other control: large only when the window is regular both ways.
ControlImageSize controlImageSize(SizeClass sizeClass);
/// The size the player screen asks for a control: the transport size or the other one.
ControlImageSize playerImageSize(ControlImageName name, SizeClass sizeClass);

/// Every image of the player's controls, looked up once from the app's images and handed out by
/// name, size and state. Play, pause and rewind come in three sizes, the other controls in two (a
/// medium request gets the small one), the external-screen background and the cast buttons in
/// one. An image that is missing answers with the close icon, so a request never fails.
class ControlImages {
public:
    ControlImages();

    ImageAsset image(ControlImageName name, ControlImageSize size, ControlImageState state) const;
    /// The image's name, as QML's icons take it.
    std::string_view imageName(ControlImageName name, ControlImageSize size, ControlImageState state) const;

    /// The name of the image a request maps to, before any fallback: "PlayIconSmallSelected".
    static std::string slotName(ControlImageName name, ControlImageSize size, ControlImageState state);
    /// Replaces the image kept under a slot name; none makes its requests answer with the fallback.
    void replace(std::string_view slot, std::optional<ImageAsset> image);

private:
    struct Slot {
        std::string_view name;
        std::optional<ImageAsset> image;
    };
    const Slot* find(std::string_view name) const;

    std::array<Slot, 45> m_slots;
};

} // namespace ostrel
