#pragma once

#include <QString>

namespace bench {

/// One cold playback in a process of its own, as a user starts it: the app opened on a show's
/// page, its clips chosen and the first clip tapped. Writes `tap` and `first-video-frame` (the
/// frame swapped after the first picture reached the sink) and, with `seekTo` >= 0, `seek` and
/// `seek-drawn` four seconds later, in the app's timing-marks form. Runs until it is ended.
int runPlayerChild(const QString& origin, const QString& dataDir, const QString& showLink, double seekTo);

} // namespace bench
