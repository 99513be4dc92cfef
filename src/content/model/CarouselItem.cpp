#include "content/model/CarouselItem.h"

namespace ostrel {

CarouselItem carouselItem(const Show& show) {
    return {show.id,    show.shortTitle, show.tuneIn, std::nullopt, std::nullopt,
            show.image, std::nullopt,    show.row,    false};
}

CarouselItem carouselItem(const Slide& slide) {
    return {slide.id,
            slide.showName,
            slide.ctaTitle,
            slide.ctaLink,
            slide.ctaDestinationType,
            slide.image,
            slide.compactImage,
            slide.show,
            slide.ctaDestinationType == "file:mpx_video_1"};
}

} // namespace ostrel
