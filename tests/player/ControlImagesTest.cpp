// The player's control images: which image each control gets for a size and state, the sizes the
// screen asks for in each window, and the close icon in place of any missing image.
#include "screens/player/ControlImages.h"
#include "screens/player/ControlRack.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using N = ControlImageName;
using S = ControlImageSize;
using St = ControlImageState;

// The image name is put together from the control's icon, the size and, for a selected control,
// the ending "Selected". The table covers the controls that depart from this, such as Rewind,
// whose icon is called Replay.
TEST(ControlImages, EachRequestMapsToItsImage) {
    struct Case {
        N name;
        S size;
        St state;
        const char* image;
    };
    const Case cases[] = {
        {N::Play, S::large, St::normal, "PlayIconLarge"},
        {N::Play, S::medium, St::selected, "PlayIconMediumSelected"},
        {N::Pause, S::small, St::normal, "PauseIconSmall"},
        {N::Rewind, S::medium, St::normal, "ReplayIconMedium"},
        // Two-size controls give their small image for a medium request.
        {N::Airplay, S::medium, St::normal, "AirplayIconSmall"},
        {N::CC, S::medium, St::selected, "CCIconSmallSelected"},
        {N::Share, S::large, St::selected, "ShareIconLargeSelected"},
        {N::Fullscreen, S::medium, St::normal, "FullscreenIconSmall"},
        {N::Minimize, S::large, St::normal, "MinimizeIconLarge"},
        // The live badge has no selected image; the background and cast buttons one size.
        {N::LiveVideo, S::medium, St::selected, "LiveVideoIconSmall"},
        {N::ExternalPlaybackLiveBackground, S::small, St::selected, "ExternalPlaybackLiveBackground"},
        {N::GoogleCastPlay, S::small, St::selected, "GoogleCastPlayIconSelected"},
        {N::GoogleCastPause, S::large, St::normal, "GoogleCastPauseIcon"},
    };
    const ControlImages images;
    for (const auto& c : cases)
        EXPECT_EQ(images.imageName(c.name, c.size, c.state), c.image) << c.image;
}

// The close icon stands in for the one missing image, not for the whole control: the selected and
// the large CC images are still found.
TEST(ControlImages, AMissingImageAnswersWithTheCloseIconOnlyForItsOwnRequests) {
    ControlImages images;
    // Replacing an image with nothing takes it out of this set.
    images.replace("CCIconSmall", std::nullopt);
    EXPECT_EQ(images.imageName(N::CC, S::small, St::normal), "CloseIconLarge");
    // CC has no medium image, so this request falls to the small one, which is missing, and ends
    // at the close icon too.
    EXPECT_EQ(images.imageName(N::CC, S::medium, St::normal), "CloseIconLarge");
    EXPECT_EQ(images.imageName(N::CC, S::small, St::selected), "CCIconSmallSelected");
    EXPECT_EQ(images.imageName(N::CC, S::large, St::normal), "CCIconLarge");
    // Another set is untouched.
    EXPECT_EQ(ControlImages().imageName(N::CC, S::small, St::normal), "CCIconSmall");
}

// Matching respects upper and lower case, and the kinds differ: control names and "Selected" begin
// with a capital, sizes do not. Anything else gives nullopt and not a nearby value.
TEST(ControlImages, RawValuesMatchExactly) {
    EXPECT_EQ(controlImageNameFrom("GoogleCastPause"), N::GoogleCastPause);
    EXPECT_EQ(controlImageNameFrom("play"), std::nullopt);
    EXPECT_EQ(controlImageSizeFrom("medium"), S::medium);
    EXPECT_EQ(controlImageSizeFrom("Medium"), std::nullopt);
    EXPECT_EQ(controlImageSizeFrom("Large"), std::nullopt);
    EXPECT_EQ(controlImageStateFrom(""), St::normal);
    EXPECT_EQ(controlImageStateFrom("Selected"), St::selected);
    EXPECT_EQ(controlImageStateFrom("selected"), std::nullopt);
}

// Goes through the rack, which turns the window's size class into an image size before asking for
// the image.
TEST(ControlImages, TheScreenAsksForTheSizeThatFitsItsWindow) {
    ManualClock clock;
    ControlRack rack(clock);
    // Compact width with regular height asks for small images, regular in both for large ones, and
    // compact height for medium ones in either width.
    const int phonePortrait = int(SizeClass::CxR), phoneLandscape = int(SizeClass::RxC),
              tablet = int(SizeClass::RxR), split = int(SizeClass::CxC);
    EXPECT_EQ(rack.image("Play", phonePortrait), "PlayIconSmall");
    EXPECT_EQ(rack.image("CC", phonePortrait), "CCIconSmall");
    EXPECT_EQ(rack.image("Pause", phoneLandscape, true), "PauseIconMediumSelected");
    EXPECT_EQ(rack.image("Fullscreen", phoneLandscape), "FullscreenIconSmall");
    EXPECT_EQ(rack.image("Rewind", tablet), "ReplayIconLarge");
    EXPECT_EQ(rack.image("Share", tablet, true), "ShareIconLargeSelected");
    EXPECT_EQ(rack.image("Rewind", split), "ReplayIconMedium");
    // The split window asks for medium, and Minimize, having only two sizes, answers with small.
    EXPECT_EQ(rack.image("Minimize", split), "MinimizeIconSmall");
    // A name that is no known control also ends at the close icon.
    EXPECT_EQ(rack.image("Volume", tablet), "CloseIconLarge");
}

} // namespace
} // namespace ostrel
