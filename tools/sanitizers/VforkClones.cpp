// Preloaded into the suites run under ThreadSanitizer (the tsan test preset). Qt starts a child
// process as a clone that shares its parent's memory until it runs its program (CLONE_VM with
// CLONE_VFORK). The sanitizer's runtime takes every clone for a fork and keeps its books for one:
// the child undoes, in the memory it shares with its parent, what the runtime set up for the fork,
// and the parent undoes it once more. The parent's thread then ignores every lock it takes, so
// that everything it hands to another thread reads as a race; and where it had other threads the
// parent counts as a forked child, which may start none. A clone that shares the memory goes to
// the C library past the runtime here: the child only runs its program, and the parent goes on as
// before. Other clones (a fork by another name) still reach the runtime. Built without the
// sanitizers, since it is preloaded into every process the suites start.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

namespace {

using Clone = int (*)(int (*)(void*), void*, int, void*, ...);

Clone cLibraryClone() {
    static const auto clone =
        reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD), "clone"));
    return clone;
}

Clone runtimeClone() {
    static const auto clone = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return clone;
}

} // namespace

extern "C" int clone(int (*run)(void*), void* stack, int flags, void* argument, ...) {
    va_list rest;
    va_start(rest, argument);
    auto* parentId = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    auto* childId = va_arg(rest, pid_t*);
    va_end(rest);
    const Clone next = (flags & CLONE_VM) != 0 ? cLibraryClone() : runtimeClone();
    return next(run, stack, flags, argument, parentId, tls, childId);
}
