/*
 * Fetches curated collections in three shapes: one homepage collection, one parent with its
 * children, and a numbered family of roots found by name prefix. Each method asks for the related
 * records in the same request through "include", then hands read() a parse function that gathers
 * them into one result. Parsing stops at the first extraction that fails, so a caller gets a
 * complete result or an error, not a partly filled one. The prefix variant also sorts and combines
 * its roots, which depends on media extracted earlier in the same function.
 */
#include "api/CollectionsPostProcessor.h"
#include "api/ContentApiPipeline.h"

namespace ostrel {
namespace {

// Each dotted path names a chain of relationships whose records should come along in the answer.
// The parse function in getHomepageCollection draws its slides, images and shows from these, so a
// path removed here leaves gaps there without a parse error to point at them.
constexpr const char* kHomepageInclude =
    "slides,slides.iosSlides,slides.iosSlides.image,slides.iosSlides.compactImage,slides.show";
constexpr const char* kIosInclude =
    "collections.shows.iosProperties,collections.shows.image,collections.shows.showKeyart,"
    "collections.shows.posterImage,collections.videos.image,collections.videos.show.iosProperties,"
    "collections.videos.show.image,collections.videos.show.showKeyart,collections.slides,"
    "collections.slides.iosSlides,collections.slides.iosSlides.image,collections.slides.iosSlides."
    "compactImage,"
    "collections.slides.show";
// "collections.images" matters beyond display: CollectionsPostProcessor::combine finds a root's
// poster through that child collection.
constexpr const char* kTvosInclude =
    "collections.shows.tvosProperties,collections.shows.image,collections.shows.showKeyart,"
    "collections.shows.posterImage,collections.videos.image,collections.videos.show.tvosProperties,"
    "collections.videos.show.image,collections.videos.show.showKeyart,collections.videos.show.posterImage,"
    "collections.images";

/// Moves a successful include extraction into `into`, or hands back its error.
template <typename T> std::optional<AppError> take(Result<T> extracted, T& into) {
    // The sense is the reverse of Result: a value means failure and nullopt means success, which
    // lets callers write "if (auto e = take(...)) return *e". On failure `into` keeps what it had.
    if (!extracted)
        return extracted.error();
    into = std::move(extracted).value();
    return std::nullopt;
}

/// The shows, videos, images and TV properties that a collection answer includes.
template <typename R> std::optional<AppError> takeIncludedMedia(JsonApiParser& parser, R& r) {
    // Works for any result type with shows, videos, images and tvosProperties members; what was
    // extracted before a failure stays in `r`, which the callers then discard.
    if (auto e = take(parser.parseIncludedShows(), r.shows))
        return e;
    if (auto e = take(parser.parseIncludedVideos(), r.videos))
        return e;
    if (auto e = take(parser.parseIncludedImages(), r.images))
        return e;
    return take(parser.parseIncludedTVOSProperties(), r.tvosProperties);
}

} // namespace

void ContentApiAdapter::getHomepageCollection(const std::string& name, int range,
                                              Completion<HomepageCollection> done) {
    // One settings snapshot serves the whole call, so a configuration change meanwhile does not
    // affect this request.
    const ContentApiSettings settings = m_shared->settings();
    const Json query = {{"fields[shows]", ShowDTO::fields},
                        {"fields[collections]", CollectionDTO::fields},
                        {"fields[images]", ImageDTO::fields},
                        {"filter[name]", name},
                        {"page[size]", std::to_string(range)},
                        {"include", kHomepageInclude},
                        {"derivatives", ImageDTO::derivativesParameter()}};
    // The endpoint is passed on as a Result, unchecked here, so read() receives a failed address
    // too. The source location is taken at this spot so that such a failure names this method.
    read<HomepageCollection>(
        m_shared, endpoint(settings, "collections", std::source_location::current()), query,
        ParseFailure::wrapped,
        [](JsonApiParser& parser) -> Result<HomepageCollection> {
            HomepageCollection r;
            if (auto e = take(parser.parseCollection(), r.collection))
                return *e;
            if (auto e = take(parser.parseIncludedSlides(), r.slides))
                return *e;
            if (auto e = take(parser.parseIncludedIOSSlides(), r.iosSlides))
                return *e;
            if (auto e = take(parser.parseIncludedImages(), r.images))
                return *e;
            if (auto e = take(parser.parseIncludedShows(), r.shows))
                return *e;
            return r;
        },
        std::move(done));
}

// Returns the parent and its children as separate records, with no sorting by name and no
// replacing of roots, unlike the prefix variant.
void ContentApiAdapter::getCollectionOfCollections(const std::string& name, int range,
                                                   Completion<CollectionOfCollections> done) {
    const ContentApiSettings settings = m_shared->settings();
    const Json query = {{"filter[name]", name},
                        {"page[size]", std::to_string(range)},
                        {"include", kIosInclude},
                        {"derivatives", ImageDTO::derivativesParameter()}};
    read<CollectionOfCollections>(
        m_shared, endpoint(settings, "collections", std::source_location::current()), query,
        ParseFailure::wrapped,
        [](JsonApiParser& parser) -> Result<CollectionOfCollections> {
            CollectionOfCollections r;
            if (auto e = take(parser.parseCollection(), r.parent))
                return *e;
            // Included records are keyed by id, which loses the curated order; the parent's
            // relationship restores it below.
            ById<CollectionDTO> included;
            if (auto e = take(parser.parseIncludedCollections(true), included))
                return *e;
            // Children follow the parent's list: ids 9, 4, 6 with no record for 6 give children 9
            // and 4. A parent without relationships, or without a "collections" entry, has no
            // children and is still a success.
            if (r.parent.relationships) {
                if (auto it = r.parent.relationships->find("collections");
                    it != r.parent.relationships->end())
                    for (const auto& datum : it->second.data)
                        if (auto child = included.find(datum.id); child != included.end())
                            r.children.push_back(child->second);
            }
            // The media are kept beside the collections instead of being attached to them, so
            // users of the result look them up by id.
            if (auto e = takeIncludedMedia(parser, r))
                return *e;
            if (auto e = take(parser.parseIncludedIOSSlides(), r.iosSlides))
                return *e;
            if (auto e = take(parser.parseIncludedSlides(), r.slides))
                return *e;
            LOG_DEBUG("done parsing");
            return r;
        },
        std::move(done));
}

// The server picks names that start with the prefix, and `range` limits how many it returns.
// Numbering is read only afterwards, so the order covers just the roots in this answer.
void ContentApiAdapter::getParallelCollectionOfCollections(const std::string& prefix, int range,
                                                           Completion<ParallelCollections> done) {
    const ContentApiSettings settings = m_shared->settings();
    const Json query = {{"filter[name][value]", prefix},
                        {"filter[name][operator]", "STARTS_WITH"},
                        {"page[size]", std::to_string(range)},
                        {"include", kTvosInclude},
                        {"derivatives", ImageDTO::derivativesParameter()}};
    // The prefix is captured by value because parsing happens after this call has returned.
    read<ParallelCollections>(
        m_shared, endpoint(settings, "collections", std::source_location::current()), query,
        ParseFailure::wrapped,
        [prefix](JsonApiParser& parser) -> Result<ParallelCollections> {
            ParallelCollections r;
            // `all` keeps the roots as answered, including those dropped from `roots`. With prefix
            // "Row ", the names "Row 2", "Row 1" and "Row x" stay in `all`, while sorting yields
            // 1, then 2.
            if (auto e = take(parser.parseCollections(true), r.all))
                return *e;
            std::vector<CollectionDTO> roots = CollectionsPostProcessor::sortedByNumericSuffix(r.all, prefix);
            // Has to run before combine(), which looks posters up in r.images, and before the loop
            // over the shows, which needs r.tvosProperties; either would otherwise work on empty
            // maps.
            if (auto e = takeIncludedMedia(parser, r))
                return *e;
            ById<CollectionDTO> included;
            if (auto e = take(parser.parseIncludedCollections(true), included))
                return *e;
            // From here `roots` holds content collections, not the roots themselves; a root
            // without a show or video collection is missing, so it can be shorter than the sorted
            // list.
            r.roots = CollectionsPostProcessor::combine(roots, included, r.images);
            // Updates the shows inside the result, hence the non-const reference; a copy would
            // lose the resolved properties.
            for (auto& [id, show] : r.shows)
                show.resolveTVOSProperties(r.tvosProperties);
            return r;
        },
        std::move(done));
}

} // namespace ostrel
