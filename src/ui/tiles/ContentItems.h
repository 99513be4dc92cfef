#pragma once

#include "api/ContentServices.h"
#include "ui/tiles/ShowTileModel.h"
#include "ui/tiles/VideoItem.h"

namespace ostrel {

/// The 16:9 small rendition of the image a record's relationship names.
std::optional<std::string> wideImageText(const std::optional<Relationships>& relationships,
                                         const ById<ImageDTO>& images, bool* hasImage = nullptr);

/// A document's viewing windows as the content model keeps them (seconds since 1970).
std::vector<AuthWindow> viewingWindows(const std::vector<VideoDTO::AuthWindow>& windows);

VideoItem videoItem(const VideoDTO& video, const ById<ImageDTO>& images, const ById<ShowDTO>& shows);
ShowFields showFields(const ShowDTO& show, const ById<ImageDTO>& images);

} // namespace ostrel
