#pragma once

#include "screens/shows/ShowListingViewModel.h"

namespace ostrel {

class ContentEnvironment;

/// The show list through the store's available-shows loader: a stored complete list answers at
/// once (also with the content API down), else the server's pages as they are stored.
ShowListSource storedShowList(ContentEnvironment& env);

} // namespace ostrel
