#pragma once

#include <QString>

#include <vector>

namespace bench {

/// How many times the FAQ opens warm, after a first opening that starts the web engine.
constexpr int kHelpPageOpenings = 7;

/// Opens the settings screen's FAQ once cold, then `kHelpPageOpenings` times warm, each time from
/// the tap on its row to the first frame drawn with the page loaded and restyled. The milliseconds
/// of each warm opening that got there; `why` says what kept the others away.
std::vector<double> runHelpPageOpenings(const QString& origin, const QString& dataDir, QString& why);

} // namespace bench
