#pragma once

#include "content/ContentEnvironment.h"

namespace ostrel {

struct Video;

/// Single videos through the store, for the screens that look one up by guid or permalink: a
/// stored video answers without asking the content API, a fetched one is stored first, both
/// in the shape of the content API's video document and never inside the caller's call. The
/// other video operations go to the content API unchanged.
class StoredVideos final : public VideoService {
public:
    StoredVideos(ContentEnvironment& env, VideoService& api);

    void getVideoByGuid(const std::string& guid, Completion<VideoWithIncludes> done) override;
    void getVideoByPermalink(const std::string& permalink, Completion<VideoWithIncludes> done) override;
    void getVideos(const std::string& showId, std::optional<int> seasonNumber, bool fullEpisodes,
                   bool newestFirst, int page, Completion<VideoPage> done) override;
    void getVideoAfterDate(const std::string& showId, const QDateTime& after,
                           Completion<VideoWithIncludes> done) override;
    void getVideosFromShows(const std::vector<ShowDTO>& shows, int range, bool fullEpisodes,
                            Completion<VideosWithIncludes> done) override;
    void getVideosFromWatches(const std::vector<WatchDTO>& watches,
                              Completion<VideosWithIncludes> done) override;
    void getVideosFromSearchQuery(const std::string& query, bool fullEpisodes, int page,
                                  Completion<VideoSearchPage> done) override;

    /// A stored video with its windows, picture and show, as a video document names them.
    static VideoWithIncludes withIncludesOf(Context& c, const Video& video);

private:
    ContentEnvironment& m_env;
    VideoService& m_api;
};

} // namespace ostrel
