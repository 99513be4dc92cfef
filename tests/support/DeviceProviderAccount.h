#pragma once

#include <QString>

namespace ostrel::testing {

/// Writes the simulated device's TV-provider account (the sandbox's Northwire viewer) into the app's
/// data folder, as the device's own settings would hold it. The app may use it only once the viewer
/// allows single sign-on.
void giveDeviceProviderAccount(const QString& dataDir);
/// The same account with single sign-on already allowed, so that a stream plays with no sign-in
/// screen.
void allowDeviceProviderAccount(const QString& dataDir);

} // namespace ostrel::testing
