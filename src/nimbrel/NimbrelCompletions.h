#pragma once

#include "nimbrel/NimbrelError.h"
#include "nimbrel/NimbrelMVPD.h"
#include "nimbrel/NimbrelProgramMetaData.h"
#include "nimbrel/NimbrelUserEntitlement.h"

#include "nimbrel/NimbrelJson.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ostrel {

// The library's completion shapes. Each is called at most once per request, on the GUI thread.
using NimbrelRequestorCompletion = std::function<void(bool requestorSet)>;
using NimbrelAuthenticationCompletion =
    std::function<void(bool authenticated, std::optional<NimbrelMVPD>, std::optional<NimbrelError>)>;
using NimbrelLoginUrlCompletion = std::function<void(std::string loginUrl)>;
using NimbrelTrialCompletion = std::function<void(bool success, std::optional<std::string> hashedEmail,
                                                  std::optional<NimbrelError>, std::optional<NimbrelMVPD>)>;
using NimbrelAuthorizationSuccess = std::function<void(std::string token, std::string resource)>;
using NimbrelAuthorizationFailure = std::function<void(std::string resource, NimbrelError)>;
/// The service ZIP as the provider returns it; none when there is none.
using NimbrelZipCompletion = std::function<void(std::optional<std::string> zip)>;
using NimbrelLogoutCompletion = std::function<void()>;
using NimbrelCodeCompletion = std::function<void(Json message)>;
using NimbrelTokenValidationCompletion = std::function<void(bool valid, PlatformError detail)>;

using NimbrelStationCompletion =
    std::function<void(std::optional<NimbrelProgramMetaData>, std::optional<NimbrelUserEntitlement>,
                       std::optional<PlatformError>)>;
using NimbrelHomeStationCompletion =
    std::function<void(std::optional<NimbrelUserEntitlement>, std::optional<PlatformError>)>;
using NimbrelEntitledVODCompletion = std::function<void(bool entitled, Json answer)>;
/// A service answer: success and the parsed JSON value (any top-level kind).
using NimbrelJsonCompletion = std::function<void(bool success, std::optional<Json> answer)>;

} // namespace ostrel
