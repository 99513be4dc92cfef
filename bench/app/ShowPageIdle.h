#pragma once

#include <QString>

namespace bench {

/// The app opened on a show's link in a process of its own, left alone once its page shows the
/// show: writes `show-page-ready` when the show page is on top, its content ready with the show's
/// title and its first shelf of episodes listed, then runs until it is ended. A page that failed,
/// or that still loads, writes nothing.
int runIdleChild(const QString& origin, const QString& dataDir, const QString& showLink);

} // namespace bench
