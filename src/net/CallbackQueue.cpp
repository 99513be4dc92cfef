/*
 * Runs tasks on the application object's thread or on a thread pool, a null pool pointer standing
 * for the former.
 */
#include "net/CallbackQueue.h"

#include "foundation/Handover.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace ostrel {

CallbackQueue CallbackQueue::mainThread() {
    return CallbackQueue(nullptr);
}

CallbackQueue CallbackQueue::threadPool(QThreadPool* pool) {
    // Null is replaced here because a stored null would select the main thread.
    return CallbackQueue(pool ? pool : QThreadPool::globalInstance());
}

void CallbackQueue::post(std::function<void()> task) const {
    if (m_pool)
        handover::start(*m_pool, std::move(task));
    else
        handover::post(QCoreApplication::instance(), std::move(task));
}

} // namespace ostrel
