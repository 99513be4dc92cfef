// The measurement services' collection endpoints, under /analytics. Every request is journaled
// with its body, so tests read what arrived. Each checks its project token or key and refuses
// a malformed body with 400.
//   POST /analytics/mixpanel/track        {"token", "events": [{"event", "properties"}]}
//   POST /analytics/mixpanel/engage       {"token", "updates": [{"$distinct_id", "$set" | ...}]}
//   POST /analytics/mixpanel/alias        {"token", "alias", "distinct_id"}
//   POST /analytics/mixpanel/decide       {"token", "distinct_id"} -> {"experiments": []}
//   POST /analytics/mparticle/identify    {"key", "device_id", "identities"?} -> {"mpid", "is_logged_in"}
//                                         (the customer's user when the identities name one)
//   POST /analytics/mparticle/login       {"key", "device_id", "identities": {"customerid", "email"}}
//   POST /analytics/mparticle/logout      {"key", "device_id"}
//   POST /analytics/kochava/install       {"app_id", "kochava_device_id", "identity_link"} -> {"attribution"}
//   POST /analytics/answers/events        {"events": [{"type": "content_view", "contentName", ...}
//                                                    | {"type": "custom", "name", "attributes"}]}
//   POST /analytics/omniture/track        {"rsid", "calls": [{"type": "state"|"action", "name", "data"}]}
// mParticle ids are kept by customer id and by device id, so a second login of one customer
// answers the same id. With a data folder they are kept there beside the users' watches and
// survive a restart: an id handed out once is never handed to another device or customer, whose
// watches it would otherwise inherit.

#include "core/Server.h"
#include "core/StateFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sandbox {

namespace {

constexpr long long kFirstMpid = 4100000000000000001LL;

class Identities {
public:
    explicit Identities(std::string file)
        : m_file(std::move(file)) {
        if (m_file.empty())
            return;
        const nlohmann::json state = readStateFile(m_file);
        if (!state.is_object())
            return;
        if (state.contains("next") && state["next"].is_number_integer())
            m_next = std::max(kFirstMpid, state["next"].get<long long>());
        read(state, "customers", m_known);
        read(state, "devices", m_devices);
    }

    /// The anonymous id of a device.
    long long device(const std::string& id) { return idOf(m_devices, id); }
    /// The id of a signed-in customer.
    long long customer(const std::string& id) { return idOf(m_known, id); }

private:
    using Ids = std::map<std::string, long long>;

    long long idOf(Ids& ids, const std::string& key) {
        std::lock_guard lock(m_mutex);
        auto [it, added] = ids.emplace(key, m_next);
        if (added) {
            ++m_next;
            save();
        }
        return it->second;
    }

    static void read(const nlohmann::json& state, const char* name, Ids& ids) {
        if (!state.contains(name) || !state[name].is_object())
            return;
        for (const auto& [key, value] : state[name].items())
            if (value.is_number_integer())
                ids[key] = value.get<long long>();
    }

    void save() const {
        if (!m_file.empty())
            writeStateFile(m_file, {{"next", m_next}, {"customers", m_known}, {"devices", m_devices}});
    }

    std::string m_file;
    std::mutex m_mutex;
    Ids m_known;   // customer id -> mpid
    Ids m_devices; // device id -> anonymous mpid
    long long m_next = kFirstMpid;
};

bool hasText(const nlohmann::json& body, const char* name) {
    return body.contains(name) && body[name].is_string() && !body[name].get<std::string>().empty();
}

using Handler = std::function<int(const nlohmann::json& body, nlohmann::json& answer)>;

class AnalyticsService final : public Service {
public:
    std::string name() const override { return "analytics"; }

    // NOLINTBEGIN(readability-function-size): the service's route table, each path beside its answer
    void install(Context& context) override {
        const std::filesystem::path dir(context.options.dataDir);
        auto ids = std::make_shared<Identities>(dir.empty() ? "" : (dir / "analytics-ids.json").string());
        route(context, "/analytics/mixpanel/track", [](const nlohmann::json& body, nlohmann::json& answer) {
            if (!hasText(body, "token") || !body.contains("events") || !body["events"].is_array())
                return 400;
            for (const auto& event : body["events"])
                if (!hasText(event, "event") || !event.contains("properties") ||
                    !event["properties"].is_object())
                    return 400;
            answer = {{"status", 1}, {"accepted", body["events"].size()}};
            return 200;
        });
        route(context, "/analytics/mixpanel/engage", [](const nlohmann::json& body, nlohmann::json& answer) {
            if (!hasText(body, "token") || !body.contains("updates") || !body["updates"].is_array())
                return 400;
            for (const auto& update : body["updates"])
                if (!hasText(update, "$distinct_id"))
                    return 400;
            answer = {{"status", 1}};
            return 200;
        });
        route(context, "/analytics/mixpanel/alias", [](const nlohmann::json& body, nlohmann::json& answer) {
            if (!hasText(body, "token") || !hasText(body, "alias") || !hasText(body, "distinct_id"))
                return 400;
            answer = {{"status", 1}};
            return 200;
        });
        route(context, "/analytics/mixpanel/decide", [](const nlohmann::json& body, nlohmann::json& answer) {
            if (!hasText(body, "token"))
                return 400;
            answer = {{"experiments", nlohmann::json::array()}};
            return 200;
        });
        auto anonymous = [ids](const std::string& device) { return ids->device(device); };
        route(context, "/analytics/mparticle/identify",
              [anonymous, ids](const nlohmann::json& body, nlohmann::json& answer) {
                  if (!hasText(body, "key") || !hasText(body, "device_id"))
                      return 400;
                  // A start that names a signed-in profile is that customer's user, as a login is.
                  if (body.contains("identities") && body["identities"].is_object() &&
                      hasText(body["identities"], "customerid")) {
                      const long long mpid =
                          ids->customer(body["identities"]["customerid"].get<std::string>());
                      answer = {{"mpid", std::to_string(mpid)}, {"is_logged_in", true}};
                      return 200;
                  }
                  answer = {{"mpid", std::to_string(anonymous(body["device_id"]))}, {"is_logged_in", false}};
                  return 200;
              });
        route(context, "/analytics/mparticle/login",
              [ids](const nlohmann::json& body, nlohmann::json& answer) {
                  if (!hasText(body, "key") || !hasText(body, "device_id") || !body.contains("identities") ||
                      !hasText(body["identities"], "customerid"))
                      return 400;
                  const long long mpid = ids->customer(body["identities"]["customerid"].get<std::string>());
                  answer = {{"mpid", std::to_string(mpid)}, {"is_logged_in", true}};
                  return 200;
              });
        route(context, "/analytics/mparticle/logout",
              [anonymous](const nlohmann::json& body, nlohmann::json& answer) {
                  if (!hasText(body, "key") || !hasText(body, "device_id"))
                      return 400;
                  answer = {{"mpid", std::to_string(anonymous(body["device_id"]))}, {"is_logged_in", false}};
                  return 200;
              });
        route(context, "/analytics/kochava/install", [](const nlohmann::json& body, nlohmann::json& answer) {
            if (!hasText(body, "app_id") || !hasText(body, "kochava_device_id"))
                return 400;
            // Installs from a campaign link name it in their identity link; others are organic.
            nlohmann::json attribution = {{"tracker", ""}};
            if (body.contains("identity_link") && body["identity_link"].is_object() &&
                hasText(body["identity_link"], "campaign")) {
                const std::string campaign = body["identity_link"]["campaign"];
                attribution = {{"tracker", "Sandbox Campaign Tracker"},
                               {"tracker_id", "kosandbox-1"},
                               {"campaign", campaign},
                               {"site_id", "site-7"},
                               {"utm_source", "sandbox"},
                               {"utm_campaign", campaign}};
            }
            answer = {{"attribution", attribution}};
            return 200;
        });
        route(context, "/analytics/answers/events", [](const nlohmann::json& body, nlohmann::json& answer) {
            if (!body.contains("events") || !body["events"].is_array())
                return 400;
            for (const auto& event : body["events"]) {
                if (!hasText(event, "type"))
                    return 400;
                const std::string type = event["type"];
                if (type == "custom" ? !hasText(event, "name") : type != "content_view")
                    return 400;
            }
            answer = {{"status", "OK"}};
            return 200;
        });
        route(context, "/analytics/omniture/track", [](const nlohmann::json& body, nlohmann::json& answer) {
            if (!hasText(body, "rsid") || !body.contains("calls") || !body["calls"].is_array())
                return 400;
            for (const auto& call : body["calls"]) {
                if (!hasText(call, "type") || !hasText(call, "name") || !call.contains("data") ||
                    !call["data"].is_object())
                    return 400;
                for (const auto& [name, value] : call["data"].items())
                    if (!value.is_string()) // context data travels as text only
                        return 400;
            }
            answer = {{"status", "OK"}};
            return 200;
        });
    }
    // NOLINTEND(readability-function-size)

private:
    static void route(Context& context, const std::string& path, Handler handler) {
        Journal* journal = &context.journal;
        context.http.Post(path, [journal, handler](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
            nlohmann::json answer = {{"error", "malformed request"}};
            const int status = body.is_object() ? handler(body, answer) : 400;
            if (status != 200)
                answer = {{"error", "malformed request"}};
            res.status = status;
            res.set_content(answer.dump(), "application/json");
            journal->record("analytics", req, status);
        });
    }
};

} // namespace

SANDBOX_REGISTER_SERVICE(AnalyticsService);

} // namespace sandbox
