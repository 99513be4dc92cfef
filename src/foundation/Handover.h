#pragma once

#include <functional>

class QObject;
class QThreadPool;

namespace ostrel::handover {

// A value handed from one thread to another in a queued call alone passes inside Qt, behind
// locks ThreadSanitizer cannot see, so it reads every such hand-over as a race on the value.
// These hand a task over under a lock of our own instead: the sender posts it while holding the
// lock, and the receiving thread takes the lock before it touches the task, to run it or to
// drop it. Qt still carries and orders the task; the lock only lets the sanitizer see the edge.

/// Runs `task` on the thread of `context`, after the calls posted to that thread before it, as
/// a queued call would; drops it if `context` goes first. Callable from any thread.
void post(QObject* context, std::function<void()> task);

/// Runs `task` on one of `pool`'s threads.
void start(QThreadPool& pool, std::function<void()> task);

} // namespace ostrel::handover
