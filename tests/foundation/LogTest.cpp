/*
 * Tests how a log line is built and what is kept out of it. The level is checked before the
 * message is evaluated, then secrets are masked and control characters escaped, so that one call
 * gives one line. Errors bring their own place of origin, which the line shows in its bracket. The
 * remaining tests cover the escaping and the shortening of function signatures on their own.
 */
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
    // A level value without a letter and an empty file name each print as a question mark, and
    // time 0 is the start of 1970.
    EXPECT_EQ(Log::formatLine(0, static_cast<LogLevel>(3), "", "f()", 7, "x"),
              "1970-01-01 00:00:00.000 [?:?:f():7] x");
}

TEST(Log, ThresholdSkipsBuildingFilteredMessages) {
    Capture sink;
    Log::setFilter(LogLevelFilter::info);
    int built = 0;
    // Counts how often the message expression is evaluated. The macros must check the level first,
    // so with the filter at info only the third call builds its text.
    auto text = [&] {
        ++built;
        return std::string("m");
    };
    LOG_DEBUG(text());
    LOG_VERBOSE(text());
    LOG_INFO(text());
    EXPECT_EQ(built, 1);
    // Off stops errors too, so the sink still holds just the info line.
    Log::setFilter(LogLevelFilter::off);
    LOG_ERROR(text());
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST(Log, ErrorsPointAtWhereTheyWereMadeAndSecretsNeverReachSinks) {
    Capture sink;
    const AppError error = ErrorDefinition{ErrorCode::serviceNoData, "No Data Received Error"}.makeError();
    Log::error(error);
    // A platform error carries no source position, so its line names the log's own file in the
    // bracket, unlike the error above.
    Log::error(
        PlatformError{"NSURLErrorDomain", -1009, {}, "The Internet connection appears to be offline."});
    // The second api_key is masked as a header, which is recognised only at the start of a line.
    // The line breaks are therefore escaped after the masking. The ts value is not secret and
    // stays.
    LOG_DEBUG("GET https://w.example/v1?api_key=K1&email=a%40b.c&sig=S&ts=1\napi_key: K1\nAccept: */*");
    // A comma or semicolon ends a value, so the harmless pair after the secrets is kept.
    LOG_INFO("password=hunter2, token=abc; ok=1");
    ASSERT_EQ(sink.lines.size(), 4u);
    EXPECT_NE(sink.lines[0].find("[E:LogTest:"), std::string::npos);
    EXPECT_NE(sink.lines[0].find(":" + std::to_string(error.line()) + "] Error=serviceNoData"),
              std::string::npos);
    EXPECT_NE(sink.lines[1].find("[E:Log:"), std::string::npos);
    EXPECT_NE(sink.lines[1].find("] The Internet connection appears to be offline."), std::string::npos);
    EXPECT_NE(
        sink.lines[2].find(
            "] GET https://w.example/v1?api_key=***&email=***&sig=***&ts=1\\napi_key: ***\\nAccept: */*"),
        std::string::npos);
    EXPECT_NE(sink.lines[3].find("] password=***, token=***; ok=1"), std::string::npos);
}

TEST(Log, ControlCharactersFromOutsideCannotForgeALine) {
    struct Case {
        std::string_view text, written;
    };
    const Case cases[] = {
        {"Harbour Lights", "Harbour Lights"},
        {"Harbour\n2026-01-01 00:00:00.000 [E:Auth:login:1] forged",
         "Harbour\\n2026-01-01 00:00:00.000 [E:Auth:login:1] forged"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {std::string_view("nul\0bell\a esc\x1b[31m del\x7f", 23), "nul\\x00bell\\x07 esc\\x1b[31m del\\x7f"},
        {"next\xc2\x85line \xe2\x80\xa8sep \xe2\x80\xa9par", "next\\u0085line \\u2028sep \\u2029par"},
        {"caf\xc3\xa9 \xc2\xa0 \xe2\x80\x94 \xf0\x9f\x8e\xac",
         "caf\xc3\xa9 \xc2\xa0 \xe2\x80\x94 \xf0\x9f\x8e\xac"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Log::escapedControlCharacters(c.text), c.written) << c.text;

    Capture sink;
    const std::string title = "Harbour\r\n2026-01-01 00:00:00.000 [I:Player:play:1] forged";
    LOG_INFO("Loading show " + title);
    ASSERT_EQ(sink.lines.size(), 1u);
    // A title with a line break must not start a second line that looks like a genuine entry.
    EXPECT_EQ(sink.lines[0].find_first_of("\r\n"), std::string::npos) << sink.lines[0];
    EXPECT_NE(sink.lines[0].find("Loading show Harbour\\r\\n2026"), std::string::npos) << sink.lines[0];
}

TEST(Log, FunctionNamesDropReturnTypesParametersAndTheNamespace) {
    // Splitting at the last space is not enough: return types contain spaces and nested templates,
    // parameters may name the namespace again, and a template note can follow the closing
    // parenthesis.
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
    // GoogleTest turns each test into a class named from suite and test with _Test added, and runs
    // its body as TestBody.
    EXPECT_EQ(error.function(), "Log_FunctionNamesDropReturnTypesParametersAndTheNamespace_Test::TestBody");
}
