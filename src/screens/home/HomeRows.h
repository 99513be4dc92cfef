#pragma once

#include "ui/tiles/TileShelf.h"

namespace ostrel {

// The home page's rows are the shelves every page shares.
using HomeRow = TileShelf;
using HomeRowListModel = TileShelfListModel;

} // namespace ostrel
