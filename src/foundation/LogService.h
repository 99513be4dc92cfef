#pragma once

#include "foundation/Bundle.h"
#include "foundation/Log.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

/// How a build logs: file rolling, which sinks, and the threshold.
struct LogServiceConfig {
    std::uint64_t maximumFileSize = 1048576;
    unsigned maximumNumberOfLogFiles = 10;
    bool enableTTYLogger = false;
    bool enableASLLogger = true; // the system log
    LogLevelFilter defaultLogLevelFilter = LogLevelFilter::verbose;

    /// A developer build: everything, also on the console.
    static LogServiceConfig development() { return {1048576, 10, true, true, LogLevelFilter::verbose}; }
    /// Test, enterprise and ad-hoc builds: everything, but no console.
    static LogServiceConfig internal() { return {1048576, 10, false, true, LogLevelFilter::verbose}; }
    /// The store build: five files, and no debug or verbose lines.
    static LogServiceConfig store() { return {1048576, 5, false, true, LogLevelFilter::info}; }
};

/// Whether a system log takes lines at that socket. The service writes to the system log only
/// when one listens at the system's socket as it starts.
bool systemLogListensAt(const QString& path);

/// Installs the log's sinks (console, system log, rolling files, and any extra ones such
/// as crash reporting), sets the threshold, and packs the log files into one snapshot a
/// support screen can share. A second service replaces the first one's sinks.
class LogService {
public:
    struct Folders {
        QString logs;      // the rolling files
        QString snapshots; // owner-only: snapshot names are predictable
    };

    LogService(const LogServiceConfig& config, Folders folders,
               std::vector<std::shared_ptr<LogSink>> additionalSinks = {}, Bundle bundle = Bundle::main());
    ~LogService();
    LogService(const LogService&) = delete;
    LogService& operator=(const LogService&) = delete;

    void setLogLevel(LogLevelFilter filter);
    /// Returns once every line logged so far is in the files.
    void flushLogs();

    /// The current log files, newest first.
    std::vector<QString> logFiles() const;
    /// A new file holding the log files' bytes, oldest first; with a maximum only the last
    /// `maxSizeInBytes` bytes. None on failure (logged). The caller deletes the file.
    std::optional<QString> createLogSnapshot(std::optional<std::uint64_t> maxSizeInBytes = std::nullopt);
    /// A new empty file named after the app's identifier, version, build and the time.
    std::optional<QString> createEmptySnapshotFile() const;

private:
    struct Sinks;
    LogServiceConfig m_config;
    Folders m_folders;
    Bundle m_bundle;
    std::unique_ptr<Sinks> m_sinks;
};

} // namespace ostrel
