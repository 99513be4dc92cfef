/*
 * Decodes the signed-in user from a flat JSON object, refusing it whole when the shape is wrong.
 */
#include "api/SocialUserDTO.h"

#include "api/PlainDocuments.h"
#include "foundation/ErrorDefinitions.h"

#include <nlohmann/json.hpp>

namespace ostrel {

Result<FBUserDataResponse> FBUserDataResponse::decode(const Json& json) {
    const AppError notTexts = AllErrorDefinitions::dataModelError.makeError();
    if (!json.is_object())
        return notTexts;
    // Keys that are not read below count too: {"email": "a", "age": 3} fails because of age.
    for (const auto& [key, value] : json.items())
        if (!value.is_string())
            return notTexts;
    auto email = getters::getStringRequired(json, "email");
    if (!email)
        return email.error();
    return FBUserDataResponse{json::string(json, "name"), json::string(json, "id"), std::move(email).value()};
}

} // namespace ostrel
