/*
 * Runs the log service against real files in a temporary folder and checks rotation, level
 * filtering and the snapshots that join the log files into one. Lines go through the global log to
 * the service's files and to a capturing sink, so tests flush before they read or replace files.
 * Other tests probe whether a system log socket has a listener, and check that an error reporter
 * records an error before logging it.
 */
#include "foundation/LogService.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/ErrorReporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ostrel;
using Capture = ostrel::testing::LogCapture;

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file, so check that a file
// exists where the difference matters.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content. A failed open ends only this helper and marks the test as failed,
// while the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each test gets a fresh temporary folder, removed with the fixture, and a bundle whose
// identifier, version and build show up in snapshot names.
struct LogServiceTest : ::testing::Test {
    QTemporaryDir dir;
    Bundle bundle{nlohmann::json{{"CFBundleIdentifier", "tv.ostrel.app"},
                                 {"CFBundleShortVersionString", "5.4"},
                                 {"CFBundleVersion", "1207"}},
                  {}};
    LogService::Folders folders() const { return {dir.filePath("logs"), dir.filePath("tmp")}; }
    // The log filter is global, so it is opened again here to keep one test's level from reaching
    // the next.
    void TearDown() override { Log::setFilter(LogLevelFilter::verbose); }
};

} // namespace

TEST_F(LogServiceTest, StoreBuildKeepsInfoAndAboveInFiveFiles) {
    auto capture = std::make_shared<Capture>();
    LogServiceConfig config = LogServiceConfig::store();
    // Small enough to force rotation: 200 messages of 46 to 48 characters, plus a 24-character
    // timestamp each, come to over 14,000 bytes, while five files of 2000 hold 10,000. The oldest
    // lines therefore have to go.
    config.maximumFileSize = 2000;
    config.enableASLLogger = false;
    LogService service(config, folders(), {capture}, bundle);
    // Starting the service already logs one line, which also shows that the extra sink was
    // attached.
    EXPECT_EQ(capture->lines.size(), 1u);
    EXPECT_NE(capture->lines[0].find("] LogService initialized"), std::string::npos);
    for (int i = 0; i < 200; ++i) {
        LOG_INFO("line " + std::to_string(i) + std::string(40, '.'));
        LOG_DEBUG("hidden");
    }
    service.flushLogs();
    const auto files = service.logFiles();
    EXPECT_EQ(files.size(), 5u);
    for (const auto& f : files)
        EXPECT_LE(QFile(f).size(), 2000);
    const QByteArray snapshot = readAll(*service.createLogSnapshot());
    EXPECT_FALSE(snapshot.contains("hidden"));
    // The newest line has to survive rotation and come last, with its line break.
    EXPECT_TRUE(snapshot.endsWith("line 199" + QByteArray(40, '.') + "\n"));
    EXPECT_LT(snapshot.indexOf("line 150"), snapshot.indexOf("line 190")); // oldest file first
}

TEST_F(LogServiceTest, SnapshotHoldsTheLastBytesInAPrivateFolder) {
    LogServiceConfig config = LogServiceConfig::internal();
    config.enableASLLogger = false;
    LogService service(config, folders(), {}, bundle);
    // Nothing may still be waiting to be written, or a late line would land among the known bytes
    // below and upset the counts.
    service.flushLogs();
    // Replace what the service wrote with known bytes across three files, oldest last.
    const QDir logs(dir.filePath("logs"));
    writeFile(logs.filePath("ostrel.log"), QByteArray(400, 'c'));
    writeFile(logs.filePath("ostrel.1.log"), QByteArray(300, 'b'));
    writeFile(logs.filePath("ostrel.2.log"), QByteArray(300, 'a'));
    // No limit takes all 1000 bytes. A limit of 100 is met from the end of the newest file alone,
    // a limit equal to the total cuts nothing, and 0 still creates a file, but an empty one.
    struct Case {
        std::optional<std::uint64_t> max;
        QByteArray expected;
    } cases[] = {
        {std::nullopt, QByteArray(300, 'a') + QByteArray(300, 'b') + QByteArray(400, 'c')},
        {100, QByteArray(100, 'c')},
        {1000, QByteArray(300, 'a') + QByteArray(300, 'b') + QByteArray(400, 'c')},
        {0, QByteArray()},
    };
    for (const auto& c : cases) {
        const auto path = service.createLogSnapshot(c.max);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(readAll(*path), c.expected) << (c.max ? *c.max : -1);
        // Cleared away so that the next case cannot read this one's bytes.
        QFile::remove(*path);
    }
    const auto path = service.createEmptySnapshotFile();
    ASSERT_TRUE(path);
    EXPECT_TRUE(QFileInfo(*path).fileName().startsWith("tv.ostrel.app-version-5.4-build-1207-"));
    EXPECT_TRUE(path->endsWith("Z.txt"));
    struct stat info {};
    ASSERT_EQ(::stat(dir.filePath("tmp").toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: full access for the owner and
    // none for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(LogServiceTest, SnapshotNameWithoutIdentifierAndUnreadableFiles) {
    LogServiceConfig config = LogServiceConfig::internal();
    config.enableASLLogger = false;
    auto capture = std::make_shared<Capture>();
    // An empty bundle has no identifier, version or build. Only the identifier has a replacement
    // text, so the other two leave nothing between their hyphens.
    LogService service(config, folders(), {capture}, Bundle());
    const auto empty = service.createEmptySnapshotFile();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(QFileInfo(*empty).fileName().startsWith("bundle-id-unknown-version--build--"));

    // A listed file that cannot be read (here a folder in its place) is skipped.
    service.flushLogs();
    const QString rotated = QDir(dir.filePath("logs")).filePath("ostrel.1.log");
    // A folder under a rotated file's name is still listed but cannot be read as a file. The
    // snapshot must succeed all the same and log which path it passed over.
    ASSERT_TRUE(QDir().mkpath(rotated));
    EXPECT_TRUE(service.createLogSnapshot().has_value());
    const bool skippedLine =
        std::any_of(capture->lines.begin(), capture->lines.end(), [&](const std::string& l) {
            return l.find("] Failed to read input file: " + rotated.toStdString() + ".  Skipping") !=
                   std::string::npos;
        });
    EXPECT_TRUE(skippedLine);
}

TEST_F(LogServiceTest, TheSystemLogIsWrittenOnlyWhereOneListens) {
    const QString socketPath = dir.filePath("log");
    const QByteArray name = QFile::encodeName(socketPath);
    // Binding creates the socket file, and a datagram socket needs no further listen call to
    // receive. The caller has to close the returned descriptor.
    const auto listen = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        // Zeroed first, so the path copied in without its terminator is still followed by one.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        return fd;
    };
    EXPECT_FALSE(systemLogListensAt(socketPath)) << "nothing there";
    const int listener = listen();
    EXPECT_TRUE(systemLogListensAt(socketPath));
    ::close(listener);
    // Closing the descriptor leaves the socket file on disk, so finding a file at the path is not
    // enough to count as a listener.
    EXPECT_FALSE(systemLogListensAt(socketPath)) << "a socket left behind by a log that stopped";
    // The stale socket has to go first, because a socket file cannot be opened for writing as a
    // plain file.
    QFile::remove(socketPath);
    writeFile(socketPath, "not a socket");
    EXPECT_FALSE(systemLogListensAt(socketPath));
}

// The recorder and the sink append to the same list, which makes their relative order visible.
TEST(ErrorReporter, RecordsThenLogsEveryReport) {
    struct Recorder : ErrorReporterDelegate {
        std::vector<std::string>* events;
        void report(const AppError& e) override { events->push_back("record " + e.platformError().domain); }
    };
    struct Sink : LogSink {
        std::vector<std::string>* events;
        void write(LogLevel, const std::string& line) override { events->push_back("log " + line); }
    };
    std::vector<std::string> events;
    auto recorder = std::make_shared<Recorder>();
    recorder->events = &events;
    Sink sink;
    sink.events = &events;
    Log::addSink(&sink);
    ErrorReporter reporter(recorder);
    const AppError error = AllErrorDefinitions::coreSpotlightSubscriptionFailure.makeError(
        "CSSubscriptionManager failed to unregister subscription");
    // Points at the line where the makeError statement begins, two above. The log line must carry
    // that place and not the one where report is called.
    const unsigned line = __LINE__ - 2;
    reporter.report(error);
    // Reporting the same error again is not merged with the first time, so two reports give four
    // events.
    reporter.report(error);
    // The log was given a pointer to a local sink, so it is detached before a failing assertion
    // could leave the test and destroy the sink.
    Log::removeSink(&sink);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "record coreSpotlightSubscriptionFailure");
    EXPECT_NE(events[1].find("[E:LogServiceTest:"), std::string::npos);
    EXPECT_NE(
        events[1].find(":" + std::to_string(line) + "] Error=coreSpotlightSubscriptionFailure,code=905"),
        std::string::npos);
    EXPECT_EQ(events[2], "record coreSpotlightSubscriptionFailure");
}
