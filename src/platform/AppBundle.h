#pragma once

#include "foundation/Bundle.h"

namespace ostrel {

/// The app's bundle as built: identifier, version, build number, the packaged brand and
/// its display name, with its resources in `resourceDirectory`.
Bundle makeAppBundle(QString resourceDirectory);

} // namespace ostrel
