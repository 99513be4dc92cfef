/*
 * Turns catalogue entries and stored user records into JSON:API resource objects, and turns a type
 * and id back into such an object. find() is the way in by id: it looks most types up in the
 * catalogue, leaves artwork to image(), and passes the parts of shows and slides to showPart().
 * The objects refer to each other only by ids built from one-based numbers, so the id shapes
 * written by show(), video() and slide() must match what image() and showPart() take apart. Two
 * fixed tables steer the output: the names each type has, and the sizes each image is offered in.
 */
#include "content/Resources.h"

#include "content/Dates.h"
#include "content/Names.h"
#include "content/Query.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sandbox::content {

namespace {

// The table is built on the first call and lives until the program ends, which is why schemaFor()
// can hand out pointers into it. Each row holds a type, its attribute names and its relationship
// names. show() fills its attributes straight from the "shows" row, so a name added there without
// a branch in showAttribute() appears as null in every show. The other builders write their names
// out by hand and must be kept in step with their rows.
const std::vector<TypeSchema>& schemas() {
    static const std::vector<TypeSchema> all = {
        {"shows",
         {"internalId", "urlAlias", "shortTitle", "sortTitle", "description", "shortDescription", "type",
          "active", "category", "genre", "tuneIn", "frontends", "social", "appTuneIn", "applyHighlight"},
         {"image", "showKeyart", "posterImage", "iosProperties", "tvosProperties", "aggregates"}},
        {"videos",
         {"internalId",   "guid",           "mediaId",       "description", "runTime",    "entitlement",
          "externalAdId", "showNavigation", "vChipRating",   "mediaUrl",    "embedUrl",   "permalink",
          "updated",      "seasonNumber",   "episodeNumber", "type",        "title",      "dayPart",
          "genre",        "available",      "expiration",    "airdate",     "categories", "ostrelAuthWindow",
          "tveAuthWindow"},
         {"image", "show"}},
        {"images",
         {"internalId", "displayName", "altText", "caption", "copyright", "credit", "keywords", "path",
          "derivatives"},
         {}},
        {"collections",
         {"name", "title", "displaySubTitle", "tagLine", "type"},
         {"shows", "videos", "slides", "collections", "images"}},
        {"slides",
         {"internalId", "label", "isTVESlide", "isCustomColor", "showName", "showColor", "tuneIn",
          "tuneInColor", "headline", "headlineColor", "description", "descriptionColor", "callToAction"},
         {"show", "iosSlides"}},
        {"iosSlides", {}, {"image", "compactImage"}},
        {"iosProperties", {"clientType"}, {"image", "compactImage", "showCollection"}},
        {"tvosProperties", {"clientType", "colors"}, {"posterImage"}},
        {"aggregatesShowProperties", {"videoSeasons", "clipSeasons"}, {}},
        {"schedules",
         {"startTime", "endTime", "label", "new", "audioDescription", "rating"},
         {"program", "series"}},
        {"programs", {"title", "longDescription"}, {}},
        {"favorites", {"userId", "device", "favoriteType", "updated"}, {"show"}},
        // The versioned endpoints' own vocabulary.
        {"series",
         {"seriesName", "sortTitle", "category", "shortTitle", "longDescription", "shortDescription",
          "tuneIn", "appTuneIn", "colors", "genres", "frontEnds", "socialMedia"},
         {"images", "keyArt", "origins", "clientProperties"}},
        {"clientProperties", {"clientType"}, {"primaryImages"}},
        {"episodes", {"airDate", "episodeNumber", "title", "shortDescription"}, {"season"}},
        {"segments", {"originalPublishDate", "title", "shortDescription"}, {"season"}},
        {"seasons", {"seasonNumber"}, {"series"}},
        {"watches",
         {"userId", "device", "platform", "created", "updated", "dateTimeWatched", "percentViewed",
          "watchDuration", "onContinueWatchingList", "mpxGUID", "show", "seasonNumber"},
         {"videos", "shows"}},
    };
    return all;
}

std::string colour(std::uint32_t rgb) {
    // Seven characters and the closing null fit exactly. The mask below keeps the value to six hex
    // digits; a larger number would otherwise be cut off at its last digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFF);
    return buf;
}

// Starts from an explicit array so that a video without windows gets an empty list instead of
// null.
Json windows(const std::vector<AuthWindow>& list) {
    auto out = Json::array();
    for (const auto& w : list)
        out.push_back({{"label", w.label},
                       {"type", w.type},
                       {"start", formatDate(w.start)},
                       {"end", formatDate(w.end)}});
    return out;
}

/// Splits "<prefix><number>-<rest>".
bool splitNumbered(const std::string& id, const std::string& prefix, int& number, std::string& rest) {
    if (id.rfind(prefix, 0) != 0)
        return false;
    const auto dash = id.find('-', prefix.size());
    if (dash == std::string::npos)
        return false;
    const std::string digits = id.substr(prefix.size(), dash - prefix.size());
    // Zero and leading zeros are refused, so "image-show-01-key" is not a second name for
    // "image-show-1-key", and callers can subtract one without going negative. Nine digits at most
    // keep the value below the limit of a 32-bit int, so std::stoi cannot throw.
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = std::stoi(digits);
    rest = id.substr(dash + 1);
    return !rest.empty();
}

} // namespace

// Gives null for a type without a row. The comparison is exact, including case. show() uses the
// result unchecked and so depends on the "shows" row being present.
const TypeSchema* schemaFor(const std::string& type) {
    for (const auto& s : schemas())
        if (s.type == type)
            return &s;
    return nullptr;
}

// Tells whether the name is a relationship of any type at all; it does not tell whether a
// particular type has it. That narrower question needs the row from schemaFor().
bool isRelationshipName(const std::string& name) {
    // The versioned videos share their type name with the others but relate to their parts.
    if (name == "episode" || name == "segment")
        return true;
    for (const auto& s : schemas())
        for (const auto& r : s.relationships)
            if (r == name)
                return true;
    return false;
}

// The width is the size in the name times its x factor: "size350.x2" is 700 wide, and at 16 to 9
// that makes 393.75, rounded to 394 high. The dots matter too, because image() turns each part of
// the name into one level of nested JSON.
const std::vector<DerivativeSize>& derivativeSizes() {
    static const std::vector<DerivativeSize> sizes = {
        {"landscape.widescreen.size1920.x1", 1920, 1080}, {"landscape.widescreen.size1024.x1", 1024, 576},
        {"landscape.widescreen.size640.x1", 640, 360},    {"landscape.widescreen.size640.x2", 1280, 720},
        {"landscape.widescreen.size350.x2", 700, 394},    {"landscape.fivefor.size1024.x1", 1024, 819},
        {"landscape.fivefor.size750.x1", 750, 600},       {"landscape.fivefor.size480.x2", 960, 768},
        {"portrait.square.size100.x2", 200, 200},
    };
    return sizes;
}

// Only a full name matches, and null means that the size is not offered.
const DerivativeSize* derivativeSize(const std::string& name) {
    for (const auto& d : derivativeSizes())
        if (name == d.name)
            return &d;
    return nullptr;
}

// The origin is joined to paths that start with a slash, so it is given without one at its end.
// The API base and the site address are joined to bare words such as "shows/" and "embed/", so
// both must end with a slash.
Resources::Resources(const Catalogue& catalogue, std::string origin, std::string apiBase, std::string site)
    : m_catalogue(catalogue)
    , m_origin(std::move(origin))
    , m_apiBase(std::move(apiBase))
    , m_site(std::move(site)) {}

// Only the exact entitlement "auth" selects the vod path; every other value, an empty one
// included, gets the clips path.
std::string Resources::mediaUrl(const Video& video) const {
    // Entitled episodes stream with a media token; free videos without one.
    return m_origin + (video.entitlement == "auth" ? "/media/vod/" : "/media/clips/") + video.guid +
           "/master.m3u8";
}

// The derivative name goes into the path unchanged, dots and all, as in
// "/images/artwork/image-show-1-key/portrait.square.size100.x2.jpg". image() also passes
// "original", which is not in the size table.
std::string Resources::artworkUrl(const std::string& imageId, const std::string& derivative) const {
    return m_origin + "/images/artwork/" + imageId + "/" + derivative + ".jpg";
}

Json Resources::identifier(const std::string& type, const std::string& id) {
    return {{"type", type}, {"id", id}};
}

// The type, id and name describe the owner and only shape the link: "shows", "show-3" and "image"
// end in "shows/show-3/relationships/image". The data is the target, either one identifier or an
// array of them for a relationship to many.
Json Resources::relationship(const std::string& type, const std::string& id, const std::string& name,
                             Json data) const {
    return {{"links", {{"self", m_apiBase + type + "/" + id + "/relationships/" + name}}},
            {"data", std::move(data)}};
}

// Maps one attribute name to its value. Some answers are the same for every show, such as "type"
// and "frontends". A name without a branch falls through to JSON null, which show() writes out
// like any other value.
Json Resources::showAttribute(const Show& s, const std::string& name) {
    if (name == "internalId")
        return s.internalId;
    if (name == "urlAlias")
        return s.alias;
    if (name == "shortTitle")
        return s.title;
    if (name == "sortTitle")
        return s.sortTitle;
    if (name == "description")
        return s.description;
    if (name == "shortDescription")
        return s.shortDescription;
    if (name == "type")
        return "Series";
    if (name == "active")
        return s.active;
    if (name == "category")
        return s.category;
    if (name == "genre")
        return s.genre;
    if (name == "tuneIn")
        return s.tuneIn;
    if (name == "frontends")
        return Json::array({"tv", "mobile"});
    if (name == "appTuneIn")
        return s.appTuneIn;
    if (name == "applyHighlight")
        return s.applyHighlight;
    if (name == "social") {
        // The handle comes from the title, not the alias, so a changed title changes all six
        // links.
        const std::string handle = slug(s.title);
        return {{"facebook", "https://facebook.example/" + handle},
                {"twitter", "https://twitter.example/" + handle},
                {"pinterest", "https://pinterest.example/" + handle},
                {"googleplus", "https://plus.example/" + handle},
                {"youtube", "https://youtube.example/" + handle},
                {"instagram", "https://instagram.example/" + handle}};
    }
    return nullptr;
}

Json Resources::show(const Show& s) const {
    // The catalogue counts shows from zero and the ids count from one: index 2 gives
    // "image-show-3-key", and image() subtracts one to find the same show again.
    const auto n = std::to_string(s.index + 1);
    Json attributes = Json::object();
    for (const auto& name : schemaFor("shows")->attributes)
        attributes[name] = showAttribute(s, name);
    // The endings "key", "keyart" and "poster" must stay among those image() accepts, or the links
    // lead to nothing. The name "aggregates" differs from its target type
    // "aggregatesShowProperties", which is the one find() has to be asked for.
    Json relationships = {
        {"image", relationship("shows", s.id, "image", identifier("images", "image-show-" + n + "-key"))},
        {"showKeyart",
         relationship("shows", s.id, "showKeyart", identifier("images", "image-show-" + n + "-keyart"))},
        {"posterImage",
         relationship("shows", s.id, "posterImage", identifier("images", "image-show-" + n + "-poster"))},
        {"iosProperties",
         relationship("shows", s.id, "iosProperties", identifier("iosProperties", "ios-properties-" + n))},
        {"tvosProperties",
         relationship("shows", s.id, "tvosProperties", identifier("tvosProperties", "tvos-properties-" + n))},
        {"aggregates", relationship("shows", s.id, "aggregates",
                                    identifier("aggregatesShowProperties", "aggregates-" + n))},
    };
    return {{"type", "shows"},
            {"id", s.id},
            {"attributes", std::move(attributes)},
            {"relationships", std::move(relationships)},
            {"links", {{"self", m_apiBase + "shows/" + s.id}}}};
}

Json Resources::video(const Video& v) const {
    // The show can be missing. The rating and genre then become null and the category is left as
    // "Series/" with no title after it.
    const Show* s = m_catalogue.show(v.showIndex);
    const std::string showTitle = s ? s->title : std::string();
    // Run time, season and episode are sent as strings, not numbers. An episode number of zero or
    // less means there is none and gives null. The "updated" value is the availability date, so
    // the two attributes are always equal.
    Json attributes = {
        {"internalId", v.internalId},
        {"guid", v.guid},
        {"mediaId", v.mediaId},
        {"description", v.description},
        {"runTime", std::to_string(v.runTime)},
        {"entitlement", v.entitlement},
        {"externalAdId", "ad-" + v.mediaId},
        {"showNavigation", true},
        {"vChipRating", s ? Json(s->rating) : Json()},
        {"mediaUrl", mediaUrl(v)},
        {"embedUrl", m_site + "embed/" + v.guid},
        {"permalink", m_catalogue.permalink(v, m_site)},
        {"updated", formatDate(v.available)},
        {"seasonNumber", std::to_string(v.season)},
        {"episodeNumber", v.episode > 0 ? Json(std::to_string(v.episode)) : Json()},
        {"type", v.type},
        {"title", v.title},
        {"dayPart", v.dayPart},
        {"genre", s ? Json(s->genre) : Json()},
        {"available", formatDate(v.available)},
        {"expiration", formatDate(v.expiration)},
        {"airdate", formatDate(v.airdate)},
        {"categories", Json::array({"Series/" + showTitle})},
        {"ostrelAuthWindow", windows(v.ostrelWindows)},
        {"tveAuthWindow", windows(v.tveWindows)},
    };
    // The image id repeats the two numbers of the video id: "image-video-2-7" makes image() look
    // up "video-2-7". It uses the video's own number, not its episode number.
    const auto showNumber = std::to_string(v.showIndex + 1);
    Json relationships = {
        {"image",
         relationship("videos", v.id, "image",
                      identifier("images", "image-video-" + showNumber + "-" + std::to_string(v.number)))},
        {"show", relationship("videos", v.id, "show", identifier("shows", "show-" + showNumber))},
    };
    return {{"type", "videos"},
            {"id", v.id},
            {"attributes", std::move(attributes)},
            {"relationships", std::move(relationships)},
            {"links", {{"self", m_apiBase + "videos/" + v.id}}}};
}

// Lists at most the given range of members, in their stored order. Empty texts are sent as null so
// that a client can tell them from real ones.
Json Resources::collection(const Collection& c, std::size_t range) const {
    Json attributes = {{"name", c.name},
                       {"title", c.title.empty() ? Json() : Json(c.title)},
                       {"displaySubTitle", c.subtitle.empty() ? Json() : Json(c.subtitle)},
                       {"tagLine", c.tagline.empty() ? Json() : Json(c.tagline)},
                       {"type", c.elementType}};
    Json relationships = Json::object();
    // All five relationships are always written, but only the one named by the element type gets
    // members. A collection of 12 shows with a range of 5 lists the first five under "shows" and
    // empty arrays under the other four.
    for (const std::string& name :
         std::array<std::string, 5>{"shows", "videos", "slides", "collections", "images"}) {
        auto data = Json::array();
        if (name == c.elementType)
            for (std::size_t i = 0; i < c.members.size() && i < range; ++i)
                data.push_back(identifier(name, c.members[i]));
        relationships[name] = relationship("collections", c.id, name, std::move(data));
    }
    return {{"type", "collections"},
            {"id", c.id},
            {"attributes", std::move(attributes)},
            {"relationships", std::move(relationships)},
            {"links", {{"self", m_apiBase + "collections/" + c.id}}}};
}

// Builds the slide with its show's title, tune-in text and colours, or with null and fixed colours
// when the show is not found.
Json Resources::slide(const Slide& slide) const {
    const Show* s = m_catalogue.show(slide.showIndex);
    std::string link = s ? m_site + "shows/" + s->alias : std::string();
    // The link starts as the show page and is replaced by a full episode that is free and already
    // available. The loop does not stop at a match, so the last one in catalogue order wins; with
    // no match the show page stays.
    if (slide.destinationType == "file:mpx_video_1" && s) {
        for (const auto& v : m_catalogue.videos(s->index))
            if (v.isFullEpisode() && v.entitlement == "free" && v.available <= m_catalogue.today())
                link = m_catalogue.permalink(v, m_site);
    }
    Json attributes = {
        {"internalId", 7000 + slide.number},
        {"label", slide.label},
        {"isTVESlide", false},
        {"isCustomColor", slide.number % 2 == 0},
        {"showName", s ? Json(s->title) : Json()},
        {"showColor", "#FFFFFF"},
        {"tuneIn", s ? Json(s->tuneIn) : Json()},
        {"tuneInColor", s ? colour(s->palette.glow) : "#E0E0E0"},
        {"headline", slide.headline},
        {"headlineColor", "#FFFFFF"},
        {"description", slide.description},
        {"descriptionColor", "#C8C8D0"},
        {"callToAction", Json::array({{{"ctaTitle", slide.ctaTitle},
                                       {"ctaLink", link},
                                       {"ctaColor", s ? colour(s->palette.accent) : "#FFFFFF"},
                                       {"destinationType", slide.destinationType}}})},
    };
    const auto n = std::to_string(slide.number);
    // The "iosSlides" data is an array even though it holds one entry, unlike "show", which is a
    // single identifier. The slide number is carried over, so slide 4 refers to "ios-slide-4",
    // which showPart() answers.
    Json relationships = {
        {"show", relationship("slides", slide.id, "show",
                              identifier("shows", "show-" + std::to_string(slide.showIndex + 1)))},
        {"iosSlides", relationship("slides", slide.id, "iosSlides",
                                   Json::array({identifier("iosSlides", "ios-slide-" + n)}))},
    };
    return {{"type", "slides"},
            {"id", slide.id},
            {"attributes", std::move(attributes)},
            {"relationships", std::move(relationships)}};
}

// An entry without a rating sends null.
Json Resources::schedule(const ScheduleEntry& e) const {
    Json attributes = {{"startTime", formatDate(e.start)},
                       {"endTime", formatDate(e.end)},
                       {"label", e.label},
                       {"new", e.isNew},
                       {"audioDescription", e.audioDescription},
                       {"rating", e.rating.empty() ? Json() : Json(e.rating)}};
    Json relationships = {
        {"program", relationship("schedules", e.id, "program", identifier("programs", e.programId))}};
    // The relationship is left out entirely when there is no series. Its target type is
    // "programs", as for the program itself, because find() answers both kinds of id under that
    // type.
    if (!e.seriesId.empty())
        relationships["series"] =
            relationship("schedules", e.id, "series", identifier("programs", e.seriesId));
    return {{"type", "schedules"},
            {"id", e.id},
            {"attributes", std::move(attributes)},
            {"relationships", std::move(relationships)}};
}

// The self link runs through the user's own path, so the user id is part of it. The update time is
// passed on as stored, without formatDate().
Json Resources::favorite(const Favorite& f) const {
    return {
        {"type", "favorites"},
        {"id", f.id},
        {"attributes",
         {{"userId", f.userId}, {"device", f.device}, {"favoriteType", "shows"}, {"updated", f.updated}}},
        {"relationships", {{"show", relationship("favorites", f.id, "show", identifier("shows", f.showId))}}},
        {"links", {{"self", m_apiBase + "users/" + f.userId + "/favorites/" + f.id}}}};
}

// Times are passed on as stored. The season is tested for being present, not for its value, so a
// stored zero is still sent as 0.
Json Resources::watch(const Watch& w) const {
    Json attributes = {{"userId", w.userId},
                       {"device", w.device},
                       {"platform", w.platform},
                       {"created", w.created},
                       {"updated", w.updated},
                       {"dateTimeWatched", w.dateTimeWatched},
                       {"percentViewed", w.percentViewed},
                       {"watchDuration", w.watchDuration},
                       {"onContinueWatchingList", w.onContinueWatchingList},
                       {"mpxGUID", w.mpxGuid.empty() ? Json() : Json(w.mpxGuid)},
                       {"show", w.showName.empty() ? Json() : Json(w.showName)},
                       {"seasonNumber", w.seasonNumber ? Json(*w.seasonNumber) : Json()}};
    Json relationships = {
        {"videos", relationship("watches", w.id, "videos", identifier("videos", w.videoId))}};
    // The show is optional here while the video is not, so a watch without a show id has only the
    // "videos" relationship.
    if (!w.showId.empty())
        relationships["shows"] = relationship("watches", w.id, "shows", identifier("shows", w.showId));
    return {{"type", "watches"},
            {"id", w.id},
            {"attributes", std::move(attributes)},
            {"relationships", std::move(relationships)},
            {"links", {{"self", m_apiBase + "users/" + w.userId + "/watches/" + w.id}}}};
}

// Works the picture out from its id alone. The branches only settle the title and kind and check
// that the owner exists; everything after them is shared. Any id that fails gives JSON null, which
// find() turns into an empty result.
Json Resources::image(const std::string& id) const {
    // image-show-<n>-<kind>, image-video-<show>-<number>, image-slide-<n>-<kind>
    std::string title, kind, credit = "Ostrel Studios";
    int number = 0, second = 0;
    std::string rest;
    if (splitNumbered(id, "image-show-", number, rest)) {
        // The ending is checked against a fixed list, so "image-show-1-other" is refused even
        // though show 1 may exist. A new kind has to be added here before other resources refer to
        // it.
        const Show* s = m_catalogue.show(number - 1);
        if (!s ||
            (rest != "key" && rest != "keyart" && rest != "poster" && rest != "landing" && rest != "compact"))
            return nullptr;
        title = s->title;
        kind = rest == "poster" ? "poster" : rest == "compact" ? "compact key art" : "key art";
    } else if (parseIdNumbers(id, "image-video", number, &second)) {
        auto v = m_catalogue.videoById("video-" + std::to_string(number) + "-" + std::to_string(second));
        if (!v)
            return nullptr;
        title = v->title;
        kind = v->isFullEpisode() ? "episode still" : "clip still";
    } else if (splitNumbered(id, "image-slide-", number, rest)) {
        auto slide = m_catalogue.slideById("slide-" + std::to_string(number));
        if (!slide || (rest != "wide" && rest != "compact"))
            return nullptr;
        const Show* s = m_catalogue.show(slide->showIndex);
        // A slide whose show is not found still gets a title, taken from its headline.
        title = s ? s->title : slide->headline;
        kind = "carousel art";
    } else {
        return nullptr;
    }
    Json derivatives = Json::object();
    for (const auto& d : derivativeSizes()) {
        // An empty selection means every size. Otherwise only the selected names are written, and
        // a selected name outside the table adds nothing.
        if (!m_derivatives.empty() &&
            std::find(m_derivatives.begin(), m_derivatives.end(), d.name) == m_derivatives.end())
            continue;
        std::string name = d.name;
        Json* at = &derivatives;
        std::size_t start = 0;
        // Walks down one level for each dotted part, creating levels that do not exist yet, so
        // "portrait.square.size100.x2" puts its address under portrait, square, size100, x2 and
        // then "uri". The loop has no condition of its own: the last part has no dot after it and
        // must still be entered before the break. Sizes that share leading parts share those
        // levels.
        for (std::size_t dot = name.find('.');; dot = name.find('.', start)) {
            at = &(*at)[name.substr(start, dot == std::string::npos ? std::string::npos : dot - start)];
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        (*at)["uri"] = artworkUrl(id, d.name);
    }
    // The internal id is computed from the image id, not stored. std::hash promises equal results
    // for equal ids only within one run of the program, so the number is no key to keep.
    Json attributes = {
        {"internalId", static_cast<std::int64_t>(mix(std::hash<std::string>{}(id)) % 9000000 + 100000)},
        {"displayName", title + " " + kind},
        {"altText", title},
        {"caption", Json()},
        {"copyright", "\xC2\xA9 Ostrel Studios"},
        {"credit", credit},
        {"keywords", Json()},
        {"path", artworkUrl(id, "original")},
        {"derivatives", std::move(derivatives)}};
    return {{"type", "images"}, {"id", id}, {"attributes", std::move(attributes)}};
}

std::optional<Json> Resources::showPart(const std::string& type, const std::string& id) const {
    int number = 0;
    // Reads the number from the id first and only then looks up the show, so a true result means
    // that the number is set and its show exists. The branches below rely on this when they use
    // the show without a null check.
    const auto num = [&](const char* prefix) {
        return parseIdNumbers(id, prefix, number) && m_catalogue.show(number - 1);
    };
    if (type == "iosProperties" && num("ios-properties")) {
        const auto n = std::to_string(number);
        return Json{{"type", type},
                    {"id", id},
                    {"attributes", {{"clientType", "iOS"}}},
                    {"relationships",
                     {{"image",
                       relationship(type, id, "image", identifier("images", "image-show-" + n + "-landing"))},
                      {"compactImage", relationship(type, id, "compactImage",
                                                    identifier("images", "image-show-" + n + "-compact"))},
                      {"showCollection",
                       relationship(type, id, "showCollection",
                                    identifier("collections", "collection-show-" + n + "-page"))}}}};
    }
    if (type == "tvosProperties" && num("tvos-properties")) {
        const Show* s = m_catalogue.show(number - 1);
        return Json{
            {"type", type},
            {"id", id},
            {"attributes",
             {{"clientType", "tvos"},
              {"colors",
               {{"background",
                 {{"gradient_1", colour(s->palette.base)}, {"gradient_2", colour(s->palette.accent)}}}}}}},
            {"relationships",
             {{"posterImage",
               relationship(type, id, "posterImage",
                            identifier("images", "image-show-" + std::to_string(number) + "-poster"))}}}};
    }
    if (type == "aggregatesShowProperties" && num("aggregates")) {
        const Show* s = m_catalogue.show(number - 1);
        return Json{{"type", type},
                    {"id", id},
                    {"attributes",
                     {{"videoSeasons", m_catalogue.episodeSeasons(*s)},
                      {"clipSeasons", m_catalogue.clipSeasons(*s)}}}};
    }
    // No show is needed here, only a slide with the same number. The object has no attributes, in
    // line with its empty list in the schema table.
    if (type == "iosSlides" && parseIdNumbers(id, "ios-slide", number) &&
        m_catalogue.slideById("slide-" + std::to_string(number))) {
        const auto n = std::to_string(number);
        return Json{
            {"type", type},
            {"id", id},
            {"relationships",
             {{"image", relationship(type, id, "image", identifier("images", "image-slide-" + n + "-wide"))},
              {"compactImage", relationship(type, id, "compactImage",
                                            identifier("images", "image-slide-" + n + "-compact"))}}}};
    }
    // Reached for unknown types as well as for known ones whose id does not fit, so a caller
    // cannot tell the two apart.
    return std::nullopt;
}

// Answers with the full object, or with nothing when the type or id is unknown. Schedules,
// favorites and watches are not found this way, since neither this method nor showPart() has a
// branch for them.
std::optional<Json> Resources::find(const std::string& type, const std::string& id) const {
    if (type == "shows") {
        if (const Show* s = m_catalogue.showById(id))
            return show(*s);
    } else if (type == "videos") {
        if (auto v = m_catalogue.videoById(id))
            return video(*v);
    } else if (type == "images") {
        auto j = image(id);
        // The null from image() must not get out as a result, because an optional holding null
        // would look like a found resource.
        if (!j.is_null())
            return j;
    } else if (type == "collections") {
        // The largest std::size_t serves as the range, so a collection fetched by id lists all its
        // members.
        if (auto c = m_catalogue.collectionById(id))
            return collection(*c, static_cast<std::size_t>(-1));
    } else if (type == "slides") {
        if (auto s = m_catalogue.slideById(id))
            return slide(*s);
    } else if (type == "programs") {
        int number = 0;
        // A series is described by its show, so "series-3" takes the title and description of the
        // show at index 2.
        if (parseIdNumbers(id, "series", number)) {
            if (const Show* s = m_catalogue.show(number - 1))
                return Json{{"type", "programs"},
                            {"id", id},
                            {"attributes", {{"title", s->title}, {"longDescription", s->description}}}};
        } else if (id.rfind("program-", 0) == 0) {
            // The last dash separates the number, so a station name may contain dashes:
            // "program-abc-east-1700000000" gives the station "abc-east" and the time 1700000000.
            // The 8 is the length of "program-".
            const auto dash = id.rfind('-');
            const std::string station = id.substr(8, dash - 8);
            const auto when = wholeNumber(id.substr(dash + 1));
            if (!station.empty() && when) {
                const Seconds t = *when;
                // The parsed station and time only narrow the search; the comparison of the whole
                // id decides. An entry without an episode title uses its general title.
                for (const auto& e : m_catalogue.schedule(station, t, t))
                    if (e.programId == id)
                        return Json{{"type", "programs"},
                                    {"id", id},
                                    {"attributes",
                                     {{"title", e.episodeTitle.empty() ? e.title : e.episodeTitle},
                                      {"longDescription", e.description}}}};
            }
        }
    } else {
        return showPart(type, id);
    }
    return std::nullopt;
}

} // namespace sandbox::content
