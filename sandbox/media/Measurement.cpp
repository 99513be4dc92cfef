#include "core/Server.h"

#include <nlohmann/json.hpp>

namespace sandbox::media {
namespace {

/// The measurement services that the player reports to during playback. They accept a JSON
/// object per beacon and keep nothing; the journal is the record.
class MeasurementService final : public Service {
public:
    std::string name() const override { return "measurement"; }

    void install(Context& context) override {
        Journal* journal = &context.journal;
        context.http.Post("/measure/(conviva|comscore|moat|audience|heartbeat)",
                          [journal](const httplib::Request& req, httplib::Response& res) {
                              const auto body = nlohmann::json::parse(req.body, nullptr, false);
                              const bool ok = body.is_object() && body.contains("event");
                              res.status = ok ? 204 : 400;
                              journal->record("measurement", req, res.status);
                          });
    }
};

SANDBOX_REGISTER_SERVICE(MeasurementService);

} // namespace
} // namespace sandbox::media
