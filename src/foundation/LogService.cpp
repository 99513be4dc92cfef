/*
 * Builds the set of log sinks a configuration asks for, registers them with the process-wide Log,
 * and later gathers the rolling files into one snapshot. The constructor collects owning pointers
 * in m_sinks and gives Log only raw ones, so the destructor must unregister them before m_sinks
 * goes. Opening the rolling file sets hasFileLogger, which logFiles and createLogSnapshot both
 * check first. Snapshots read the files from disk without flushing, so call flushLogs first when
 * the latest lines matter.
 */
#include "foundation/LogService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace ostrel {
namespace detail {
// Declared by hand instead of through a header, so the signature must stay the same as the
// definition in SystemLogSink.cpp or linking fails.
spdlog::sink_ptr makeSystemLogSink(const char* ident);
}
namespace {

// Bytes asked for in one read; the size affects the number of reads, not what the snapshot holds.
constexpr qint64 kReadChunk = 128000;
constexpr const char* kLogBaseName = "ostrel";

// The verbose case leaves the switch for the last return, so a value outside the enumerators also
// maps to trace, the lowest spdlog level.
spdlog::level::level_enum spdlogLevel(LogLevel level) {
    switch (level) {
    case LogLevel::error:
        return spdlog::level::err;
    case LogLevel::warning:
        return spdlog::level::warn;
    case LogLevel::info:
        return spdlog::level::info;
    case LogLevel::debug:
        return spdlog::level::debug;
    case LogLevel::verbose:
        break;
    }
    return spdlog::level::trace;
}

// Hands the formatted lines to one spdlog sink; the line format is ours, so spdlog adds nothing.
class SpdlogSink final : public LogSink {
public:
    explicit SpdlogSink(spdlog::sink_ptr sink, const char* name)
        : m_logger(name, std::move(sink)) {
        m_logger.set_pattern("%v");
        // The logger lets everything through, because the threshold is applied by Log's filter and
        // not a second time here.
        m_logger.set_level(spdlog::level::trace);
        // Warnings and errors are flushed as they are written; lower levels may stay buffered
        // until flush is called.
        m_logger.flush_on(spdlog::level::warn);
    }
    void write(LogLevel level, const std::string& line) override {
        // The line goes in as a finished string view and not as a format string, so braces in a
        // message are printed as they stand.
        m_logger.log(spdlogLevel(level), spdlog::string_view_t(line.data(), line.size()));
    }
    void flush() override { m_logger.flush(); }

private:
    spdlog::logger m_logger;
};

// Sets the permissions even when the folder already exists. Missing parents are created too, but
// only the last folder is narrowed to its owner. False when either step fails.
bool makePrivateFolder(const QString& path) {
    return QDir().mkpath(path) &&
           QFile::setPermissions(path,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// Keeps the sinks alive for as long as Log may use their raw pointers.
struct LogService::Sinks {
    std::vector<std::shared_ptr<LogSink>> all;
    bool hasFileLogger = false;
};

LogService::LogService(const LogServiceConfig& config, Folders folders,
                       std::vector<std::shared_ptr<LogSink>> additionalSinks, Bundle bundle)
    : m_config(config)
    , m_folders(std::move(folders))
    , m_bundle(std::move(bundle))
    , m_sinks(std::make_unique<Sinks>()) {
    // Clearing comes before adding, or lines would also go on to the sinks of an earlier service.
    Log::removeAllSinks();
    auto& all = m_sinks->all;
    if (config.enableTTYLogger)
        all.push_back(
            std::make_shared<SpdlogSink>(std::make_shared<spdlog::sinks::stderr_color_sink_mt>(), "console"));
    // None where no system log listens as the app starts.
    if (auto systemLog = config.enableASLLogger ? detail::makeSystemLogSink(kLogBaseName) : nullptr)
        all.push_back(std::make_shared<SpdlogSink>(std::move(systemLog), "system"));
    if (makePrivateFolder(m_folders.logs)) {
        // Opening the file may throw, for instance on a denied path. The service then goes on with
        // its other sinks.
        try {
            // spdlog keeps this many files besides the current one.
            const size_t rotated =
                config.maximumNumberOfLogFiles > 0 ? config.maximumNumberOfLogFiles - 1 : 0;
            const std::string path =
                QDir(m_folders.logs).filePath(QString::fromLatin1(kLogBaseName) + ".log").toStdString();
            // With a maximum of 10, nine rotated files stand beside ostrel.log, up to
            // ostrel.9.log; a maximum of 0 or 1 keeps the current file alone.
            all.push_back(std::make_shared<SpdlogSink>(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                                                           path, size_t(config.maximumFileSize), rotated),
                                                       "file"));
            m_sinks->hasFileLogger = true;
        } catch (const std::exception& e) {
            // Written to stderr directly because no sink is registered with Log yet at this point.
            std::fprintf(stderr, "ostrel: cannot open the log file: %s\n", e.what());
        }
    }
    for (auto& sink : additionalSinks) {
        if (sink)
            all.push_back(std::move(sink));
    }
    // Registration waits until the list is complete, and the filter is set before the first line
    // is logged.
    for (auto& sink : all)
        Log::addSink(sink.get());
    setLogLevel(config.defaultLogLevelFilter);
    LOG_INFO("LogService initialized");
}

LogService::~LogService() {
    // Flushing and unregistering happen while m_sinks still owns the sinks; the members are
    // destroyed after this body, when Log no longer points at them.
    for (auto& sink : m_sinks->all) {
        sink->flush();
        Log::removeSink(sink.get());
    }
}

void LogService::setLogLevel(LogLevelFilter filter) {
    Log::setFilter(filter);
}

void LogService::flushLogs() {
    for (auto& sink : m_sinks->all)
        sink->flush();
}

std::vector<QString> LogService::logFiles() const {
    std::vector<QString> files;
    if (!m_sinks->hasFileLogger)
        return files;
    // The current file, then ostrel.1.log, ostrel.2.log, ... each older than the one before.
    const QDir dir(m_folders.logs);
    const QString current = dir.filePath(QString::fromLatin1(kLogBaseName) + ".log");
    if (QFileInfo::exists(current))
        files.push_back(current);
    // With a maximum of 5 this looks for ostrel.1.log to ostrel.4.log and stops at the first
    // number that is absent.
    for (unsigned i = 1; i < std::max(1u, m_config.maximumNumberOfLogFiles); ++i) {
        const QString rotated =
            dir.filePath(QStringLiteral("%1.%2.log").arg(QString::fromLatin1(kLogBaseName)).arg(i));
        if (!QFileInfo::exists(rotated))
            break;
        files.push_back(rotated);
    }
    return files;
}

std::optional<QString> LogService::createEmptySnapshotFile() const {
    const QString& dir = m_folders.snapshots;
    if (!makePrivateFolder(dir)) {
        LOG_ERROR("Failed to create temp dir: " + dir.toStdString());
        return std::nullopt;
    }
    // The C locale keeps the digits of the time plain ASCII whatever the user's locale is, and the
    // time is UTC.
    const std::string name =
        m_bundle.identifier().value_or("bundle-id-unknown") + "-version-" + m_bundle.shortVersion() +
        "-build-" + m_bundle.buildNumber() + "-" +
        QLocale::c()
            .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
            .toStdString() +
        ".txt";
    const QString path = QDir(dir).filePath(QString::fromStdString(name));
    QFile file(path);
    // The slash test comes first, so a version or identifier with a "/" in it fails before any
    // file is opened in another folder.
    if (name.find('/') != std::string::npos || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        LOG_ERROR("Failed to create temp file: " + path.toStdString());
        return std::nullopt;
    }
    return path;
}

std::optional<QString> LogService::createLogSnapshot(std::optional<std::uint64_t> maxSizeInBytes) {
    auto snapshotPath = createEmptySnapshotFile();
    if (!snapshotPath)
        return std::nullopt;
    if (!m_sinks->hasFileLogger) {
        LOG_ERROR("No log files returned by file logger");
        return std::nullopt;
    }
    const std::vector<QString> files = logFiles();
    QFile snapshot(*snapshotPath);
    if (!snapshot.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG_ERROR("Failed to open snapshot file with file handle for writing");
        return std::nullopt;
    }
    // The files are joined in memory so that the size limit can cut from the front, across file
    // borders.
    QByteArray buffer;
    // logFiles lists the newest first, so walking it backwards puts the lines in time order.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        LOG_VERBOSE("reading input file " + it->toStdString());
        QFile input(*it);
        if (!input.open(QIODevice::ReadOnly)) {
            LOG_ERROR("Failed to read input file: " + it->toStdString() + ".  Skipping");
            continue;
        }
        // An empty chunk means the end of the file or a read error; both end this file and move on
        // to the next.
        for (QByteArray chunk = input.read(kReadChunk); !chunk.isEmpty(); chunk = input.read(kReadChunk))
            buffer += chunk;
    }
    // With 1000 bytes gathered and a maximum of 300, the first 700 go and the newest 300 stay. The
    // cut counts bytes, so the first line kept may be partial.
    if (maxSizeInBytes && std::uint64_t(buffer.size()) > *maxSizeInBytes)
        buffer.remove(0, buffer.size() - qsizetype(*maxSizeInBytes));
    snapshot.write(buffer);
    snapshot.close();
    return snapshotPath;
}

} // namespace ostrel
