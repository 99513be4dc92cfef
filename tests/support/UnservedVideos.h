#pragma once

#include "api/ContentServices.h"
#include "foundation/ErrorDefinitions.h"

namespace ostrel::testing {

/// A video service that serves nothing: a lookup fails with "not served" and a list answers empty,
/// each at once. Fakes override what their test serves.
class UnservedVideos : public VideoService {
public:
    void getVideoByGuid(const std::string&, Completion<VideoWithIncludes> done) override { done(none()); }
    void getVideoByPermalink(const std::string&, Completion<VideoWithIncludes> done) override {
        done(none());
    }
    void getVideos(const std::string&, std::optional<int>, bool, bool, int,
                   Completion<VideoPage> done) override {
        done(VideoPage{});
    }
    void getVideoAfterDate(const std::string&, const QDateTime&,
                           Completion<VideoWithIncludes> done) override {
        done(none());
    }
    void getVideosFromShows(const std::vector<ShowDTO>&, int, bool,
                            Completion<VideosWithIncludes> done) override {
        done(VideosWithIncludes{});
    }
    void getVideosFromWatches(const std::vector<WatchDTO>&, Completion<VideosWithIncludes> done) override {
        done(VideosWithIncludes{});
    }
    void getVideosFromSearchQuery(const std::string&, bool, int, Completion<VideoSearchPage> done) override {
        done(VideoSearchPage{});
    }

    static AppError none() {
        return AllErrorDefinitions::videoPlaybackError.makeError(std::nullopt, "not served");
    }
};

} // namespace ostrel::testing
