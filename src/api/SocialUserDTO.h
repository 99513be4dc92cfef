#pragma once

#include "foundation/Json.h"
#include "foundation/Result.h"

#include <optional>
#include <string>

namespace ostrel {

/// The social sign-in's current user: every key and value must be text, and "email" present.
struct FBUserDataResponse {
    std::optional<std::string> name;
    std::optional<std::string> id;
    std::string email;
    static Result<FBUserDataResponse> decode(const Json& json);
};

} // namespace ostrel
