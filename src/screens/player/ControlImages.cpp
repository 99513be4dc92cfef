/*
 * Maps a player control, its size and its state to an image, through a table of 45 named slots.
 * The constructor fills the slots from the asset catalogue; a lookup composes a slot name from the
 * three parts, searches the table for it and returns that slot's image, or a fallback when there
 * is none. replace() changes a slot for later lookups. The free functions parse raw text into the
 * enums and choose a size for a size class.
 */
#include "screens/player/ControlImages.h"

#include <algorithm>

namespace ostrel {

namespace {

// The order must match the enum's values, since the code casts between index and enumerator both
// ways: "Rewind" at index 2 has to be the enumerator of value 2. A new control goes in the same
// place in both.
constexpr std::array<std::string_view, 12> kNames = {
    "Play",           "Pause",          "Rewind",   "Airplay",   "CC",
    "Share",          "Fullscreen",     "Minimize", "LiveVideo", "ExternalPlaybackLiveBackground",
    "GoogleCastPlay", "GoogleCastPause"};

// Lookups go by name, so the order is free, but each spelling must be exactly what slotName()
// composes. The count follows from the families: three with 3 sizes and 2 states (18), five with 2
// and 2 (20), LiveVideo's 2 sizes, the one background, and two cast icons with 2 states (4), 45 in
// all.
constexpr std::array<std::string_view, 45> kSlotNames = {"PlayIconLarge",
                                                         "PlayIconLargeSelected",
                                                         "PlayIconMedium",
                                                         "PlayIconMediumSelected",
                                                         "PlayIconSmall",
                                                         "PlayIconSmallSelected",
                                                         "PauseIconLarge",
                                                         "PauseIconLargeSelected",
                                                         "PauseIconMedium",
                                                         "PauseIconMediumSelected",
                                                         "PauseIconSmall",
                                                         "PauseIconSmallSelected",
                                                         "ReplayIconLarge",
                                                         "ReplayIconLargeSelected",
                                                         "ReplayIconMedium",
                                                         "ReplayIconMediumSelected",
                                                         "ReplayIconSmall",
                                                         "ReplayIconSmallSelected",
                                                         "AirplayIconSmall",
                                                         "AirplayIconSmallSelected",
                                                         "AirplayIconLarge",
                                                         "AirplayIconLargeSelected",
                                                         "CCIconSmall",
                                                         "CCIconSmallSelected",
                                                         "CCIconLarge",
                                                         "CCIconLargeSelected",
                                                         "ShareIconSmall",
                                                         "ShareIconSmallSelected",
                                                         "ShareIconLarge",
                                                         "ShareIconLargeSelected",
                                                         "FullscreenIconSmall",
                                                         "FullscreenIconSmallSelected",
                                                         "FullscreenIconLarge",
                                                         "FullscreenIconLargeSelected",
                                                         "MinimizeIconSmall",
                                                         "MinimizeIconSmallSelected",
                                                         "MinimizeIconLarge",
                                                         "MinimizeIconLargeSelected",
                                                         "LiveVideoIconSmall",
                                                         "LiveVideoIconLarge",
                                                         "ExternalPlaybackLiveBackground",
                                                         "GoogleCastPlayIcon",
                                                         "GoogleCastPlayIconSelected",
                                                         "GoogleCastPauseIcon",
                                                         "GoogleCastPauseIconSelected"};

// Not one of the slots, so replace() cannot change it. It must exist in the catalogue, because
// image() dereferences the lookup without a test.
constexpr std::string_view kFallback = "CloseIconLarge";

// The image name's stem and how many sizes the control comes in.
struct Family {
    // Can differ from the control's raw name: "Rewind" has the stem "ReplayIcon".
    std::string_view stem;
    int sizes; // 3: small, medium, large; 2: small and large; 1: one for all
    // Whether the slots come with a "Selected" twin; without one, the state is ignored.
    bool selectable;
};

// The switch has no default, so a compiler can warn when a new enumerator is not handled.
Family family(ControlImageName name) {
    switch (name) {
    case ControlImageName::Play:
        return {"PlayIcon", 3, true};
    case ControlImageName::Pause:
        return {"PauseIcon", 3, true};
    case ControlImageName::Rewind:
        return {"ReplayIcon", 3, true};
    case ControlImageName::Airplay:
        return {"AirplayIcon", 2, true};
    case ControlImageName::CC:
        return {"CCIcon", 2, true};
    case ControlImageName::Share:
        return {"ShareIcon", 2, true};
    case ControlImageName::Fullscreen:
        return {"FullscreenIcon", 2, true};
    case ControlImageName::Minimize:
        return {"MinimizeIcon", 2, true};
    case ControlImageName::LiveVideo:
        return {"LiveVideoIcon", 2, false};
    case ControlImageName::ExternalPlaybackLiveBackground:
        return {"ExternalPlaybackLiveBackground", 1, false};
    case ControlImageName::GoogleCastPlay:
        return {"GoogleCastPlayIcon", 1, true};
    case ControlImageName::GoogleCastPause:
        return {"GoogleCastPauseIcon", 1, true};
    }
    // Reached only by a value outside the cases. The stem names no slot, so the search fails and
    // image() ends at the fallback.
    return {kFallback, 1, false};
}

} // namespace

// The match is exact, case included: "CC" is found at index 4 and becomes the enumerator of that
// value, while "cc" gives none.
std::optional<ControlImageName> controlImageNameFrom(std::string_view raw) {
    const auto it = std::find(kNames.begin(), kNames.end(), raw);
    if (it == kNames.end())
        return std::nullopt;
    return static_cast<ControlImageName>(it - kNames.begin());
}

// Sizes are spelled in lower case here, unlike the capitalised "Small", "Medium" and "Large"
// inside slot names.
std::optional<ControlImageSize> controlImageSizeFrom(std::string_view raw) {
    if (raw == "small")
        return ControlImageSize::small;
    if (raw == "medium")
        return ControlImageSize::medium;
    if (raw == "large")
        return ControlImageSize::large;
    return std::nullopt;
}

// Empty text is a valid answer, the normal state, and not an error. Other text must be exactly
// "Selected"; "selected" gives none.
std::optional<ControlImageState> controlImageStateFrom(std::string_view raw) {
    if (raw.empty())
        return ControlImageState::normal;
    if (raw == "Selected")
        return ControlImageState::selected;
    return std::nullopt;
}

// The index is not checked, so the value must be one of the twelve named controls, as
// controlImageNameFrom() returns them.
std::string_view controlImageNameRaw(ControlImageName name) {
    return kNames[static_cast<size_t>(name)];
}

ControlImageSize transportImageSize(SizeClass sizeClass) {
    if (sizeClass == SizeClass::CxC || sizeClass == SizeClass::RxC)
        return ControlImageSize::medium;
    if (sizeClass == SizeClass::CxR)
        return ControlImageSize::small;
    // RxR ends here, and so would any size class not named above.
    return ControlImageSize::large;
}

// Never answers medium, which suits the controls that have no medium slot. RxC shows the
// difference: small here, medium from transportImageSize().
ControlImageSize controlImageSize(SizeClass sizeClass) {
    return sizeClass == SizeClass::RxR ? ControlImageSize::large : ControlImageSize::small;
}

ControlImageSize playerImageSize(ControlImageName name, SizeClass sizeClass) {
    // These three are the families with 3 sizes in family(). A control that gains a medium image
    // has to be added here too, or its medium slot is never chosen by size class.
    const bool transport =
        name == ControlImageName::Play || name == ControlImageName::Pause || name == ControlImageName::Rewind;
    return transport ? transportImageSize(sizeClass) : controlImageSize(sizeClass);
}

ControlImages::ControlImages() {
    // Filled by index, so m_slots needs room for every name. A name the catalogue does not know
    // leaves its slot in place with no image, and image() then answers with the fallback.
    for (size_t i = 0; i < kSlotNames.size(); ++i)
        m_slots[i] = Slot{kSlotNames[i], imageAssetFromName(kSlotNames[i])};
}

std::string ControlImages::slotName(ControlImageName name, ControlImageSize size, ControlImageState state) {
    // The parts are joined as stem, size, state: Rewind, medium, selected gives
    // "ReplayIconMediumSelected". A family of 2 sizes treats medium as small, so Share at medium
    // gives "ShareIconSmall". A family of 1 adds no size: GoogleCastPlay, large, selected gives
    // "GoogleCastPlayIconSelected".
    const Family f = family(name);
    std::string slot(f.stem);
    if (f.sizes == 3)
        slot += size == ControlImageSize::large    ? "Large"
                : size == ControlImageSize::medium ? "Medium"
                                                   : "Small";
    else if (f.sizes == 2)
        slot += size == ControlImageSize::large ? "Large" : "Small";
    // A control without a selected image keeps its normal name, so LiveVideo looks the same in
    // both states.
    if (f.selectable && state == ControlImageState::selected)
        slot += "Selected";
    return slot;
}

// Null when no slot has the name. The pointer leads into m_slots, so it must not outlive this
// object, and a later replace() shows through it.
const ControlImages::Slot* ControlImages::find(std::string_view name) const {
    const auto it =
        std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.name == name; });
    return it == m_slots.end() ? nullptr : &*it;
}

// An unknown slot name changes nothing. Passing no image empties the slot, which then shows the
// fallback and not the catalogue image it started with.
void ControlImages::replace(std::string_view slot, std::optional<ImageAsset> image) {
    for (Slot& s : m_slots)
        if (s.name == slot)
            s.image = image;
}

ImageAsset ControlImages::image(ControlImageName name, ControlImageSize size, ControlImageState state) const {
    // Two cases fall through to the fallback: no slot of that name, and a slot whose image is
    // empty.
    if (const Slot* slot = find(slotName(name, size, state)); slot && slot->image)
        return *slot->image;
    // Looked up again on every such request; the catalogue always has it.
    return *imageAssetFromName(kFallback);
}

std::string_view ControlImages::imageName(ControlImageName name, ControlImageSize size,
                                          ControlImageState state) const {
    // The name is that of the image actually shown, not of the slot: after a replace() it is the
    // replacement's, and for an empty slot the fallback's.
    return imageAssetInfo(image(name, size, state)).name;
}

} // namespace ostrel
