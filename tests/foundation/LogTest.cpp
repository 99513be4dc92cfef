#include "foundation/Log.h"
#include "foundation/AppError.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ostrel;
using Capture = ostrel::testing::LogCapture;

TEST(Log, FormatsTheBracketInUtc) {
    // 2017-06-01 14:03:59.123 UTC
    EXPECT_EQ(Log::formatLine(1496325839123LL, LogLevel::info, "LogService", "init", 62, "hello"),
              "2017-06-01 14:03:59.123 [I:LogService:init:62] hello");
    EXPECT_EQ(Log::formatLine(0, static_cast<LogLevel>(3), "", "f()", 7, "x"),
              "1970-01-01 00:00:00.000 [?:?:f():7] x");
}

TEST(Log, ThresholdSkipsBuildingFilteredMessages) {
    Capture sink;
    Log::setFilter(LogLevelFilter::info);
    int built = 0;
    auto text = [&] {
        ++built;
        return std::string("m");
    };
    LOG_DEBUG(text());
    LOG_VERBOSE(text());
    LOG_INFO(text());
    EXPECT_EQ(built, 1);
    Log::setFilter(LogLevelFilter::off);
    LOG_ERROR(text());
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST(Log, ErrorsPointAtWhereTheyWereMadeAndSecretsNeverReachSinks) {
    Capture sink;
    const AppError error = ErrorDefinition{ErrorCode::serviceNoData, "No Data Received Error"}.makeError();
    Log::error(error);
    Log::error(
        PlatformError{"NSURLErrorDomain", -1009, {}, "The Internet connection appears to be offline."});
    LOG_DEBUG("GET https://w.example/v1?api_key=K1&email=a%40b.c&sig=S&ts=1\napi_key: K1\nAccept: */*");
    LOG_INFO("password=hunter2, token=abc; ok=1");
    ASSERT_EQ(sink.lines.size(), 4u);
    EXPECT_NE(sink.lines[0].find("[E:LogTest:"), std::string::npos);
    EXPECT_NE(sink.lines[0].find(":" + std::to_string(error.line()) + "] Error=serviceNoData"),
              std::string::npos);
    EXPECT_NE(sink.lines[1].find("[E:Log:"), std::string::npos);
    EXPECT_NE(sink.lines[1].find("] The Internet connection appears to be offline."), std::string::npos);
    EXPECT_NE(sink.lines[2].find(
                  "] GET https://w.example/v1?api_key=***&email=***&sig=***&ts=1\napi_key: ***\nAccept: */*"),
              std::string::npos);
    EXPECT_NE(sink.lines[3].find("] password=***, token=***; ok=1"), std::string::npos);
}

TEST(Log, FunctionNamesDropReturnTypesParametersAndTheNamespace) {
    struct Case {
        const char* signature;
        const char* name;
    } cases[] = {
        {"void ostrel::LogService::flushLogs()", "LogService::flushLogs"},
        {"ostrel::LogService::LogService(const ostrel::LogServiceConfig&, Folders)",
         "LogService::LogService"},
        {"std::optional<QString> ostrel::Bundle::pathForResource(const QString&, const QString&) const",
         "Bundle::pathForResource"},
        {"const std::vector<std::pair<int, int> >& ostrel::A::b()", "A::b"},
        {"int main(int, char**)", "main"},
        {"ostrel::Result<void> ostrel::f(T) [with T = int]", "f"},
        {"f", "f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Log::functionName(c.signature), c.name) << c.signature;
    const AppError error = ErrorDefinition{ErrorCode::serviceOther, "Unknown Error"}.makeError();
    EXPECT_EQ(error.function(), "Log_FunctionNamesDropReturnTypesParametersAndTheNamespace_Test::TestBody");
}
