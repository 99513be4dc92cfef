/*
 * Drives the sandbox's help desk over real HTTP: filing requests, refusing bad ones and serving
 * the help pages. Each test starts its own server, so ids and the list of filed requests begin
 * afresh. What was posted is read back through the JSON list and the HTML page, while refusals are
 * judged by status code and then by the list staying empty.
 */
#include "support/InProcessServices.h"

#include <gtest/gtest.h>

#include <set>

namespace sandbox {

namespace {

/// The help desk on a loopback port, alone or beside other services of the sandbox.
struct SupportServer : testing::InProcessServices {
    // The set names the services to start. With the default the help desk runs alone; the last
    // test adds "web" to see both answer from one server.
    explicit SupportServer(const std::set<std::string>& services = {"support"})
        : InProcessServices(services) {}
};

// Builds a complete request body for a brand. Both ids are derived from the name, so "ostrel"
// gives "sandbox-ostrel-helpdesk-app" and "mobile_sdk_client_ostrel", and an unknown brand gives a
// well-formed pair that must still be refused.
nlohmann::json request(const std::string& brand, nlohmann::json fields) {
    return {{"app_id", "sandbox-" + brand + "-helpdesk-app"},
            {"client_id", "mobile_sdk_client_" + brand},
            {"request", std::move(fields)}};
}

} // namespace

TEST(SupportService, FilesWellFormedRequestsAndListsThem) {
    SupportServer server;
    auto client = server.client();
    const auto first = client.Post("/support/api/v2/requests",
                                   request("mirenda", {{"subject", "App Feedback"},
                                                       {"description", "It stops\n\n\nApp Version: 4.2"},
                                                       {"tags", {"technical_problem", "t_live_issues"}},
                                                       {"requester", {{"email", "viewer@ostrel.test"}}}})
                                       .dump(),
                                   "application/json");
    // A failed connection yields an empty result, so this must be an ASSERT: going on would
    // dereference nothing.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 201);
    const auto answer = nlohmann::json::parse(first->body);
    // Ids count up from 1001 in the order of filing, so the second request, though from another
    // brand, gets 1002.
    EXPECT_EQ(answer["request"]["id"], 1001);
    const auto second = client.Post("/support/api/v2/requests",
                                    request("ostrel", {{"subject", "S"}, {"description", "<b>D</b>"}}).dump(),
                                    "application/json");
    ASSERT_TRUE(second);
    EXPECT_EQ(nlohmann::json::parse(second->body)["request"]["id"], 1002);

    const auto list = client.Get("/support/api/v2/requests");
    ASSERT_TRUE(list);
    const auto requests = nlohmann::json::parse(list->body)["requests"];
    ASSERT_EQ(requests.size(), 2U);
    // The list is in filing order, oldest first, and holds the requests of all brands together.
    EXPECT_EQ(requests[0]["brand"], "mirenda");
    EXPECT_EQ(requests[0]["requester"]["email"], "viewer@ostrel.test");
    const auto page = client.Get("/support/requests");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("viewer@ostrel.test"), std::string::npos);
    // The second request's description was sent as markup. It must show up in escaped form, and
    // the next check makes sure that the raw form is nowhere on the page as well.
    EXPECT_NE(page->body.find("&lt;b&gt;D&lt;/b&gt;"), std::string::npos) << "the page escapes what it lists";
    EXPECT_EQ(page->body.find("<b>D</b>"), std::string::npos);
}

TEST(SupportService, RefusesUnknownClientsAndMalformedRequests) {
    SupportServer server;
    auto client = server.client();
    const nlohmann::json good = {{"subject", "S"}, {"description", "D"}};
    // The app id names pellam and the client id ostrel. The fields are good, so the 401 expected
    // for this body comes from the two ids not belonging together.
    nlohmann::json mixed = request("pellam", good);
    mixed["client_id"] = "mobile_sdk_client_ostrel";
    // The statuses fall into three groups: 400 for a body that is not JSON or lacks a required
    // member, 401 for ids that name no known client, and 422 for members that are present but hold
    // a value not allowed. A missing description is thus 400, while an empty subject is 422.
    const std::pair<std::string, int> cases[] = {
        {"not json", 400},
        {mixed.dump(), 401},
        {request("nobody", good).dump(), 401},
        {request("ostrel", {{"subject", "S"}}).dump(), 400},
        {request("ostrel", {{"subject", ""}, {"description", "D"}}).dump(), 422},
        {request("ostrel", {{"subject", "S"}, {"description", "bell\u0007"}}).dump(), 422},
        {request("ostrel", {{"subject", "S"}, {"description", std::string(70000, 'x')}}).dump(), 422},
        {request("ostrel", {{"subject", "S"}, {"description", "D"}, {"tags", {"Bad Tag"}}}).dump(), 422},
        {request(
             "ostrel",
             {{"subject", "S"}, {"description", "D"}, {"requester", {{"email", "a@b.test\nBcc: c@d.test"}}}})
             .dump(),
         422},
        {request("ostrel", {{"subject", "S"}, {"description", "D"}, {"requester", {{"email", "no-at-sign"}}}})
             .dump(),
         422},
    };
    for (const auto& [body, status] : cases) {
        const auto res = client.Post("/support/api/v2/requests", body, "application/json");
        ASSERT_TRUE(res);
        // Only the start of the body is printed on failure, since one case carries a description
        // of 70000 characters.
        EXPECT_EQ(res->status, status) << body.substr(0, 120);
    }
    // None of the ten refused bodies may leave a trace: a request stored before its checks were
    // finished would show up here.
    const auto list = client.Get("/support/api/v2/requests");
    EXPECT_TRUE(nlohmann::json::parse(list->body)["requests"].empty());
}

TEST(SupportService, ServesTheHelpPagesWithTheElementsTheAppRestyles) {
    SupportServer server;
    auto client = server.client();
    // Pages are checked for fragments of markup, not compared whole, so their wording can change
    // as long as these elements stay.
    const std::pair<const char*, std::vector<const char*>> pages[] = {
        {"/web/ostrel/faq", {"class=\"body\"", "class=\"container\"", "<h1>", "<a href="}},
        {"/web/zintar/terms", {"class=\"container\"", "<h2>", "<h3>", "<h5>", "<a href="}},
        {"/web/mirenda/privacy", {"<h1>", "<h2>", "<a href="}},
        {"/web/pellam/video-services", {"<h1>", "<p>"}},
    };
    for (const auto& [path, parts] : pages) {
        const auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
        for (const char* part : parts)
            EXPECT_NE(res->body.find(part), std::string::npos) << path << " " << part;
    }
    // An unknown page of a known brand and a known page of an unknown brand both end in 404.
    EXPECT_EQ(client.Get("/web/ostrel/nothing")->status, 404);
    EXPECT_EQ(client.Get("/web/nobody/faq")->status, 404);

    // Beside the identity service's pages, the help pages are still the ones served.
    SupportServer both({"support", "web"});
    EXPECT_EQ(both.client().Get("/web/ostrel/faq")->status, 200);
    // The other direction matters too: the help pages must not hide the identity service's own.
    EXPECT_EQ(both.client().Get("/idm/reset-password")->status, 200);
    // This client still talks to the first server, which runs the help desk alone and stays up
    // beside the second one. The choice in the query decides which confirmation the page shows.
    const auto optOut = client.Get("/support/nielsen/opt-out?choice=out");
    ASSERT_TRUE(optOut);
    EXPECT_NE(optOut->body.find("href=\"https://optout-close.invalid/\""), std::string::npos);
    EXPECT_NE(optOut->body.find("You have opted out"), std::string::npos);
}

} // namespace sandbox
