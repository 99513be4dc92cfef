// A help page opened warm, in a child program that starts the web engine as the app does.
#include "Scenarios.h"

#include "Figures.h"
#include "HelpPage.h"

#include <QStringList>

#include <cstdio>
#include <vector>

namespace bench {

namespace {

constexpr char kHelpResult[] = "help-result ";

} // namespace

/// The FAQ's warm openings in a child program, which starts the web engine as the app does; its
/// last line gives each opening's milliseconds, then why any did not count.
int runHelpChild(const QString& origin, const QString& dataDir) {
    QString why;
    const std::vector<double> openings = runHelpPageOpenings(origin, dataDir, why);
    QStringList figures;
    for (const double ms : openings)
        figures << QString::number(ms, 'f', 2);
    std::printf("%s%s;%s\n", kHelpResult, qPrintable(figures.join(QLatin1Char(' '))), qPrintable(why));
    std::fflush(stdout);
    return 0;
}

/// A help page's tap to its first frame loaded and restyled, warm: the median of the openings.
void measureHelpPage(const Paths& paths) {
    const QString answer =
        runChild({QStringLiteral("--help-child"), paths.origin, paths.warmData}, kHelpResult);
    std::vector<double> openings;
    for (const QString& figure :
         answer.section(QLatin1Char(';'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (const double ms = figureOf(figure); !std::isnan(ms))
            openings.push_back(ms);
    const QString why = answer.section(QLatin1Char(';'), 1);
    report({kHelpPageRow, medianOfRuns(openings, kHelpPageOpenings), 300, "ms",
            QStringLiteral("fixed; openings %1%2%3")
                .arg(spread(openings, 0), runsShort(openings, kHelpPageOpenings),
                     why.isEmpty() ? QString() : QStringLiteral("; ") + why)});
}

} // namespace bench
