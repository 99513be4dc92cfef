#pragma once

#include "foundation/Json.h"
#include "foundation/Result.h"

#include <optional>
#include <string>

namespace ostrel {

/// One show a user has marked as a favourite ("favorites").
struct ShowFavoritesDTO {
    std::string id; // empty for one made from a stored show
    std::optional<std::string> added;
    std::optional<std::string> showID;

    static ShowFavoritesDTO forShow(std::optional<std::string> showId) {
        return {{}, std::nullopt, std::move(showId)};
    }

    static constexpr const char* resourceType = "favorites";
    static Result<ShowFavoritesDTO> decode(const Json& json);
};

} // namespace ostrel
