#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ostrel;

namespace {
struct Capture : LogSink {
    std::vector<std::string> lines;
    void write(LogLevel, const std::string& line) override { lines.push_back(line); }
};
} // namespace

TEST(Log, FormatsTheBracketInUtc) {
    // 2017-06-01 14:03:59.123 UTC
    EXPECT_EQ(Log::formatLine(1496325839123LL, LogLevel::info, "LogService", "init", 62, "hello"),
              "2017-06-01 14:03:59.123 [I:LogService:init:62] hello");
    EXPECT_EQ(Log::formatLine(0, static_cast<LogLevel>(3), "", "f()", 7, "x"),
              "1970-01-01 00:00:00.000 [?:?:f():7] x");
}

TEST(Log, ThresholdSkipsBuildingFilteredMessages) {
    Capture sink;
    Log::addSink(&sink);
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
    Log::setFilter(LogLevelFilter::verbose);
    Log::removeSink(&sink);
}
