#pragma once

#include "foundation/Log.h"

#include <string>
#include <vector>

namespace ostrel::testing {

/// Keeps every line the log writes while it is installed.
struct LogCapture : LogSink {
    std::vector<std::string> lines;
    void write(LogLevel, const std::string& line) override { lines.push_back(line); }
};

} // namespace ostrel::testing
