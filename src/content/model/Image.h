#pragma once

#include "store/Entity.h"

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
};

} // namespace ostrel
