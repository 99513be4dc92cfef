/*
 * Runs ApiConnector against a local HTTP server and checks both sides of an exchange: what the
 * server received and which handler the caller heard from. The fixture registers the routes and
 * starts the server. A test then builds a connector, typically passes it the handlers of an
 * Outcome, waits until one has fired and reads the result. Answers arrive asynchronously, so
 * nothing may be read before the wait has succeeded. The last test goes through
 * RemoteDocumentFetcher, which reports a refused body in the same wrapped form as the connector.
 */
#include "net/ApiConnector.h"
#include "net/RemoteDocumentFetcher.h"

#include "support/LocalHttpServer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>

namespace ostrel {
namespace {

using testing::LocalHttpServer;
using testing::waitExactly;
using testing::waitUntil;

// windowBits picks the wrapper: 16 + MAX_WBITS writes a gzip header and trailer, a negative value
// a bare deflate stream with neither.
std::string compress(const std::string& text, int windowBits) {
    // The zeroed fields make zlib use its own allocator.
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // One deflate call with Z_FINISH completes the stream only if all the output fits.
    // compressBound reckons with the smaller zlib wrapper, so 32 bytes are added to leave room for
    // the gzip one.
    std::string out(compressBound(uLong(text.size())) + 32, '\0');
    // next_in is not const here, hence the cast; deflate only reads through it.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = uInt(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // Cut to the bytes written, or the unused zeros would be sent as part of the body.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

/// The outcome of one connector call.
struct Outcome {
    // Not reset by anything, so one Outcome serves one call. The handlers capture this, so the
    // object must stay alive and in place until that call has finished.
    bool done = false;
    std::optional<QByteArray> body;
    std::optional<AppError> error;
    std::optional<QDateTime> serverTime;

    // The empty result reports success; an error returned from here would make the connector call
    // the failure handler as well.
    BodyHandler success() {
        return [this](const QByteArray& b) -> Result<void> {
            body = b;
            done = true;
            return {};
        };
    }
    // The time stays empty when no answer came or its date could not be read.
    TimedFailureHandler timedFailure() {
        return [this](const AppError& e, std::optional<QDateTime> t) {
            error = e;
            serverTime = t;
            done = true;
        };
    }
    FailureHandler failure() {
        return [this](const AppError& e) {
            error = e;
            done = true;
        };
    }
    // The result has to be asserted before body or error is read, because both are empty until a
    // handler has run.
    bool wait() {
        return waitUntil([this] { return done; });
    }
};

class ApiConnectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = server;
        http.get("/echo", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"ok\":true}", "application/json");
        });
        http.post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/json");
        });
        // Supplies the detail text and the fixed date that the error status test expects to find
        // again in the failure.
        http.get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_header("X-Error-Detail-Header", "no such show");
            res.set_header("Date", "Sun, 06 Nov 2022 08:49:37 GMT");
            res.set_content("{\"errors\":[]}", "application/json");
        });
        // An unreadable date may cost the server time but not the report of the failure itself.
        http.get("/baddate", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_header("Date", "yesterday");
        });
        http.get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        http.del("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        http.get("/gzip", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(compress("{\"zipped\":1}", 16 + MAX_WBITS), "application/json");
        });
        http.get("/deflate", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "deflate");
            res.set_content(compress("{\"raw\":1}", -MAX_WBITS), "application/json");
        });
        // The body's length matches its headers and only the gzip stream ends early, so the
        // failure has to come from inflating it.
        http.get("/cutgzip", [](const httplib::Request&, httplib::Response& res) {
            std::string zipped = compress(std::string(5000, 'x'), 16 + MAX_WBITS);
            res.set_header("Content-Encoding", "gzip");
            res.set_content(zipped.substr(0, zipped.size() / 2), "application/json");
        });
        // 1500 ms is longer than the 300 ms time-outs set below, and shorter than the 1800 ms
        // during which a test listens for a late callback.
        http.get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        // Three times the limit of 100,000 bytes that the test for oversized answers sets.
        http.get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300'000, 'a'), "text/plain");
        });
        // Path=/ makes the cookie apply to /echo as well, which is where the follow-up request
        // goes.
        http.get("/cookie", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "crumb=1; Path=/");
            res.set_content("{}", "application/json");
        });
        http.get("/html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html/>", "text/html");
        });
        // Started last, so that no request can arrive before its route is registered.
        server.start();
    }

    LocalHttpServer server;
};

TEST_F(ApiConnectorTest, GetEncodesParametersAndMergesSessionHeaders) {
    SessionConfiguration session;
    session.additionalHeaders = {{"Accept", "application/json"}, {"x-vorn-requestor", "ostrel"}};
    ApiConnector connector(session);
    // Braces around two plain strings make a JSON array, while braces around pairs make an object.
    // So ids is a list and filter is nested.
    Json params = {
        {"email", "ana+tv@example.com"}, {"ids", {"a b", "c&d"}}, {"on", true}, {"filter", {{"x", 1}}}};
    Outcome out;
    // Spelled unlike the session's Accept to show that header names are merged without regard to
    // case: the server must see a single one.
    HttpHeaders own{{"ACCEPT", "application/json"}};
    // JSON encoding is asked for, yet a GET carries its parameters in the URL and its body stays
    // empty.
    connector.requestData(server.url("/echo?keep=1"), HttpMethod::get, own, &params, ParamEncoding::json,
                          out.success(), out.timedFailure());
    ASSERT_TRUE(out.wait());
    // The streamed text is evaluated only when the assertion fails, so error is not dereferenced
    // after a success.
    ASSERT_TRUE(out.body) << out.error->summary();
    const auto seen = server.requests().back();
    // The parameters follow the query already in the URL, sorted by key: true becomes 1, the list
    // repeats ids[], and the nested key becomes filter[x]. The plus sign is escaped as %2B because
    // form decoders read a bare one as a space.
    EXPECT_EQ(
        seen.target,
        "/echo?keep=1&email=ana%2Btv%40example.com&filter%5Bx%5D=1&ids%5B%5D=a%20b&ids%5B%5D=c%26d&on=1");
    EXPECT_EQ(seen.body, "");
    EXPECT_EQ(seen.header("x-vorn-requestor"), "ostrel");
    EXPECT_EQ(seen.headers.count("Accept"), 1u);
}

TEST_F(ApiConnectorTest, PostBodiesFollowTheChosenEncoding) {
    ApiConnector connector;
    Json params = {{"data", {{"type", "favorites"}}}};
    // No encoding means a form body. In the last row the caller's own content type, given in lower
    // case, replaces the default while the body is still written as JSON.
    struct Case {
        std::optional<ParamEncoding> encoding;
        HttpHeaders headers;
        std::string contentType;
        std::string body;
    } cases[] = {
        {std::nullopt, {}, "application/x-www-form-urlencoded; charset=utf-8", "data%5Btype%5D=favorites"},
        {ParamEncoding::json, {}, "application/json", R"({"data":{"type":"favorites"}})"},
        {ParamEncoding::jsonApi, {}, "application/vnd.api+json", R"({"data":{"type":"favorites"}})"},
        {ParamEncoding::jsonApi,
         {{"content-type", "text/x-mine"}},
         "text/x-mine",
         R"({"data":{"type":"favorites"}})"},
    };
    for (const auto& c : cases) {
        Outcome out;
        connector.requestData(server.url("/echo"), HttpMethod::post, c.headers, &params, c.encoding,
                              out.success(), out.timedFailure());
        ASSERT_TRUE(out.wait());
        ASSERT_TRUE(out.body);
        const auto seen = server.requests().back();
        EXPECT_EQ(seen.header("Content-Type"), c.contentType);
        EXPECT_EQ(seen.body, c.body);
    }
}

TEST_F(ApiConnectorTest, ErrorStatusCarriesDetailHeaderAndServerTime) {
    ApiConnector connector;
    Outcome out;
    bool succeeded = false;
    connector.getDataWithServerTime(
        server.url("/missing"), nullptr,
        [&](const QByteArray&) -> Result<void> {
            succeeded = true;
            return {};
        },
        out.timedFailure());
    ASSERT_TRUE(out.wait());
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(out.error->code(), ErrorCode::serviceAPIError);
    // The detail header goes in front, in brackets. The /baddate route sends none, so its summary
    // below begins with the status sentence.
    EXPECT_EQ(out.error->summary(), "[no such show]: Response status code was unacceptable: 404.");
    ASSERT_TRUE(out.serverTime);
    // The Date sent by the route, 08:49:37 GMT on 6 November 2022, in seconds since 1970.
    EXPECT_EQ(out.serverTime->toSecsSinceEpoch(), 1667724577);

    Outcome bad;
    connector.getDataWithServerTime(server.url("/baddate"), nullptr, bad.success(), bad.timedFailure());
    ASSERT_TRUE(bad.wait());
    EXPECT_EQ(bad.error->summary(), "Response status code was unacceptable: 500.");
    EXPECT_FALSE(bad.serverTime);
}

TEST_F(ApiConnectorTest, NoServerGivesTransportErrorWithoutServerTime) {
    ApiConnector connector;
    Outcome out;
    QUrl closed = server.url("/echo");
    closed.setPort(1); // nothing listens there
    // Nothing answers, so there is no Date header from which a server time could be taken.
    connector.getDataWithServerTime(closed, nullptr, out.success(), out.timedFailure());
    ASSERT_TRUE(out.wait());
    EXPECT_EQ(out.error->code(), ErrorCode::serviceAPIError);
    EXPECT_FALSE(out.error->summary().empty());
    EXPECT_FALSE(out.serverTime);
}

// A write the server never saw may be sent again; one that timed out or was answered may not.
// Each failure also tells what kind it is.
TEST_F(ApiConnectorTest, AnExchangeTellsARequestThatNeverLeftFromOneLeftUnanswered) {
    SessionConfiguration session;
    // Shorter than the 1500 ms of /slow, so that request runs out of time while the server is
    // still busy with it.
    session.timeoutMsecs = 300;
    ApiConnector connector(session);
    QUrl closed = server.url("/echo");
    closed.setPort(1); // nothing listens there
    struct Case {
        const char* name;
        HttpRequest request;
        HttpFailure::Kind kind;
    } cases[] = {
        {"refused", {HttpMethod::post, closed, {}, "{}"}, HttpFailure::Kind::transport},
        {"timed out", {HttpMethod::get, server.url("/slow"), {}, {}}, HttpFailure::Kind::timedOut},
        {"answered no", {HttpMethod::get, server.url("/missing"), {}, {}}, HttpFailure::Kind::refused},
        {"cut off", {HttpMethod::get, server.url("/cutgzip"), {}, {}}, HttpFailure::Kind::undecodable},
    };
    // Sized before the requests start and not resized after, so each handler can write to its own
    // slot in whatever order the outcomes arrive.
    std::vector<std::optional<HttpExchange>> outcomes(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Passed as both handlers, so the slot is filled whichever one is called; the check on
        // error then shows that the exchange failed.
        auto keep = [&outcomes, i](const HttpExchange& ex) { outcomes[i] = ex; };
        connector.sendRaw(cases[i].request, keep, keep);
    }
    ASSERT_TRUE(waitUntil(
        [&] { return std::ranges::all_of(outcomes, [](const auto& o) { return o.has_value(); }); }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(outcomes[i]->error);
        EXPECT_EQ(outcomes[i]->error->kind, cases[i].kind);
        EXPECT_FALSE(outcomes[i]->error->message.empty());
        // The argument is a fallback text, which must not appear when the exchange has an error of
        // its own.
        EXPECT_EQ(outcomes[i]->errorText("none"), outcomes[i]->error->message);
        // Only the refused connection is certain not to have reached the server. After a time-out
        // the server may have acted on the request already, so sending a write again could carry
        // it out twice.
        EXPECT_EQ(outcomes[i]->unsent, i == 0);
    }
}

TEST_F(ApiConnectorTest, FailingSuccessHandlerIsFollowedByFailure) {
    ApiConnector connector;
    Outcome out;
    int calls = 0;
    const ErrorDefinition parse{ErrorCode::serviceJSONParseError, "JSON Parsing Error"};
    connector.getData(
        server.url("/echo"), nullptr,
        [&](const QByteArray&) -> Result<void> {
            ++calls;
            // The answer itself was fine; refusing it here is what turns the call into a failure.
            return parse.makeError("bad");
        },
        out.failure());
    ASSERT_TRUE(out.wait());
    EXPECT_EQ(calls, 1);
    // The outer error is the connector's own. The one returned by the handler is kept beneath it
    // as the root cause, so callers can still tell why the body was refused.
    EXPECT_EQ(out.error->summary(), "API Connector Error");
    ASSERT_NE(out.error->rootCauseError(), nullptr);
    EXPECT_EQ(out.error->rootCauseError()->code(), ErrorCode::serviceJSONParseError);
}

TEST_F(ApiConnectorTest, CompressedBodiesAreInflatedAndCutOnesFail) {
    ApiConnector connector;
    Outcome gz, df, cut;
    // The three requests run side by side, each with an Outcome of its own, so no order between
    // their answers is assumed.
    connector.getData(server.url("/gzip"), nullptr, gz.success(), gz.failure());
    connector.getData(server.url("/deflate"), nullptr, df.success(), df.failure());
    connector.getData(server.url("/cutgzip"), nullptr, cut.success(), cut.failure());
    ASSERT_TRUE(gz.wait() && df.wait() && cut.wait());
    EXPECT_EQ(gz.body.value_or("?"), "{\"zipped\":1}") << (gz.error ? gz.error->summary() : "");
    EXPECT_EQ(df.body.value_or("?"), "{\"raw\":1}");
    // Half a stream must give an error and not the part that could be inflated.
    ASSERT_TRUE(cut.error);
    EXPECT_EQ(cut.error->code(), ErrorCode::serviceAPIError);
    // The first request to arrive may be any of the three, so the check holds for whichever it is.
    EXPECT_EQ(server.requests().front().header("Accept-Encoding"), "gzip, deflate");
}

// An empty answer is an error for a GET made through getData but a success for a DELETE, which
// then hands over an empty body.
TEST_F(ApiConnectorTest, EmptyAnswersDependOnTheRequest) {
    ApiConnector connector;
    Outcome get, del;
    connector.getData(server.url("/empty"), nullptr, get.success(), get.failure());
    connector.deleteData(server.url("/empty"), {}, nullptr, del.success(), del.failure());
    ASSERT_TRUE(get.wait() && del.wait());
    ASSERT_TRUE(get.error);
    EXPECT_EQ(get.error->code(), ErrorCode::serviceNoData);
    EXPECT_EQ(get.error->summary(), "API Response did not contain any data");
    // The question mark stands for a missing body, which is thereby told apart from one that
    // arrived empty.
    EXPECT_EQ(del.body.value_or("?"), "");

    int sendOk = 0, rawFailed = 0;
    HttpRequest request{HttpMethod::get, server.url("/empty"), {}, {}};
    // For the same empty 200, send reports success and sendRaw failure. The failed exchange still
    // carries its status, so a caller can see that the server did answer.
    connector.send(
        request, [&](const HttpExchange&) { ++sendOk; }, [](const HttpExchange&) {});
    connector.sendRaw(
        request, [](const HttpExchange&) {},
        [&](const HttpExchange& ex) {
            EXPECT_EQ(ex.statusCode(), 200);
            ++rawFailed;
        });
    ASSERT_TRUE(waitUntil([&] { return sendOk == 1 && rawFailed == 1; }));
}

// An HTML answer passes when only the session asked for JSON, and fails when the request itself
// did.
TEST_F(ApiConnectorTest, MediaTypeIsCheckedOnlyAgainstTheRequestsOwnAccept) {
    SessionConfiguration session;
    session.additionalHeaders = {{"Accept", "application/json"}};
    ApiConnector connector(session);
    Outcome viaSession, viaRequest, wildcard;
    connector.getData(server.url("/html"), nullptr, viaSession.success(), viaSession.failure());
    connector.requestData(server.url("/html"), HttpMethod::get, {{"Accept", "application/json"}}, nullptr, {},
                          viaRequest.success(), viaRequest.timedFailure());
    connector.requestData(server.url("/html"), HttpMethod::get, {{"Accept", "application/json, text/*"}},
                          nullptr, {}, wildcard.success(), wildcard.timedFailure());
    ASSERT_TRUE(viaSession.wait() && viaRequest.wait() && wildcard.wait());
    EXPECT_TRUE(viaSession.body);
    EXPECT_TRUE(viaRequest.error);
    EXPECT_TRUE(wildcard.body);
}

TEST_F(ApiConnectorTest, TimeOutAndOversizedAnswersFail) {
    SessionConfiguration session;
    session.timeoutMsecs = 300;
    // Set below the 300,000 bytes of /huge. The time-out of 300 ms applies to that request too, as
    // both share the session.
    session.maxBodyBytes = 100'000;
    ApiConnector connector(session);
    Outcome slow, huge;
    connector.getData(server.url("/slow"), nullptr, slow.success(), slow.failure());
    connector.getData(server.url("/huge"), nullptr, huge.success(), huge.failure());
    ASSERT_TRUE(slow.wait() && huge.wait());
    ASSERT_TRUE(slow.error);
    EXPECT_EQ(slow.error->summary(), "The request timed out.");
    ASSERT_TRUE(huge.error);
    EXPECT_EQ(huge.error->code(), ErrorCode::serviceAPIError);
}

TEST_F(ApiConnectorTest, SessionsWithoutCookiesNeitherStoreNorSendThem) {
    for (bool cookies : {false, true}) {
        SessionConfiguration session;
        session.cachingAndCookies = cookies;
        // A new connector and session for each round, so the setting is the only difference
        // between the two.
        ApiConnector connector(session);
        Outcome first, second;
        connector.getData(server.url("/cookie"), nullptr, first.success(), first.failure());
        // The first answer must be in before the second request leaves, or the cookie might not be
        // stored yet and the round with cookies would fail.
        ASSERT_TRUE(first.wait());
        connector.getData(server.url("/echo"), nullptr, second.success(), second.failure());
        ASSERT_TRUE(second.wait());
        EXPECT_EQ(server.requests().back().header("Cookie"), cookies ? "crumb=1" : "") << cookies;
    }
}

TEST_F(ApiConnectorTest, NoCallbackAfterTheConnectorIsGone) {
    // Declared outside the block, so the callbacks would still have a valid flag to set if they
    // ran after the connector was destroyed.
    bool called = false;
    {
        ApiConnector connector;
        connector.getData(
            server.url("/slow"), nullptr,
            [&](const QByteArray&) -> Result<void> {
                called = true;
                return {};
            },
            [&](const AppError&) { called = true; });
    }
    // The condition is never true, so this listens for the full 1800 ms, past the 1500 ms after
    // which the answer would come.
    waitExactly([] { return false; }, 1800);
    EXPECT_FALSE(called);
}

TEST_F(ApiConnectorTest, RemoteDocumentIsFetchedFreshAndBuilderFailuresAreReported) {
    RemoteDocumentFetcher fetcher;
    std::optional<int> size;
    std::optional<AppError> error;
    const ErrorDefinition invalid{ErrorCode::remoteConfigurationValidationError, "invalid"};
    // Accepts the JSON from /echo and returns its length, but refuses a body that starts with an
    // angle bracket, as the one from /html does. Both outcomes thus come from one builder.
    auto build = [&](const QByteArray& b) -> Result<int> {
        if (b.startsWith("<"))
            return invalid.makeError();
        return int(b.size());
    };
    fetcher.fetch<int>(
        server.url("/echo"), build, [&](int n, QByteArray) { size = n; },
        [&](const AppError& e) { error = e; });
    // Waiting here keeps the two fetches in order, so seen[0] below is the request to /echo.
    ASSERT_TRUE(waitUntil([&] { return size.has_value(); }));
    fetcher.fetch<int>(
        server.url("/html"), build, [&](int n, QByteArray) { size = n; },
        [&](const AppError& e) { error = e; });
    ASSERT_TRUE(waitUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->summary(), "API Connector Error");
    // The builder's error stays reachable as the root cause beneath the connector's, as with a
    // success handler that fails.
    EXPECT_EQ(error->rootCauseError()->code(), ErrorCode::remoteConfigurationValidationError);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    // no-cache forbids caches to reuse a stored copy without checking it with the server first.
    EXPECT_EQ(seen[0].header("Cache-control"), "no-cache");
}

} // namespace
} // namespace ostrel
