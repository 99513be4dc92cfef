// The crash-report collector, under /crashes. The app sends each report an earlier run left
// behind, one request each; testers and tests read what arrived.
//   POST /crashes/reports {"name", "kind": "crash"|"non-fatal", "report": text | object} -> 201 {"id"}
//   GET  /crashes/reports -> {"reports": [{"id", "name", "kind", "report"}]}, oldest first
// A malformed report is refused with 400. The last 200 reports are kept, in memory.

#include "core/Server.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <mutex>
#include <string>

namespace sandbox::crashes {
namespace {

constexpr std::size_t kKept = 200;
constexpr std::size_t kLongestName = 255;

class CrashService : public Service {
public:
    std::string name() const override { return "crashes"; }

    void install(Context& context) override {
        Journal& journal = context.journal;
        context.http.Post("/crashes/reports", [this, &journal](const httplib::Request& req,
                                                               httplib::Response& res) {
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            const auto text = [&body](const char* key) {
                return body.is_object() && body.contains(key) && body[key].is_string()
                           ? body[key].get<std::string>()
                           : std::string();
            };
            const std::string name = text("name");
            const std::string kind = text("kind");
            const bool report = body.is_object() && body.contains("report") &&
                                (body["report"].is_string() || body["report"].is_object());
            if (name.empty() || name.size() > kLongestName || (kind != "crash" && kind != "non-fatal") ||
                !report) {
                answer(res, 400,
                       {{"error", "a report needs a name, a kind (crash or non-fatal) and a report"}});
                journal.record("crashes", req, res.status);
                return;
            }
            std::string id;
            {
                std::lock_guard lock(m_mutex);
                id = "report-" + std::to_string(++m_count);
                m_reports.push_back({{"id", id}, {"name", name}, {"kind", kind}, {"report", body["report"]}});
                if (m_reports.size() > kKept)
                    m_reports.pop_front();
            }
            answer(res, 201, {{"id", id}});
            journal.record("crashes", req, res.status);
        });
        context.http.Get("/crashes/reports",
                         [this, &journal](const httplib::Request& req, httplib::Response& res) {
                             nlohmann::json reports = nlohmann::json::array();
                             {
                                 std::lock_guard lock(m_mutex);
                                 for (const auto& r : m_reports)
                                     reports.push_back(r);
                             }
                             answer(res, 200, {{"reports", std::move(reports)}});
                             journal.record("crashes", req, res.status);
                         });
    }

private:
    static void answer(httplib::Response& res, int status, const nlohmann::json& body) {
        res.status = status;
        res.set_content(body.dump(), "application/json");
    }

    std::mutex m_mutex;
    std::deque<nlohmann::json> m_reports;
    long long m_count = 0;
};

} // namespace

SANDBOX_REGISTER_SERVICE(CrashService);

} // namespace sandbox::crashes
