#pragma once

#include "content/model/Show.h"
#include "content/model/Video.h"
#include "ui/tiles/ShowTileModel.h"
#include "ui/tiles/VideoItem.h"

namespace ostrel {

/// Tile values from stored records, read in the context given. The viewer's watch of the
/// video is resolved for `userId`.
VideoItem videoItem(Context& c, const Video& video, const std::optional<std::string>& userId);
/// The viewer's progress on the stored video, none without a watch record.
std::optional<WatchProgress> watchProgress(Context& c, const Video& video,
                                           const std::optional<std::string>& userId);
ShowFields showFields(Context& c, const Show& show);

} // namespace ostrel
