#pragma once

#include "ui/navigation/DestinationRequests.h"

namespace ostrel {

/// The context every screen of a profile flow reads and hands on to the screens it opens: where
/// the flow started and who hears how it ended, as its opener gave it.
using ProfileFlowContext = ProfileFlowStart;

} // namespace ostrel
