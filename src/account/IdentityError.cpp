#include "account/IdentityError.h"

#include "account/IdentityRecords.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "net/HttpTypes.h"

#include <nlohmann/json.hpp>

namespace ostrel {

OSTREL_DEFINE_TEXT_VOCABULARY(IdentityErrorType, OSTREL_IDENTITY_ERROR_TYPES, identityErrorTypeFromRaw)

std::string caseName(IdentityErrorType type) {
    switch (type) {
#define OSTREL_NAME_CASE(name, text)                                                                         \
    case IdentityErrorType::name:                                                                            \
        return #name;
        OSTREL_IDENTITY_ERROR_TYPES(OSTREL_NAME_CASE)
#undef OSTREL_NAME_CASE
    }
    return {};
}

std::string caseName(IdentityErrorReason reason) {
    switch (reason) {
#define OSTREL_NAME_CASE(name)                                                                               \
    case IdentityErrorReason::name:                                                                          \
        return #name;
        OSTREL_IDENTITY_ERROR_REASONS(OSTREL_NAME_CASE)
#undef OSTREL_NAME_CASE
    }
    return {};
}

std::string FacebookLoginError::message() const {
    switch (kind) {
    case Kind::error:
        return text;
    case Kind::emailDeclined:
    case Kind::emailUnavailable:
        return "Couldn\u2019t get an email from Facebook";
    case Kind::accessDeclined:
        return "Facebook user denied access to profile";
    case Kind::canceled:
        return {};
    }
    return {};
}

IdentityError::IdentityError(IdentityErrorType error, std::optional<std::int64_t> code,
                             IdentityErrorReason reason, std::optional<std::string> message,
                             std::optional<std::string> email)
    : m_error(error)
    , m_code(code)
    , m_reason(reason)
    , m_message(message ? *message : rawValue(error))
    , m_email(std::move(email)) {}

IdentityError IdentityError::facebookFailure(IdentityErrorType type, FacebookLoginError why,
                                             std::optional<std::string> message) {
    IdentityError error(type, std::nullopt, IdentityErrorReason::facebook, message ? message : why.message());
    error.m_facebook = std::move(why);
    return error;
}

std::string IdentityError::describe() const {
    return "IdentityError(error: " + rawValue(m_error) +
           ", code: " + (m_code ? std::to_string(*m_code) : std::string("nil")) +
           ", reason: " + std::to_string(static_cast<int>(m_reason)) + ", message: " + m_message +
           ", email: " + (m_email ? std::string(mask::kMasked) : std::string("nil")) + ")";
}

std::string IdentityError::caseNames() const {
    std::string reason = caseName(m_reason);
    if (m_facebook) {
        static const char* const kinds[] = {"error", "emailDeclined", "accessDeclined", "canceled",
                                            "emailUnavailable"};
        reason += std::string("(") + kinds[static_cast<int>(m_facebook->kind)] + ")";
    }
    return caseName(m_error) + " " + reason;
}

std::optional<IdentityErrorResponse> IdentityErrorResponse::fromDocument(const Json& root) {
    auto code = json::integer(root, "code");
    auto reason = json::string(root, "reason");
    auto message = json::string(root, "message");
    if (!code || !reason || !message)
        return std::nullopt;
    std::shared_ptr<const Json> detail;
    if (const Json* d = json::object(root, "detail"))
        detail = std::make_shared<const Json>(*d);
    return IdentityErrorResponse{*code, *reason, *message, std::move(detail)};
}

namespace {

/// Element 0 of an array whose elements are all objects, or none.
const Json* firstObject(const Json* array) {
    if (!array || !array->is_array() || array->empty())
        return nullptr;
    for (const Json& element : *array)
        if (!element.is_object())
            return nullptr;
    return &(*array)[0];
}

IdentityErrorReason policyReason(const IdentityErrorResponse& response) {
    if (!response.detail)
        return IdentityErrorReason::forbidden;
    const Json* failed = firstObject(json::member(*response.detail, "failedPolicyRequirements"));
    const Json* policy = failed ? firstObject(json::member(*failed, "policyRequirements")) : nullptr;
    if (!policy)
        return IdentityErrorReason::forbidden;
    auto property = json::string(*failed, "property");
    auto requirement = json::string(*policy, "policyRequirement");
    if (!property || !requirement)
        return IdentityErrorReason::forbidden;
    if ((*property == "userName" || *property == "mail") && *requirement == "UNIQUE")
        return IdentityErrorReason::emailNotUnique;
    if (*property == "mail")
        return IdentityErrorReason::emailNotValid;
    if (*property == "password")
        return *requirement == "MIN_LENGTH" ? IdentityErrorReason::passwordToShort
                                            : IdentityErrorReason::passwordNotValid;
    return IdentityErrorReason::forbidden;
}

} // namespace

IdentityErrorReason reasonFor(const IdentityErrorResponse& response,
                              std::optional<FacebookLoginError>* facebook) {
    switch (response.code) {
    case 400:
        return IdentityErrorReason::invalidToken;
    case 401:
        return IdentityErrorReason::unauthorized;
    case 403:
        return policyReason(response);
    case 404:
        return IdentityErrorReason::userDoesNotExist;
    case 406:
        if (facebook)
            *facebook = FacebookLoginError{FacebookLoginError::Kind::emailUnavailable, {}};
        return IdentityErrorReason::facebook;
    default:
        return IdentityErrorReason::unknown;
    }
}

IdentityError identityErrorForFailedResponse(const HttpExchange& exchange, IdentityErrorType type) {
    const std::optional<int> status = exchange.statusCode();
    const std::optional<std::int64_t> httpCode = status ? std::optional<std::int64_t>(*status) : std::nullopt;
    if (exchange.data) {
        auto parsed = json::parse(exchange.data->toStdString());
        if (parsed.ok() && parsed->is_object()) {
            LOG_ERROR("IDM Service Error: " + mask::json(*parsed));
            if (auto body = IdentityErrorResponse::fromDocument(*parsed)) {
                std::optional<FacebookLoginError> facebook;
                const IdentityErrorReason reason = reasonFor(*body, &facebook);
                if (facebook) {
                    IdentityError error = IdentityError::facebookFailure(type, *facebook, body->message);
                    error.setCode(body->code);
                    return error;
                }
                return IdentityError(type, body->code, reason, body->message);
            }
            if (auto simple = IdentitySimpleErrorResponse::fromDocument(*parsed, httpCode)) {
                const IdentityErrorReason reason =
                    simple->error == "authorization_pending" ? IdentityErrorReason::authorizationPending
                    : simple->error == "invalid_token"       ? IdentityErrorReason::invalidToken
                                                             : IdentityErrorReason::unknown;
                return IdentityError(type, simple->code, reason, simple->errorDescription);
            }
        }
    }
    const auto transport =
        exchange.error ? std::optional<std::string>(exchange.error->message) : std::nullopt;
    return IdentityError(type, httpCode, IdentityErrorReason::unknown, transport);
}

} // namespace ostrel
