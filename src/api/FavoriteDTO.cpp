/*
 * Reads one favourite from its JSON resource; id is read outside dropped, so a resource without a
 * text id fails the whole decode.
 */
#include "api/FavoriteDTO.h"

#include "api/JsonRead.h"

#include <nlohmann/json.hpp>

namespace ostrel {

using namespace jsonread;

Result<ShowFavoritesDTO> ShowFavoritesDTO::decode(const Json& json) {
    return capture<ShowFavoritesDTO>([&] {
        ShowFavoritesDTO f;
        f.id = text(json, {"id"});
        // The value comes from "updated", not from a key named like the field.
        f.added = dropped([&] { return std::optional(text(json, {"attributes", "updated"})); });
        f.showID = dropped([&] {
            return std::optional(text(json, {"relationships", "show", "data", "id"}));
        });
        return f;
    });
}

} // namespace ostrel
