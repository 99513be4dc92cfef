#pragma once

#include "foundation/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// The identity service's answers. Each decodes all or nothing from the body's top-level object:
// a required member missing or of another JSON type gives no record.

struct IdentityAuthenticationResponse {
    std::string token;
    std::string successURL;
    static std::optional<IdentityAuthenticationResponse> fromDocument(const Json& root);
};

struct IdentityValidateUserResponse {
    bool valid = false;
    std::optional<std::string> uid;
    std::optional<std::string> realm;
    static std::optional<IdentityValidateUserResponse> fromDocument(const Json& root);
};

struct IdentityUserInfoResponse {
    std::string userId;
    std::string userName;
    std::string email;
    std::string accountStatus;
    std::int64_t episodeCount = 0;
    std::vector<std::string> episodeArray;
    static std::optional<IdentityUserInfoResponse> fromDocument(const Json& root);
};

struct IdentityRegisterResponse {
    bool success = false;
    static std::optional<IdentityRegisterResponse> fromDocument(const Json& root);
};

struct IdentitySignoutResponse {
    std::optional<std::string> result;
    static std::optional<IdentitySignoutResponse> fromDocument(const Json& root);
};

struct IdentityActivationCodeResponse {
    std::string userCode;
    std::string deviceCode;
    std::int64_t interval = 0;
    std::int64_t expiresIn = 0;
    std::string verificationUrl;
    static std::optional<IdentityActivationCodeResponse> fromDocument(const Json& root);
};

struct IdentityTokenResponse {
    std::string accessToken;
    std::string tokenType;
    std::int64_t expiresIn = 0;
    static std::optional<IdentityTokenResponse> fromDocument(const Json& root);
};

/// The short OAuth-style error body; `code` is the HTTP status the caller gives.
struct IdentitySimpleErrorResponse {
    std::optional<std::int64_t> code;
    std::string error;
    std::string errorDescription;
    static std::optional<IdentitySimpleErrorResponse>
    fromDocument(const Json& root, std::optional<std::int64_t> code = std::nullopt);
};

/// A list of texts, or none when any element is not a string.
std::optional<std::vector<std::string>> textList(const Json& value);

} // namespace ostrel
