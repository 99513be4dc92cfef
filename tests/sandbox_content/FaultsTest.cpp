#include "sandbox_content/ContentServer.h"

#include <gtest/gtest.h>

#include <chrono>

using nlohmann::json;
using sandbox::content::testing::ContentServer;

namespace {

TEST(Faults, RulesFailDelayReplaceAndCutOffMatchingRequests) {
    ContentServer server;
    auto control = server.client(false);
    const auto add = [&](const json& rule) {
        return control.Post("/sandbox/faults", rule.dump(), "application/json")->status;
    };
    ASSERT_EQ(add({{"method", "GET"},
                   {"path", "^/api/v4\\.0\\.0/shows$"},
                   {"action", "fail"},
                   {"status", 503},
                   {"times", 1}}),
              201);
    int status = 0;
    const auto failed = server.get("shows", &status);
    EXPECT_EQ(status, 503);
    EXPECT_TRUE(failed.contains("errors"));
    server.get("shows", &status);
    EXPECT_EQ(status, 200) << "the rule was used up";

    ASSERT_EQ(add({{"path", "^/api/v4\\.0\\.0/collections"},
                   {"action", "replace"},
                   {"status", 200},
                   {"body", R"({"data":null})"},
                   {"contentType", "application/vnd.api+json"}}),
              201);
    EXPECT_TRUE(server.get("collections?filter[name]=home-page")["data"].is_null());

    ASSERT_EQ(add({{"path", "^/api/v4\\.0\\.0/videos"}, {"action", "cutoff"}}), 201);
    auto client = server.client();
    auto cut = client.Get("/api/v4.0.0/videos");
    EXPECT_TRUE(!cut || cut->body.size() < 100) << "the answer stops short";

    ASSERT_EQ(add({{"path", "^/api/v4\\.0\\.0/search"}, {"action", "delay"}, {"delayMs", 300}, {"times", 1}}),
              201);
    const auto start = std::chrono::steady_clock::now();
    server.get("search?filter[query]=light", &status);
    EXPECT_EQ(status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    EXPECT_EQ(json::parse(control.Get("/sandbox/faults")->body).size(), 2u);
    control.Delete("/sandbox/faults");
    server.get("collections?filter[name]=home-page", &status);
    EXPECT_EQ(status, 200);

    for (const auto& bad :
         {json{{"action", "explode"}}, json{{"path", "("}}, json{{"status", 42}}, json::array()})
        EXPECT_EQ(add(bad), 400) << bad;
}

// A fault answers before it has read the request's body. The client's next request on the same
// connection must still be answered, not be read as the rest of that body.
TEST(Faults, TheRequestAfterAFaultedOneWithABodyIsAnswered) {
    ContentServer server;
    auto control = server.client(false);
    ASSERT_EQ(
        control
            .Post("/sandbox/faults",
                  json{{"path", "^/api/v4\\.0\\.0/shows$"}, {"action", "fail"}, {"status", 503}, {"times", 1}}
                      .dump(),
                  "application/json")
            ->status,
        201);
    auto client = server.client();
    client.set_keep_alive(true);
    client.set_read_timeout(std::chrono::seconds(5));
    const auto refused = client.Post("/api/v4.0.0/shows", std::string(64 * 1024, 'x'), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    const auto next = client.Get("/api/v4.0.0/shows");
    ASSERT_TRUE(next) << "no answer";
    EXPECT_EQ(next->status, 200);
}

} // namespace
