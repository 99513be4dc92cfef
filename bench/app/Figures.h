#pragma once

#include <QString>

#include <cmath>
#include <limits>
#include <vector>

namespace bench {

/// What a figure is when it could not be measured: a shrinking memory is a figure too.
constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();

double median(std::vector<double> values);
double percentile(std::vector<double> values, double share);
/// The lowest and highest of the runs, "28.1-31.4".
QString spread(const std::vector<double>& values, int decimals = 1);
double msBetween(qint64 from, qint64 to);

/// One line of the table: what was measured, its value, and the floor it is held to. A figure
/// whose value or floor (a baseline) could not be measured is neither met nor missed.
struct Figure {
    const char* what;
    double value;
    double limit;
    const char* unit;
    QString floor;

    bool measured() const { return !std::isnan(value) && !std::isnan(limit); }
    bool met() const { return measured() && value <= limit; }
};

/// The machine's load averages over one, five and fifteen minutes, "12.3 10.1 8.4": the figures
/// depend on what else runs.
QString machineLoad();

/// Prints the figure's line of the table, and keeps it for `allFiguresMet`.
void report(Figure figure);
/// A row that could not be measured at all, with the reason.
void reportNotMeasured(const char* what, const char* unit, const QString& why);
/// The median of the runs that gave a figure; not measured when fewer than half of those asked
/// did, for a median of a few is one run's chance.
double medianOfRuns(const std::vector<double>& values, int asked);
/// "; 5 of 7 runs" when some runs gave no figure, so that a short median is seen for one.
QString runsShort(const std::vector<double>& values, int asked);
/// Whether every figure reported so far met its floor.
bool allFiguresMet();

// Every row of the table, by the names that choose them.
#define BENCH_ROW(constant, group, unit, what) inline constexpr const char* constant = what;
#include "Rows.def"
#undef BENCH_ROW

struct Row {
    const char* group;
    const char* unit;
    const char* what;
};
extern const std::vector<Row> kRows;

} // namespace bench
