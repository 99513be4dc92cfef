#pragma once

#include "api/RelationshipDTO.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

/// The prepared variants of an image the app asks for, by the server's names.
enum class Derivative {
    SixteenNine1920x1,
    SixteenNine1024x1,
    SixteenNine640x1,
    SixteenNine640x2,
    SixteenNine350x2,
    FiveFour1024x1,
    FiveFour750x1,
    FiveFour480x2,
    Square100x2,
};

std::string_view rawValue(Derivative derivative);
std::optional<Derivative> derivativeFromRaw(std::string_view raw);
const std::array<Derivative, 9>& allDerivatives();

/// One image resource ("images") with the addresses of its derivatives.
struct ImageDTO {
    std::string id;
    std::int64_t internalId = 0;
    std::optional<std::string> displayName;
    std::optional<std::string> altText;
    std::optional<std::string> caption;
    std::optional<std::string> copyright;
    std::optional<std::string> credit;
    std::optional<std::string> keywords;
    std::optional<std::string> path;
    std::optional<std::map<Derivative, std::string>> derivatives;
    std::optional<Relationships> relationships;

    static constexpr const char* resourceType = "images";
    static constexpr const char* fields =
        "internalId,displayName,altText,caption,copyright,credit,keywords,path,"
        "derivatives";
    /// The nine derivative names joined by commas, for "derivatives".
    static std::string derivativesParameter();
    static Result<ImageDTO> decode(const Json& json);
};

} // namespace ostrel
