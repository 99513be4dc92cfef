#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace sandbox {

class Journal;

/// Rules that delay, fail, cut off, replace or reset the answers to matching requests. Tests and
/// people at the keyboard add them over HTTP (POST /sandbox/faults) and clear them with
/// DELETE /sandbox/faults; GET lists them. A rule matches a method (or any) and a regular
/// expression searched in the path, and may be limited to a number of uses. Clearing the rules
/// also lets go of the requests their delays still hold, which are then answered as usual.
class Faults {
public:
    enum class Action { Delay, Fail, CutOff, Replace, Reset };

    struct Rule {
        std::string method; // empty: any method
        std::string pathPattern;
        std::regex path;
        Action action = Action::Fail;
        int delayMs = 0;
        int status = 503;
        std::string body;
        std::string contentType = "application/json";
        /// Headers of the answer of `fail` and `replace` (a `Retry-After`, say).
        std::vector<std::pair<std::string, std::string>> headers;
        int remaining = -1; // -1: unlimited
    };

    /// Parses one rule from its JSON form; the error text when it is not a valid rule.
    static std::optional<Rule> parse(const nlohmann::json& ruleJson, std::string& error);

    void add(Rule rule);
    void clear();
    nlohmann::json list() const;

    /// Installs the control routes and the pre-routing hook that applies the rules.
    void install(httplib::Server& http, Journal& journal);

    /// Applies the first matching rule to the request. True when the answer was made here.
    bool apply(const httplib::Request& req, httplib::Response& res);

private:
    std::optional<Rule> take(const httplib::Request& req);
    /// Waits out a rule's delay, or less when the rules are cleared meanwhile.
    void wait(int delayMs);

    mutable std::mutex m_mutex;
    std::condition_variable m_cleared;
    std::vector<Rule> m_rules;
    /// Counts the clearings, so that a delay knows whether one came while it waited.
    unsigned m_clearings = 0;
};

} // namespace sandbox
