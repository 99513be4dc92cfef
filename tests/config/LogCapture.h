/*
 * Hooks itself into the log on construction and keeps each line it is handed, so a test can search
 * what its code logged; destruction undoes both steps.
 */
#pragma once

#include "foundation/Log.h"

#include <string>
#include <vector>

namespace ostrel::testing {

/// Collects the log lines written while it lives, at every level.
class LogCapture : public LogSink {
public:
    LogCapture() {
        // Saved before the filter is widened, so the destructor can put the old level back.
        m_previous = Log::filter();
        Log::setFilter(LogLevelFilter::verbose);
        Log::addSink(this);
    }
    ~LogCapture() override {
        Log::removeSink(this);
        Log::setFilter(m_previous);
    }
    void write(LogLevel, const std::string& line) override { lines.push_back(line); }

    bool contains(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Adds 1 per matching line, however often the text occurs in it.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::string> lines;

private:
    LogLevelFilter m_previous;
};

} // namespace ostrel::testing
