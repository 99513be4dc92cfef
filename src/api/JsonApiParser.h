#pragma once

#include "api/ContentServices.h"
#include "api/JsonRead.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// What decoding a response takes from the running app.
struct ParseContext {
    ErrorReport report;                            // bad video dates go here too
    std::string seasonsAttribute = "videoSeasons"; // "show_seasons_type"
};

/// One content API response as two lists of resources, taken out type by type. A successful
/// extraction removes every resource of its type from its list (decoded, or dropped when
/// failing safely); a failed one leaves the list as it was. Use from one thread at a time.
class JsonApiParser {
public:
    /// Fails when the body is no JSON, when "data" is neither a list nor an object, or when
    /// "included", "links" or "meta" is present with the wrong kind (null included).
    static Result<JsonApiParser> parse(const QByteArray& body, ParseContext context = {});

    template <typename T> using Decoder = std::function<Result<T>(const Json&)>;

    template <typename T>
    Result<std::vector<T>> parseParentEntities(std::string_view type, bool failSafely,
                                               const Decoder<T>& decode) {
        auto walked = walk(m_parents, type, failSafely, decode, false);
        if (!walked)
            return walked.error();
        return std::move(walked.value().inOrder);
    }

    template <typename T>
    Result<ById<T>> parseIncludes(std::string_view type, bool failSafely, const Decoder<T>& decode) {
        auto walked = walk(m_includes, type, failSafely, decode, true);
        if (!walked)
            return walked.error();
        return std::move(walked.value().byId);
    }

    Result<std::vector<VideoDTO>> parseVideos();
    Result<VideoDTO> parseVideo();
    Result<ById<VideoDTO>> parseIncludedVideos();
    Result<std::vector<ShowDTO>> parseShows();
    Result<ShowDTO> parseShow();
    Result<ById<ShowDTO>> parseIncludedShows();
    Result<std::vector<CollectionDTO>> parseCollections(bool failSafely = false);
    Result<CollectionDTO> parseCollection();
    Result<ById<CollectionDTO>> parseIncludedCollections(bool failSafely = false);
    Result<ById<ImageDTO>> parseIncludedImages();
    Result<ById<SlideDTO>> parseIncludedSlides();
    Result<ById<IOSSlideDTO>> parseIncludedIOSSlides();
    Result<ById<IOSPropertiesDTO>> parseIncludedIOSProperties();
    /// The show request's and the list requests' names for the same extraction.
    Result<ById<TVOSPropertiesDTO>> parseIncludedShowTVOSProperties() {
        return parseIncludedTVOSProperties();
    }
    Result<ById<TVOSPropertiesDTO>> parseIncludedTVOSProperties();
    Result<std::vector<ScheduleDTO>> parseSchedules();
    Result<ById<ProgramDTO>> parseIncludedPrograms();
    Result<std::vector<WatchDTO>> parseWatches();
    Result<WatchDTO> parseWatch();
    Result<std::vector<ShowFavoritesDTO>> parseFavorites();
    Result<ShowFavoritesDTO> parseFavorite();
    Result<ById<ShowAggregate>> parseIncludedShowAggregates();

    /// "links"."next" unchanged; none without it; fails when it is not text.
    Result<std::optional<std::string>> parseNextLink() const;
    /// "meta"."count"; fails without it.
    Result<std::int64_t> parseCount() const;

    const std::vector<Json>& unparsedParents() const { return m_parents; }
    const std::vector<Json>& unparsedIncludes() const { return m_includes; }

private:
    template <typename T> struct Walked {
        ById<T> byId;
        std::vector<T> inOrder;
    };

    /// The one extraction routine: select by "type", decode, key by "id". Only the form the
    /// caller keeps is built: by id for includes, in order for the primary resources.
    template <typename T>
    Result<Walked<T>> walk(std::vector<Json>& list, std::string_view type, bool failSafely,
                           const Decoder<T>& decode, bool byId) {
        Walked<T> out;
        std::vector<char> consumed(list.size(), 0);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& resource = list[i];
            if (!hasType(resource, type))
                continue;
            Result<T> record = decode(resource);
            if (!record) {
                if (failSafely) {
                    consumed[i] = 1;
                    continue;
                }
                return walkFailure(record.error());
            }
            const Json* id = resource.is_object() ? json::member(resource, "id") : nullptr;
            if (!id || !id->is_string())
                return walkFailure(jsonread::parseError().makeError("Resource of type " + std::string(type) +
                                                                    " has no text \"id\""));
            consumed[i] = 1;
            if (byId)
                out.byId.insert_or_assign(id->template get<std::string>(), std::move(record).value());
            else
                out.inOrder.push_back(std::move(record).value());
        }
        std::vector<Json> leftover;
        leftover.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!consumed[i])
                leftover.push_back(std::move(list[i]));
        list = std::move(leftover);
        return out;
    }

    static bool hasType(const Json& resource, std::string_view type);
    static AppError walkFailure(const AppError& cause);
    template <typename T> Result<T> exactlyOne(Result<std::vector<T>> list, const char* what);
    template <typename T> Result<T> firstOf(Result<std::vector<T>> list);

    ParseContext m_context;
    std::vector<Json> m_parents;
    std::vector<Json> m_includes;
    Json m_links = Json::object();
    Json m_meta = Json::object();
};

/// A show-aggregates resource: its id and the integers of `attribute` (none without it).
Result<ShowAggregate> parseIdentifierAndIntegerArray(const Json& resource, const std::string& attribute);

} // namespace ostrel
