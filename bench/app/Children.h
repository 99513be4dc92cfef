#pragma once

#include "Programs.h"

#include <QString>
#include <QStringList>

namespace bench {

/// A program built beside this one.
QString binary(const char* name);

/// A figure a child printed; not a number where it printed none ("nan", "-nan" or nothing).
double figureOf(const QString& text);

/// Runs this program again as a child with `arguments`: passes its notes ("  (" lines) on, and
/// answers what follows `result` on the line that starts with it, empty when none came.
QString runChild(const QStringList& arguments, const char* result);

/// Where the app's runs find the sandbox, keep their data, and write their timing marks.
struct Paths {
    QString origin;
    QString warmData;
    QString marks;
};

/// The app's own arguments for those paths, opening `link` where one is given.
QStringList appArguments(const Paths& paths, const QString& link = {});

/// Stores the viewer's answer to the notification question in the runs' data folder, in a process
/// of its own, as a returning viewer's folder holds it: the app's own program launched on a folder
/// without it puts the question over home. True when it was stored.
bool answerNotificationQuestion(const Paths& paths);

} // namespace bench
