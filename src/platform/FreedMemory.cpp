#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ostrel {
namespace {

// What goes with a closing player (its page, its controller, the picture's item) is freed a
// turn or a frame after its pipeline; one return after that catches it all.
constexpr int kSettleMsec = 250;

std::atomic<bool> g_pending{false};

} // namespace

void returnFreedMemorySoon() {
#if defined(__GLIBC__)
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || g_pending.exchange(true))
        return;
    QTimer::singleShot(kSettleMsec, application, [] {
        // Trimming walks every arena's free lists: not on the GUI thread.
        QThreadPool::globalInstance()->start([] {
            g_pending = false;
            malloc_trim(0);
        });
    });
#endif
}

void shareAllocatorArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace ostrel
