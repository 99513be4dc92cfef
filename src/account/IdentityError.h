#pragma once

#include "foundation/Json.h"
#include "foundation/TextVocabulary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace ostrel {

struct HttpExchange;

/// What kind of identity operation failed; the text is also the error's default message.
#define OSTREL_IDENTITY_ERROR_TYPES(X)                                                                       \
    X(jsonParseError, "JSON Parsing Failure")                                                                \
    X(registrationError, "Registration Failure")                                                             \
    X(activationCodeError, "Activation Failure")                                                             \
    X(authenticationError, "Sign In Failure")                                                                \
    X(validationError, "Validation Failure")                                                                 \
    X(userInfoError, "Get User Failure")                                                                     \
    X(tokenError, "Token Failure")                                                                           \
    X(userIdError, "User ID Failure")                                                                        \
    X(other, "Other Failure")

OSTREL_DECLARE_TEXT_VOCABULARY(IdentityErrorType, OSTREL_IDENTITY_ERROR_TYPES, identityErrorTypeFromRaw)
/// The case's own name, as log lines write it: "registrationError".
std::string caseName(IdentityErrorType type);

/// Why a Facebook step failed.
struct FacebookLoginError {
    enum class Kind { error, emailDeclined, accessDeclined, canceled, emailUnavailable };
    Kind kind = Kind::error;
    std::string text; // for `error`: the log-in's own description
    std::string message() const;
};

/// Why an identity operation failed, as far as the service said.
#define OSTREL_IDENTITY_ERROR_REASONS(X)                                                                     \
    X(facebook)                                                                                              \
    X(emailNotUnique)                                                                                        \
    X(emailNotValid)                                                                                         \
    X(passwordNotValid)                                                                                      \
    X(passwordToShort)                                                                                       \
    X(invalidToken)                                                                                          \
    X(authorizationPending)                                                                                  \
    X(unauthorized)                                                                                          \
    X(forbidden)                                                                                             \
    X(unknown)                                                                                               \
    X(userDoesNotExist)

enum class IdentityErrorReason {
#define OSTREL_ENUM_CASE(name) name,
    OSTREL_IDENTITY_ERROR_REASONS(OSTREL_ENUM_CASE)
#undef OSTREL_ENUM_CASE
};
std::string caseName(IdentityErrorReason reason);

/// The one error of the profile accounts.
class IdentityError {
public:
    IdentityError(IdentityErrorType error, std::optional<std::int64_t> code = std::nullopt,
                  IdentityErrorReason reason = IdentityErrorReason::unknown,
                  std::optional<std::string> message = std::nullopt,
                  std::optional<std::string> email = std::nullopt);
    static IdentityError facebookFailure(IdentityErrorType type, FacebookLoginError why,
                                         std::optional<std::string> message = std::nullopt);

    IdentityErrorType error() const { return m_error; }
    std::optional<std::int64_t> code() const { return m_code; }
    IdentityErrorReason reason() const { return m_reason; }
    const std::optional<FacebookLoginError>& facebookReason() const { return m_facebook; }
    const std::string& message() const { return m_message; }
    const std::optional<std::string>& email() const { return m_email; }
    void setEmail(std::optional<std::string> email) { m_email = std::move(email); }
    void setCode(std::optional<std::int64_t> code) { m_code = code; }
    /// The type's text, never the message.
    std::string localizedDescription() const { return rawValue(m_error); }
    /// Names the type and all five fields, for log lines.
    std::string describe() const;
    /// The type's and the reason's case names, a Facebook reason with its own case:
    /// "registrationError emailNotUnique", "authenticationError facebook(emailDeclined)".
    std::string caseNames() const;

private:
    IdentityErrorType m_error;
    std::optional<std::int64_t> m_code;
    IdentityErrorReason m_reason;
    std::optional<FacebookLoginError> m_facebook;
    std::string m_message;
    std::optional<std::string> m_email;
};

/// A value or the identity error that prevented it.
template <typename T> class IdentityResult {
public:
    IdentityResult(T value)
        : m_v(std::in_place_index<0>, std::move(value)) {}
    IdentityResult(IdentityError error)
        : m_v(std::in_place_index<1>, std::move(error)) {}
    bool ok() const { return m_v.index() == 0; }
    const T& value() const { return std::get<0>(m_v); }
    const IdentityError& error() const { return std::get<1>(m_v); }

private:
    std::variant<T, IdentityError> m_v;
};
template <typename T> using IdentityCompletion = std::function<void(IdentityResult<T>)>;

/// The error body of the identity service.
struct IdentityErrorResponse {
    std::int64_t code = 0;
    std::string reason;
    std::string message;
    std::shared_ptr<const Json> detail; // absent when missing or not an object
    static std::optional<IdentityErrorResponse> fromDocument(const Json& root);
};
IdentityErrorReason reasonFor(const IdentityErrorResponse& response,
                              std::optional<FacebookLoginError>* facebook);

/// Turns a failed identity answer into the operation's error; logs the body when it is an object.
IdentityError identityErrorForFailedResponse(const HttpExchange& exchange, IdentityErrorType type);

} // namespace ostrel
