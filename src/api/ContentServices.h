#pragma once

#include "api/CollectionDTO.h"
#include "api/FavoriteDTO.h"
#include "api/ImageDTO.h"
#include "api/PlatformPropertiesDTO.h"
#include "api/ScheduleDTO.h"
#include "api/ShowDTO.h"
#include "api/SlideDTO.h"
#include "api/VideoDTO.h"
#include "api/WatchDTO.h"
#include "foundation/Result.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ostrel {

// The content API as the stored records, collection loaders, user collections and debug
// screens see it. Every operation returns at once; its answer arrives on the GUI thread,
// decoded off it. A failure found before sending (an id that would leave its path, for one)
// is answered before the operation returns. An adapter that is gone answers nothing more.

template <typename T> using ById = std::map<std::string, T>;

/// A show id and the season numbers the server reports for it ("aggregatesShowProperties").
struct ShowAggregate {
    std::string id;
    std::optional<std::vector<std::int64_t>> seasons;
};

/// A handler called once per page, in page order; the last call has `hasMore` false, or is
/// the one failure that ends the load.
template <typename T> using PageHandler = std::function<void(Result<T>)>;

struct VideoWithIncludes {
    VideoDTO video;
    ById<ImageDTO> images;
    ById<ShowDTO> shows;
};

struct VideosWithIncludes {
    std::vector<VideoDTO> videos;
    ById<ImageDTO> images;
    ById<ShowDTO> shows;
};

struct VideoPage {
    std::vector<VideoDTO> videos;
    ById<ImageDTO> images;
    bool hasMore = false;
};

struct VideoSearchPage {
    std::vector<VideoDTO> videos;
    ById<ImageDTO> images;
    ById<ShowDTO> shows;
    std::optional<int> nextPage;
};

class VideoService {
public:
    virtual ~VideoService() = default;
    virtual void getVideoByGuid(const std::string& guid, Completion<VideoWithIncludes> done) = 0;
    /// Matches the permalink over http and https alike, ignoring its query.
    virtual void getVideoByPermalink(const std::string& permalink, Completion<VideoWithIncludes> done) = 0;
    /// One page (from 1) of a show's full episodes or clips.
    virtual void getVideos(const std::string& showId, std::optional<int> seasonNumber, bool fullEpisodes,
                           bool newestFirst, int page, Completion<VideoPage> done) = 0;
    /// The first full episode of the show aired after `after`.
    virtual void getVideoAfterDate(const std::string& showId, const QDateTime& after,
                                   Completion<VideoWithIncludes> done) = 0;
    /// The newest `range` episodes or clips of any of the shows.
    virtual void getVideosFromShows(const std::vector<ShowDTO>& shows, int range, bool fullEpisodes,
                                    Completion<VideosWithIncludes> done) = 0;
    /// The videos behind watch records; none usable answers an empty result without asking.
    virtual void getVideosFromWatches(const std::vector<WatchDTO>& watches,
                                      Completion<VideosWithIncludes> done) = 0;
    virtual void getVideosFromSearchQuery(const std::string& query, bool fullEpisodes, int page,
                                          Completion<VideoSearchPage> done) = 0;
};

struct ShowDetail {
    ShowDTO show;
    ById<ImageDTO> images;
    ById<ShowAggregate> aggregates;
    ById<IOSPropertiesDTO> iosProperties;
    ById<TVOSPropertiesDTO> tvosProperties;
    ById<CollectionDTO> collections;
};

struct FavoriteShows {
    std::vector<ShowDTO> shows;
    ById<ShowAggregate> aggregates;
};

struct AvailableShowsPage {
    std::vector<ShowDTO> shows;
    ById<ImageDTO> images;
    ById<TVOSPropertiesDTO> tvosProperties;
    bool isComplete = false;
};

struct NamedCollectionShows {
    CollectionDTO collection;
    ById<ShowDTO> shows; // with their tvOS properties resolved
    ById<ShowAggregate> aggregates;
};

/// A filter value of the available-shows query: text, number or flag.
using ShowFilterValue = std::variant<std::string, std::int64_t, bool>;

class ShowsService {
public:
    virtual ~ShowsService() = default;
    /// One show by its URL alias.
    virtual void getShow(const std::string& urlAlias, Completion<ShowDetail> done) = 0;
    /// The shows of favourite records; none usable answers an empty result without asking.
    virtual void getFavoriteShows(const std::vector<ShowFavoritesDTO>& favorites,
                                  Completion<FavoriteShows> done) = 0;
    /// Every active show, page after page.
    virtual void getAvailableShows(std::optional<std::string> sort,
                                   std::map<std::string, ShowFilterValue> filters,
                                   PageHandler<AvailableShowsPage> onPage) = 0;
    virtual void getShowsFromCollectionByName(const std::string& name,
                                              Completion<NamedCollectionShows> done) = 0;
};

struct HomepageCollection {
    CollectionDTO collection;
    ById<SlideDTO> slides;
    ById<IOSSlideDTO> iosSlides;
    ById<ImageDTO> images;
    ById<ShowDTO> shows;
};

class HomepageService {
public:
    virtual ~HomepageService() = default;
    virtual void getHomepageCollection(const std::string& name, int range,
                                       Completion<HomepageCollection> done) = 0;
};

struct CollectionOfCollections {
    CollectionDTO parent;
    std::vector<CollectionDTO> children; // in the order of the parent's relationship
    ById<ShowDTO> shows;
    ById<TVOSPropertiesDTO> tvosProperties;
    ById<VideoDTO> videos;
    ById<ImageDTO> images;
    ById<IOSSlideDTO> iosSlides;
    ById<SlideDTO> slides;
};

struct ParallelCollections {
    std::vector<CollectionDTO> all;
    std::vector<CollectionDTO> roots; // ordered by numeric suffix and combined
    ById<ShowDTO> shows;
    ById<TVOSPropertiesDTO> tvosProperties;
    ById<VideoDTO> videos;
    ById<ImageDTO> images;
};

class CollectionsService {
public:
    virtual ~CollectionsService() = default;
    virtual void getCollectionOfCollections(const std::string& name, int range,
                                            Completion<CollectionOfCollections> done) = 0;
    /// Every collection whose name starts with `prefix`, roots combined with their content.
    virtual void getParallelCollectionOfCollections(const std::string& prefix, int range,
                                                    Completion<ParallelCollections> done) = 0;
};

struct DateRange {
    QDateTime start;
    QDateTime end;
};

struct ScheduleWindow {
    std::vector<ScheduleDTO> schedules;
    ById<ProgramDTO> programs;
    bool complete = false;
};

class ScheduleService {
public:
    virtual ~ScheduleService() = default;
    /// One request per window, one after the other; each window is handed over as it arrives.
    virtual void getSchedule(const std::string& stationCallsign, std::vector<DateRange> windows,
                             PageHandler<ScheduleWindow> onWindow) = 0;
};

template <typename T> struct ItemsPage {
    std::vector<T> items;
    bool hasMore = false;
};

/// What a favourite deletion needs of the stored record.
struct FavoriteRef {
    std::optional<std::string> userId;
    std::optional<std::string> id;
};

class FavoriteService {
public:
    virtual ~FavoriteService() = default;
    virtual void getShowFavorites(const std::string& userId,
                                  PageHandler<ItemsPage<ShowFavoritesDTO>> onPage) = 0;
    /// `showId` is the stored show's content id; without one nothing is sent.
    virtual void postShowFavorite(const std::string& userId, const std::optional<std::string>& showId,
                                  Completion<ShowFavoritesDTO> done) = 0;
    virtual void deleteShowFavorite(const FavoriteRef& favorite, Completion<void> done) = 0;
    virtual void migrateShowFavorite(const std::string& fromUserId, const std::string& toUserId,
                                     Completion<void> done) = 0;
};

class WatchService {
public:
    virtual ~WatchService() = default;
    /// The user's watches of the last 90 days, page after page.
    virtual void getWatches(const std::string& userId, PageHandler<ItemsPage<WatchDTO>> onPage) = 0;
    /// Creates the watch when its id is empty (answering it with the server's id), updates it otherwise.
    virtual void saveWatch(const WatchDTO& watch, const std::string& userId, Completion<WatchDTO> done) = 0;
};

class DebugService {
public:
    virtual ~DebugService() = default;
    /// Answers the body as indented JSON, or the failure as text; returns the address asked.
    virtual std::string getRawResponse(const std::string& endpoint,
                                       std::function<void(std::string)> onSuccess,
                                       std::function<void(std::string)> onFailure) = 0;
};

} // namespace ostrel
