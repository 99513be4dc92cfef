#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

/// A scheduled callback; destroying or cancelling it stops the call.
class TimerHandle {
public:
    virtual ~TimerHandle() = default;
    virtual void cancel() = 0;
};

/// Time and timers, injected so that tests never sleep. Callbacks run on the GUI thread
/// and are dropped when their context object dies.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual std::unique_ptr<TimerHandle> after(int msec, QObject* context, std::function<void()> fn) = 0;
    virtual std::unique_ptr<TimerHandle> every(int msec, QObject* context, std::function<void()> fn) = 0;
};

/// The real clock, on QTimer.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::unique_ptr<TimerHandle> after(int msec, QObject* context, std::function<void()> fn) override;
    std::unique_ptr<TimerHandle> every(int msec, QObject* context, std::function<void()> fn) override;
};

/// A clock that moves only when told to; due timers fire in order of their due time.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1798761600, QTimeZone::utc()));
    ~ManualClock() override;

    QDateTime now() const override { return m_now; }
    std::unique_ptr<TimerHandle> after(int msec, QObject* context, std::function<void()> fn) override;
    std::unique_ptr<TimerHandle> every(int msec, QObject* context, std::function<void()> fn) override;

    void advance(qint64 msec);
    void setNow(const QDateTime& t) { m_now = t; }
    int pendingTimers() const;

private:
    struct Entry;
    std::unique_ptr<TimerHandle> add(int msec, bool repeat, QObject* context, std::function<void()> fn);
    QDateTime m_now;
    std::vector<std::shared_ptr<Entry>> m_entries;
    long long m_sequence = 0;
};

} // namespace ostrel
