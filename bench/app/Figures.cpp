// The table of figures: each line what was measured, its value and its floor, with the machine's
// load beside it.
#include "Figures.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// Filled by `report` in the order of printing and read by `allFiguresMet` for the verdict. It has
// no lock, so figures are to be reported from one thread.
std::vector<Figure> g_figures;

} // namespace

// Takes a copy because it sorts. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> values) {
    if (values.empty())
        return kNotMeasured;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Picks a measured value without interpolating: a share of 0.5 over four values takes index 2, the
// third smallest. A share of 1 would give index 4, which the bound brings back to 3.
double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return kNotMeasured;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(share * static_cast<double>(values.size())))];
}

QString spread(const std::vector<double>& values, int decimals) {
    if (values.empty())
        return QStringLiteral("none");
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1-%2").arg(*low, 0, 'f', decimals).arg(*high, 0, 'f', decimals);
}

double msBetween(qint64 from, qint64 to) {
    return static_cast<double>(to - from) / 1e6;
}

// The first three fields are the load averages over 1, 5 and 15 minutes.
QString machineLoad() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

void report(Figure figure) {
    std::printf("  %-58s %9.2f %-4s at most %9.2f  (%s; load %s)  %s\n", figure.what, figure.value,
                figure.unit, figure.limit, qPrintable(figure.floor), qPrintable(machineLoad()),
                !figure.measured() ? "NOT MEASURED"
                : figure.met()     ? "ok"
                                   : "MISSES");
    std::fflush(stdout);
    // The figure is moved away here, so printing has to come before.
    g_figures.push_back(std::move(figure));
}

void reportNotMeasured(const char* what, const char* unit, const QString& why) {
    report({what, kNotMeasured, kNotMeasured, unit, why});
}

// At least half of the runs asked for must have given a value: of 5 runs, 3 values give a median,
// while 2 count as not measured.
double medianOfRuns(const std::vector<double>& values, int asked) {
    return static_cast<int>(values.size()) * 2 < asked ? kNotMeasured : median(values);
}

QString runsShort(const std::vector<double>& values, int asked) {
    return static_cast<int>(values.size()) == asked
               ? QString()
               : QStringLiteral("; %1 of %2 runs").arg(values.size()).arg(asked);
}

// With nothing reported this is true, so a figure that could not be taken has to be entered
// through `reportNotMeasured` to be seen here.
bool allFiguresMet() {
    return std::all_of(g_figures.begin(), g_figures.end(), [](const Figure& f) { return f.met(); });
}

// Each entry of Rows.def expands to one Row, in that file's order. The macro's first argument is
// not used here.
const std::vector<Row> kRows{
#define BENCH_ROW(constant, group, unit, what) {group, unit, what},
#include "Rows.def"
#undef BENCH_ROW
};

} // namespace bench
