/*
 * Splits one response body into primary resources, included resources, links and meta, then turns
 * the resources into typed records on request. parse comes first and moves the parts out of the
 * JSON tree; the typed methods pair a type name with a decoder and leave selecting, decoding and
 * removing to walk. A successful call takes its resources out of the list, so the same call made
 * again finds none. The single-record methods build on the list ones and consume the whole type
 * too.
 */
#include "api/JsonApiParser.h"

#include "foundation/ErrorDefinitions.h"

namespace ostrel {

using namespace jsonread;

Result<JsonApiParser> JsonApiParser::parse(const QByteArray& body, ParseContext context) {
    auto root = json::parse(std::string_view(body.constData(), std::size_t(body.size())));
    if (!root)
        return root.error();
    return capture<JsonApiParser>([&] {
        JsonApiParser parser;
        parser.m_context = std::move(context);
        Json& doc = root.value();
        // Stays null when the body is no object or has no "data"; the object call below then
        // throws before *data is reached.
        Json* data = doc.is_object() && doc.contains("data") ? &doc["data"] : nullptr;
        if (data && data->is_array()) {
            parser.m_parents.reserve(data->size());
            for (auto& resource : *data)
                parser.m_parents.push_back(std::move(resource));
        } else {
            object(doc, {"data"}); // throws the reader's error unless an object
            parser.m_parents.push_back(std::move(*data));
        }
        // An absent key leaves the member at its default, an empty list or object, so later calls
        // simply find nothing there.
        if (array(doc, {"included"}, Mode::missingTolerant)) {
            Json& included = doc["included"];
            parser.m_includes.reserve(included.size());
            for (auto& resource : included)
                parser.m_includes.push_back(std::move(resource));
        }
        if (object(doc, {"links"}, Mode::missingTolerant))
            parser.m_links = std::move(doc["links"]);
        if (object(doc, {"meta"}, Mode::missingTolerant))
            parser.m_meta = std::move(doc["meta"]);
        return parser;
    });
}

// A resource that is no object or has no text type is logged and counts as no match. It stays in
// its list, so later extractions from that list log it again.
bool JsonApiParser::hasType(const Json& resource, std::string_view type) {
    const Json* t = resource.is_object() ? json::member(resource, "type") : nullptr;
    if (!t || !t->is_string()) {
        logAppError(
            parseError().makeError("Unable to parse includes for " + std::string(type), {},
                                   parseError().makeError("Resource \"type\" is missing or not a text")));
        return false;
    }
    return t->get_ref<const std::string&>() == type;
}

AppError JsonApiParser::walkFailure(const AppError& cause) {
    return parseError().makeError(std::nullopt, {}, cause);
}

// The extraction has already succeeded when the count is checked. With two videos the call fails
// with "Expected to find 1 video, instead found 2", and both are gone from the parents.
template <typename T> Result<T> JsonApiParser::exactlyOne(Result<std::vector<T>> list, const char* what) {
    if (!list)
        return list.error();
    if (list->size() != 1)
        return parseError().makeError("Expected to find 1 " + std::string(what) + ", instead found " +
                                      std::to_string(list->size()));
    return std::move(list->front());
}

// Unlike exactlyOne, this accepts extra records and discards them; only a failed extraction or an
// empty list is an error.
template <typename T> Result<T> JsonApiParser::firstOf(Result<std::vector<T>> list) {
    if (!list)
        return list.error();
    if (list->empty())
        return parseError().makeError();
    return std::move(list->front());
}

Result<std::vector<VideoDTO>> JsonApiParser::parseVideos() {
    const ErrorReport report = m_context.report;
    // The decoder may hold the local report by reference because walk calls it before this method
    // returns.
    return parseParentEntities<VideoDTO>(VideoDTO::resourceType, false,
                                         [&](const Json& j) { return VideoDTO::decode(j, report); });
}
Result<VideoDTO> JsonApiParser::parseVideo() {
    return exactlyOne(parseVideos(), "video");
}
Result<ById<VideoDTO>> JsonApiParser::parseIncludedVideos() {
    const ErrorReport report = m_context.report;
    return parseIncludes<VideoDTO>(VideoDTO::resourceType, false,
                                   [&](const Json& j) { return VideoDTO::decode(j, report); });
}
Result<std::vector<ShowDTO>> JsonApiParser::parseShows() {
    return parseParentEntities<ShowDTO>(ShowDTO::resourceType, false, &ShowDTO::decode);
}
Result<ShowDTO> JsonApiParser::parseShow() {
    return exactlyOne(parseShows(), "show");
}
// When two included shows share an id, the later one replaces the earlier in the map.
Result<ById<ShowDTO>> JsonApiParser::parseIncludedShows() {
    return parseIncludes<ShowDTO>(ShowDTO::resourceType, false, &ShowDTO::decode);
}
// With failSafely, a collection that fails to decode is dropped and the rest are kept, but one
// that decodes and has no text id still fails the call.
Result<std::vector<CollectionDTO>> JsonApiParser::parseCollections(bool failSafely) {
    return parseParentEntities<CollectionDTO>(CollectionDTO::resourceType, failSafely,
                                              &CollectionDTO::decode);
}
Result<CollectionDTO> JsonApiParser::parseCollection() {
    return exactlyOne(parseCollections(false), "collection");
}
Result<ById<CollectionDTO>> JsonApiParser::parseIncludedCollections(bool failSafely) {
    return parseIncludes<CollectionDTO>(CollectionDTO::resourceType, failSafely, &CollectionDTO::decode);
}
Result<ById<ImageDTO>> JsonApiParser::parseIncludedImages() {
    return parseIncludes<ImageDTO>(ImageDTO::resourceType, false, &ImageDTO::decode);
}
Result<ById<SlideDTO>> JsonApiParser::parseIncludedSlides() {
    return parseIncludes<SlideDTO>(SlideDTO::resourceType, false, &SlideDTO::decode);
}
Result<ById<IOSSlideDTO>> JsonApiParser::parseIncludedIOSSlides() {
    return parseIncludes<IOSSlideDTO>(IOSSlideDTO::resourceType, false, &IOSSlideDTO::decode);
}
Result<ById<IOSPropertiesDTO>> JsonApiParser::parseIncludedIOSProperties() {
    return parseIncludes<IOSPropertiesDTO>("iosProperties", false, &IOSPropertiesDTO::decode);
}
Result<ById<TVOSPropertiesDTO>> JsonApiParser::parseIncludedTVOSProperties() {
    return parseIncludes<TVOSPropertiesDTO>("tvosProperties", false, &TVOSPropertiesDTO::decode);
}
Result<std::vector<ScheduleDTO>> JsonApiParser::parseSchedules() {
    return parseParentEntities<ScheduleDTO>(ScheduleDTO::resourceType, false, &ScheduleDTO::decode);
}
Result<ById<ProgramDTO>> JsonApiParser::parseIncludedPrograms() {
    return parseIncludes<ProgramDTO>(ProgramDTO::entityType, false, &ProgramDTO::decode);
}
Result<std::vector<WatchDTO>> JsonApiParser::parseWatches() {
    return parseParentEntities<WatchDTO>(WatchDTO::resourceType, false, &WatchDTO::decode);
}
Result<WatchDTO> JsonApiParser::parseWatch() {
    return firstOf(parseWatches());
}
Result<std::vector<ShowFavoritesDTO>> JsonApiParser::parseFavorites() {
    return parseParentEntities<ShowFavoritesDTO>(ShowFavoritesDTO::resourceType, false,
                                                 &ShowFavoritesDTO::decode);
}
Result<ShowFavoritesDTO> JsonApiParser::parseFavorite() {
    return firstOf(parseFavorites());
}
Result<ById<ShowAggregate>> JsonApiParser::parseIncludedShowAggregates() {
    // The attribute to read is set by the context, "videoSeasons" unless the caller chose another.
    const std::string attribute = m_context.seasonsAttribute;
    return parseIncludes<ShowAggregate>("aggregatesShowProperties", false, [&](const Json& j) {
        return parseIdentifierAndIntegerArray(j, attribute);
    });
}

// m_links is an empty object when the response had no links, so "next" is then just absent. A null
// "next" is an error, as missingTolerant excuses only a missing key.
Result<std::optional<std::string>> JsonApiParser::parseNextLink() const {
    return capture<std::optional<std::string>>(
        [&] { return text(m_links, {"next"}, Mode::missingTolerant); });
}

Result<std::int64_t> JsonApiParser::parseCount() const {
    if (!m_meta.contains("count"))
        return parseError().makeError("Did not find expected 'count' metadata");
    // A count of 12.0 or one above INT64_MAX fails here, since the integer reader takes neither.
    return capture<std::int64_t>([&] { return integer(m_meta, {"count"}); });
}

Result<ShowAggregate> parseIdentifierAndIntegerArray(const Json& resource, const std::string& attribute) {
    return capture<ShowAggregate>([&] {
        ShowAggregate aggregate;
        aggregate.id = text(resource, {"id"});
        const Json* attributes = json::object(resource, "attributes");
        const Json* list = attributes ? json::array(*attributes, attribute) : nullptr;
        // Without the list seasons stays none, while an empty list gives an empty vector.
        if (list) {
            std::vector<std::int64_t> seasons;
            // Elements that don't fit are skipped, not reported: [1, "x", 9223372036854775808, 3]
            // gives 1 and 3. The unsigned range is tested before get, which would turn the large
            // value negative.
            for (const auto& element : *list)
                if (json::isInteger(element) && !(element.is_number_unsigned() &&
                                                  element.get<std::uint64_t>() > std::uint64_t(INT64_MAX)))
                    seasons.push_back(element.get<std::int64_t>());
            aggregate.seasons = std::move(seasons);
        }
        return aggregate;
    });
}

} // namespace ostrel
