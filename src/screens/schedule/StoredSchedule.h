#pragma once

#include "screens/schedule/ScheduleViewModel.h"

namespace ostrel {

class ContentEnvironment;

/// The schedule's lookup through the store's schedule lists: the newest complete stored list of
/// the station first, else the content API's, window by window, each airing read once with its
/// programme's and series' titles and descriptions.
ScheduleSource::Lookup storedScheduleLookup(ContentEnvironment& env);

} // namespace ostrel
