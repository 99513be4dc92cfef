/*
 * Keeps the latest log lines in memory and writes them to disk with each reported error or fatal
 * signal. Ordinary records are built as JSON from a queue guarded by the mutex. The signal handler
 * can use neither locks nor allocation, so once it is installed each line is also copied into
 * global slots, which it writes out with plain system calls. Both kinds of report share one
 * folder, pruned to a fixed number of files.
 */
#include "platform/CrashReports.h"

#include "foundation/AppError.h"
#include "foundation/Mask.h"
#include "platform/DataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ostrel {
namespace {

constexpr int kKeptReports = 50;

// What the fatal-signal handler writes. Plain memory, so the handler needs no lock or
// allocation: the last lines sit in fixed slots, written round-robin.
constexpr int kSlots = 200;
// Includes the closing null, so a 600-byte line keeps its first 511 bytes.
constexpr int kSlotSize = 512;
char g_slots[kSlots][kSlotSize];
std::atomic<unsigned> g_nextSlot{0};
char g_crashPath[1024];
std::atomic<bool> g_handling{false};

// One write() may take only part of the text, so the rest is offered again; an error ends the
// attempt, as a dying process has nobody to tell.
void writeAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0)
            return;
        text += n;
        size -= size_t(n);
    }
}

void onFatalSignal(int sig) {
    // Only the first fatal signal writes the report; one raised meanwhile, by another thread or by
    // the handler itself, goes straight to the default action.
    if (!g_handling.exchange(true)) {
        const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            const char* name = sigabbrev_np(sig);
            // The byte counts here and below are those of the literals and must change with them.
            writeAll(fd, "Fatal signal SIG", 16);
            if (name)
                writeAll(fd, name, std::strlen(name));
            writeAll(fd, "\nLast log lines:\n", 17);
            // The next slot to be written is the oldest once the ring is full. After 205 lines,
            // 205 % 200 = 5: reading starts at slot 5, the oldest line kept, and ends at slot 4,
            // the newest. Before that, unused slots are empty and skipped.
            const unsigned next = g_nextSlot.load();
            for (unsigned i = 0; i < kSlots; ++i) {
                const char* slot = g_slots[(next + i) % kSlots];
                const size_t length = ::strnlen(slot, kSlotSize);
                if (length == 0)
                    continue;
                writeAll(fd, slot, length);
                writeAll(fd, "\n", 1);
            }
            ::close(fd);
        }
    }
    // With the default action back in place, the raised signal ends the process instead of
    // entering this handler again.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// File names begin with a fixed-width UTC stamp, so name order is age order. With 52 files,
// indexes 0 and 1 are removed; with 50 or fewer, none.
void pruneOldest(const QString& directory) {
    QDir dir(directory);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (qsizetype i = 0; i + kKeptReports < files.size(); ++i)
        dir.remove(files[i]);
}

QString stamp() {
    return QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
}

} // namespace

CrashReports::CrashReports(QString directory, size_t keptLines)
    : m_directory(std::move(directory))
    , m_keptLines(std::max<size_t>(1, keptLines)) {}

CrashReports::~CrashReports() {
    if (m_handlerInstalled) {
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            std::signal(sig, SIG_DFL);
    }
}

void CrashReports::setSessionId(std::string sessionId) {
    std::lock_guard lock(m_mutex);
    m_sessionId = std::move(sessionId);
}

void CrashReports::write(LogLevel, const std::string& line) {
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
        while (m_lines.size() > m_keptLines)
            m_lines.pop_front();
    }
    // Done outside the lock: the atomic counter gives each writing thread its own slot.
    if (m_handlerInstalled) {
        char* slot = g_slots[g_nextSlot.fetch_add(1) % kSlots];
        const size_t length = std::min(line.size(), size_t(kSlotSize - 1));
        std::memcpy(slot, line.data(), length);
        slot[length] = '\0';
    }
}

std::vector<std::string> CrashReports::recentLines() const {
    std::lock_guard lock(m_mutex);
    return {m_lines.begin(), m_lines.end()};
}

void CrashReports::report(const AppError& error) {
    const PlatformError form = error.platformError();
    QJsonObject userInfo;
    for (const auto& [key, value] : form.userInfo)
        // An error's details may carry a request's address or body; they are masked as the log's
        // lines are before they reach the disk.
        userInfo.insert(QString::fromStdString(key),
                        QString::fromStdString(mask::text(mask::value(key, value))));
    QJsonArray lines;
    std::string session;
    // recentLines() takes the mutex itself, and it is not recursive, so the lock for the session
    // must not be held around this call.
    for (const auto& line : recentLines())
        lines.append(QString::fromStdString(line));
    {
        std::lock_guard lock(m_mutex);
        session = m_sessionId;
    }
    const QJsonObject record{
        {QStringLiteral("kind"), QStringLiteral("non-fatal")},
        {QStringLiteral("domain"), QString::fromStdString(form.domain)},
        {QStringLiteral("code"), qint64(form.code)},
        {QStringLiteral("userInfo"), userInfo},
        {QStringLiteral("sessionId"), QString::fromStdString(session)},
        {QStringLiteral("recordedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("log"), lines},
    };
    if (!DataFolder::ensure(m_directory))
        return;
    QSaveFile file(QDir(m_directory)
                       .filePath(QStringLiteral("%1-nonfatal-%2.json")
                                     .arg(stamp(), QString::fromStdString(error.instanceId()))));
    // Permissions are narrowed before any content is written. QSaveFile puts the record under its
    // final name only on commit(), so a failure leaves no partial record there.
    if (file.open(QIODevice::WriteOnly) &&
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
        file.commit();
    }
    pruneOldest(m_directory);
}

void CrashReports::installCrashHandler() {
    if (m_handlerInstalled || !DataFolder::ensure(m_directory))
        return;
    // Composed now because the handler cannot build strings; the stamp in the name is therefore
    // the time of installation, not of the crash.
    const QByteArray path = QDir(m_directory)
                                .filePath(QStringLiteral("%1-crash-%2.txt").arg(stamp()).arg(::getpid()))
                                .toLocal8Bit();
    // The closing null must fit too: 1023 bytes is the longest path accepted, and a longer one
    // leaves the handler uninstalled.
    if (path.size() >= qsizetype(sizeof g_crashPath))
        return;
    std::memcpy(g_crashPath, path.constData(), size_t(path.size()) + 1);
    {
        // Lines logged before the handler went in travel with a crash too.
        std::lock_guard lock(m_mutex);
        for (const auto& line : m_lines) {
            char* slot = g_slots[g_nextSlot.fetch_add(1) % kSlots];
            const size_t length = std::min(line.size(), size_t(kSlotSize - 1));
            std::memcpy(slot, line.data(), length);
            slot[length] = '\0';
        }
    }
    // Hooked up last, when the path and the slots are ready for a signal that comes at once.
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, onFatalSignal);
    m_handlerInstalled = true;
    pruneOldest(m_directory);
}

std::vector<QString> CrashReports::reportFiles() const {
    QDir dir(m_directory);
    std::vector<QString> out;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        out.push_back(dir.filePath(name));
    return out;
}

} // namespace ostrel
