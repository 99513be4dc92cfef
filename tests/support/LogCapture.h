#pragma once

#include "foundation/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace ostrel::testing {

/// Collects the log lines written while it lives, at every level, and puts the log's filter back
/// as it was when it goes. A log service made while it lives replaces the installed sinks, so a
/// capture handed to that service hears only what the service passes on. Lines may come from any
/// thread while the test looks: `count`, `contains` and `snapshot` read them under the lock, and
/// `lines` is to be read directly only once nothing logs any more.
class LogCapture : public LogSink {
public:
    LogCapture() {
        Log::setFilter(LogLevelFilter::verbose);
        Log::addSink(this);
    }
    ~LogCapture() override {
        Log::removeSink(this);
        Log::setFilter(m_previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(LogLevel, const std::string& line) override {
        const std::lock_guard lock(m_mutex);
        lines.push_back(line);
    }

    bool contains(const std::string& text) const { return count(text) > 0; }
    int count(const std::string& text) const {
        const std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> snapshot() const {
        const std::lock_guard lock(m_mutex);
        return lines;
    }

    std::vector<std::string> lines;

private:
    mutable std::mutex m_mutex;
    LogLevelFilter m_previous = Log::filter();
};

} // namespace ostrel::testing
