#pragma once

#include "store/Entity.h"

#include <array>

namespace ostrel {

/// One picture of the content API with its renditions resolved to absolute URLs at save time.
/// Shared by every record that names the same image id.
struct Image {
    RowId row = 0;
    std::optional<std::string> id;
    std::optional<std::string> urlForSixteenNine1920x1, urlForSixteenNine1024x1, urlForSixteenNine640x1,
        urlForSixteenNine640x2, urlForSixteenNine350x2, urlForFiveFour1024x1, urlForFiveFour750x1,
        urlForFiveFour480x2, urlForSquare100x2, urlForOriginal;
    static const Entity<Image>& entity();

    /// The rendition addresses in the order of the server's derivative names.
    static constexpr std::array<std::optional<std::string> Image::*, 9> renditions = {
        &Image::urlForSixteenNine1920x1, &Image::urlForSixteenNine1024x1, &Image::urlForSixteenNine640x1,
        &Image::urlForSixteenNine640x2,  &Image::urlForSixteenNine350x2,  &Image::urlForFiveFour1024x1,
        &Image::urlForFiveFour750x1,     &Image::urlForFiveFour480x2,     &Image::urlForSquare100x2,
    };
};

} // namespace ostrel
