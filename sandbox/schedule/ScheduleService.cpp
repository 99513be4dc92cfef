/*
 * Takes schedule changes over HTTP and passes them to the shared list of insertions. A POST is
 * checked in two steps, first the presence and types of the required fields, then the ranges, and
 * only a body that passes both reaches insert(). The service keeps no state of its own, so its
 * handlers capture nothing.
 */
#include "core/Server.h"
#include "schedule/ScheduleChanges.h"

#include <nlohmann/json.hpp>

namespace sandbox::schedule {
namespace {

/// Lets a test change a station's schedule while the app runs: POST /schedule/insertions puts an
/// airing in, DELETE takes every change out. The listings themselves are the content service's.
class ScheduleService : public Service {
public:
    std::string name() const override { return "schedule"; }
    void install(Context& context) override {
        context.http.Post("/schedule/insertions", [](const httplib::Request& req, httplib::Response& res) {
            // With exceptions off, malformed JSON parses to a discarded value, which is not an
            // object and so gets the 400 below.
            const auto body = nlohmann::json::parse(req.body, nullptr, false);
            if (!body.is_object() || !body.contains("station") || !body["station"].is_string() ||
                !body.contains("start") || !body["start"].is_number_integer() || !body.contains("title") ||
                !body["title"].is_string()) {
                res.status = 400;
                res.set_content(R"({"error":"station, start (seconds) and title are required"})",
                                "application/json");
                return;
            }
            Insertion i;
            i.station = body["station"].get<std::string>();
            i.start = body["start"].get<std::int64_t>();
            // A body without minutes gets a half-hour airing.
            i.minutes = body.value("minutes", 30);
            i.title = body["title"].get<std::string>();
            i.description = body.value("description", std::string());
            if (i.minutes <= 0 || i.minutes > 360 || i.title.empty() || i.station.size() > 16) {
                res.status = 400;
                res.set_content(R"({"error":"minutes run from 1 to 360, and a title is needed"})",
                                "application/json");
                return;
            }
            insert(i);
            // insert() took a copy, so i still holds the call sign as sent; it is reduced again to
            // answer with the form that was stored.
            res.set_content(nlohmann::json{{"station", bareCallSign(i.station)}, {"start", i.start}}.dump(),
                            "application/json");
        });
        context.http.Delete("/schedule/insertions", [](const httplib::Request&, httplib::Response& res) {
            clearInsertions();
            res.status = 204;
        });
    }
};

} // namespace

SANDBOX_REGISTER_SERVICE(ScheduleService);

} // namespace sandbox::schedule
