// This program run again as a child for one measurement, and the app and baselines started beside it.
#include "Children.h"

#include "Figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <cstring>

namespace bench {

QString binary(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// The flag matters because a failed conversion gives 0, which as a measurement would look like an
// excellent result.
double figureOf(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : kNotMeasured;
}

// Waits without a time limit and reads the output only once the child has ended. The exit code is
// not looked at: a child that fails before printing its result shows as an empty answer. If
// several lines start with `result`, the last one counts.
QString runChild(const QStringList& arguments, const char* result) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(binary("bench_app"), arguments);
    child.waitForFinished(-1);
    QString answer;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith(result))
            answer = QString::fromUtf8(line.mid(static_cast<int>(std::strlen(result))));
        else if (line.startsWith("  ("))
            std::printf("%s\n", line.constData());
    }
    std::fflush(stdout);
    return answer;
}

bool answerNotificationQuestion(const Paths& paths) {
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(binary("bench_app"), {QStringLiteral("--answered-child"), paths.origin, paths.warmData});
    // A child still running after 60 seconds counts as not stored, and QProcess's destructor then
    // kills it. The exit code means something only after a normal exit, so the status is tested
    // before it.
    return child.waitForFinished(60'000) && child.exitStatus() == QProcess::NormalExit &&
           child.exitCode() == 0;
}

QStringList appArguments(const Paths& paths, const QString& link) {
    QStringList args{QStringLiteral("--data-dir"), paths.warmData, QStringLiteral("--services"),
                     paths.origin};
    if (!link.isEmpty())
        args << link;
    return args;
}

} // namespace bench
