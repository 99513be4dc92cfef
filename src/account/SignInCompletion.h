#pragma once

#include <functional>

namespace ostrel {

/// Told once when a sign-in flow opened through navigation ends: true when the viewer is signed
/// in. Handed over in the destination's request.
using SignInCompletion = std::function<void(bool signedIn)>;

} // namespace ostrel
