#pragma once

#include "foundation/Json.h"
#include "foundation/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// How one TV-provider sign-in failure is worded, by its key.
struct MVPDErrorDTO {
    std::string key;
    std::string title;
    std::string body;
    bool global = false;
    bool useAdobeDesc = false; // the integer 1 only
    static Result<MVPDErrorDTO> decode(const std::string& key, const Json& json, bool global);
};

/// One provider of the TV-provider list.
struct MVPDDTO {
    std::string mvpd;
    std::string mvpdUrl;
    std::string mvpdDisplayName;
    std::int64_t tier = 0;
    std::string apppickerImage;
    std::string apppickerImage2x;
    std::string apploggedInImage;
    std::string apploggedInImage2x;
    std::optional<std::string> activationloggedInImage;
    /// None when "adobePassErrorMappings" is no object; a mapping that fails is left out.
    std::optional<std::vector<MVPDErrorDTO>> errors;
    static Result<MVPDDTO> decode(const Json& json);
};

/// The detail of one provider.
struct MVPDDetailDTO {
    std::string id; // the first (by sorted key) entry of "field_mvpd_ids"
    std::optional<std::string> iosAppURL;
    std::string usernamePwRecoveryUrl;
    std::string accountRegistrationUrl;
    static Result<MVPDDetailDTO> decode(const Json& json);
};

} // namespace ostrel
