#pragma once

#include <QString>

namespace bench {

/// Signs the app in the data folder in with a TV provider, once, as a viewer would before the
/// playback is measured: the device holds the provider's account, and the viewer opens TV-provider
/// sign-in and allows the app to use it. The sign-in is kept for the runs that follow, as a
/// returning viewer's is. Returns 0 once the app has confirmed the sign-in.
int runSignInChild(const QString& origin, const QString& dataDir);

} // namespace bench
