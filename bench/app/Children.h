#pragma once

#include "Programs.h"

#include <QString>
#include <QStringList>

#include <optional>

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

/// Resident memory of a program still running, in MB: a program that has ended has none to read.
std::optional<double> residentMB(const Program& program);
/// The anonymous part of it, in MB; none once the program has ended.
std::optional<double> anonymousMB(const Program& program);

} // namespace bench
