#pragma once

#include <string>

namespace ostrel {
class Nimbrel;
}

namespace ostrel::testing {

/// Loads the video library's configuration with the sandbox's app key and waits until its requestor
/// is set, as the app's launch does. Fails the test when either does not come.
void loadLibrary(Nimbrel& nimbrel);

/// Signs the video library's viewer in with a sandbox provider as the sign-in screen does: asks
/// whether the viewer is signed in, opens the login page the library names, posts the account's
/// credentials and completes the sign-in. Fails the test when a step does not come; the library's
/// requestor must be set.
void signInOnProviderPage(Nimbrel& nimbrel, const std::string& origin, const std::string& mvpd,
                          const std::string& user);

} // namespace ostrel::testing
