#pragma once

#include "content/model/Collections.h"
#include "content/model/Show.h"

namespace ostrel {

/// What the home carousel shows of one item, a show or a slide.
struct CarouselItem {
    std::optional<std::string> id, showName, ctaTitle, ctaLink, ctaDestinationType;
    std::optional<RowId> image, compactImage, show;
    bool hasAssetName = false;
};

/// A show as a carousel item: no compact image and no call to action of its own.
CarouselItem carouselItem(const Show& show);
/// A slide as a carousel item; it names an asset when its call to action leads to a video.
CarouselItem carouselItem(const Slide& slide);

} // namespace ostrel
