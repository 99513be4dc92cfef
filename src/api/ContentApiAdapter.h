#pragma once

#include "api/ContentApiSettings.h"
#include "api/ContentServices.h"
#include "net/ApiConnector.h"

#include <functional>
#include <memory>
#include <source_location>

namespace ostrel {

class Clock;
class JsonApiParser;

/// The one implementation of the content services over the content API. Requests go out
/// through its own connector with the content API session; answers are decoded on a worker
/// thread and handed over on the GUI thread. It keeps no state between calls: nothing is
/// cached, merged or retried here. Once the adapter is gone its reads answer nothing more,
/// failures included, and ask for no further page or window. The failures of writes, and the
/// acknowledgements of those whose answer is not read, still arrive: they are the caller's record.
class ContentApiAdapter final : public VideoService,
                                public ShowsService,
                                public HomepageService,
                                public CollectionsService,
                                public ScheduleService,
                                public FavoriteService,
                                public WatchService,
                                public DebugService {
public:
    using SettingsSource = std::function<ContentApiSettings()>;

    ContentApiAdapter(const ContentApiCredentials& credentials, SettingsSource settings, const Clock& clock,
                      ErrorReport reportError = {});
    ~ContentApiAdapter() override;

    // VideoService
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

    // ShowsService
    void getShow(const std::string& urlAlias, Completion<ShowDetail> done) override;
    void getFavoriteShows(const std::vector<ShowFavoritesDTO>& favorites,
                          Completion<FavoriteShows> done) override;
    void getAvailableShows(std::optional<std::string> sort, std::map<std::string, ShowFilterValue> filters,
                           PageHandler<AvailableShowsPage> onPage) override;
    void getShowsFromCollectionByName(const std::string& name,
                                      Completion<NamedCollectionShows> done) override;

    // HomepageService, CollectionsService
    void getHomepageCollection(const std::string& name, int range,
                               Completion<HomepageCollection> done) override;
    void getCollectionOfCollections(const std::string& name, int range,
                                    Completion<CollectionOfCollections> done) override;
    void getParallelCollectionOfCollections(const std::string& prefix, int range,
                                            Completion<ParallelCollections> done) override;

    // ScheduleService
    void getSchedule(const std::string& stationCallsign, std::vector<DateRange> windows,
                     PageHandler<ScheduleWindow> onWindow) override;

    // FavoriteService
    void getShowFavorites(const std::string& userId,
                          PageHandler<ItemsPage<ShowFavoritesDTO>> onPage) override;
    void postShowFavorite(const std::string& userId, const std::optional<std::string>& showId,
                          Completion<ShowFavoritesDTO> done) override;
    void deleteShowFavorite(const FavoriteRef& favorite, Completion<void> done) override;
    void migrateShowFavorite(const std::string& fromUserId, const std::string& toUserId,
                             Completion<void> done) override;

    // WatchService
    void getWatches(const std::string& userId, PageHandler<ItemsPage<WatchDTO>> onPage) override;
    void saveWatch(const WatchDTO& watch, const std::string& userId, Completion<WatchDTO> done) override;

    // DebugService
    std::string getRawResponse(const std::string& endpoint, std::function<void(std::string)> onSuccess,
                               std::function<void(std::string)> onFailure) override;

    /// The four "filter[tveAuthWindow]" entries of the step that holds now, or none when
    /// windows are switched off.
    std::map<std::string, std::string> tveAuthWindowParameters(const ContentApiSettings& settings) const;

    /// How a parse failure reaches the caller: wrapped by the connector as serviceAPIError
    /// (throwing), or as the parser's own error (catching).
    enum class ParseFailure { wrapped, direct };

private:
    struct Shared;
    /// The shared state while the adapter is still there, or none.
    static std::shared_ptr<Shared> ifOpen(const std::weak_ptr<Shared>& weak);
    /// Hands a read's answer over on the GUI thread, unless the adapter is gone by then: its
    /// callers went with it.
    template <typename T>
    static void deliverWhileOpen(const std::weak_ptr<Shared>& weak, const Completion<T>& done,
                                 Result<T> result);
    /// Parses an answer on the worker that received it and hands `then` the shared state with
    /// the result. Nothing happens once the adapter is gone, for then no one waits for it.
    template <typename T, typename Then>
    static Result<void> decode(const std::weak_ptr<Shared>& weak, const QByteArray& body,
                               const std::string& seasonsType,
                               const std::function<Result<T>(JsonApiParser&)>& parse, Then then);

    // These take the shared state rather than `this`: a page that follows another is asked
    // for from a worker, where only the shared state is known to be alive.
    template <typename T>
    static void read(const std::shared_ptr<Shared>& shared, const Result<QUrl>& url, const Json& query,
                     ParseFailure form, std::function<Result<T>(JsonApiParser&)> parse, Completion<T> done);
    /// A JSON:API write whose answer is parsed.
    template <typename T>
    static void write(const std::shared_ptr<Shared>& shared, const QUrl& url, const Json& document,
                      const HttpHeaders& headers, std::function<Result<T>(JsonApiParser&)> parse,
                      Completion<T> done);
    template <typename T>
    static void
    readPaged(const std::shared_ptr<Shared>& shared, const std::string& path,
              std::function<Json(const ContentApiSettings&, const QDateTime& now, int page)> query, int page,
              std::function<Result<std::vector<T>>(JsonApiParser&)> parse, PageHandler<ItemsPage<T>> onPage,
              std::source_location where);
    static void availableShowsPage(const std::shared_ptr<Shared>& shared, int page,
                                   std::optional<std::string> sort,
                                   std::map<std::string, ShowFilterValue> filters,
                                   PageHandler<AvailableShowsPage> onPage);
    static void scheduleWindow(const std::shared_ptr<Shared>& shared, const std::string& callsign,
                               std::vector<DateRange> windows, PageHandler<ScheduleWindow> onWindow);
    static Result<QUrl> endpoint(const ContentApiSettings& settings, const std::string& path,
                                 std::source_location where, const char* summary = nullptr);
    static Json videoQueryBase(bool withShows);
    static void addEpisodeTypeFilter(Json& query, const ContentApiSettings& settings, bool clipsOperator);
    static std::map<std::string, std::string> tveWindow(const Shared& shared,
                                                        const ContentApiSettings& settings);
    void addTveWindow(Json& query, const ContentApiSettings& settings) const;
    void postNewWatch(const WatchDTO& watch, const std::string& userId, Completion<WatchDTO> done) const;
    void updateWatch(const WatchDTO& watch, const std::string& userId, Completion<WatchDTO> done) const;

    std::shared_ptr<Shared> m_shared;
};

/// Whether an id can stand as one path segment: no "/", "?", "#", "%" or "\\", not "." or "..",
/// not empty. Anything else could send a request, a DELETE included, somewhere else.
bool isSafePathSegment(std::string_view id);

} // namespace ostrel
