#include "core/Forms.h"
#include "core/Server.h"
#include "core/Text.h"
#include "identity/Digests.h"
#include "identity/FacebookDialog.h"
#include "identity/IdentityAccounts.h"

#include <openssl/hmac.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>

namespace sandbox::identity {
namespace {

using nlohmann::json;

constexpr const char* kRegistrationCredential = "pendragon";
constexpr const char* kFacebookSecret = "sandbox-facebook-app-secret";
constexpr const char* kFacebookEmail = "fan@ostrel.test";
constexpr int64_t kFacebookTokenSeconds = 3600;

std::string signature(const std::string& payload) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    HMAC(EVP_sha256(), kFacebookSecret, static_cast<int>(std::strlen(kFacebookSecret)),
         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), out, &n);
    return hex(out, n);
}

/// A Facebook access token: "<e-mail>|<expiry>|<signature>", signed with the app secret.
std::string facebookToken(const std::string& email, int64_t expires) {
    const std::string payload = email + "|" + std::to_string(expires);
    return payload + "|" + signature(payload);
}

/// A new token for the test user, valid an hour. The accounts keep it on record (for the tests'
/// secret check alone): the token itself stays the proof of the log-in.
std::string issueFacebookToken(IdentityAccounts& accounts) {
    const int64_t expires = nowSecs() + kFacebookTokenSeconds;
    std::string token = facebookToken(kFacebookEmail, expires);
    accounts.recordFacebookToken(token, expires);
    return token;
}

std::optional<std::string> facebookEmail(const std::string& token) {
    const size_t last = token.rfind('|');
    if (last == std::string::npos)
        return std::nullopt;
    const std::string payload = token.substr(0, last);
    if (signature(payload) != token.substr(last + 1))
        return std::nullopt;
    const size_t bar = payload.rfind('|');
    if (bar == std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const long long expires = std::strtoll(payload.c_str() + bar + 1, &end, 10);
    if (*end != '\0' || expires <= nowSecs())
        return std::nullopt;
    return payload.substr(0, bar);
}

json errorBody(int code, const std::string& reason, const std::string& message) {
    return {{"code", code}, {"reason", reason}, {"message", message}};
}

json policyError(const std::string& property, const std::string& policy) {
    json body = errorBody(403, "Forbidden", "Failed policy validation");
    body["detail"] = {
        {"result", false},
        {"failedPolicyRequirements",
         json::array({{{"property", property},
                       {"policyRequirements", json::array({{{"policyRequirement", policy}}})}}})}};
    return body;
}

class IdentityService : public Service {
public:
    std::string name() const override { return "identity"; }

    // NOLINTBEGIN(readability-function-size): the service's route table, each path beside its answer
    void install(Context& context) override {
        const std::filesystem::path dir(context.options.dataDir);
        auto accounts =
            std::make_shared<IdentityAccounts>(dir.empty() ? "" : (dir / "identity-state.json").string());
        m_accounts = accounts;
        Journal* journal = &context.journal;
        auto finish = [journal](const httplib::Request& req, httplib::Response& res, int status,
                                const json& body) {
            res.status = status;
            res.set_content(body.dump(), "application/json");
            journal->record("identity", req, status);
        };
        auto& http = context.http;
        const std::string origin = context.origin;

        http.Post(R"(/identity/am/json/([^/]*)/authenticate)", [=](const httplib::Request& req,
                                                                   httplib::Response& res) {
            // The realm is one plain segment; an escaped slash before it is no realm of ours.
            static const std::regex realm("^[a-z]+$");
            if (!std::regex_match(std::string(req.matches[1]), realm)) {
                finish(req, res, 404, errorBody(404, "Not Found", "No such realm"));
                return;
            }
            const std::string user = req.get_header_value("x-openam-username");
            if (accounts->locked(user)) {
                finish(req, res, 403, errorBody(403, "Forbidden", "This profile is locked"));
                return;
            }
            const auto token = accounts->authenticate(user, req.get_header_value("x-openam-password"));
            if (!token) {
                finish(req, res, 401, errorBody(401, "Unauthorized", "Authentication Failed"));
                return;
            }
            finish(req, res, 200, {{"tokenId", *token}, {"successUrl", "/console"}});
        });

        http.Post("/identity/am/json/sessions/", [=](const httplib::Request& req, httplib::Response& res) {
            const std::string action = req.get_param_value("_action");
            if (action == "validate") {
                const auto user = accounts->sessionUser(req.get_param_value("tokenId"));
                json body{{"valid", user.has_value()}};
                if (user) {
                    body["uid"] = *user;
                    body["realm"] = "/ostrel";
                }
                finish(req, res, 200, body);
            } else if (action == "logout") {
                if (!accounts->endSession(req.get_header_value("iplanetdirectorypro"))) {
                    finish(req, res, 401, errorBody(401, "Unauthorized", "Access Denied"));
                    return;
                }
                finish(req, res, 200, {{"result", "Successfully logged out"}});
            } else {
                finish(req, res, 400, errorBody(400, "Bad Request", "Unknown action"));
            }
        });

        http.Post("/identity/idm/selfservice/registration", [=](const httplib::Request& req,
                                                                httplib::Response& res) {
            if (req.get_param_value("_action") != "submitRequirements") {
                finish(req, res, 400, errorBody(400, "Bad Request", "Unknown action"));
                return;
            }
            if (req.get_header_value("x-openidm-username") != kRegistrationCredential ||
                req.get_header_value("x-openidm-password") != kRegistrationCredential) {
                finish(req, res, 401, errorBody(401, "Unauthorized", "Access Denied"));
                return;
            }
            const json body = json::parse(req.body, nullptr, false);
            const json* user = nullptr;
            if (body.is_object() && body.contains("input") && body["input"].is_object() &&
                body["input"].contains("user") && body["input"]["user"].is_object())
                user = &body["input"]["user"];
            if (!user || !(*user).value("userName", json()).is_string() ||
                !(*user).value("password", json()).is_string()) {
                finish(req, res, 400, errorBody(400, "Bad Request", "Malformed registration"));
                return;
            }
            switch (accounts->registerAccount((*user)["userName"], (*user)["password"])) {
            case IdentityAccounts::Registration::created:
                finish(req, res, 200, {{"type", "selfRegistration"}, {"status", {{"success", true}}}});
                break;
            case IdentityAccounts::Registration::notUnique:
                finish(req, res, 403, policyError("mail", "UNIQUE"));
                break;
            case IdentityAccounts::Registration::badMail:
                finish(req, res, 403, policyError("mail", "VALID_EMAIL_ADDRESS_FORMAT"));
                break;
            case IdentityAccounts::Registration::shortPassword:
                finish(req, res, 403, policyError("password", "MIN_LENGTH"));
                break;
            }
        });

        http.Post("/identity/ig/openidm/endpoint/userinfo/",
                  [=](const httplib::Request& req, httplib::Response& res) {
                      const auto user = accounts->sessionUser(req.get_header_value("session_token"));
                      if (!user) {
                          finish(req, res, 401, errorBody(401, "Unauthorized", "Invalid session"));
                          return;
                      }
                      finish(req, res, 200, accounts->userInfo(*user));
                  });

        // The pass episodes of the session's account: one spent per new guid, the account's
        // userinfo in answer.
        http.Post("/identity/ig/openidm/endpoint/episodes/", [=](const httplib::Request& req,
                                                                 httplib::Response& res) {
            const auto user = accounts->sessionUser(req.get_header_value("session_token"));
            if (!user) {
                finish(req, res, 401, errorBody(401, "Unauthorized", "Invalid session"));
                return;
            }
            const json body = json::parse(req.body, nullptr, false);
            const std::string guid = body.is_object() && body.contains("guid") && body["guid"].is_string()
                                         ? body["guid"].get<std::string>()
                                         : std::string();
            if (guid.empty() || guid.size() > 200) {
                finish(req, res, 400, errorBody(400, "Bad Request", "A guid is needed"));
                return;
            }
            accounts->recordEpisode(*user, guid);
            finish(req, res, 200, accounts->userInfo(*user));
        });

        http.Get("/identity/ig/endpoint/facebook/validate", [=](const httplib::Request& req,
                                                                httplib::Response& res) {
            const auto email = facebookEmail(req.get_header_value("access_token"));
            if (!email) {
                finish(req, res, 400, errorBody(400, "Bad Request", "Invalid Facebook token"));
                return;
            }
            const bool registration = req.get_header_value("registration") == "true";
            if (registration && accounts->exists(*email)) {
                finish(req, res, 403, policyError("mail", "UNIQUE"));
                return;
            }
            const auto token = accounts->facebookSession(*email, registration);
            if (!token) {
                finish(req, res, 404, errorBody(404, "Not Found", "No account for this Facebook user"));
                return;
            }
            finish(req, res, 200, {{"tokenId", *token}, {"successUrl", "/console"}});
        });

        // The Facebook log-in the app's dialog stands for: a known test user gets a signed token.
        http.Post("/identity/facebook/login", [=](const httplib::Request& req, httplib::Response& res) {
            const json body = json::parse(req.body, nullptr, false);
            const bool known = body.is_object() && lower(body.value("email", "")) == kFacebookEmail &&
                               body.value("password", "") == IdentityAccounts::demoPassword;
            if (!known) {
                finish(req, res, 401, {{"error", "access_denied"}});
                return;
            }
            const bool shareEmail = body.value("shareEmail", true);
            finish(req, res, 200,
                   {{"access_token", issueFacebookToken(*accounts)},
                    {"email", shareEmail ? json(kFacebookEmail) : json()},
                    {"expires_in", kFacebookTokenSeconds}});
        });

        // The log-in page the app shows: it hands a signed token back to the app's own address.
        http.Get("/identity/facebook/dialog", [=](const httplib::Request& req, httplib::Response& res) {
            const std::string redirect = req.get_param_value("redirect_uri");
            if (!FacebookDialog::acceptsRedirect(redirect, origin)) {
                finish(req, res, 400, {{"error", "redirect_uri is not the app's"}});
                return;
            }
            res.status = 200;
            res.set_content(FacebookDialog::page(redirect, req.get_param_value("scope"), ""),
                            "text/html; charset=utf-8");
            journal->record("identity", req, 200);
        });
        http.Get(FacebookDialog::redirectPath, [=](const httplib::Request& req, httplib::Response& res) {
            res.status = 200;
            res.set_content(
                "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Facebook</title>"
                "</head><body><p>You can go back to the app.</p></body></html>",
                "text/html; charset=utf-8");
            journal->record("identity", req, 200);
        });
        http.Post("/identity/facebook/dialog", [=](const httplib::Request& req, httplib::Response& res) {
            const auto fields = formFields(req.body);
            auto field = [&](const char* name) {
                const auto it = fields.find(name);
                return it == fields.end() ? std::string() : it->second;
            };
            const std::string redirect = field("redirect_uri");
            if (!FacebookDialog::acceptsRedirect(redirect, origin)) {
                finish(req, res, 400, {{"error", "redirect_uri is not the app's"}});
                return;
            }
            const char* separator = redirect.find('?') == std::string::npos ? "?" : "&";
            if (field("action") == "cancel") {
                res.status = 302;
                res.set_header("Location", redirect + separator + "error=access_denied");
                journal->record("identity", req, 302);
                return;
            }
            if (lower(field("email")) != kFacebookEmail ||
                field("password") != IdentityAccounts::demoPassword) {
                res.status = 401;
                res.set_content(FacebookDialog::page(redirect, field("scope"),
                                                     "The e-mail address or password is not right."),
                                "text/html; charset=utf-8");
                journal->record("identity", req, 401);
                return;
            }
            const std::string granted =
                field("share_email") == "yes" ? "email,public_profile" : "public_profile";
            res.status = 302;
            res.set_header("Location", redirect + separator +
                                           "access_token=" + percentEncoded(issueFacebookToken(*accounts)) +
                                           "&granted_scopes=" + percentEncoded(granted));
            journal->record("identity", req, 302);
        });

        http.Get("/identity/facebook/graph/me", [=](const httplib::Request& req, httplib::Response& res) {
            const std::string bearer = req.get_header_value("Authorization");
            const auto email =
                bearer.rfind("Bearer ", 0) == 0 ? facebookEmail(bearer.substr(7)) : std::nullopt;
            if (!email) {
                finish(req, res, 401, {{"error", {{"message", "Invalid OAuth access token"}}}});
                return;
            }
            json body{{"id", signature(*email).substr(0, 16)}, {"name", "Sandbox Fan"}};
            if (req.get_param_value("fields").find("email") != std::string::npos)
                body["email"] = *email;
            finish(req, res, 200, body);
        });

        // Lets a test end every session, as an expiry would.
        http.Post("/identity/control/expire-sessions",
                  [=](const httplib::Request& req, httplib::Response& res) {
                      accounts->expireSessions();
                      finish(req, res, 200, {{"expired", true}});
                  });
    }
    // NOLINTEND(readability-function-size)

private:
    std::shared_ptr<IdentityAccounts> m_accounts;
};

} // namespace

SANDBOX_REGISTER_SERVICE(IdentityService);

} // namespace sandbox::identity
