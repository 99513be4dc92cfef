#pragma once

// What the Google Benchmark programs share: each benchmark's time as the run measured it (the
// median of its repetitions when it was repeated), and the lines that print a figure beside its
// floor.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace bench {

/// Prints as the console does and keeps each benchmark's real time per iteration, in seconds. A
/// benchmark that failed keeps none, so that a figure made from it is not measured rather than
/// quick.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.str();
            // One run's time stands only until the median of the repetitions comes.
            if (median || !m_medians.contains(name)) {
                m_seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                if (median)
                    m_medians.insert(name);
            }
        }
    }

    /// The benchmark's time, or not a number when it did not run or failed.
    double seconds(const std::string& name) const {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    }
    /// `to`'s time over `from`'s, or not a number when either is missing.
    double ratio(const std::string& from, const std::string& to) const {
        const double a = seconds(from), b = seconds(to);
        return a > 0 ? b / a : std::numeric_limits<double>::quiet_NaN();
    }

private:
    std::map<std::string, double> m_seconds;
    std::set<std::string> m_medians;
};

/// The figures of one program against their floors: each line says met, missed or not measured, and
/// the program fails unless every one was met.
class Floors {
public:
    /// A figure held to at most `floor`.
    void atMost(const char* what, double value, double floor) {
        const bool measured = !std::isnan(value);
        m_met = m_met && measured && value <= floor;
        std::printf("%-58s %8.2f  (floor: at most %g)  %s\n", what, value, floor,
                    !measured        ? "NOT MEASURED"
                    : value <= floor ? "ok"
                                     : "MISSES");
    }
    /// A figure the project holds to no floor, printed for what it tells.
    static void informative(const char* what, double value, const char* unit) {
        std::printf("%-58s %8.2f %s  (informative: no floor)\n", what, value, unit);
    }
    void fail() { m_met = false; }
    bool met() const { return m_met; }

private:
    bool m_met = true;
};

} // namespace bench
