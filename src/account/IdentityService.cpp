#include "account/IdentityService.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/ErrorReporter.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "net/ApiConnector.h"
#include "net/SessionConfiguration.h"

#include <QCoreApplication>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace ostrel {

struct IdentityService::Call {
    HttpMethod method = HttpMethod::post;
    std::string base;
    std::string path;
    HttpHeaders headers;
    std::optional<Json> params;
    std::optional<ParamEncoding> encoding;
    bool reportBuildFailure = true;
};

IdentityService::IdentityService(SettingsSource settings, const ErrorReporter* reporter)
    : m_settings(std::move(settings))
    , m_reporter(reporter) {
    reconfigure();
}

IdentityService::~IdentityService() = default;

void IdentityService::reconfigure() {
    const std::optional<int> version = m_settings().version;
    LOG_INFO("using version: " + (version ? std::to_string(*version) : std::string("nil")));
    if (m_connector)
        m_retired.push_back(m_connector);
    m_connector = std::make_shared<ApiConnector>(identitySessionConfiguration(version));
}

bool IdentityService::isUnsafeHeaderValue(const std::string& value) {
    return value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

std::string IdentityService::encodeDelimiters(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '%':
            out += "%25";
            break;
        case '/':
            out += "%2F";
            break;
        case '?':
            out += "%3F";
            break;
        case '#':
            out += "%23";
            break;
        case '&':
            out += "%26";
            break;
        case '+':
            out += "%2B";
            break;
        case '=':
            out += "%3D";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

/// Answers from the event loop, as a request does, and not at all once the service has gone
/// (it is no QObject: `alive` ties the answer to it) or the application has.
template <typename T>
void answerSoon(const LifetimeGuard::Token& alive, IdentityCompletion<T> done, IdentityResult<T> result) {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [alive, done = std::move(done), result = std::move(result)] {
                           if (alive.alive())
                               done(result);
                       });
}

} // namespace

template <typename T>
void IdentityService::execute(const Call& call, IdentityErrorType defaultError,
                              IdentityErrorType buildFailure,
                              std::function<std::optional<T>(const Json&)> decode,
                              IdentityCompletion<T> done) {
    const LifetimeGuard::Token alive = m_lifetime.token();
    for (const auto& [name, value] : call.headers.lines())
        if (isUnsafeHeaderValue(value)) {
            LOG_ERROR("Refused an identity request: the header " + name + " holds a line break or NUL");
            answerSoon<T>(alive, done, IdentityError(buildFailure));
            return;
        }
    auto url = ApiConnector::buildURL(call.base, call.path);
    if (!url.ok()) {
        if (call.reportBuildFailure && m_reporter) {
            // The endpoint may carry a session token in its query: mask it before it is logged.
            m_reporter->report(AllErrorDefinitions::serviceOther.makeError(
                "Unable to construct valid URL to endpoint using: " + mask::url(call.path) + " and " +
                call.base));
        }
        answerSoon<T>(alive, done, IdentityError(buildFailure));
        return;
    }
    auto request = ApiConnector::buildURLRequest(*url, call.method, call.headers,
                                                 call.params ? &*call.params : nullptr, call.encoding);
    if (!request.ok()) {
        answerSoon<T>(alive, done, IdentityError(buildFailure));
        return;
    }
    std::shared_ptr<ApiConnector> connector = m_connector;
    connector->send(
        std::move(*request),
        [alive, decode, done, defaultError](const HttpExchange& exchange) {
            if (!alive.alive())
                return;
            auto parsed = json::parse(exchange.data ? exchange.data->toStdString() : std::string());
            std::optional<T> record;
            if (parsed.ok() && parsed->is_object())
                record = decode(*parsed);
            if (record)
                done(std::move(*record));
            else
                done(IdentityError(defaultError));
        },
        [alive, done, defaultError](const HttpExchange& exchange) {
            if (alive.alive())
                done(identityErrorForFailedResponse(exchange, defaultError));
        });
}

void IdentityService::registerAccount(const std::string& email, const std::string& password,
                                      IdentityCompletion<IdentityRegisterResponse> done) {
    const IdentitySettings settings = m_settings();
    if (!settings.registrationCredential) {
        LOG_ERROR("Self-registration is not configured: no registration credential");
        answerSoon<IdentityRegisterResponse>(m_lifetime.token(), done,
                                             IdentityError(IdentityErrorType::registrationError));
        return;
    }
    Call call{HttpMethod::post,
              settings.idmUrl,
              "selfservice/registration?_action=submitRequirements",
              HttpHeaders{{"x-openidm-username", *settings.registrationCredential},
                          {"x-openidm-password", *settings.registrationCredential}},
              Json{{"input", {{"user", {{"userName", email}, {"password", password}, {"mail", email}}}}}},
              ParamEncoding::json};
    execute<IdentityRegisterResponse>(call, IdentityErrorType::registrationError,
                                      IdentityErrorType::registrationError,
                                      IdentityRegisterResponse::fromDocument, std::move(done));
}

void IdentityService::validateFacebook(const std::string& accessToken, bool registration,
                                       IdentityCompletion<IdentityAuthenticationResponse> done) {
    Call call{HttpMethod::get, m_settings().igUrl, "endpoint/facebook/validate",
              HttpHeaders{{"access_token", accessToken}, {"registration", registration ? "true" : "false"}}};
    execute<IdentityAuthenticationResponse>(
        call, registration ? IdentityErrorType::registrationError : IdentityErrorType::authenticationError,
        IdentityErrorType::authenticationError, IdentityAuthenticationResponse::fromDocument,
        std::move(done));
}

void IdentityService::authenticate(const std::string& username, const std::string& password,
                                   IdentityCompletion<IdentityAuthenticationResponse> done) {
    const IdentitySettings settings = m_settings();
    Call call{HttpMethod::post, settings.amUrl, "json/" + settings.amRealm + "/authenticate",
              HttpHeaders{{"x-openam-username", username}, {"x-openam-password", password}}};
    execute<IdentityAuthenticationResponse>(call, IdentityErrorType::authenticationError,
                                            IdentityErrorType::authenticationError,
                                            IdentityAuthenticationResponse::fromDocument, std::move(done));
}

void IdentityService::validate(const std::string& tokenId,
                               IdentityCompletion<IdentityValidateUserResponse> done) {
    Call call{HttpMethod::post, m_settings().amUrl,
              "json/sessions/?_action=validate&tokenId=" + encodeDelimiters(tokenId)};
    execute<IdentityValidateUserResponse>(
        call, IdentityErrorType::validationError, IdentityErrorType::validationError,
        IdentityValidateUserResponse::fromDocument,
        [done](IdentityResult<IdentityValidateUserResponse> result) {
            if (result.ok() && !result.value().valid)
                done(IdentityError(IdentityErrorType::validationError, std::nullopt,
                                   IdentityErrorReason::invalidToken));
            else
                done(std::move(result));
        });
}

void IdentityService::getUserInfo(const std::string& token,
                                  IdentityCompletion<IdentityUserInfoResponse> done) {
    Call call{HttpMethod::post, m_settings().igUrl, "openidm/endpoint/userinfo/",
              HttpHeaders{{"session_token", token}}};
    execute<IdentityUserInfoResponse>(call, IdentityErrorType::userInfoError,
                                      IdentityErrorType::userInfoError,
                                      IdentityUserInfoResponse::fromDocument, std::move(done));
}

void IdentityService::recordEpisode(const std::string& token, const std::string& guid,
                                    IdentityCompletion<IdentityUserInfoResponse> done) {
    Call call{HttpMethod::post,
              m_settings().igUrl,
              "openidm/endpoint/episodes/",
              HttpHeaders{{"session_token", token}},
              Json{{"guid", guid}},
              ParamEncoding::json};
    execute<IdentityUserInfoResponse>(call, IdentityErrorType::userInfoError,
                                      IdentityErrorType::userInfoError,
                                      IdentityUserInfoResponse::fromDocument, std::move(done));
}

void IdentityService::requestActivationCode(IdentityCompletion<IdentityActivationCodeResponse> done) {
    const IdentitySettings settings = m_settings();
    Call call{HttpMethod::post,
              settings.amUrl,
              "oauth2/" + settings.amRealm + "/device/code",
              {},
              Json{{"response_type", "token"},
                   {"scope", "email profile"},
                   {"client_id", settings.clientId},
                   {"nonce", settings.nonce}},
              ParamEncoding::url};
    execute<IdentityActivationCodeResponse>(call, IdentityErrorType::activationCodeError,
                                            IdentityErrorType::activationCodeError,
                                            IdentityActivationCodeResponse::fromDocument, std::move(done));
}

void IdentityService::requestAccessToken(const std::string& deviceCode,
                                         IdentityCompletion<IdentityTokenResponse> done) {
    const IdentitySettings settings = m_settings();
    Call call{HttpMethod::post,
              settings.amUrl,
              "oauth2/" + settings.amRealm + "/access_token",
              {},
              Json{{"grant_type", "http://oauth.net/grant_type/device/1.0"},
                   {"client_id", settings.clientId},
                   {"client_secret", settings.clientSecret},
                   {"code", deviceCode}},
              ParamEncoding::url};
    execute<IdentityTokenResponse>(call, IdentityErrorType::tokenError, IdentityErrorType::tokenError,
                                   IdentityTokenResponse::fromDocument, std::move(done));
}

void IdentityService::logout(const std::string& token, IdentityCompletion<IdentitySignoutResponse> done) {
    Call call{HttpMethod::post, m_settings().amUrl, "json/sessions/?_action=logout",
              HttpHeaders{{"iplanetdirectorypro", token}}};
    call.reportBuildFailure = false;
    execute<IdentitySignoutResponse>(call, IdentityErrorType::other, IdentityErrorType::other,
                                     IdentitySignoutResponse::fromDocument, std::move(done));
}

void IdentityService::getUser(const std::string& token, SignInType type,
                              IdentityCompletion<ProfileUser> done) {
    validate(token, [this, token, type, done](IdentityResult<IdentityValidateUserResponse> validated) {
        if (!validated.ok()) {
            done(validated.error());
            return;
        }
        getUserInfo(token, [token, type, done](IdentityResult<IdentityUserInfoResponse> info) {
            if (!info.ok())
                done(info.error());
            else
                done(ProfileUser::fromUserInfo(info.value(), token, type));
        });
    });
}

void IdentityService::signIn(const std::string& email, const std::string& password,
                             IdentityCompletion<ProfileUser> done) {
    authenticate(email, password, [this, done](IdentityResult<IdentityAuthenticationResponse> auth) {
        if (!auth.ok())
            done(auth.error());
        else
            getUser(auth.value().token, SignInType::email, done);
    });
}

void IdentityService::signInWithFacebook(const std::string& facebookToken, bool registration,
                                         IdentityCompletion<ProfileUser> done) {
    validateFacebook(facebookToken, registration,
                     [this, done](IdentityResult<IdentityAuthenticationResponse> auth) {
                         if (!auth.ok())
                             done(auth.error());
                         else
                             getUser(auth.value().token, SignInType::facebook, done);
                     });
}

void IdentityService::registerAndSignIn(const std::string& email, const std::string& password,
                                        IdentityCompletion<ProfileUser> done) {
    // The sign-in decides: a registration answered with "success" false still goes on.
    registerAccount(email, password,
                    [this, email, password, done](IdentityResult<IdentityRegisterResponse> reg) {
                        if (!reg.ok())
                            done(reg.error());
                        else
                            signIn(email, password, done);
                    });
}

void IdentityService::refresh(const ProfileUser& user, IdentityCompletion<ProfileUser> done) {
    getUser(user.token, user.signInType, std::move(done));
}

} // namespace ostrel
