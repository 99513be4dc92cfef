/*
 * Reads shows in four ways: one by its alias, a user's favorites by id, the whole list page by
 * page, and those of a named collection. Each operation takes the current settings, builds a query
 * and a path, and gives read a parser that gathers the parts of the answer into one result. The
 * parser runs on a worker and the completion on the GUI thread; a failure found before sending is
 * answered within the call. Only the list needs several requests, and each of its pages starts the
 * next from inside its own parser.
 */
#include "api/ContentApiPipeline.h"
#include "foundation/Text.h"

#include <QThreadPool>

#include <set>

namespace ostrel {
namespace {

// Related records the server is asked to send along with the show, so that getShow needs one
// request. A dotted path reaches a record through another one: the image of iosProperties, for
// example. The parseIncluded calls in getShow pick such records out of the answer.
constexpr const char* kShowInclude =
    "image,showKeyart,iosProperties,iosProperties.image,iosProperties.compactImage,"
    "iosProperties.showCollection,aggregates";

// Writes a filter value as query text: true becomes "1", 42 becomes "42" and a string stays as it
// is. The final std::get throws if the value holds a type not tested above, so a type added to
// ShowFilterValue needs its own branch here.
std::string filterText(const ShowFilterValue& value) {
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "1" : "0";
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    return std::get<std::string>(value);
}

} // namespace

void ContentApiAdapter::getShow(const std::string& urlAlias, Completion<ShowDetail> done) {
    const ContentApiSettings settings = m_shared->settings();
    const Json query = {
        {"fields[shows]", ShowDTO::fields}, {"fields[aggregatesShowProperties]", settings.showSeasonsType},
        {"include", kShowInclude},          {"derivatives", ImageDTO::derivativesParameter()},
        {"filter[urlAlias]", urlAlias},     {"filter[active]", "1"}};
    // With ParseFailure::wrapped a parse error is returned to the connector as the outcome of the
    // body handler, instead of being delivered to done as it stands.
    read<ShowDetail>(
        m_shared,
        endpoint(settings, settings.useMockServices ? "show-detail" : "shows",
                 std::source_location::current()),
        query, ParseFailure::wrapped,
        [](JsonApiParser& parser) -> Result<ShowDetail> {
            // Filled step by step; the first part that cannot be parsed ends the work with its
            // error, so the caller never receives a half-filled detail.
            ShowDetail detail;
            auto show = parser.parseShow();
            if (!show)
                return show.error();
            detail.show = std::move(show).value();
            auto images = parser.parseIncludedImages();
            if (!images)
                return images.error();
            detail.images = std::move(images).value();
            auto aggregates = parser.parseIncludedShowAggregates();
            if (!aggregates)
                return aggregates.error();
            detail.aggregates = std::move(aggregates).value();
            auto ios = parser.parseIncludedIOSProperties();
            if (!ios)
                return ios.error();
            detail.iosProperties = std::move(ios).value();
            auto tvos = parser.parseIncludedShowTVOSProperties();
            if (!tvos)
                return tvos.error();
            detail.tvosProperties = std::move(tvos).value();
            auto collections = parser.parseIncludedCollections(false);
            if (!collections)
                return collections.error();
            detail.collections = std::move(collections).value();
            return detail;
        },
        std::move(done));
}

void ContentApiAdapter::getFavoriteShows(const std::vector<ShowFavoritesDTO>& favorites,
                                         Completion<FavoriteShows> done) {
    const ContentApiSettings settings = m_shared->settings();
    std::set<std::string> ids; // sorted as plain text, so "20" comes before "3"
    // Favorites without a show id are skipped and the set drops repeats: shows 3, 20 and 3 again
    // leave two ids.
    for (const auto& favorite : favorites)
        if (favorite.showID && !favorite.showID->empty())
            ids.insert(*favorite.showID);
    auto joined = adapter::joinedIds(ids);
    // The result has two layers. An error means an id could leave the path segment, and the whole
    // call fails rather than dropping that id.
    if (!joined) {
        done(joined.error());
        return;
    }
    // No usable id is not a failure: the answer is an empty result, and no request is sent.
    if (!joined.value()) {
        done(FavoriteShows{});
        return;
    }
    const Json query = {{"fields[shows]", ShowDTO::fields},
                        {"fields[aggregatesShowProperties]", settings.showSeasonsType},
                        {"include", "aggregates"}};
    // The first * opens the Result and the second the optional inside it; the two checks above
    // make both valid.
    read<FavoriteShows>(
        m_shared, endpoint(settings, "shows/" + **joined, std::source_location::current()), query,
        ParseFailure::wrapped,
        [](JsonApiParser& parser) -> Result<FavoriteShows> {
            auto shows = parser.parseShows();
            if (!shows)
                return shows.error();
            auto aggregates = parser.parseIncludedShowAggregates();
            if (!aggregates)
                return aggregates.error();
            return FavoriteShows{std::move(shows).value(), std::move(aggregates).value()};
        },
        std::move(done));
}

void ContentApiAdapter::getAvailableShows(std::optional<std::string> sort,
                                          std::map<std::string, ShowFilterValue> filters,
                                          PageHandler<AvailableShowsPage> onPage) {
    filters["active"] = true; // only active shows, whatever the caller asked
    availableShowsPage(m_shared, 1, std::move(sort), std::move(filters), std::move(onPage));
}

// Requests one page and, if the answer names a next one, arranges the request for page + 1 with
// the same sort and filters. The settings are read again for each page, so the mock choice and the
// base URL may change between pages.
void ContentApiAdapter::availableShowsPage(const std::shared_ptr<Shared>& shared, int page,
                                           std::optional<std::string> sort,
                                           std::map<std::string, ShowFilterValue> filters,
                                           PageHandler<AvailableShowsPage> onPage) {
    const ContentApiSettings settings = shared->settings();
    Json query = {{"fields[shows]", ShowDTO::fields},
                  {"fields[images]", ImageDTO::fields},
                  {"include", "image"},
                  {"derivatives", ImageDTO::derivativesParameter()},
                  {"page[number]", std::to_string(page)}};
    // The entry "active" set to true becomes filter[active] with the value "1".
    for (const auto& [key, value] : filters)
        query["filter[" + key + "]"] = filterText(value);
    if (sort)
        query["sort"] = *sort;
    const bool mock = settings.useMockServices;
    std::weak_ptr<Shared> weak = shared;
    read<AvailableShowsPage>(
        shared, endpoint(settings, mock ? "all-shows" : "shows", std::source_location::current()), query,
        ParseFailure::wrapped,
        [weak, mock, page, sort, filters, onPage](JsonApiParser& parser) -> Result<AvailableShowsPage> {
            AvailableShowsPage result;
            auto shows = parser.parseShows();
            if (!shows)
                return shows.error();
            result.shows = std::move(shows).value();
            auto images = parser.parseIncludedImages();
            if (!images)
                return images.error();
            result.images = std::move(images).value();
            auto tvos = parser.parseIncludedTVOSProperties();
            if (!tvos)
                return tvos.error();
            result.tvosProperties = std::move(tvos).value();
            // Mock services have their next link ignored, so their list ends after one page.
            // Otherwise the link only tells whether another page exists; its address is not used,
            // since the next request is built from the page number.
            auto next = mock ? Result<std::optional<std::string>>(std::nullopt) : parser.parseNextLink();
            if (!next)
                return next.error();
            // Reached only when every part above was parsed, so a page that fails never causes a
            // request for the one after it.
            result.isComplete = !next->has_value();
            if (!result.isComplete) {
                // Asked from the GUI thread, which also hands this page over right after:
                // the pages reach the caller one at a time and in order.
                CallbackQueue::mainThread().post([weak, page, sort, filters, onPage] {
                    // Looked up when the posted task runs, not when it is queued: an adapter
                    // closed in between sends no further request.
                    if (auto alive = ifOpen(weak))
                        availableShowsPage(alive, page + 1, sort, filters, onPage);
                });
            }
            return result;
        },
        onPage);
}

// Finds a collection by its name and returns it with its shows and their aggregates. The name
// travels in the query, not in the path, so it needs no path segment check.
void ContentApiAdapter::getShowsFromCollectionByName(const std::string& name,
                                                     Completion<NamedCollectionShows> done) {
    const ContentApiSettings settings = m_shared->settings();
    Json query = {{"fields[shows]", ShowDTO::fields},
                  {"fields[aggregatesShowProperties]", settings.showSeasonsType},
                  {"fields[collections]", CollectionDTO::fields},
                  {"include", "shows,shows.aggregates"},
                  {"filter[name]", name}};
    std::string path = "collections";
    if (settings.useMockServices) {
        // A null query makes read pass no query at all to the connector; with mock services the
        // path alone selects the answer.
        query = Json();
        const std::string lower = text::asciiLowercase(name);
        // Tested before "clips", so a name with both words takes the episodes path. "Full
        // Episodes" gives "collections-episodes", "Top Clips" gives "collections-clips", and a
        // name with neither stays at "collections".
        if (lower.find("episodes") != std::string::npos)
            path = "collections-episodes";
        else if (lower.find("clips") != std::string::npos)
            path = "collections-clips";
    }
    read<NamedCollectionShows>(
        m_shared, endpoint(settings, path, std::source_location::current()), query, ParseFailure::wrapped,
        [](JsonApiParser& parser) -> Result<NamedCollectionShows> {
            auto collection = parser.parseCollection();
            if (!collection)
                return collection.error();
            auto shows = parser.parseIncludedShows();
            if (!shows)
                return shows.error();
            auto aggregates = parser.parseIncludedShowAggregates();
            if (!aggregates)
                return aggregates.error();
            // Built before the last properties are read, because those are applied in place to the
            // shows it holds.
            NamedCollectionShows result{std::move(collection).value(), std::move(shows).value(),
                                        std::move(aggregates).value()};
            // Shows keep what they have when the properties cannot be read.
            if (auto tvos = parser.parseIncludedTVOSProperties())
                for (auto& [id, show] : result.shows)
                    show.resolveTVOSProperties(tvos.value());
            return result;
        },
        std::move(done));
}

} // namespace ostrel
