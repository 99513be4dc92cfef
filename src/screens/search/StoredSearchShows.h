#pragma once

#include "screens/search/SearchViewModel.h"

namespace ostrel {

class ContentEnvironment;

/// The featured list's source through the store's show collections: the named collection's
/// shows, each read from the store as a search tile's show (its address name, titles,
/// description and wide picture).
decltype(SearchSources::loadCollection) storedShowCollection(ContentEnvironment& env);

} // namespace ostrel
