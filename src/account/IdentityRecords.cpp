#include "account/IdentityRecords.h"

#include <nlohmann/json.hpp>

namespace ostrel {

std::optional<std::vector<std::string>> textList(const Json& value) {
    if (!value.is_array())
        return std::nullopt;
    std::vector<std::string> out;
    for (const Json& element : value) {
        if (!element.is_string())
            return std::nullopt;
        out.push_back(element.get<std::string>());
    }
    return out;
}

std::optional<IdentityAuthenticationResponse> IdentityAuthenticationResponse::fromDocument(const Json& root) {
    auto token = json::string(root, "tokenId");
    auto success = json::string(root, "successUrl");
    if (!token || !success)
        return std::nullopt;
    return IdentityAuthenticationResponse{*token, *success};
}

std::optional<IdentityValidateUserResponse> IdentityValidateUserResponse::fromDocument(const Json& root) {
    auto valid = json::boolean(root, "valid");
    if (!valid)
        return std::nullopt;
    return IdentityValidateUserResponse{*valid, json::string(root, "uid"), json::string(root, "realm")};
}

std::optional<IdentityUserInfoResponse> IdentityUserInfoResponse::fromDocument(const Json& root) {
    auto id = json::string(root, "_id");
    auto name = json::string(root, "userName");
    auto mail = json::string(root, "mail");
    auto status = json::string(root, "accountStatus");
    auto count = json::integer(root, "episodeCount");
    if (!id || !name || !mail || !status || !count)
        return std::nullopt;
    std::vector<std::string> episodes;
    if (const Json* list = json::array(root, "episodeArray"))
        episodes = textList(*list).value_or(std::vector<std::string>{});
    return IdentityUserInfoResponse{*id, *name, *mail, *status, *count, std::move(episodes)};
}

std::optional<IdentityRegisterResponse> IdentityRegisterResponse::fromDocument(const Json& root) {
    const Json* status = json::object(root, "status");
    if (!status)
        return std::nullopt;
    auto success = json::boolean(*status, "success");
    if (!success)
        return std::nullopt;
    return IdentityRegisterResponse{*success};
}

std::optional<IdentitySignoutResponse> IdentitySignoutResponse::fromDocument(const Json& root) {
    return IdentitySignoutResponse{json::string(root, "result")};
}

std::optional<IdentityActivationCodeResponse> IdentityActivationCodeResponse::fromDocument(const Json& root) {
    auto user = json::string(root, "user_code");
    auto device = json::string(root, "device_code");
    auto interval = json::integer(root, "interval");
    auto expires = json::integer(root, "expires_in");
    auto url = json::string(root, "verification_url");
    if (!user || !device || !interval || !expires || !url)
        return std::nullopt;
    return IdentityActivationCodeResponse{*user, *device, *interval, *expires, *url};
}

std::optional<IdentityTokenResponse> IdentityTokenResponse::fromDocument(const Json& root) {
    auto token = json::string(root, "access_token");
    auto type = json::string(root, "token_type");
    auto expires = json::integer(root, "expires_in");
    if (!token || !type || !expires)
        return std::nullopt;
    return IdentityTokenResponse{*token, *type, *expires};
}

std::optional<IdentitySimpleErrorResponse>
IdentitySimpleErrorResponse::fromDocument(const Json& root, std::optional<std::int64_t> code) {
    auto error = json::string(root, "error");
    auto description = json::string(root, "error_description");
    if (!error || !description)
        return std::nullopt;
    return IdentitySimpleErrorResponse{code, *error, *description};
}

} // namespace ostrel
