/*
 * Holds a list of rules behind one mutex and lets them answer HTTP requests before routing does. A
 * posted rule goes through parse, which checks it and compiles its pattern, and then to the end of
 * the list. For each request the pre-routing hook calls apply, which takes a copy of the first
 * match, sits out its delay and then answers, breaks the connection or lets routing go on. The
 * lock is not held while a request waits or is answered, so other requests and a clearing can
 * proceed.
 */
#include "core/Faults.h"

#include "core/Journal.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace sandbox {

namespace {

// These names are the ones parse accepts, so a new action needs its name in both places.
const char* actionName(Faults::Action action) {
    switch (action) {
    case Faults::Action::Delay:
        return "delay";
    case Faults::Action::Fail:
        return "fail";
    case Faults::Action::CutOff:
        return "cutoff";
    case Faults::Action::Replace:
        return "replace";
    case Faults::Action::Reset:
        return "reset";
    }
    return "fail";
}

// The port in a sockaddr_in is in network byte order, so it is converted before it is compared.
bool isPort(const sockaddr_in& address, int port) {
    return address.sin_family == AF_INET && ntohs(address.sin_port) == port;
}

/// Resets the connection the request came on, as a server that fails under it does: the socket is
/// closed at once with SO_LINGER 0, so the client reads a reset (RST) and no answer. The server's
/// descriptor stays valid: a fresh, unconnected socket takes its number, and the server finds the
/// connection gone when it writes its answer there.
void resetConnection(const httplib::Request& req) {
    // With the error_code overload, a directory that can't be opened gives an empty loop instead
    // of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in local{}, peer{};
        socklen_t size = sizeof local;
        // getsockname fails on files and pipes, which skips them. The local port is shared by the
        // server's other connections, so the peer's port below has to single out this one.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
            !isPort(local, req.local_port))
            continue;
        size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || !isPort(peer, req.remote_port))
            continue;
        const linger abort{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        const int spare = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (spare >= 0) {
            // dup2 closes the old connection and puts the spare socket under its number in one
            // step, so no other thread can be given that number in between.
            dup2(spare, fd);
            close(spare);
        }
        return;
    }
}

} // namespace

// Starts from the defaults of Rule, so a key left out keeps its default and an unknown key is
// ignored: {"path":"^/a","times":2} fails the next two matching requests with 503.
std::optional<Faults::Rule> Faults::parse(const nlohmann::json& ruleJson, std::string& error) {
    if (!ruleJson.is_object()) {
        error = "a rule is a JSON object";
        return std::nullopt;
    }
    Rule rule;
    // Both helpers return true for an absent key, so the chain of checks below stops at the first
    // bad field and its message is the one reported.
    const auto text = [&](const char* key, std::string& out) {
        if (!ruleJson.contains(key))
            return true;
        if (!ruleJson[key].is_string()) {
            error = std::string(key) + " must be text";
            return false;
        }
        out = ruleJson[key].get<std::string>();
        return true;
    };
    const auto number = [&](const char* key, int& out, int low, int high) {
        if (!ruleJson.contains(key))
            return true;
        // The type is tested first because get throws on text, and the range is tested in long
        // long so that a large number is refused before it is narrowed to int.
        if (!ruleJson[key].is_number_integer() || ruleJson[key].get<long long>() < low ||
            ruleJson[key].get<long long>() > high) {
            error = std::string(key) + " must be an integer from " + std::to_string(low) + " to " +
                    std::to_string(high);
            return false;
        }
        out = ruleJson[key].get<int>();
        return true;
    };
    std::string action = "fail";
    // Since "times" must be at least 1, unlimited use (-1) comes only from leaving the key out.
    if (!text("method", rule.method) || !text("path", rule.pathPattern) || !text("action", action) ||
        !text("body", rule.body) || !text("contentType", rule.contentType) ||
        !number("delayMs", rule.delayMs, 0, 120000) || !number("status", rule.status, 100, 599) ||
        !number("times", rule.remaining, 1, 1000000))
        return std::nullopt;
    if (ruleJson.contains("headers")) {
        const auto& headers = ruleJson["headers"];
        if (!headers.is_object()) {
            error = "headers must be an object of text values";
            return std::nullopt;
        }
        for (const auto& [name, value] : headers.items()) {
            if (!value.is_string() || name.empty()) {
                error = "headers must be an object of text values";
                return std::nullopt;
            }
            rule.headers.emplace_back(name, value.get<std::string>());
        }
    }
    if (action == "delay")
        rule.action = Action::Delay;
    else if (action == "fail")
        rule.action = Action::Fail;
    else if (action == "cutoff")
        rule.action = Action::CutOff;
    else if (action == "replace")
        rule.action = Action::Replace;
    else if (action == "reset")
        rule.action = Action::Reset;
    else {
        error = "action must be delay, fail, cutoff, replace or reset";
        return std::nullopt;
    }
    // The constructor throws on a malformed pattern; catching it here turns that into an error
    // text for the client.
    try {
        rule.path = std::regex(rule.pathPattern);
    } catch (const std::regex_error&) {
        error = "path is not a valid regular expression";
        return std::nullopt;
    }
    if (rule.action == Action::Fail && rule.body.empty())
        rule.body =
            R"({"errors":[{"status":")" + std::to_string(rule.status) + R"(","title":"Injected failure"}]})";
    return rule;
}

void Faults::add(Rule rule) {
    std::lock_guard lock(m_mutex);
    m_rules.push_back(std::move(rule));
}

void Faults::clear() {
    {
        std::lock_guard lock(m_mutex);
        m_rules.clear();
        ++m_clearings;
    }
    m_cleared.notify_all();
}

// The wait ends when the count differs from the one read at the start, so a spurious wake-up
// doesn't cut the delay short.
void Faults::wait(int delayMs) {
    std::unique_lock lock(m_mutex);
    const unsigned clearings = m_clearings;
    m_cleared.wait_for(lock, std::chrono::milliseconds(delayMs), [&] { return m_clearings != clearings; });
}

nlohmann::json Faults::list() const {
    std::lock_guard lock(m_mutex);
    auto out = nlohmann::json::array();
    for (const auto& rule : m_rules) {
        auto headers = nlohmann::json::object();
        for (const auto& [name, value] : rule.headers)
            headers[name] = value;
        out.push_back({{"method", rule.method},
                       {"path", rule.pathPattern},
                       {"action", actionName(rule.action)},
                       {"delayMs", rule.delayMs},
                       {"status", rule.status},
                       {"headers", headers},
                       {"times", rule.remaining}});
    }
    return out;
}

// Matching and counting down happen under one lock, so two requests can't both have the last use.
// With "times" 2 the first match leaves 1 and the second reaches 0 and removes the rule; -1 is
// never counted down.
std::optional<Faults::Rule> Faults::take(const httplib::Request& req) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (!it->method.empty() && it->method != req.method)
            continue;
        // The search succeeds anywhere in the path, so "/a" also matches "/x/a" unless the pattern
        // is anchored; an empty pattern matches every path.
        if (!std::regex_search(req.path, it->path))
            continue;
        // Copied before the erase, which would leave the iterator invalid.
        Rule rule = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            m_rules.erase(it);
        return rule;
    }
    return std::nullopt;
}

bool Faults::apply(const httplib::Request& req, httplib::Response& res) {
    // The control routes are exempt, so a rule that matches every path can't block the DELETE that
    // removes it.
    if (req.path.rfind("/sandbox/", 0) == 0)
        return false;
    auto rule = take(req);
    if (!rule)
        return false;
    // The delay applies to every action, so a "fail" rule with delayMs 2000 fails two seconds
    // late.
    if (rule->delayMs > 0)
        wait(rule->delayMs);
    switch (rule->action) {
    case Action::Delay:
        return false;
    case Action::Reset:
        resetConnection(req);
        res.status = 0; // no answer
        return true;
    case Action::Fail:
    case Action::Replace:
        res.status = rule->status;
        for (const auto& [name, value] : rule->headers)
            res.set_header(name, value);
        res.set_content(rule->body, rule->contentType.c_str());
        return true;
    case Action::CutOff: {
        // Promise a long body, send part of it and drop the connection.
        const std::string partial = rule->body.empty() ? std::string(R"({"data":[{"id":"cut)") : rule->body;
        res.status = 200;
        // The promised length always exceeds what is sent: the built-in text of 19 bytes promises
        // 19 * 4 + 64 = 140.
        res.set_content_provider(partial.size() * 4 + 64, rule->contentType.c_str(),
                                 [partial](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The first call, at offset 0, writes the part; the next
                                     // comes with a later offset and returns false, which makes
                                     // httplib give up the response.
                                     if (offset == 0)
                                         sink.write(partial.data(), partial.size());
                                     return offset == 0;
                                 });
        return true;
    }
    }
    return false;
}

// The handlers keep this object and the journal by reference, so both must outlive the server's
// use of them.
void Faults::install(httplib::Server& http, Journal& journal) {
    http.set_pre_routing_handler([this, &journal](const httplib::Request& req, httplib::Response& res) {
        if (!apply(req, res))
            return httplib::Server::HandlerResponse::Unhandled;
        // The answer goes before the request's body has been read; what is left of it would be
        // taken for the next request on this connection, which would then never be answered. The
        // client's next request opens a new connection.
        res.set_header("Connection", "close");
        journal.record("faults", req, res.status);
        return httplib::Server::HandlerResponse::Handled;
    });
    http.Get("/sandbox/faults", [this, &journal](const httplib::Request& req, httplib::Response& res) {
        res.set_content(list().dump(), "application/json");
        journal.record("faults", req, res.status);
    });
    http.Delete("/sandbox/faults", [this, &journal](const httplib::Request& req, httplib::Response& res) {
        clear();
        res.set_content(R"({"rules":[]})", "application/json");
        journal.record("faults", req, res.status);
    });
    http.Post("/sandbox/faults", [this, &journal](const httplib::Request& req, httplib::Response& res) {
        // With exceptions turned off, bad JSON yields a discarded value, which is tested before
        // parse sees it.
        const auto ruleJson = nlohmann::json::parse(req.body, nullptr, false);
        std::string error;
        auto rule = ruleJson.is_discarded() ? std::nullopt : parse(ruleJson, error);
        if (!rule) {
            res.status = 400;
            nlohmann::json body = {{"error", ruleJson.is_discarded() ? "the body is not JSON" : error}};
            res.set_content(body.dump(), "application/json");
        } else {
            add(std::move(*rule));
            res.status = 201;
            res.set_content(list().dump(), "application/json");
        }
        journal.record("faults", req, res.status);
    });
}

} // namespace sandbox
