/*
 * Runs delayed and repeating callbacks, either on Qt timers or on a simulated time that moves only
 * by request. Both clocks hand out a handle that owns the right to the call: dropping it cancels
 * the timer, so a caller must keep it for as long as the callback is wanted. The simulated clock
 * shares its entries between its list and the code that fires them, while handles only watch them
 * weakly.
 */
#include "platform/Clock.h"

#include <QTimer>

#include <algorithm>

namespace ostrel {
namespace {

class QtTimerHandle final : public TimerHandle {
public:
    QtTimerHandle(int msec, bool repeat, QObject* context, std::function<void()> fn)
        : m_timer(new QTimer) {
        // Stated durations end at their time, never within a coarse timer's early margin.
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(!repeat);
        m_timer->setInterval(msec);
        // The raw pointer is only compared with null, to tell "no context was given" from "the
        // context has died"; the guard answers the second question.
        QPointer<QObject> guard(context);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(),
                         [guard, fn = std::move(fn), context] {
                             if (context == nullptr || guard)
                                 fn();
                         });
        m_timer->start();
    }
    void cancel() override { m_timer->stop(); }

private:
    std::unique_ptr<QTimer> m_timer;
};

} // namespace

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

std::unique_ptr<TimerHandle> SystemClock::after(int msec, QObject* context, std::function<void()> fn) {
    return std::make_unique<QtTimerHandle>(msec, false, context, std::move(fn));
}

std::unique_ptr<TimerHandle> SystemClock::every(int msec, QObject* context, std::function<void()> fn) {
    return std::make_unique<QtTimerHandle>(msec, true, context, std::move(fn));
}

struct ManualClock::Entry {
    QDateTime due;
    int interval = 0;
    bool repeat = false;
    // Set by a handle or after a one-shot has been picked to fire; the entry itself leaves the
    // list in the next sweep of advance().
    bool cancelled = false;
    // Breaks ties: of two timers due at the same moment, the one added first fires first.
    long long sequence = 0;
    QPointer<QObject> context;
    // A cleared QPointer looks the same as one that never had an object, so this remembers which
    // it was.
    bool hadContext = false;
    std::function<void()> fn;
};

namespace {
class ManualHandle final : public TimerHandle {
public:
    explicit ManualHandle(std::weak_ptr<void> entry, std::function<void()> cancelFn)
        : m_entry(std::move(entry))
        , m_cancel(std::move(cancelFn)) {}
    ~ManualHandle() override { cancel(); }
    void cancel() override {
        // An expired entry has already left the clock's list, so there is nothing to mark.
        if (!m_entry.expired() && m_cancel)
            m_cancel();
        m_cancel = nullptr;
    }

private:
    std::weak_ptr<void> m_entry;
    std::function<void()> m_cancel;
};
} // namespace

ManualClock::ManualClock(QDateTime start)
    : m_now(std::move(start)) {}
ManualClock::~ManualClock() = default;

std::unique_ptr<TimerHandle> ManualClock::add(int msec, bool repeat, QObject* context,
                                              std::function<void()> fn) {
    auto entry = std::make_shared<Entry>();
    entry->due = m_now.addMSecs(std::max(0, msec));
    // At least 1 ms, so that a repeating timer of 0 ms moves its due time forward and advance()
    // can reach its target.
    entry->interval = std::max(1, msec);
    entry->repeat = repeat;
    entry->sequence = ++m_sequence;
    entry->context = context;
    entry->hadContext = context != nullptr;
    entry->fn = std::move(fn);
    m_entries.push_back(entry);
    std::weak_ptr<Entry> weak = entry;
    return std::make_unique<ManualHandle>(entry, [weak] {
        if (auto e = weak.lock())
            e->cancelled = true;
    });
}

std::unique_ptr<TimerHandle> ManualClock::after(int msec, QObject* context, std::function<void()> fn) {
    return add(msec, false, context, std::move(fn));
}

std::unique_ptr<TimerHandle> ManualClock::every(int msec, QObject* context, std::function<void()> fn) {
    return add(msec, true, context, std::move(fn));
}

// Steps from one due time to the next, so now() inside a callback is that timer's own moment. With
// every(400) and advance(1000) from 0, calls come at 400 and 800; the next, due at 1200, waits,
// and the clock ends at 1000.
void ManualClock::advance(qint64 msec) {
    const QDateTime target = m_now.addMSecs(msec);
    for (;;) {
        std::erase_if(m_entries,
                      [](const auto& e) { return e->cancelled || (e->hadContext && !e->context); });
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
            return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
        });
        if (next == m_entries.end() || (*next)->due > target)
            break;
        // A callback may add timers and so reallocate the list; this copy keeps the entry alive
        // where the iterator would not.
        std::shared_ptr<Entry> entry = *next;
        m_now = entry->due;
        // Rescheduled or retired before the call, so the callback already sees the timer's next
        // state.
        if (entry->repeat)
            entry->due = entry->due.addMSecs(entry->interval);
        else
            entry->cancelled = true;
        entry->fn();
    }
    m_now = target;
}

int ManualClock::pendingTimers() const {
    return int(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->cancelled; }));
}

} // namespace ostrel
