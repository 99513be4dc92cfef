#pragma once

#include <QString>

#include <memory>

namespace ostrel {

class AppShell;

/// Timing marks for the benchmarks. When OSTREL_TIMING_MARKS names a file, the app appends one
/// "<mark> <nanoseconds since 1970>" line to it for each of: `first-frame` (the first frame
/// drawn), `splash-ended` (the splash removed, links routed at once) and `home-drawn` (the first
/// frame after the splash in which home is on top and every picture in view is ready to draw;
/// a picture that failed holds the mark back).
/// Without the variable nothing is attached and nothing is measured.
class TimingMarks {
public:
    /// Attaches to the shell's window when the variable is set; the marks live as long as it.
    static std::unique_ptr<TimingMarks> attachIfRequested(AppShell& shell);
    ~TimingMarks();

private:
    TimingMarks(AppShell& shell, const QString& path);
    struct State;
    std::unique_ptr<State> m;
};

} // namespace ostrel
