#include "foundation/Handover.h"

#include <QObject>
#include <QThreadPool>

#include <mutex>
#include <utility>

namespace ostrel::handover {
namespace {

// Recursive, as the copies Qt makes of a task while it is posted go on the sender's thread,
// with the lock still held. Never destroyed: Qt may drop tasks still waiting as the process
// exits, after the statics made later than its own have gone.
std::recursive_mutex& handoverLock() {
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

/// A task that takes the lock before it runs, and before it is dropped unrun.
class Handed {
public:
    explicit Handed(std::function<void()> task)
        : m_task(std::move(task)) {}
    Handed(Handed&&) = default;
    Handed(const Handed&) = default;
    Handed& operator=(const Handed&) = delete;
    Handed& operator=(Handed&&) = delete;
    ~Handed() { received(); }

    void operator()() {
        received();
        if (m_task)
            m_task();
    }

private:
    static void received() { std::lock_guard lock(handoverLock()); }
    std::function<void()> m_task;
};

/// The pool's task, a runnable of our own: the pool reaches it only through `run` and its
/// destructor, which take the lock before they touch the task.
class HandedRunnable : public QRunnable {
public:
    explicit HandedRunnable(std::function<void()> task)
        : m_task(std::move(task)) {}
    void run() override { m_task(); }

private:
    Handed m_task;
};

} // namespace

void post(QObject* context, std::function<void()> task) {
    std::lock_guard lock(handoverLock());
    QMetaObject::invokeMethod(context, Handed(std::move(task)), Qt::QueuedConnection);
}

void start(QThreadPool& pool, std::function<void()> task) {
    std::lock_guard lock(handoverLock());
    pool.start(new HandedRunnable(std::move(task)));
}

} // namespace ostrel::handover
