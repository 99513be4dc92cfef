#include "nimbrel/HttpTransport.h"

#include "support/LocalHttpServer.h"
#include "support/Wait.h"

#include <QNetworkReply>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace ostrel::testing {
namespace {

// A service that answers only after the library has given up: the request ends once, as a
// transport failure without a body, and reads nothing from the closed reply (which Qt warns of).
TEST(HttpTransport, ARequestThatOutlastsItsTimeOutEndsOnceWithoutABody) {
    LocalHttpServer server;
    server.get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        res.set_content("{}", "application/json");
    });
    server.start();
    QtNimbrelHttp http;
    QObject context;
    NimbrelHttpRequest request;
    request.url = server.url("/slow");
    request.timeoutMsec = 100;
    int answers = 0;
    std::optional<NimbrelHttpResponse> answer;
    http.send(request, &context, [&](NimbrelHttpResponse response) {
        ++answers;
        answer = std::move(response);
    });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 5000));
    EXPECT_TRUE(answer->isTransportFailure());
    EXPECT_EQ(answer->transportErrorCode, QNetworkReply::OperationCanceledError);
    EXPECT_TRUE(answer->body.isEmpty());
    EXPECT_EQ(answers, 1);
}

} // namespace
} // namespace ostrel::testing
