#pragma once

#include "content/ContentEnvironment.h"
#include "content/model/Video.h"

namespace ostrel::VideoCollections {

Filter filters(const std::string& name, int range, bool isFullEpisodes);
void configure(Context& c, VideoCollection& collection, const CollectionDTO& dto, int range,
               bool isFullEpisodes, double timestamp, const std::vector<VideoDTO>& videos,
               const ById<ImageDTO>* images, const ById<ShowDTO>* shows, const BuildContext& b);
/// The snapshot of that name, range, kind and time, found or made, and filled.
VideoCollection model(Context& c, const CollectionDTO& dto, int range, bool isFullEpisodes, double timestamp,
                      const std::vector<VideoDTO>& videos, const ById<ImageDTO>* images,
                      const ById<ShowDTO>* shows, const BuildContext& b);
/// The newest stored snapshot of that name, range and kind.
std::optional<VideoCollection> newestCollection(Context& c, const std::string& name, int range,
                                                bool isFullEpisodes);
std::vector<Video> videos(Context& c, const VideoCollection& collection);

/// The latest full episodes or clips of the shows a collection lists: the newest stored
/// snapshot first, refreshed once it reaches the refresh age.
void latestVideosFromShowsFromCollection(ContentEnvironment& env, const CollectionDTO& collection, int range,
                                         bool isFullEpisodes, std::optional<ById<ShowDTO>> shows,
                                         std::function<CollectionDTO(CollectionDTO)> beforeCreate,
                                         std::function<void(std::vector<Video>)> onSuccess,
                                         std::function<void(const AppError&)> onFailure);

} // namespace ostrel::VideoCollections
