#pragma once

#include <functional>

class QThreadPool;

namespace ostrel {

/// Where a connector runs its callbacks: the GUI thread (the default) or a thread pool, for
/// owners that decode answers before handing them on.
class CallbackQueue {
public:
    static CallbackQueue mainThread();
    static CallbackQueue threadPool(QThreadPool* pool = nullptr);

    void post(std::function<void()> task) const;
    bool isMainThread() const { return m_pool == nullptr; }

private:
    explicit CallbackQueue(QThreadPool* pool)
        : m_pool(pool) {}
    QThreadPool* m_pool;
};

} // namespace ostrel
