/*
 * Answers single-video lookups from the record store and hands the list operations to another
 * video service. A lookup goes through VideoLoader, which yields a Video record; the handlers made
 * here post the outcome to the thread of the environment, where withIncludesOf turns the record
 * into a document with its images and show. The environment and the other service are held by
 * reference, so both have to outlive a StoredVideos.
 */
#include "content/load/StoredVideos.h"

#include "content/load/StoredShowDetails.h"
#include "content/load/VideoLoader.h"
#include "content/model/Video.h"
#include "foundation/DateUtil.h"

namespace ostrel {

namespace {

// A missing timestamp becomes a null QDateTime and is never converted as if it were 0.
QDateTime dateOf(const std::optional<double>& seconds) {
    return seconds ? DateUtil::dateFromTimestamp(*seconds) : QDateTime();
}

// The column names the link from a window to its video, so one query serves both kinds of window.
// No matching rows give an empty list.
std::vector<VideoDTO::AuthWindow> windowsOf(Context& c, const char* column, RowId video) {
    std::vector<VideoDTO::AuthWindow> out;
    for (const auto& w : c.fetch<AuthWindow>(Filter::of<AuthWindow>().eq(column, video)))
        out.push_back({w.label.value_or(""), w.type.value_or(""), dateOf(w.start), dateOf(w.end)});
    return out;
}

/// Answers on the next turn of the GUI loop, with the record as the main context has it.
VideoLoader::VideoHandler answer(ContentEnvironment& env, Completion<VideoWithIncludes> done) {
    // The video is captured by value because the reference need not last until the queued call
    // runs. With env as the context object, Qt drops the call if env is destroyed first.
    return [&env, done](const Video& video) {
        QMetaObject::invokeMethod(
            &env,
            [&env, done, video] {
                // Windows, image and show are looked up now, while the video's own fields are
                // those captured earlier.
                done(StoredVideos::withIncludesOf(env.records().store().mainContext(), video));
            },
            Qt::QueuedConnection);
    };
}

VideoLoader::FailureHandler failure(ContentEnvironment& env, Completion<VideoWithIncludes> done) {
    return [&env, done](const AppError& error) {
        QMetaObject::invokeMethod(
            &env, [done, error] { done(error); }, Qt::QueuedConnection);
    };
}

} // namespace

StoredVideos::StoredVideos(ContentEnvironment& env, VideoService& api)
    : m_env(env)
    , m_api(api) {}

VideoWithIncludes StoredVideos::withIncludesOf(Context& c, const Video& video) {
    VideoWithIncludes out;
    VideoDTO& dto = out.video;
    dto.id = video.id.value_or("");
    dto.guid = video.guid.value_or("");
    dto.title = video.title;
    dto.description = video.videoDescription;
    dto.type = video.videoType;
    dto.episodeNumber = video.episodeNumber;
    dto.seasonNumber = video.seasonNumber;
    dto.dayPart = video.dayPart;
    dto.runTime = video.duration;
    dto.entitlement = video.entitlement;
    dto.externalAdId = video.externalAdvertiseId;
    dto.genre = video.genre;
    dto.permalink = video.permalink;
    dto.vChipRating = video.rating;
    // Without an aired time airdate keeps its default, whereas available and expiration are
    // assigned a null date.
    if (video.aired)
        dto.airdate = dateOf(video.aired);
    dto.available = dateOf(video.available);
    dto.expiration = dateOf(video.expires);
    dto.ostrelAuthWindows = windowsOf(c, "videoWithOstrelAuthWindow", video.row);
    dto.tveAuthWindows = windowsOf(c, "videoWithTVEAuthWindow", video.row);

    Relationships relationships;
    linkStoredImage(c, relationships, out.images, "image", video.image);
    // The show is included only if its row is found and has an id, since that id is both the
    // link's target and the key in out.shows.
    if (auto show = video.show ? c.get<Show>(*video.show) : std::nullopt; show && show->id) {
        relationships["show"] = relatedResource("shows", *show->id);
        out.shows.emplace(*show->id, StoredShowDetails::detailOf(c, *show).show);
    }
    dto.relationships = std::move(relationships);
    return out;
}

// A miss is fetched through the environment's video service, not m_api, so that service must not
// be this object, or the miss would come straight back here.
void StoredVideos::getVideoByGuid(const std::string& guid, Completion<VideoWithIncludes> done) {
    VideoLoader::videoForGuid(m_env, guid, answer(m_env, done), failure(m_env, done));
}

void StoredVideos::getVideoByPermalink(const std::string& permalink, Completion<VideoWithIncludes> done) {
    VideoLoader::videoForPermalink(m_env, permalink, answer(m_env, done), failure(m_env, done));
}

void StoredVideos::getVideos(const std::string& showId, std::optional<int> seasonNumber, bool fullEpisodes,
                             bool newestFirst, int page, Completion<VideoPage> done) {
    m_api.getVideos(showId, seasonNumber, fullEpisodes, newestFirst, page, std::move(done));
}

void StoredVideos::getVideoAfterDate(const std::string& showId, const QDateTime& after,
                                     Completion<VideoWithIncludes> done) {
    m_api.getVideoAfterDate(showId, after, std::move(done));
}

void StoredVideos::getVideosFromShows(const std::vector<ShowDTO>& shows, int range, bool fullEpisodes,
                                      Completion<VideosWithIncludes> done) {
    m_api.getVideosFromShows(shows, range, fullEpisodes, std::move(done));
}

void StoredVideos::getVideosFromWatches(const std::vector<WatchDTO>& watches,
                                        Completion<VideosWithIncludes> done) {
    m_api.getVideosFromWatches(watches, std::move(done));
}

void StoredVideos::getVideosFromSearchQuery(const std::string& query, bool fullEpisodes, int page,
                                            Completion<VideoSearchPage> done) {
    m_api.getVideosFromSearchQuery(query, fullEpisodes, page, std::move(done));
}

} // namespace ostrel
