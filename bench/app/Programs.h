#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace bench {

/// What a process holds, in MB: resident; anonymous (heaps, stacks, buffers, and the pages of
/// libraries written to as they were loaded); private (resident pages no other process maps,
/// clean or written); proportional (each page shared by n processes counted 1/n, so that it
/// depends on what else runs: it is printed, not held).
struct Memory {
    double residentMB = 0;
    double anonymousMB = 0;
    double privateMB = 0;
    double proportionalMB = 0;
};
/// That process's memory now; none once it has ended.
std::optional<Memory> memoryOf(qint64 pid);

/// A program started for one measurement, with its own timing-marks file. Ends it when it goes.
class Program {
public:
    /// Its output goes to `outputFile` (both channels) where one is named, else nowhere;
    /// `environment` holds "NAME=value" entries beside this process's own.
    Program(const QString& program, const QStringList& arguments, const QString& marksFile,
            const QString& outputFile = {}, const QStringList& environment = {});
    ~Program();

    /// Nanoseconds since 1970 when the program was started.
    qint64 startedAt() const { return m_startedAt; }
    /// Waits (running this process's events) until the program has written that mark.
    std::optional<qint64> waitForMark(const QString& mark, int msec = 30'000);
    /// Every time the program has written that mark so far, in order.
    std::vector<qint64> marks(const QString& mark) const;
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    /// Processor time spent so far, user and system, in seconds.
    double processorSeconds() const;
    qint64 pid() const { return m_process.processId(); }
    std::optional<Memory> memory() const { return running() ? memoryOf(pid()) : std::nullopt; }

private:
    std::optional<qint64> markIn(const QString& mark) const;

    QString m_marks;
    QProcess m_process;
    qint64 m_startedAt = 0;
};

/// Runs this process's events for that long.
void idle(int msec);
/// Resident memory of this process, in bytes.
qint64 ownResidentBytes();
/// The anonymous part of it, in bytes.
qint64 ownAnonymousBytes();

/// What the allocator holds for this process: the blocks in use, and the number of its arenas.
/// Beside resident memory it tells a live heap that grows from memory freed but kept.
struct HeapUse {
    double inUseMB = 0;
    int arenas = 0;
};
HeapUse ownHeapUse();

} // namespace bench
