#pragma once

#include "ui/tiles/VideoTileState.h"

namespace ostrel {

/// The smart tile's two lines, over what an ordinary tile of the video shows. A full episode's
/// title moves to the second line, below its season, episode and air date; any other video
/// shows its own title over its usual second line.
void relabelSmartTile(VideoViewModel& video, VideoTileState& state);

} // namespace ostrel
