#pragma once

#include "api/RelationshipDTO.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

/// What a slide's call to action leads to.
enum class CallToActionDestinationType { Video, Show, Page, External, Trial, Unknown };
std::string_view rawValue(CallToActionDestinationType type);
std::optional<CallToActionDestinationType> callToActionDestinationFromRaw(std::string_view raw);

/// One home carousel slide ("slides"); colours stay the server's texts.
struct SlideDTO {
    struct CallToAction {
        std::optional<std::string> ctaTitle, ctaLink, ctaColor, destinationType;
        static Result<CallToAction> decode(const Json& json);
    };

    std::string id;
    std::int64_t internalId = 0;
    std::optional<Relationships> relationships;
    std::optional<std::string> label;
    std::optional<bool> isTVESlide;
    std::optional<bool> isCustomColor;
    std::optional<std::string> showName;
    std::optional<std::string> showColor;
    std::optional<std::string> tuneIn;
    std::optional<std::string> tuneInColor;
    std::optional<std::string> headline;
    std::optional<std::string> headlineColor;
    std::optional<std::string> description;
    std::optional<std::string> descriptionColor;
    std::optional<CallToAction> callToAction;

    static constexpr const char* resourceType = "slides";
    static Result<SlideDTO> decode(const Json& json);
};

/// The images of a slide on this platform ("iosSlides"): relationships only.
struct IOSSlideDTO {
    std::string id;
    std::optional<Relationships> relationships;
    static constexpr const char* resourceType = "iosSlides";
    static Result<IOSSlideDTO> decode(const Json& json);
};

} // namespace ostrel
