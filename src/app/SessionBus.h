#pragma once

namespace ostrel {

/// A session bus runs for this desktop session and the app is connected to it. Where none is
/// named, none is started: the desktop's services are simply not there.
bool sessionBusRuns();

} // namespace ostrel
