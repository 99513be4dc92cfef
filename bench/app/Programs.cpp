/*
 * Starts a program with a marks file of its own, reads back the times it writes there, and takes
 * memory and processor figures from /proc and the allocator. The constructor names the marks file
 * in the child's environment; from then on that file is what the mark methods read, afresh on each
 * call. Memory and processor time are looked up by process id, so they can be had only while the
 * process exists. Waiting is done by polling while this process's events run, which also keeps
 * QProcess's state current.
 */
#include "Programs.h"

#include "BaselineMarks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <malloc.h>
#include <unistd.h>

namespace bench {
namespace {

/// A field of /proc/<pid>/status ("VmRSS:  1234 kB") in bytes.
qint64 statusBytes(const QString& path, const QByteArray& field) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // "RssAnon:   1234 kB" is cut after the colon and trimmed to "1234 kB", giving 1234 * 1024 =
    // 1263616 bytes. A file that can't be opened or a field that isn't there gives 0.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

/// The fields of /proc/<pid>/smaps_rollup, in kB, by name.
QHash<QByteArray, qint64> rollup(qint64 pid) {
    QHash<QByteArray, qint64> fields;
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The heading line of smaps_rollup holds a colon too, in its device number, but doesn't
        // end in kB, so it is left out.
        if (colon > 0 && line.endsWith(" kB"))
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed().split(' ').value(0).toLongLong());
    }
    return fields;
}

} // namespace

std::optional<Memory> memoryOf(qint64 pid) {
    const QHash<QByteArray, qint64> kB = rollup(pid);
    const qint64 anonymous = statusBytes(QStringLiteral("/proc/%1/status").arg(pid), "RssAnon");
    // The two files are read one after the other, and the process may end in between; a missing
    // Rss or a zero from statusBytes then gives no figure rather than a partly filled one.
    if (pid <= 0 || !kB.contains("Rss") || anonymous <= 0)
        return std::nullopt;
    // In MB of 10^6 bytes, as every other memory figure of the bench.
    auto mb = [](qint64 kilobytes) { return static_cast<double>(kilobytes) * 1024 / 1e6; };
    // The rollup values are in kB and go through mb(), so 250000 kB becomes 256 MB; the anonymous
    // figure is already in bytes and is only divided.
    return Memory{mb(kB.value("Rss")), static_cast<double>(anonymous) / 1e6,
                  mb(kB.value("Private_Clean") + kB.value("Private_Dirty")), mb(kB.value("Pss"))};
}

Program::Program(const QString& program, const QStringList& arguments, const QString& marksFile,
                 const QString& outputFile, const QStringList& environment)
    : m_marks(marksFile) {
    // Marks left by an earlier run under the same path would otherwise satisfy waitForMark at
    // once.
    QFile::remove(m_marks);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OSTREL_TIMING_MARKS"), m_marks);
    // Only the first '=' separates, so "A=b=c" sets A to "b=c". An entry replaces an inherited
    // variable of the same name.
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(env);
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    if (outputFile.isEmpty()) {
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
    } else {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(outputFile);
    }
    // Taken before the start, so that times measured from it include creating the process.
    m_startedAt = nowNanoseconds();
    m_process.start();
}

Program::~Program() {
    m_process.terminate();
    // Asks first and kills after five seconds, so this can block for up to ten.
    if (!m_process.waitForFinished(5'000)) {
        m_process.kill();
        m_process.waitForFinished(5'000);
    }
}

std::vector<qint64> Program::marks(const QString& mark) const {
    std::vector<qint64> times;
    QFile file(m_marks);
    if (!file.open(QIODevice::ReadOnly))
        return times;
    const QByteArray name = mark.toUtf8();
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == name)
            times.push_back(parts[1].toLongLong());
    }
    return times;
}

std::optional<qint64> Program::markIn(const QString& mark) const {
    const std::vector<qint64> times = marks(mark);
    return times.empty() ? std::nullopt : std::optional<qint64>(times.front());
}

std::optional<qint64> Program::waitForMark(const QString& mark, int msec) {
    QElapsedTimer timer;
    timer.start();
    // running() changes only as events are processed, hence the call inside the loop.
    while (timer.elapsed() < msec && running()) {
        if (auto at = markIn(mark))
            return at;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    // One last look finds a mark written just before the program ended or the time ran out.
    return markIn(mark);
}

double Program::processorSeconds() const {
    QFile file(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The command name may hold spaces; fields are counted after its closing parenthesis.
    const QByteArray stat = file.readAll();
    // Skipping ") " makes the state letter index 0, so field 14 of the file is index 11 here. At
    // 100 ticks a second, 250 + 50 ticks are 3 seconds.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void idle(int msec) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < msec) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // As the app's own loop does: a closed player's picture item, deleted later, would
        // otherwise live (with its GL context and last pictures) until the next wait for a
        // condition, and be read as memory at rest.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
}

qint64 ownResidentBytes() {
    return statusBytes(QStringLiteral("/proc/self/status"), "VmRSS");
}

qint64 ownAnonymousBytes() {
    return statusBytes(QStringLiteral("/proc/self/status"), "RssAnon");
}

HeapUse ownHeapUse() {
    HeapUse use;
    use.inUseMB = static_cast<double>(mallinfo2().uordblks) / 1e6;
    // malloc_info writes one <heap> element per arena.
    char* text = nullptr;
    size_t size = 0;
    if (FILE* out = open_memstream(&text, &size)) {
        malloc_info(0, out);
        // The stream's buffer is complete, and `text` valid to read, only once it is closed; the
        // buffer is then this function's to free.
        std::fclose(out);
        for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
            ++use.arenas;
        std::free(text);
    }
    return use;
}

} // namespace bench
