#include "core/Clock.h"
#include "core/Forms.h"
#include "core/Server.h"
#include "core/Text.h"
#include "media/MediaToken.h"
#include "providers/ProviderDirectory.h"
#include "providers/ProviderLogos.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>

namespace sandbox::providers {
namespace {

using nlohmann::json;

constexpr int64_t kSessionSeconds = 30 * 24 * 3600;
constexpr int64_t kTokenSeconds = 2 * 3600;

std::string loginPage(const Provider& p, const httplib::Request& req, const std::string& error) {
    auto hidden = [&](const char* name) {
        return "<input type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" +
               html(req.has_param(name) ? req.get_param_value(name) : "") + "\">";
    };
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Sign in to " +
           html(p.displayName) +
           "</title><style>body{font-family:Inter,sans-serif;background:#10141c;color:#f2f4f8;margin:0;"
           "display:flex;justify-content:center}main{max-width:360px;width:100%;padding:32px 24px}"
           "h1{font-size:24px}button,input{font-family:inherit}label{display:block;margin:16px 0 8px}"
           "input[type=text],input[type=password]{"
           "width:100%;box-sizing:border-box;padding:12px;border-radius:8px;border:1px solid #44506a;"
           "background:#1a2130;color:#f2f4f8;font-size:16px}button{margin-top:24px;width:100%;min-height:"
           "48px;"
           "border:0;border-radius:8px;background:#e94f37;color:#fff;font-size:16px;font-weight:600}"
           ".error{color:#ff9d8c;margin-top:16px}</style></head><body><main><h1>" +
           html(p.displayName) + "</h1><p>Sign in with your TV provider account to watch.</p>" +
           (error.empty() ? "" : "<p class=\"error\" role=\"alert\">" + html(error) + "</p>") +
           "<form method=\"post\" action=\"login\">" + hidden("requestor") + hidden("mvpd") +
           hidden("device") + hidden("redirect_uri") +
           "<label for=\"username\">E-mail</label><input id=\"username\" type=\"text\" name=\"username\" "
           "autocomplete=\"username\"><label for=\"password\">Password</label><input id=\"password\" "
           "type=\"password\" name=\"password\" autocomplete=\"current-password\"><button type=\"submit\">"
           "Sign in</button></form></main></body></html>";
}

/// Standard base64 decoding; none on a character outside the alphabet.
std::optional<std::string> base64Decode(const std::string& in) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=')
            break;
        const auto at = alphabet.find(c);
        if (at == std::string::npos)
            return std::nullopt;
        acc = (acc << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    return out;
}

int ratingRank(const std::string& rating) {
    static const char* order[] = {"TV-Y", "TV-Y7", "TV-G", "TV-PG", "TV-14", "TV-MA"};
    for (int i = 0; i < 6; ++i)
        if (rating == order[i])
            return i;
    return 2;
}

/// The stream a resource opens: a "vod/<guid>" or "live/<channel>" stream named by the client, or
/// the requestor's own live channel for a programme resource.
std::string streamOf(const json& body, const std::string& resource, const std::string& requestor) {
    static const std::regex stream(R"(^(vod|live)/[A-Za-z0-9_-]+$)");
    std::string hint = body.value("stream", "");
    if (std::regex_match(hint, stream))
        return hint;
    if (std::regex_match(resource, stream))
        return resource;
    return "live/" + requestor;
}

class ProviderService : public Service {
public:
    std::string name() const override { return "providers"; }

    // NOLINTBEGIN(readability-function-size): the service's route table, each path beside its answer
    void install(Context& context) override {
        const std::filesystem::path dir(context.options.dataDir);
        m_directory =
            std::make_shared<ProviderDirectory>(dir.empty() ? "" : (dir / "providers-state.json").string());
        auto directory = m_directory;
        auto& http = context.http;
        Journal* journal = &context.journal;
        const std::string origin = context.origin;
        auto finish = [journal](const httplib::Request& req, httplib::Response& res, int status,
                                const json& body) {
            res.status = status;
            res.set_content(body.dump(), "application/json");
            journal->record("providers", req, status);
        };
        auto parse = [](const httplib::Request& req) {
            json body = json::parse(req.body, nullptr, false);
            return body.is_object() ? body : json::object();
        };
        auto identity = [](const json& body, const httplib::Request& req) {
            auto field = [&](const char* k) {
                return body.contains(k) && body[k].is_string() ? body[k].get<std::string>()
                       : req.has_param(k)                      ? req.get_param_value(k)
                                                               : "";
            };
            return std::pair<std::string, std::string>{field("requestor"), field("device")};
        };

        http.Post("/providers/requestor", [=](const httplib::Request& req, httplib::Response& res) {
            const json body = parse(req);
            const bool ok = ProviderDirectory::knownRequestor(body.value("requestor", ""),
                                                              body.value("signedRequestor", ""));
            finish(req, res, ok ? 200 : 403, {{"status", ok ? 1 : 0}});
        });

        http.Get("/providers/whitelist", [=](const httplib::Request& req, httplib::Response& res) {
            json list = json::array();
            for (const Provider& p : ProviderDirectory::providers()) {
                if (p.boardingStatus == "PREVIEW")
                    continue;
                const std::string logo = origin + "/providers/logos/" + p.id + ".svg";
                json entry = {{"mvpd", p.id},
                              {"mvpd_display_name", p.displayName},
                              {"mvpd_url", "https://" + p.id + ".example.test"},
                              {"tier", p.tier},
                              {"apppickerImage", logo},
                              {"apppickerImage_2x", logo},
                              {"apploggedInImage", logo},
                              {"apploggedInImage_2x", logo}};
                // One provider words a refusal its own way, over the list's global wording.
                if (p.id == "blockedtv")
                    entry["adobePassErrorMappings"] = {
                        {"User Not Authorized Error",
                         {{"title", "Not Part of Your Package"},
                          {"body", "Brightline Satellite does not include this channel in your package."},
                          {"useAdobeDesc", 0}}}};
                list.push_back(std::move(entry));
            }
            const json global = {
                {"adobePassErrorMappings",
                 {{"User Not Authorized Error",
                   {{"title", "Not Authorized"},
                    {"body", "Your TV provider does not include this programme in your subscription."},
                    {"useAdobeDesc", 0}}},
                  {"Generic Authorization Error", {{"title", ""}, {"body", ""}, {"useAdobeDesc", 1}}}}}};
            finish(req, res, 200, {{"mvpdWhitelist", list}, {"globalSettings", global}});
        });

        http.Get(R"(/providers/details/([^/]+))", [=](const httplib::Request& req, httplib::Response& res) {
            const Provider* p = ProviderDirectory::provider(req.matches[1]);
            if (!p || p->boardingStatus == "PREVIEW")
                return finish(req, res, 404, {{"error", "unknown provider"}});
            finish(req, res, 200,
                   {{"mvpd", p->id},
                    {"mvpd_display_name", p->displayName},
                    {"mvpd_url", "https://" + p->id + ".example.test"},
                    {"support_url", "https://" + p->id + ".example.test/help/sign-in"}});
        });

        http.Get("/providers/config", [=](const httplib::Request& req, httplib::Response& res) {
            json list = json::array();
            for (const Provider& p : ProviderDirectory::providers())
                if (p.boardingStatus != "PREVIEW")
                    list.push_back(
                        {{"id", p.id}, {"displayName", p.displayName}, {"boardingStatus", p.boardingStatus}});
            finish(req, res, 200, {{"mvpds", list}});
        });

        http.Get(R"(/providers/logos/([A-Za-z_]+)\.svg)",
                 [journal](const httplib::Request& req, httplib::Response& res) {
                     const Provider* p = ProviderDirectory::provider(req.matches[1]);
                     res.status = p ? 200 : 404;
                     if (p)
                         res.set_content(providerLogoSvg(p->id, html(p->displayName)), "image/svg+xml");
                     journal->record("providers", req, res.status);
                 });

        http.Get("/providers/authn", [=](const httplib::Request& req, httplib::Response& res) {
            const auto [requestor, device] = identity(json::object(), req);
            if (requestor.empty() || device.empty())
                return finish(req, res, 400, {{"code", "Generic Authentication Error"}});
            if (auto s = directory->session(requestor, device, nowSecs()))
                return finish(req, res, 200,
                              {{"mvpd", s->providerId},
                               {"userId", s->userId},
                               {"expires", s->expires},
                               {"tokenSource", s->tokenSource}});
            const bool expired = directory->sessionExpired(requestor, device, nowSecs());
            finish(req, res, expired ? 410 : 404,
                   {{"code", expired ? "User Not Authenticated Error" : "Provider Not Selected Error"}});
        });

        http.Get("/providers/login", [=](const httplib::Request& req, httplib::Response& res) {
            const Provider* p = ProviderDirectory::provider(req.get_param_value("mvpd"));
            const std::string redirect = req.get_param_value("redirect_uri");
            if (!p || redirect.empty() ||
                !ProviderDirectory::knownRequestor(req.get_param_value("requestor"),
                                                   req.get_param_value("requestor") + "-signed"))
                return finish(req, res, 400, {{"error", "unknown provider or requestor"}});
            if (p->boardingStatus == "PREVIEW") {
                // The preview pass has no page of its own: it goes straight back to the app.
                res.status = 302;
                res.set_header("Location", redirect);
                journal->record("providers", req, 302);
                return;
            }
            res.status = 200;
            res.set_content(loginPage(*p, req, ""), "text/html; charset=utf-8");
            journal->record("providers", req, 200);
        });

        http.Post("/providers/login", [=](const httplib::Request& req, httplib::Response& res) {
            const Provider* p = ProviderDirectory::provider(req.get_param_value("mvpd"));
            const std::string requestor = req.get_param_value("requestor");
            const std::string device = req.get_param_value("device");
            const std::string redirect = req.get_param_value("redirect_uri");
            if (!p || requestor.empty() || device.empty() || redirect.empty())
                return finish(req, res, 400, {{"error", "incomplete sign-in form"}});
            for (const Account& a : ProviderDirectory::accounts()) {
                if (a.providerId != p->id || a.username != req.get_param_value("username") ||
                    a.password != req.get_param_value("password"))
                    continue;
                directory->signIn(
                    requestor, device,
                    {p->id, a.userId, a.zip, a.maxRating, "provider", nowSecs() + kSessionSeconds, ""});
                res.status = 302;
                res.set_header("Location", redirect + "?status=signed-in");
                journal->record("providers", req, 302);
                return;
            }
            res.status = 401;
            res.set_content(loginPage(*p, req, "That e-mail and password do not match an account."),
                            "text/html; charset=utf-8");
            journal->record("providers", req, 401);
        });

        http.Post("/providers/sso", [=](const httplib::Request& req, httplib::Response& res) {
            const json body = parse(req);
            const auto [requestor, device] = identity(body, req);
            for (const Account& a : ProviderDirectory::accounts()) {
                if (a.deviceToken.empty() || a.providerId != body.value("mvpd", "") ||
                    a.deviceToken != body.value("accountToken", ""))
                    continue;
                directory->signIn(
                    requestor, device,
                    {a.providerId, a.userId, a.zip, a.maxRating, "Apple", nowSecs() + kSessionSeconds, ""});
                return finish(req, res, 200, {{"mvpd", a.providerId}, {"userId", a.userId}});
            }
            finish(req, res, 403, {{"code", "User Not Authenticated Error"}});
        });

        http.Get("/providers/metadata", [=](const httplib::Request& req, httplib::Response& res) {
            const auto [requestor, device] = identity(json::object(), req);
            const auto s = directory->session(requestor, device, nowSecs());
            const std::string name = req.get_param_value("name");
            if (!s)
                return finish(req, res, 401, {{"value", nullptr}});
            const Provider* p = ProviderDirectory::provider(s->providerId);
            json value;
            if (name == "authn_ttl")
                value = std::to_string(s->expires * 1000);
            else if (name == "maxRating")
                value = {{"VCHIP", s->maxRating}, {"MPAA", s->maxRating == "TV-MA" ? "NC-17" : "PG"}};
            else if (name == "hba_status")
                value = "false";
            else if (name == "tokenSource")
                value = s->tokenSource;
            else if (name == "zip" && p && !p->encryptedZip)
                value = s->zip;
            else if (name == "encryptedZip" && p && p->encryptedZip)
                value = "enc:" + std::string(s->zip.rbegin(), s->zip.rend());
            else if (name == "remaining_resources")
                value = std::to_string(directory->previewRemaining(s->email));
            else if (name == "expiration_date")
                value = std::to_string(directory->previewExpiry(s->email) * 1000);
            else if (name == "used_assets")
                value = std::to_string(directory->previewUsed(s->email).size());
            else
                return finish(req, res, 404, {{"value", nullptr}});
            finish(req, res, 200, {{"value", value}, {"encrypted", name == "encryptedZip"}});
        });

        http.Post("/providers/authorize", [=](const httplib::Request& req, httplib::Response& res) {
            const json body = parse(req);
            const auto [requestor, device] = identity(body, req);
            const std::string resource = body.value("resource", "");
            const auto s = directory->session(requestor, device, nowSecs());
            if (!s || resource.empty())
                return finish(req, res, 403,
                              {{"code", "User Not Authenticated"}, {"description", "Sign in first"}});
            static const std::regex ratingTag(R"(<media:rating[^>]*>([^<]*)</media:rating>)");
            std::smatch m;
            if (std::regex_search(resource, m, ratingTag) && ratingRank(m[1]) > ratingRank(s->maxRating))
                return finish(req, res, 403,
                              {{"code", "Parental Control"},
                               {"description", "Parental control restricts this programme"}});
            const std::string token =
                media::issueMediaToken(streamOf(body, resource, requestor), nowSecs() + kTokenSeconds);
            directory->rememberToken(token, resource);
            finish(req, res, 200, {{"token", token}, {"resource", resource}});
        });

        http.Post("/providers/tvs/v1/validate", [=](const httplib::Request& req, httplib::Response& res) {
            auto fields = formFields(req.body);
            const auto token = base64Decode(fields["mediaToken"]);
            const auto resource = base64Decode(fields["resource"]);
            bool valid = false;
            if (token && resource && directory->resourceOfToken(*token) == *resource) {
                const std::string stream = token->substr(0, token->find('~'));
                valid = media::checkMediaToken(*token, stream, nowSecs()) == media::TokenCheck::valid;
            }
            res.status = !token || !resource ? 400 : valid ? 200 : 401;
            res.set_content(valid ? "valid" : "invalid media token", "text/plain");
            journal->record("providers", req, res.status);
        });

        http.Post("/providers/logout", [=](const httplib::Request& req, httplib::Response& res) {
            const auto [requestor, device] = identity(parse(req), req);
            directory->signOut(requestor, device);
            finish(req, res, 200, {{"logoutUrl", origin + "/providers/logout-complete"}});
        });

        http.Get(
            "/providers/logout-complete", [journal](const httplib::Request& req, httplib::Response& res) {
                res.set_content(
                    "<!doctype html><title>Signed out</title><p>You are signed out of your TV provider.</p>",
                    "text/html; charset=utf-8");
                journal->record("providers", req, 200);
            });

        http.Post(
            "/providers/temppass/authenticate", [=](const httplib::Request& req, httplib::Response& res) {
                const json body = parse(req);
                const auto [requestor, device] = identity(body, req);
                const std::string email = body.value("email", "");
                if (email.size() != 64)
                    return finish(req, res, 400, {{"code", "Generic Authentication Error"}});
                if (directory->previewRemaining(email) <= 0)
                    return finish(req, res, 403, {{"errorId", "N111"}, {"code", "Temp Pass Expired"}});
                directory->signIn(requestor, device,
                                  {ProviderDirectory::kPreviewProvider, "preview-" + email.substr(0, 8), "",
                                   "TV-MA", "provider", directory->previewExpiry(email), email});
                finish(req, res, 200, {{"errorId", "N011"}, {"mvpd", ProviderDirectory::kPreviewProvider}});
            });

        http.Post("/providers/temppass/authorize", [=](const httplib::Request& req, httplib::Response& res) {
            const json body = parse(req);
            const auto [requestor, device] = identity(body, req);
            const std::string email = body.value("email", "");
            const std::string asset = body.value("resource", "");
            if (email.size() != 64 || asset.empty())
                return finish(req, res, 400, {{"code", "Bad Request"}});
            if (!directory->spendPreview(email, asset))
                return finish(req, res, 403, {{"errorId", "N111"}});
            const std::string token = media::issueMediaToken("vod/" + asset, nowSecs() + kTokenSeconds);
            directory->rememberToken(token, asset);
            finish(req, res, 200, {{"token", token}});
        });
    }
    // NOLINTEND(readability-function-size)

private:
    std::shared_ptr<ProviderDirectory> m_directory;
};

} // namespace
} // namespace sandbox::providers

using ProviderService = sandbox::providers::ProviderService;
SANDBOX_REGISTER_SERVICE(ProviderService);
