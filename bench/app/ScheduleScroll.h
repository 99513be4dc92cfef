#pragma once

#include <vector>

namespace bench {

/// One run of the schedule's scroll: the GUI thread's processor time of each frame while a
/// fortnight of half-hourly listings scrolls from its first day to its last at a quick flick, and
/// the memory it holds after the first pass and after four more passes down and up.
struct ScheduleScroll {
    std::vector<double> frameMsec;
    double firstPassMB = 0;
    double lastPassMB = 0;
    bool ok = false;
};

/// `origin` is a running sandbox's; the listings come from a source of the run's own, 672 of them.
/// `threadSeconds` reads the GUI thread's processor time.
ScheduleScroll runScheduleScroll(const char* origin, const char* dataDir, double (*threadSeconds)());

} // namespace bench
