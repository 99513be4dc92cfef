#pragma once

#include "content/ContentEnvironment.h"

namespace ostrel::Slides {

/// The included resources a slide collection's document carries.
struct SlideIncludes {
    const ById<SlideDTO>* slides = nullptr;
    const ById<IOSSlideDTO>* iosSlides = nullptr;
    const ById<ImageDTO>* images = nullptr;
    const ById<ShowDTO>* shows = nullptr;
};

/// The slides a relationship names that the document includes; none when none.
std::optional<std::vector<Slide>> slidesOf(Context& c, const RelationshipDTO& relationship,
                                           const SlideIncludes& includes, const BuildContext& b);
void configureCollection(Context& c, SlideCollection& collection, const std::string& name,
                         const std::optional<Relationships>& relationships, const SlideIncludes& includes,
                         const BuildContext& b);
/// The slide collection of a collection-of-collections member, found by the member's name.
SlideCollection model(Context& c, const CollectionDTO& dto, const SlideIncludes& includes,
                      const BuildContext& b);
std::vector<Slide> slides(Context& c, const SlideCollection& collection);
CallToActionDestinationType destinationType(const Slide& slide);

/// The home carousel, kept under one fixed name, refreshed once it reaches the refresh age.
void homepageCollection(ContentEnvironment& env, const std::string& collectionName, int range,
                        std::function<void(const SlideCollection&)> onSuccess,
                        std::function<void(const AppError&)> onFailure);

inline constexpr const char* kHomepageCollectionName = "homepageCollection";

} // namespace ostrel::Slides
