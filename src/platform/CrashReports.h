#pragma once

#include "foundation/ErrorReporter.h"
#include "foundation/Log.h"

#include <QString>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace ostrel {

/// Crash reporting kept in the data folder: every reported error becomes a non-fatal
/// record, and the last log lines travel with each record and with the report of a crash.
/// As a log sink it keeps those lines (already masked by the log); as an error-reporter
/// delegate it writes the records. Owner-only files, one JSON document each.
class CrashReports final : public ErrorReporterDelegate, public LogSink {
public:
    explicit CrashReports(QString directory, size_t keptLines = 200);
    ~CrashReports() override;

    /// The analytics session the reports belong to.
    void setSessionId(std::string sessionId);

    /// Writes one non-fatal record: the error's platform form (domain, code, user info with
    /// the localized description), the session and the recent log lines.
    void report(const AppError& error) override;
    void write(LogLevel level, const std::string& line) override;

    /// Writes a report of a fatal signal (segmentation fault, abort, ...) with the recent
    /// log lines, then lets the signal end the process. One instance at a time.
    void installCrashHandler();

    /// The records and crash reports on disk, oldest first.
    std::vector<QString> reportFiles() const;
    std::vector<std::string> recentLines() const;
    const QString& directory() const { return m_directory; }

private:
    QString m_directory;
    size_t m_keptLines;
    mutable std::mutex m_mutex;
    std::deque<std::string> m_lines;
    std::string m_sessionId;
    bool m_handlerInstalled = false;
};

} // namespace ostrel
