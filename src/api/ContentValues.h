#pragma once

#include "foundation/Json.h"
#include "foundation/Result.h"

#include <QDateTime>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

/// The content kinds, named as the content API names their resources.
enum class EntityType { collections, shows, videos, slides, images };
std::string_view rawValue(EntityType type);
std::optional<EntityType> entityTypeFromRaw(std::string_view raw);

/// What a cache read over a paged list holds: the items of every cached page, in page order.
template <typename T> struct CachedData {
    bool isComplete = false;
    std::optional<double> firstPageTimestamp;  // seconds since 1970
    std::optional<double> oldestPageTimestamp; // seconds since 1970
    std::vector<T> data;
    int numberOfPagesCached = 0;
};
/// Whole seconds from `timestamp` to `nowSecs`, toward zero; none without a stamp, and a stamp
/// that makes no usable age counts as very old.
std::optional<std::int64_t> pageAge(std::optional<double> timestamp, double nowSecs);

// Plain values of the versioned content road. They are built by the model builder from one
// document and its includes, and hold copies of everything they refer to.

struct ImageQo {
    std::string id;
};

struct TVOSPropertiesQo {
    std::string id;
    std::optional<std::string> gradientColorStart;
    std::optional<std::string> gradientColorEnd;
    std::optional<ImageQo> posterImage;
};

/// One social-media link of a show; equal by name alone.
struct SocialMediaQo {
    std::string name;
    std::optional<std::string> url;
    std::optional<std::string> handle;
    bool operator==(const SocialMediaQo& other) const { return name == other.name; }
};

class ModelBuilder;
class AlgoliaModelBuilder;

/// What the show value takes from a stored show.
struct StoredShowFields {
    std::optional<std::string> id, name, sortTitle, category, shortTitle, tuneIn, appTuneIn,
        gradientColorStart, gradientColorEnd, longShowDescription, shortShowDescription, genre, twitter,
        imageSixteenNine350x2;
    bool isFrontEndTV = false;
};

/// One show; equal by id alone.
struct ShowQo {
    std::optional<std::string> id;
    std::string seriesName;
    std::string sortTitle;
    std::optional<std::string> category, shortTitle, longDescription, shortDescription, tuneIn, appTuneIn;
    std::optional<std::string> gradientColorStart, gradientColorEnd;
    std::vector<std::string> genres;
    bool isFrontEndTV = false;
    bool isFeatured = false;
    std::optional<SocialMediaQo> twitter;
    std::optional<TVOSPropertiesQo> tvosProperties;
    std::optional<std::vector<std::int64_t>> seasonNumbersWithEpisodes, seasonNumbersWithSegments;
    std::optional<std::string> aggregatesSeasonNumbersWithEpisodesLink,
        aggregatesSeasonNumbersWithSegmentsLink;
    std::optional<QUrl> wideScreenImageURL;

    bool operator==(const ShowQo& other) const { return id == other.id; }

    static Result<ShowQo> fromV4(const Json& resource, ModelBuilder& builder);
    static Result<ShowQo> fromSearchHit(const Json& hit, const AlgoliaModelBuilder& builder);
    static Result<ShowQo> fromStored(const StoredShowFields& show);
    /// The show with its season numbers taken from the two aggregate documents.
    static ShowQo withSeasons(const ShowQo& show, const Json& episodesAggregate,
                              const Json& segmentsAggregate);
};

struct SeasonQo {
    std::int64_t seasonNumber = 0;
    std::string showId;
    ShowQo show;
    static Result<SeasonQo> fromV4(const Json& resource, ModelBuilder& builder);
};

struct EpisodeQo {
    std::string id;
    QDateTime airDate;
    std::int64_t episodeNumber = 0;
    std::optional<std::string> title, shortDescription;
    std::string seasonId;
    SeasonQo season;
    static Result<EpisodeQo> fromV4(const Json& resource, ModelBuilder& builder);
};

struct SegmentQo {
    std::string id;
    std::optional<std::string> title, shortDescription;
    std::string seasonId;
    SeasonQo season;
    static Result<SegmentQo> fromV4(const Json& resource, ModelBuilder& builder);
};

/// One video: a full episode with its episode part, or a segment (clip) with its segment part.
struct VideoQo {
    std::string id;
    std::string mpxGuid;
    bool isFullEpisode = false;
    std::optional<EpisodeQo> episode;
    std::optional<SegmentQo> segment;
    SeasonQo season;
    ShowQo show;

    std::optional<std::string> title() const;
    std::optional<std::string> shortDescription() const;
    std::optional<std::string> showTitle() const { return show.shortTitle; }
    static Result<VideoQo> fromV4(const Json& resource, ModelBuilder& builder);
};

} // namespace ostrel
