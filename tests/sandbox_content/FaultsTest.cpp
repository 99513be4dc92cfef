/*
 * Drives the sandbox's fault rules, and its closing of the port, over real loopback HTTP. Most
 * tests start a ContentServer, lay rules as JSON at "/sandbox/faults" through a client without the
 * API key, then make ordinary content requests and look at what arrives. Every server holds its
 * own rules, so no test has to clear up for the next. The last test runs a bare httplib server
 * instead, because there the listening port itself closes and opens again.
 */
#include "core/Refusal.h"
#include "sandbox_content/ContentServer.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>

using nlohmann::json;
using sandbox::Journal;
using sandbox::Refusal;
using sandbox::content::testing::ContentServer;

namespace {

// Takes the actions one after another on a single server. Each rule names a different path, so a
// rule left standing does not touch the later steps, but all of them count in the list read near
// the end.
TEST(Faults, RulesFailDelayReplaceAndCutOffMatchingRequests) {
    ContentServer server;
    auto control = server.client(false);
    const auto add = [&](const json& rule) {
        return control.Post("/sandbox/faults", rule.dump(), "application/json")->status;
    };
    // The path is a regular expression: its dots are escaped, and "$" keeps it from matching
    // anything below "shows". With "times" at 1 it answers a single request.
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

    // Without "times" a rule stands until the rules are cleared, and without "method" it still
    // catches a GET.
    ASSERT_EQ(add({{"path", "^/api/v4\\.0\\.0/collections"},
                   {"action", "replace"},
                   {"status", 200},
                   {"body", R"({"data":null})"},
                   {"contentType", "application/vnd.api+json"}}),
              201);
    EXPECT_TRUE(server.get("collections?filter[name]=home-page")["data"].is_null());

    ASSERT_EQ(add({{"path", "^/api/v4\\.0\\.0/videos"}, {"action", "cutoff"}}), 201);
    auto client = server.client();
    // A cut-off answer may reach the caller as no result or as a short body, so both pass.
    auto cut = client.Get("/api/v4.0.0/videos");
    EXPECT_TRUE(!cut || cut->body.size() < 100) << "the answer stops short";

    ASSERT_EQ(add({{"path", "^/api/v4\\.0\\.0/search"}, {"action", "delay"}, {"delayMs", 300}, {"times", 1}}),
              201);
    // A delay only postpones the usual answer, hence the 200. Just the lower bound is checked,
    // since a slow machine can add time but not take any away.
    const auto start = std::chrono::steady_clock::now();
    server.get("search?filter[query]=light", &status);
    EXPECT_EQ(status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    // Four rules were laid. "fail" and "delay" had one use each and have left the list, so
    // "replace" and "cutoff" remain: 4 - 2 = 2.
    EXPECT_EQ(json::parse(control.Get("/sandbox/faults")->body).size(), 2u);
    control.Delete("/sandbox/faults");
    server.get("collections?filter[name]=home-page", &status);
    EXPECT_EQ(status, 200);

    // A bad rule is turned down when it is laid, not when a request meets it: an unknown action,
    // an unclosed group in the path, a status that is not three digits, a rule or headers given as
    // a list, a header value that is a number.
    for (const auto& bad :
         {json{{"action", "explode"}}, json{{"path", "("}}, json{{"status", 42}}, json::array(),
          json{{"headers", json::array()}}, json{{"headers", {{"Retry-After", 5}}}}})
        EXPECT_EQ(add(bad), 400) << bad;
}

// Rules on one path answer in the order they were laid, each for its uses, with their own headers.
TEST(Faults, RulesOnOnePathAnswerInTurnWithTheirHeaders) {
    ContentServer server;
    auto control = server.client(false);
    const auto add = [&](const json& rule) {
        return control.Post("/sandbox/faults", rule.dump(), "application/json")->status;
    };
    const std::string path = "^/api/v4\\.0\\.0/shows$";
    ASSERT_EQ(add({{"path", path},
                   {"action", "fail"},
                   {"status", 503},
                   {"headers", {{"Retry-After", "2"}}},
                   {"times", 1}}),
              201);
    ASSERT_EQ(add({{"path", path},
                   {"action", "fail"},
                   {"status", 500},
                   {"body", "<html><body>Internal Server Error</body></html>"},
                   {"contentType", "text/html"},
                   {"times", 1}}),
              201);
    // Laid last and without "times", it gets its turn once the two rules above are spent: the
    // first request gets 503, the second 500, the third and fourth are cut off.
    ASSERT_EQ(add({{"path", path}, {"action", "cutoff"}}), 201);
    // Reading the list uses up nothing, as the first request below still gets its 503.
    EXPECT_EQ(json::parse(control.Get("/sandbox/faults")->body)[0]["headers"], json({{"Retry-After", "2"}}));

    auto client = server.client();
    const auto busy = client.Get("/api/v4.0.0/shows");
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(busy->get_header_value("Retry-After"), "2");
    const auto failed = client.Get("/api/v4.0.0/shows");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(failed->get_header_value("Content-Type"), "text/html");
    EXPECT_FALSE(failed->has_header("Retry-After"));
    EXPECT_EQ(failed->body, "<html><body>Internal Server Error</body></html>");
    for (int i = 0; i < 2; ++i) {
        const auto cut = client.Get("/api/v4.0.0/shows");
        EXPECT_TRUE(!cut || cut->body.size() < 100) << "the standing rule cuts every later answer off";
    }
}

// A fault answers before it has read the request's body. The client's next request on the same
// connection must still be answered, not be read as the rest of that body.
TEST(Faults, TheRequestAfterAFaultedOneWithABodyIsAnswered) {
    ContentServer server;
    auto control = server.client(false);
    // The rule names no method, so the POST meets it and spends its one use. The GET on the same
    // path then finds no rule.
    ASSERT_EQ(
        control
            .Post("/sandbox/faults",
                  json{{"path", "^/api/v4\\.0\\.0/shows$"}, {"action", "fail"}, {"status", 503}, {"times", 1}}
                      .dump(),
                  "application/json")
            ->status,
        201);
    auto client = server.client();
    // Without keep-alive the GET would travel on a new connection, where unread bytes of the first
    // body could not get in its way.
    client.set_keep_alive(true);
    // Should the server take the GET for more of the body, this turns the endless wait into a
    // failure.
    client.set_read_timeout(std::chrono::seconds(5));
    const auto refused = client.Post("/api/v4.0.0/shows", std::string(64 * 1024, 'x'), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    const auto next = client.Get("/api/v4.0.0/shows");
    ASSERT_TRUE(next) << "no answer";
    EXPECT_EQ(next->status, 200);
}

// A reset ends the connection under the request: the client reads a reset and no answer at all,
// not even a status, and the server goes on answering other connections.
TEST(Faults, AResetLeavesTheClientWithoutAnAnswer) {
    ContentServer server;
    auto control = server.client(false);
    ASSERT_EQ(control
                  .Post("/sandbox/faults",
                        json{{"path", "^/api/v4\\.0\\.0/shows$"}, {"action", "reset"}}.dump(),
                        "application/json")
                  ->status,
              201);
    // The origin has a colon after "http" too, so the port is taken from behind the last one.
    const int port = std::stoi(server.origin().substr(server.origin().rfind(':') + 1));
    // A plain socket tells a reset from an orderly close: recv gives -1 with ECONNRESET for the
    // first and 0 for the second.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /api/v4.0.0/shows HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    char answer[64];
    EXPECT_EQ(recv(fd, answer, sizeof answer, 0), -1);
    EXPECT_EQ(errno, ECONNRESET);
    close(fd);

    auto client = server.client();
    client.set_keep_alive(true);
    // The rule has no "times" and still stands, so this path stays dead while "videos" below is
    // answered.
    EXPECT_FALSE(client.Get("/api/v4.0.0/shows")) << "answered";
    int status = 0;
    server.get("videos", &status);
    EXPECT_EQ(status, 200);
}

// A request held by a delay is let go, and answered as usual, when the rules are cleared.
TEST(Faults, ClearingTheRulesLetsGoOfTheRequestsTheyHold) {
    ContentServer server;
    auto control = server.client(false);
    ASSERT_EQ(
        control
            .Post("/sandbox/faults",
                  json{{"path", "^/api/v4\\.0\\.0/shows$"}, {"action", "delay"}, {"delayMs", 60000}}.dump(),
                  "application/json")
            ->status,
        201);
    const auto start = std::chrono::steady_clock::now();
    // The request blocks its caller, so it waits on a thread of its own while this one clears the
    // rules.
    auto held = std::async(std::launch::async, [&] {
        int status = 0;
        server.get("shows", &status);
        return status;
    });
    ASSERT_EQ(held.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "not held";
    control.Delete("/sandbox/faults");
    EXPECT_EQ(held.get(), 200);
    // Far below the 60 seconds of the rule, so the request was let go and did not sit out its
    // delay.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// While refusing, the port is closed: a connection fails at once. SIGUSR1 opens it again, on the same
// port and with the same routes.
TEST(Refusal, ThePortRefusesConnectionsUntilTheSignal) {
    httplib::Server http;
    // Declared before the journal, so that the folder is removed only after the journal in it is
    // gone.
    QTemporaryDir folder;
    Journal journal(folder.filePath(QStringLiteral("journal.jsonl")).toStdString());
    const int port = http.bind_to_any_port("127.0.0.1");
    Refusal refusal;
    refusal.install(http, journal);
    http.Get("/health",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    // serve blocks until http.stop() at the end, and its result is read after that.
    auto served = std::async(std::launch::async, [&] { return refusal.serve(http, "127.0.0.1", port); });
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(std::chrono::seconds(2));
    const auto answers = [&] {
        const auto res = client.Get("/health");
        return res && res->status == 200;
    };
    for (int i = 0; i < 500 && !answers(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(answers());
    EXPECT_EQ(client.Post("/sandbox/refuse?ms=0")->status, 400);
    // A minute outlasts the polling below, which pauses for about five seconds per loop at most,
    // so a port that opens again in that time was opened by the signal.
    ASSERT_EQ(client.Post("/sandbox/refuse?ms=60000")->status, 200);
    bool refused = false;
    for (int i = 0; i < 500 && !refused; ++i) {
        const auto res = client.Get("/health");
        // The 200 may arrive before the port has closed, so the test polls. Only a failed
        // connection counts, not a request that breaks off later.
        refused = !res && res.error() == httplib::Error::Connection;
        if (!refused)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(refused) << "the port still takes connections";
    // The signal goes to this very process. With no handler in place its default action would end
    // the test program.
    std::raise(SIGUSR1);
    bool back = false;
    for (int i = 0; i < 500 && !back; ++i) {
        back = answers();
        if (!back)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(back) << "the port did not open again";
    http.stop();
    EXPECT_TRUE(served.get());
}

} // namespace
