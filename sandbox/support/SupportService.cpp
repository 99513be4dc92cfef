// The help desk that takes the app's support requests, and the network's web pages that the
// settings screen shows. Protocol in docs/sandbox.md:
//   POST /support/api/v2/requests   {"app_id", "client_id", "request": {"subject", "description",
//                                    "tags"?, "requester"?: {"email"}}} -> 201 {"request": {"id", ...}}
//   GET  /support/api/v2/requests   every request received, oldest first, as JSON
//   GET  /support/requests          the same as a page
//   GET  /support/nielsen/opt-out[?choice=out|in]   the measurement opt-out page
//   GET  /web/<brand>/faq|privacy|terms|video-services   the help pages
// A client id belongs to one brand and names its app id; any other pair is refused with 401.

#include "core/Brands.h"
#include "core/Server.h"
#include "core/Text.h"
#include "support/HelpPages.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

namespace sandbox {

namespace {

/// What the desk keeps of one request.
struct Ticket {
    // Stays 0 while the request is being checked; the desk gives the number when it files the
    // ticket.
    long long id = 0;
    std::string brand;
    std::string subject;
    std::string description;
    std::vector<std::string> tags;
    // Empty when the request named no address; describe() then leaves the requester out and the
    // listing shows "(none)".
    std::string email;
};

// The state that the request handlers share. The mutex guards both the list and the counter, since
// handlers may run on several threads. It lives in memory only, so a restart empties the list and
// numbering begins at 1001 again.
struct Desk {
    std::mutex mutex;
    std::vector<Ticket> tickets;
    long long next = 1001;
};

// Both limits count bytes, not characters: a letter that takes two bytes in UTF-8 counts twice.
constexpr std::size_t kMaxSubject = 255;
constexpr std::size_t kMaxDescription = 65536;

/// The brand whose app id and client id these are, or none.
std::string brandOf(const std::string& appId, const std::string& clientId) {
    const std::string prefix = "mobile_sdk_client_";
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (clientId.rfind(prefix, 0) != 0)
        return {};
    std::string brand = clientId.substr(prefix.size());
    // The brand is read from the client id, and the app id must then name the same one.
    // "mobile_sdk_client_corvane" goes with "sandbox-corvane-helpdesk-app"; with another brand's
    // app id the result is empty, which check() turns into 401.
    if (!isBrand(brand) || appId != "sandbox-" + brand + "-helpdesk-app")
        return {};
    return brand;
}

bool hasControlCharacters(const std::string& text, bool allowLineBreaks) {
    // Reading the bytes as unsigned matters: the bytes of a non-ASCII UTF-8 letter are 0x80 or
    // more and pass, while as signed values they would be negative and fall below 0x20.
    for (const unsigned char c : text) {
        // Tab is let through together with the line breaks.
        if (allowLineBreaks && (c == '\n' || c == '\r' || c == '\t'))
            continue;
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

bool plausibleEmail(const std::string& email) {
    static const std::regex pattern(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})");
    return email.size() <= 254 && !hasControlCharacters(email, false) && std::regex_match(email, pattern);
}

nlohmann::json describe(const Ticket& ticket) {
    nlohmann::json out = {{"id", ticket.id},
                          {"status", "new"},
                          {"brand", ticket.brand},
                          {"subject", ticket.subject},
                          {"description", ticket.description},
                          {"tags", ticket.tags}};
    // The key is left out, not set to null, when there is no address.
    if (!ticket.email.empty())
        out["requester"] = {{"email", ticket.email}};
    return out;
}

void answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

/// Why a request body cannot be filed (status and message), or status 0 when it can.
std::pair<int, std::string> check(const nlohmann::json& body, Ticket& ticket) {
    // A body that failed to parse arrives as a discarded value, which is not an object, and ends
    // here. Each contains() must come before its lookup, because operator[] on a const object
    // requires the key to exist.
    if (!body.is_object() || !body.contains("app_id") || !body["app_id"].is_string() ||
        !body.contains("client_id") || !body["client_id"].is_string())
        return {400, "app_id and client_id are required"};
    // The client is settled before the request is looked at, so an unknown client gets 401 even if
    // the rest is malformed. The ticket is filled along the way and may be half filled when a
    // refusal is returned; the caller then drops it.
    ticket.brand = brandOf(body["app_id"], body["client_id"]);
    if (ticket.brand.empty())
        return {401, "unknown client"};
    if (!body.contains("request") || !body["request"].is_object())
        return {400, "request is required"};
    const nlohmann::json& request = body["request"];
    if (!request.contains("subject") || !request["subject"].is_string() || !request.contains("description") ||
        !request["description"].is_string())
        return {400, "subject and description are required"};
    ticket.subject = request["subject"];
    ticket.description = request["description"];
    // A missing field or wrong type was answered with 400 above; from here a value of the right
    // type that breaks a limit gets 422.
    if (ticket.subject.empty() || ticket.subject.size() > kMaxSubject ||
        hasControlCharacters(ticket.subject, false))
        return {422, "subject is empty, too long or holds control characters"};
    // Unlike the subject, a description may hold line breaks and tabs.
    if (ticket.description.empty() || ticket.description.size() > kMaxDescription ||
        hasControlCharacters(ticket.description, true))
        return {422, "description is empty, too long or holds control characters"};
    if (request.contains("tags")) {
        // The whole tag must match, so "needs_help" passes and "Needs help" is refused. An empty
        // list is accepted.
        static const std::regex tag(R"([a-z0-9_]{1,64})");
        if (!request["tags"].is_array())
            return {400, "tags must be a list"};
        for (const auto& value : request["tags"]) {
            // The type test comes first because get() throws on a value that is not a string.
            if (!value.is_string() || !std::regex_match(value.get<std::string>(), tag))
                return {422, "a tag must be lower-case letters, digits and underscores"};
            ticket.tags.push_back(value);
        }
    }
    if (request.contains("requester")) {
        const nlohmann::json& requester = request["requester"];
        if (!requester.is_object())
            return {400, "requester must be an object"};
        // A requester without an address is accepted, but an address that is present must be
        // valid: null or an empty string gets 422.
        if (requester.contains("email")) {
            if (!requester["email"].is_string() || !plausibleEmail(requester["email"]))
                return {422, "the requester's e-mail address is not valid"};
            ticket.email = requester["email"];
        }
    }
    return {0, {}};
}

std::string listingPage(const std::vector<Ticket>& tickets) {
    std::string rows;
    for (const Ticket& t : tickets) {
        std::string tags;
        // The separator depends on the text gathered so far, so tags "a" and "b" give "a, b" with
        // none in front.
        for (const auto& tag : t.tags)
            tags += (tags.empty() ? "" : ", ") + html(tag);
        // Request text goes through html() before it enters the markup. The pre element keeps the
        // description's line breaks.
        rows += "<tr><td>" + std::to_string(t.id) + "</td><td>" + html(t.brand) + "</td><td>" +
                html(t.email.empty() ? "(none)" : t.email) + "</td><td>" + html(t.subject) + "</td><td>" +
                tags + "</td><td><pre>" + html(t.description) + "</pre></td></tr>\n";
    }
    if (rows.empty())
        rows = "<tr><td colspan=\"6\">No requests yet.</td></tr>\n";
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Help desk "
           "requests</title>"
           "<style>body{font:14px sans-serif;margin:24px}table{border-collapse:collapse}"
           "td,th{border:1px solid #ccc;padding:4px 8px;vertical-align:top;text-align:left}"
           "pre{margin:0;white-space:pre-wrap}</style></head><body>\n<h1>Help desk requests</h1>\n"
           "<table><tr><th>Id</th><th>Brand</th><th>Requester</th><th>Subject</th><th>Tags</th>"
           "<th>Description</th></tr>\n" +
           rows + "</table>\n</body></html>\n";
}

class SupportService final : public Service {
public:
    std::string name() const override { return "support"; }

    void install(Context& context) override {
        Journal& journal = context.journal;
        // The handlers hold shared ownership, so the desk outlives this call. The journal is
        // captured by reference and must outlive the handlers.
        auto desk = std::make_shared<Desk>();

        context.http.Post("/support/api/v2/requests",
                          [desk, &journal](const httplib::Request& req, httplib::Response& res) {
                              Ticket ticket;
                              // The last argument turns exceptions off; bad JSON becomes a
                              // discarded value that check() refuses with 400.
                              const auto body = nlohmann::json::parse(req.body, nullptr, false);
                              const auto [status, why] = check(body, ticket);
                              if (status != 0) {
                                  answer(res, status, {{"error", why}});
                                  journal.record("support", req, status);
                                  return;
                              }
                              // Taking the number and appending happen under one lock, so the list
                              // stays in order of id. Refused requests returned earlier and use up
                              // no number: the first two filed get 1001 and 1002.
                              std::lock_guard lock(desk->mutex);
                              ticket.id = desk->next++;
                              desk->tickets.push_back(ticket);
                              answer(res, 201, {{"request", describe(ticket)}});
                              journal.record("support", req, 201);
                          });

        context.http.Get("/support/api/v2/requests",
                         [desk, &journal](const httplib::Request& req, httplib::Response& res) {
                             nlohmann::json list = nlohmann::json::array();
                             {
                                 // The lock covers only the reading of the tickets, not the
                                 // writing of the answer.
                                 std::lock_guard lock(desk->mutex);
                                 for (const Ticket& t : desk->tickets)
                                     list.push_back(describe(t));
                             }
                             answer(res, 200, {{"requests", list}});
                             journal.record("support", req, 200);
                         });

        context.http.Get("/support/requests",
                         [desk, &journal](const httplib::Request& req, httplib::Response& res) {
                             std::vector<Ticket> copy;
                             {
                                 // Copying under the lock lets the page be built without holding
                                 // up new requests.
                                 std::lock_guard lock(desk->mutex);
                                 copy = desk->tickets;
                             }
                             res.set_content(listingPage(copy), "text/html; charset=utf-8");
                             journal.record("support", req, 200);
                         });

        context.http.Get(
            "/support/nielsen/opt-out", [&journal](const httplib::Request& req, httplib::Response& res) {
                // The video platform library's close address, which the app watches for.
                res.set_content(optOutPage(req.get_param_value("choice"), "https://optout-close.invalid/"),
                                "text/html; charset=utf-8");
                // The choice itself is not kept in the desk; the request is only journalled.
                journal.record("support", req, 200);
            });

        context.http.Get(
            R"(/web/([a-z]+)/([a-z\-]+))", [&journal](const httplib::Request& req, httplib::Response& res) {
                const std::string brand = req.matches[1];
                // An unknown brand and an unknown page both end up empty and share the 404 below.
                // The brand is checked first, so helpPage() sees known brands only.
                const auto html = isBrand(brand) ? helpPage(brand, req.matches[2]) : std::nullopt;
                if (!html) {
                    res.status = 404;
                    res.set_content("<!DOCTYPE html><html><body><h1>Not found</h1></body></html>",
                                    "text/html; charset=utf-8");
                    journal.record("support", req, 404);
                    return;
                }
                res.set_content(*html, "text/html; charset=utf-8");
                journal.record("support", req, 200);
            });
    }
};

SANDBOX_REGISTER_SERVICE(SupportService);

} // namespace

} // namespace sandbox
