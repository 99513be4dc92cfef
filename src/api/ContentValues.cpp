/*
 * Builds the plain show, season, episode, segment and video values from API resources, search hits
 * and stored records, and holds the small conversions for entity names and page ages. The `fromV4`
 * functions run inside `capture`, so a failed read or a thrown error anywhere in them ends up as
 * the returned failure. A video finds its episode or segment among the includes, which in turn
 * asks the model builder for its season, and a season for its show. Each level copies the one
 * above it, so a finished value does not depend on the document or the builder.
 */
#include "api/ContentValues.h"

#include "api/JsonRead.h"
#include "api/ModelBuilder.h"
#include "api/VersionedApi.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <cmath>

namespace ostrel {

using namespace jsonread;

namespace {
// The rows must stay in the order of the enum, because `rawValue` uses the enum's number as the
// index. Inserting a kind in only one of the two places would shift the names.
constexpr std::pair<EntityType, std::string_view> kEntityTypes[] = {{EntityType::collections, "collections"},
                                                                    {EntityType::shows, "shows"},
                                                                    {EntityType::videos, "videos"},
                                                                    {EntityType::slides, "slides"},
                                                                    {EntityType::images, "images"}};

std::optional<std::string> optionalText(const Json& object, std::string_view key) {
    return json::string(object, key);
}

/// A text list that may be null (empty) but must be present.
std::vector<std::string> nullTolerantTexts(const Json& attributes, std::string_view key) {
    const Json* list = array(attributes, {key}, Mode::nullTolerant);
    if (!list)
        return {};
    // One entry that is not a text rejects the whole list; it is not skipped. `fail` must not
    // return, since `texts` is dereferenced right after it.
    auto texts = textList(list);
    if (!texts)
        fail("Value at " + std::string(key) + " holds a value that is not a text");
    return *texts;
}
} // namespace

std::string_view rawValue(EntityType type) {
    // With the present order `EntityType::videos` is 2 and reads the third row, "videos". There is
    // no range check, so the value must be one of the enum's own.
    return kEntityTypes[static_cast<int>(type)].second;
}

// The match is exact, including case, and an unknown name gives no type instead of a failure.
std::optional<EntityType> entityTypeFromRaw(std::string_view raw) {
    for (const auto& [type, text] : kEntityTypes)
        if (text == raw)
            return type;
    return std::nullopt;
}

std::optional<std::int64_t> pageAge(std::optional<double> timestamp, double nowSecs) {
    if (!timestamp)
        return std::nullopt;
    // Now 100.9 and a stamp of 40.2 give 60. A stamp ahead of the clock gives a negative age: now
    // 10 and stamp 12.5 give -2.
    const double age = std::trunc(nowSecs - *timestamp);
    // Casting a double outside the 64-bit range is undefined, so the bounds sit just inside its
    // limit of about 9.22e18. NaN and infinity are caught here too, and even a hugely negative age
    // is answered with the maximum.
    if (!std::isfinite(age) || age >= 9.2e18 || age <= -9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(age);
}

Result<ShowQo> ShowQo::fromV4(const Json& resource, ModelBuilder& builder) {
    return capture<ShowQo>([&] {
        ShowQo s;
        s.id = text(resource, {"id"});
        // A reference into `resource`, so the attributes are not copied, and `resource` has to
        // stay alive while the fields are read.
        const Json& a = object(resource, {"attributes"});
        s.seriesName = text(a, {"seriesName"});
        s.sortTitle = text(a, {"sortTitle"});
        s.category = optionalText(a, "category");
        s.shortTitle = optionalText(a, "shortTitle");
        s.longDescription = optionalText(a, "longDescription");
        s.shortDescription = optionalText(a, "shortDescription");
        s.tuneIn = optionalText(a, "tuneIn");
        s.appTuneIn = optionalText(a, "appTuneIn");
        s.gradientColorStart = text(a, {"colors", "background", "gradient_1"}, Mode::nullTolerant);
        s.gradientColorEnd = text(a, {"colors", "background", "gradient_2"}, Mode::nullTolerant);
        s.genres = nullTolerantTexts(a, "genres");
        const auto frontEnds = nullTolerantTexts(a, "frontEnds");
        // Only an entry that is exactly "tv" counts: "web", "tv" gives true, while a null list
        // arrives here empty and gives false.
        s.isFrontEndTV = std::find(frontEnds.begin(), frontEnds.end(), "tv") != frontEnds.end();
        auto social = builder.socialMediaByName(array(a, {"socialMedia"}, Mode::missingTolerant));
        if (!social)
            throw social.error();
        // The key is matched with its capital T. A show without such a link is still built, with
        // `twitter` left empty.
        if (auto it = social->find("Twitter"); it != social->end())
            s.twitter = it->second;
        // Client properties only reach the debug log.
        if (auto tvos = singleChildId(resource, "clientProperties"))
            LOG_DEBUG("tvosClientProperties: " + *tvos);
        s.aggregatesSeasonNumbersWithEpisodesLink =
            text(resource, {"links", "aggregatesSeasonNumbersWithEpisodes"}, Mode::nullTolerant);
        s.aggregatesSeasonNumbersWithSegmentsLink =
            text(resource, {"links", "aggregatesSeasonNumbersWithSegments"}, Mode::nullTolerant);
        return s;
    });
}

// Works without `capture`: the two required fields are checked by hand and their failures returned
// directly, sort title first.
Result<ShowQo> ShowQo::fromSearchHit(const Json& hit, const AlgoliaModelBuilder& builder) {
    ShowQo s;
    s.isFeatured = getters::getBool(hit, "featured", false);
    auto sortTitle = getters::getStringRequired(hit, "sortTitle");
    if (!sortTitle)
        return sortTitle.error();
    s.sortTitle = std::move(sortTitle).value();
    s.tuneIn = getters::getString(hit, "tuneIn");
    auto alias = getters::getStringRequired(hit, "urlAlias");
    if (!alias)
        return alias.error();
    // The URL alias serves as the series name here, while the hit's title goes to `shortTitle`.
    s.seriesName = std::move(alias).value();
    s.shortTitle = getters::getString(hit, "title");
    // Copied from the line above, so `shortTitle` has to be set first.
    s.appTuneIn = s.shortTitle;
    s.longDescription = getters::getString(hit, "longDescription");
    s.shortDescription = getters::getString(hit, "shortDescription");
    s.genres = getters::getStringArray(hit, "genres");
    s.id = getters::getString(hit, "objectID", "");
    const Json colors =
        getters::getDictionary(getters::getDictionary(hit, "tvosBackgroundColors"), "background");
    s.gradientColorStart = getters::getString(colors, "gradient_1");
    s.gradientColorEnd = getters::getString(colors, "gradient_2");
    s.wideScreenImageURL =
        builder.imageURL(getters::getString(getters::getDictionary(hit, "images"), "path"));
    // Set for every hit; unlike in `fromV4`, no front-end list is consulted.
    s.isFrontEndTV = true;
    return s;
}

Result<ShowQo> ShowQo::fromStored(const StoredShowFields& show) {
    auto required = [](const std::optional<std::string>& value, const char* label) -> Result<std::string> {
        if (value)
            return *value;
        return AllErrorDefinitions::dataModelError.makeError("Required value was null: " +
                                                             std::string(label));
    };
    // Only the id and the name are required. The id is checked first, so a record lacking both
    // reports "show.id".
    auto id = required(show.id, "show.id");
    if (!id)
        return id.error();
    auto name = required(show.name, "show.name");
    if (!name)
        return name.error();
    ShowQo s;
    s.id = id.value();
    s.seriesName = name.value();
    s.sortTitle = show.sortTitle.value_or("");
    s.category = show.category;
    s.shortTitle = show.shortTitle;
    s.tuneIn = show.tuneIn;
    s.appTuneIn = show.appTuneIn;
    s.gradientColorStart = show.gradientColorStart;
    s.gradientColorEnd = show.gradientColorEnd;
    s.longDescription = show.longShowDescription;
    s.shortDescription = show.shortShowDescription;
    // The stored record has at most one genre, which becomes a list of one; without it the list
    // stays empty.
    if (show.genre)
        s.genres = {*show.genre};
    s.isFrontEndTV = show.isFrontEndTV;
    // The stored text goes into `url`, and `handle` stays empty.
    if (show.twitter)
        s.twitter = SocialMediaQo{"twitter", show.twitter, std::nullopt};
    if (show.imageSixteenNine350x2) {
        // Strict parsing refuses malformed addresses where the default mode would try to repair
        // them. A refused or empty address only leaves the image out; the show is still returned.
        QUrl url(QString::fromStdString(*show.imageSixteenNine350x2), QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty())
            s.wideScreenImageURL = url;
    }
    return s;
}

ShowQo ShowQo::withSeasons(const ShowQo& show, const Json& episodes, const Json& segments) {
    ShowQo s = show;
    // The aggregates are keyed by show id. A show without an id or without an entry gets a list
    // that is present but empty, which differs from the unset list of a show that never came
    // through here: id "7" against an aggregate holding only "9" gives an empty list.
    auto seasons = [&](const Json& aggregate) {
        const Json* entry = show.id ? json::member(aggregate, *show.id) : nullptr;
        return entry ? intArray(*entry, VersionedConstants::connectedTvDevice) : std::vector<std::int64_t>{};
    };
    s.seasonNumbersWithEpisodes = seasons(episodes);
    s.seasonNumbersWithSegments = seasons(segments);
    return s;
}

Result<SeasonQo> SeasonQo::fromV4(const Json& resource, ModelBuilder& builder) {
    return capture<SeasonQo>([&] {
        SeasonQo season;
        season.seasonNumber = integer(resource, {"attributes", "seasonNumber"});
        season.showId = singleChildIdRequired(resource, "series");
        // The show must be among the includes the builder can resolve; otherwise the season fails
        // as a whole, and so does whatever is being built from it.
        auto show = builder.includedShow(season.showId);
        if (!show)
            throw show.error();
        season.show = std::move(show).value();
        return season;
    });
}

Result<EpisodeQo> EpisodeQo::fromV4(const Json& resource, ModelBuilder& builder) {
    return capture<EpisodeQo>([&] {
        EpisodeQo e;
        e.id = text(resource, {"id"});
        e.airDate = dateAttributeRequired(resource, "airDate");
        e.episodeNumber = integer(resource, {"attributes", "episodeNumber"});
        // Title and description may be missing, whereas the id, air date, episode number and
        // season are needed for an episode to be built.
        e.title = stringAttribute(resource, "title");
        e.shortDescription = stringAttribute(resource, "shortDescription");
        e.seasonId = singleChildIdRequired(resource, "season");
        auto season = builder.includedSeason(e.seasonId);
        if (!season)
            throw season.error();
        e.season = std::move(season).value();
        return e;
    });
}

// Follows the same path as an episode but reads neither an air date nor an episode number.
Result<SegmentQo> SegmentQo::fromV4(const Json& resource, ModelBuilder& builder) {
    return capture<SegmentQo>([&] {
        SegmentQo s;
        s.id = text(resource, {"id"});
        s.title = stringAttribute(resource, "title");
        s.shortDescription = stringAttribute(resource, "shortDescription");
        s.seasonId = singleChildIdRequired(resource, "season");
        auto season = builder.includedSeason(s.seasonId);
        if (!season)
            throw season.error();
        s.season = std::move(season).value();
        return s;
    });
}

std::optional<std::string> VideoQo::title() const {
    // The flag alone picks the part. A full episode without an episode title gives none, even if a
    // segment were set.
    return isFullEpisode ? (episode ? episode->title : std::nullopt)
                         : (segment ? segment->title : std::nullopt);
}

std::optional<std::string> VideoQo::shortDescription() const {
    return isFullEpisode ? (episode ? episode->shortDescription : std::nullopt)
                         : (segment ? segment->shortDescription : std::nullopt);
}

Result<VideoQo> VideoQo::fromV4(const Json& resource, ModelBuilder& builder) {
    return capture<VideoQo>([&] {
        VideoQo v;
        v.id = text(resource, {"id"});
        const Json& a = object(resource, {"attributes"});
        v.mpxGuid = text(a, {"mpxGuid"});
        v.isFullEpisode = boolean(a, {"fullEpisode"});
        const char* part = v.isFullEpisode ? "episode" : "segment";
        // The optional lookup is used so that the error can name the video and the flag that led
        // to the expected part.
        const auto partId = singleChildId(resource, part);
        if (!partId)
            throw parseError().makeError(
                "Video has fullEpisode=" + std::string(v.isFullEpisode ? "true" : "false") + " but no " +
                    part + " id",
                "video id: " + v.id);
        // A null pointer means the id was given but its resource did not come with the document,
        // which is reported apart from a missing id.
        const Json* included = builder.included(*partId);
        if (!included)
            throw parseError().makeError("The " + std::string(part) + " " + *partId + " for video " + v.id +
                                         " was not present in the includes.");
        if (v.isFullEpisode) {
            auto episode = EpisodeQo::fromV4(*included, builder);
            if (!episode)
                throw episode.error();
            v.episode = std::move(episode).value();
            // Read from `v.episode`, because the local `episode` has just been moved from.
            v.season = v.episode->season;
        } else {
            auto segment = SegmentQo::fromV4(*included, builder);
            if (!segment)
                throw segment.error();
            v.segment = std::move(segment).value();
            v.season = v.segment->season;
        }
        // Must follow both branches, since `v.season` is filled there. The show now exists as
        // separate copies in the part's season, in `season` and in `show`, so replacing one, say
        // with the result of `withSeasons`, leaves the others as they were.
        v.show = v.season.show;
        return v;
    });
}

} // namespace ostrel
