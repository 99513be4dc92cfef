#pragma once

#include <QMetaType>

#include <functional>

namespace ostrel {

/// Told once when a sign-in flow opened through navigation ends: true when the viewer is signed
/// in. Passed in the destination's parameters under "completion".
using SignInCompletion = std::function<void(bool signedIn)>;

} // namespace ostrel

Q_DECLARE_METATYPE(ostrel::SignInCompletion)
