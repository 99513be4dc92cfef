// The cast receivers on this machine and their directory, under /cast. Each receiver listens on a
// port of its own and speaks the receiver protocol (docs/sandbox.md); the directory lists the ones
// on the network, in the order they came, and tests drive the receivers through it:
//   GET    /cast/receivers                 {"receivers": [{"id", "name", "model", "host", "port"}]}
//   POST   /cast/receivers                 {"name"?, "model"?} -> a new receiver, 201
//   GET    /cast/receivers/<id>            what it plays, as its own player sees it
//   POST   /cast/receivers/<id>/stop       its owner stops it
//   POST   /cast/receivers/<id>/vanish     gone at once, without a word
//   POST   /cast/receivers/<id>/hang       stops answering, keeping its connection
//   POST   /cast/receivers/<id>/slow       answers late from then on (?ms=N, 500 by default)
//   POST   /cast/receivers/<id>/return     back after vanishing or hanging
//   POST   /cast/receivers/<id>/refuse     refuses sessions until /accept
//   POST   /cast/receivers/<id>/accept
//   DELETE /cast/receivers/<id>            gone for good

#include "cast/Receiver.h"
#include "core/Server.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sandbox::cast {
namespace {

using nlohmann::json;

/// The receiver application the library's settings name (its "chromecast" "app-id").
constexpr const char* kApplicationId = "5EB4A1C0";

ReceiverInfo defaultReceiver(int index) {
    static const ReceiverInfo named[] = {{"living-room", "Living Room TV", "Ostrel Screen 55"},
                                         {"bedroom", "Bedroom", "Ostrel Stick"},
                                         {"kitchen", "Kitchen", "Ostrel Stick"},
                                         {"study", "Study", "Ostrel Screen 43"}};
    if (index < static_cast<int>(std::size(named)))
        return named[index];
    const std::string n = std::to_string(index + 1);
    return {"receiver-" + n, "Receiver " + n, "Ostrel Stick"};
}

class CastService final : public Service {
public:
    std::string name() const override { return "cast"; }

    // NOLINTBEGIN(readability-function-size): the service's route table, each path beside its answer
    void install(Context& context) override {
        for (int i = 0; i < context.options.receivers; ++i)
            add(defaultReceiver(i));
        Journal* journal = &context.journal;
        auto reply = [journal](const httplib::Request& req, httplib::Response& res, int status,
                               const json& body) {
            res.status = status;
            res.set_content(body.dump(), "application/json");
            journal->record("cast", req, status);
        };
        context.http.Get("/cast/receivers",
                         [this, reply](const httplib::Request& req, httplib::Response& res) {
                             reply(req, res, 200, {{"receivers", directory()}});
                         });
        context.http.Post(
            "/cast/receivers", [this, reply](const httplib::Request& req, httplib::Response& res) {
                const json body = json::parse(req.body.empty() ? "{}" : req.body, nullptr, false);
                if (!body.is_object()) {
                    reply(req, res, 400, {{"error", "the body must be a JSON object"}});
                    return;
                }
                ReceiverInfo info;
                {
                    const std::lock_guard lock(m_mutex);
                    info.id = "added-" + std::to_string(++m_added);
                }
                if (body.contains("name") && body["name"].is_string())
                    info.name = body["name"].get<std::string>();
                info.model = body.contains("model") && body["model"].is_string()
                                 ? body["model"].get<std::string>()
                                 : "Ostrel Stick";
                Receiver* made = add(info);
                if (!made) {
                    reply(req, res, 503, {{"error", "no port for another receiver"}});
                    return;
                }
                reply(req, res, 201, entry(*made));
            });
        const std::string one = "/cast/receivers/([A-Za-z0-9-]+)";
        context.http.Get(one, [this, reply](const httplib::Request& req, httplib::Response& res) {
            Receiver* receiver = find(req.matches[1]);
            if (!receiver)
                reply(req, res, 404, {{"error", "no such receiver"}});
            else
                reply(req, res, 200, receiver->snapshot());
        });
        context.http.Delete(one, [this, reply](const httplib::Request& req, httplib::Response& res) {
            std::unique_ptr<Receiver> gone;
            {
                const std::lock_guard lock(m_mutex);
                for (auto it = m_receivers.begin(); it != m_receivers.end(); ++it)
                    if ((*it)->info().id == req.matches[1]) {
                        gone = std::move(*it);
                        m_receivers.erase(it);
                        break;
                    }
            }
            reply(req, res, gone ? 204 : 404, gone ? json::object() : json{{"error", "no such receiver"}});
        });
        context.http.Post(one + "/(stop|vanish|hang|babble|slow|return|refuse|accept)",
                          [this, reply](const httplib::Request& req, httplib::Response& res) {
                              Receiver* receiver = find(req.matches[1]);
                              if (!receiver) {
                                  reply(req, res, 404, {{"error", "no such receiver"}});
                                  return;
                              }
                              const std::string action = req.matches[2];
                              if (action == "stop")
                                  receiver->stopCasting();
                              else if (action == "vanish")
                                  receiver->vanish();
                              else if (action == "hang")
                                  receiver->hang();
                              else if (action == "babble")
                                  receiver->babble();
                              else if (action == "slow")
                                  receiver->slowDown(req.has_param("ms")
                                                         ? std::atoi(req.get_param_value("ms").c_str())
                                                         : 500);
                              else if (action == "return")
                                  receiver->comeBack();
                              else
                                  receiver->setRefusing(action == "refuse");
                              reply(req, res, 202, json::object());
                          });
    }
    // NOLINTEND(readability-function-size)

private:
    Receiver* add(ReceiverInfo info) {
        auto receiver = std::make_unique<Receiver>(std::move(info), kApplicationId);
        if (!receiver->start())
            return nullptr;
        const std::lock_guard lock(m_mutex);
        m_receivers.push_back(std::move(receiver));
        return m_receivers.back().get();
    }

    Receiver* find(const std::string& id) {
        const std::lock_guard lock(m_mutex);
        for (const auto& receiver : m_receivers)
            if (receiver->info().id == id)
                return receiver.get();
        return nullptr;
    }

    static json entry(const Receiver& receiver) {
        const ReceiverInfo& info = receiver.info();
        return {{"id", info.id},
                {"name", info.name ? json(*info.name) : json(nullptr)},
                {"model", info.model},
                {"host", "127.0.0.1"},
                {"port", receiver.port()}};
    }

    json directory() {
        const std::lock_guard lock(m_mutex);
        json list = json::array();
        for (const auto& receiver : m_receivers)
            if (receiver->online())
                list.push_back(entry(*receiver));
        return list;
    }

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Receiver>> m_receivers;
    int m_added = 0;
};

SANDBOX_REGISTER_SERVICE(CastService);

} // namespace
} // namespace sandbox::cast
