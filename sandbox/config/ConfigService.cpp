// The remote configuration document of every brand and environment, as the app fetches it
// from the packaged document's "app_config_url". Tests change it over HTTP:
//   PUT    /config/<brand>/<env>/app_config.json          the body becomes the answer, byte for byte
//   PATCH  /config/<brand>/<env>/app_config.json          a JSON object whose members replace the document's
//   DELETE /config/<brand>/<env>/app_config.json          back to the built-in document
// The built-in document carries no service addresses: those follow the app's own services origin.

#include "core/Brands.h"
#include "core/Server.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace sandbox {

namespace {

const std::set<std::string> kEnvironments = {"dev", "acc", "stage", "prod"};

/// Newer than every packaged document, so a first fetch is saved as the stored copy.
constexpr long long kUpdated = 1799200000;

nlohmann::json builtInDocument(const std::string& brand, const std::string& environment) {
    return {
        {"updated", kUpdated},
        {"min_version_number", "1.0"},
        {"forced_update_header", "Update Required"},
        {"forced_update_description", "This version is no longer supported. Please update the app."},
        {"forced_update_button_text", "Update Now"},
        {"forced_update_button_destination", "https://apps.example/" + brand},
        {"video_page_size", 20},
        {"search_page_size", 25},
        {"cache_refresh_time_seconds", environment == "dev" ? 60 : 300},
        {"open_idm_initial_credit_balance", 3},
        {"supportdesk_tracking_enabled", true},
        {"live_video_enabled", brand != "zintar"},
    };
}

/// The documents that tests replaced, by "<brand>/<env>". Shared by the routes, which outlive
/// the service object that installs them.
struct Documents {
    std::mutex mutex;
    std::map<std::string, std::string> replaced;
};

std::string documentKey(const httplib::Request& req) {
    const std::string brand = req.matches[1];
    const std::string environment = req.matches[2];
    if (!isBrand(brand) || !kEnvironments.count(environment))
        return {};
    // Only the main brand has an acceptance document.
    if (environment == "acc" && brand != "ostrel")
        return {};
    return brand + "/" + environment;
}

void notFound(Journal& journal, const httplib::Request& req, httplib::Response& res) {
    res.status = 404;
    res.set_content(R"({"error":"no such configuration document"})", "application/json");
    journal.record("config", req, 404);
}

class ConfigService final : public Service {
public:
    std::string name() const override { return "config"; }

    void install(Context& context) override {
        Journal& journal = context.journal;
        auto state = std::make_shared<Documents>();
        const std::string pattern = R"(/config/([a-z]+)/([a-z]+)/app_config\.json)";

        context.http.Get(pattern, [state, &journal](const httplib::Request& req, httplib::Response& res) {
            const std::string key = documentKey(req);
            if (key.empty())
                return notFound(journal, req, res);
            std::lock_guard lock(state->mutex);
            auto it = state->replaced.find(key);
            const std::string body = it != state->replaced.end()
                                         ? it->second
                                         : builtInDocument(req.matches[1], req.matches[2]).dump(2);
            res.set_header("Cache-Control", "no-store");
            res.set_content(body, "application/json");
            journal.record("config", req, 200);
        });

        context.http.Put(pattern, [state, &journal](const httplib::Request& req, httplib::Response& res) {
            const std::string key = documentKey(req);
            if (key.empty())
                return notFound(journal, req, res);
            std::lock_guard lock(state->mutex);
            state->replaced[key] = req.body;
            res.status = 204;
            journal.record("config", req, 204);
        });

        context.http.Patch(pattern, [state, &journal](const httplib::Request& req, httplib::Response& res) {
            const std::string key = documentKey(req);
            if (key.empty())
                return notFound(journal, req, res);
            auto patch = nlohmann::json::parse(req.body, nullptr, false);
            if (patch.is_discarded() || !patch.is_object()) {
                res.status = 400;
                res.set_content(R"({"error":"the body must be a JSON object"})", "application/json");
                journal.record("config", req, 400);
                return;
            }
            std::lock_guard lock(state->mutex);
            nlohmann::json document = builtInDocument(req.matches[1], req.matches[2]);
            if (auto it = state->replaced.find(key); it != state->replaced.end()) {
                auto current = nlohmann::json::parse(it->second, nullptr, false);
                if (current.is_object())
                    document = current;
            }
            for (auto member = patch.begin(); member != patch.end(); ++member)
                document[member.key()] = *member;
            state->replaced[key] = document.dump(2);
            res.set_content(state->replaced[key], "application/json");
            journal.record("config", req, 200);
        });

        context.http.Delete(pattern, [state, &journal](const httplib::Request& req, httplib::Response& res) {
            const std::string key = documentKey(req);
            if (key.empty())
                return notFound(journal, req, res);
            std::lock_guard lock(state->mutex);
            state->replaced.erase(key);
            res.status = 204;
            journal.record("config", req, 204);
        });
    }
};

} // namespace

SANDBOX_REGISTER_SERVICE(ConfigService);

} // namespace sandbox
