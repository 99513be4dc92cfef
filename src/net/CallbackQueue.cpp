#include "net/CallbackQueue.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace ostrel {

CallbackQueue CallbackQueue::mainThread() {
    return CallbackQueue(nullptr);
}

CallbackQueue CallbackQueue::threadPool(QThreadPool* pool) {
    return CallbackQueue(pool ? pool : QThreadPool::globalInstance());
}

void CallbackQueue::post(std::function<void()> task) const {
    if (m_pool)
        m_pool->start(std::move(task));
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

} // namespace ostrel
