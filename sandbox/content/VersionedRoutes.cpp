/*
 * Builds the answers about series, seasons and videos from the catalogue, with resource shapes of
 * their own and links below context.base(). For lists, conditions() parses the filters, the
 * handler applies them to catalogue entries in memory, and the result is sorted, paged and turned
 * into resources by Versioned. Versioned also hands its find() to buildDocument as the lookup by
 * type and id, so ids written into relationships must be ones that find() can parse. Show numbers
 * in ids start at 1, while catalogue indexes start at 0.
 */
#include "content/Api.h"
#include "content/Dates.h"
#include "content/Document.h"
#include "content/Names.h"

#include <algorithm>
#include <map>

namespace sandbox::content {

// The versioned endpoints ("v4.0.0/") speak a newer vocabulary: shows are "series" with seasons,
// and a video is either a full episode or a segment, each with its own included resource.
namespace {

[[noreturn]] void refuse(const std::string& detail) {
    throw ApiError(400, "Invalid Query Parameter", detail);
}

std::string colour(std::uint32_t rgb) {
    // Eight bytes hold "#", six hexadecimal digits and the closing zero.
    char buf[8];
    // The mask removes bits above the lowest 24, which could otherwise need more than six digits.
    // Short values are padded: 0x1A2B3 becomes "#01A2B3".
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFF);
    return buf;
}

/// One filter condition: "filter[<name>][condition][path|operator|value|value][i]]".
struct Condition {
    std::string path;
    std::string op;
    std::vector<std::string> values;
};

// Gives the conditions by filter name. A filter with no part in the query has no entry, so callers
// can tell "not sent" from "sent without values".
std::map<std::string, Condition> conditions(Query& query, const std::vector<std::string>& names) {
    std::map<std::string, Condition> out;
    for (const auto& name : names) {
        const std::string base = "[" + name + "][condition]";
        auto path = query.take(base + "[path]");
        auto op = query.take(base + "[operator]");
        auto one = query.take(base + "[value]");
        auto list = query.takeList(base + "[value]");
        if (!path && !op && !one && !list)
            continue;
        // A path or an operator alone cannot be applied, so half a condition is refused instead of
        // being ignored.
        if (!path || !op)
            refuse("the filter " + name + " needs a path and an operator");
        if (*op != "=" && *op != "!=" && *op != "in")
            refuse("the filter " + name + " has an unknown operator " + *op);
        Condition c{*path, *op, list.value_or(std::vector<std::string>{})};
        // The single and the list form of the value both end up in values, so later code handles
        // one shape.
        if (one)
            c.values.push_back(*one);
        out[name] = std::move(c);
    }
    query.finish();
    return out;
}

class Versioned {
public:
    // The context is kept by reference, so the object must not outlive it; the handlers here make
    // one for each request.
    explicit Versioned(const ApiContext& context)
        : m_context(context)
        , m_resources(context.resources())
        , m_base(context.base()) {}

    Json relationship(const std::string& type, const std::string& id, const std::string& name,
                      Json data) const {
        // For series "x" and the name "keyArt", the link is the base followed by
        // "series/x/relationships/keyArt".
        return {{"links", {{"self", m_base + type + "/" + id + "/relationships/" + name}}},
                {"data", std::move(data)}};
    }

    // The attributes made here are also what the series list filters on, so renaming one changes
    // the filter paths that clients may use.
    Json series(const Show& s) const {
        // The show at index 2 gets the number 3, as in "image-show-3-key"; the client property ids
        // carry the same number, and find() subtracts 1 again.
        const auto n = std::to_string(s.index + 1);
        const std::string handle = slug(s.title);
        return {
            {"type", "series"},
            {"id", s.id},
            {"attributes",
             {{"seriesName", s.alias},
              {"sortTitle", s.sortTitle},
              {"category", s.category},
              {"shortTitle", s.title},
              {"longDescription", s.description},
              {"shortDescription", s.shortDescription},
              {"tuneIn", s.tuneIn},
              {"appTuneIn", s.appTuneIn},
              {"colors",
               {{"background",
                 {{"gradient_1", colour(s.palette.base)}, {"gradient_2", colour(s.palette.accent)}}}}},
              {"genres", Json::array({s.genre})},
              {"frontEnds", s.active ? Json::array({"tv", "mobile"}) : Json::array({"mobile"})},
              {"socialMedia",
               Json::array({{{"name", "Twitter"},
                             {"url", "https://twitter.example/" + handle},
                             {"handle", "@" + handle}},
                            {{"name", "Instagram"}, {"url", "https://instagram.example/" + handle}}})}}},
            {"relationships",
             {{"images",
               relationship("series", s.id, "images",
                            Json::array({{{"type", "images"}, {"id", "image-show-" + n + "-key"}}}))},
              {"keyArt", relationship("series", s.id, "keyArt",
                                      {{"type", "images"}, {"id", "image-show-" + n + "-keyart"}})},
              {"origins", relationship("series", s.id, "origins", Json::array())},
              {"clientProperties",
               relationship(
                   "series", s.id, "clientProperties",
                   Json::array({{{"type", "clientProperties"}, {"id", "client-properties-ios-" + n}},
                                {{"type", "clientProperties"}, {"id", "client-properties-tvos-" + n}}}))}}},
            {"links",
             {{"self", m_base + "series/" + s.id},
              {"aggregatesSeasonNumbersWithEpisodes", m_base + "series/" + s.id + "/seasons/episodes"},
              {"aggregatesSeasonNumbersWithSegments", m_base + "series/" + s.id + "/seasons/segments"}}}};
    }

    Json video(const Video& v) const {
        const std::string part = v.isFullEpisode() ? "episode" : "segment";
        // A full episode with showIndex 2 and number 12 points to "episode-3-12", which find()
        // turns back into "video-3-12".
        const auto partId = part + "-" + std::to_string(v.showIndex + 1) + "-" + std::to_string(v.number);
        return {{"type", "videos"},
                {"id", v.id},
                {"attributes", {{"mpxGuid", v.guid}, {"fullEpisode", v.isFullEpisode()}, {"title", v.title}}},
                {"relationships",
                 {{part, relationship("videos", v.id, part, {{"type", part + "s"}, {"id", partId}})}}}};
    }

    // Gives nothing for an unknown type, for an id that does not parse and for numbers the
    // catalogue does not have. The caller decides whether that is an error.
    std::optional<Json> find(const std::string& type, const std::string& id) const {
        int a = 0, b = 0;
        if (type == "series") {
            if (const Show* s = m_context.catalogue.showById(id))
                return series(*s);
        } else if ((type == "episodes" && parseIdNumbers(id, "episode", a, &b)) ||
                   (type == "segments" && parseIdNumbers(id, "segment", a, &b))) {
            auto v = m_context.catalogue.videoById("video-" + std::to_string(a) + "-" + std::to_string(b));
            // Episodes and segments share the numbering of videos, so the numbers alone do not
            // tell the kind: when video 3-12 is a full episode, "segment-3-12" must not be found.
            if (!v || v->isFullEpisode() != (type == "episodes"))
                return std::nullopt;
            const auto seasonId = "season-" + std::to_string(a) + "-" + std::to_string(v->season);
            Json attributes = {{"title", v->title}, {"shortDescription", v->description}};
            if (v->isFullEpisode()) {
                attributes["airDate"] = formatDate(v->airdate);
                attributes["episodeNumber"] = v->episode;
            } else {
                // Both kinds take their date from airdate; only the attribute name differs, and a
                // segment has no episode number.
                attributes["originalPublishDate"] = formatDate(v->airdate);
            }
            return Json{
                {"type", type},
                {"id", id},
                {"attributes", std::move(attributes)},
                {"relationships",
                 {{"season", relationship(type, id, "season", {{"type", "seasons"}, {"id", seasonId}})}}}};
        } else if (type == "seasons" && parseIdNumbers(id, "season", a, &b)) {
            const Show* s = m_context.catalogue.show(a - 1);
            // Seasons have no record of their own and exist by count. For a show with 2 seasons,
            // "season-3-2" is found, while "season-3-0" and "season-3-3" are not.
            if (!s || b < 1 || b > s->seasons)
                return std::nullopt;
            return Json{
                {"type", type},
                {"id", id},
                {"attributes", {{"seasonNumber", b}}},
                {"relationships",
                 {{"series", relationship(type, id, "series", {{"type", "series"}, {"id", s->id}})}}}};
        } else if (type == "clientProperties") {
            // rfind from position 0 tests whether the id starts with the text. Any other id is
            // tried with the iOS prefix, and parseIdNumbers then decides whether it fits.
            const bool tvos = id.rfind("client-properties-tvos-", 0) == 0;
            const std::string prefix = tvos ? "client-properties-tvos" : "client-properties-ios";
            if (parseIdNumbers(id, prefix, a) && m_context.catalogue.show(a - 1)) {
                const auto n = std::to_string(a);
                return Json{{"type", type},
                            {"id", id},
                            {"attributes", {{"clientType", tvos ? "tvos" : "iOS"}}},
                            {"relationships",
                             {{"primaryImages",
                               relationship(type, id, "primaryImages",
                                            Json::array({{{"type", "images"},
                                                          {"id", "image-show-" + n +
                                                                     (tvos ? "-poster" : "-landing")}}}))}}}};
            }
        } else if (type == "images") {
            // Images are the one type that Resources builds for these endpoints, so their ids must
            // follow its scheme.
            return m_resources.find(type, id);
        }
        return std::nullopt;
    }

    Json document(Primary primary, const Query& query) const {
        return buildDocument(
            std::move(primary), query,
            [this](const std::string& type, const std::string& id) { return find(type, id); }, m_base);
    }

    const Catalogue& catalogue() const { return m_context.catalogue; }

private:
    const ApiContext& m_context;
    Resources m_resources;
    std::string m_base;
};

/// The page window of the versioned endpoints: page[offset] and page[limit].
void requireWindow(const Query& query) {
    // A page number other than 1 is refused. The second test catches a page parameter that comes
    // with neither a limit nor an offset.
    if (query.pageNumber() != 1 || (query.hasPage() && !query.pageLimit() && !query.pageOffset()))
        refuse("the versioned endpoints page with page[offset] and page[limit]");
}

Answer series(const ApiContext& context, Query& query) {
    requireWindow(query);
    const auto filters = conditions(query, {"byName", "isFrontEndTV"});
    Versioned v4(context);
    std::vector<const Show*> shows;
    for (const auto& s : context.catalogue.shows()) {
        // Filters compare with the finished attributes, so a path uses the names clients see in
        // the answer, such as "seriesName", and not the fields of Show.
        auto attributes = v4.series(s)["attributes"];
        bool keep = true;
        // A show must meet all the filters. The filter's name is only a label; its path picks the
        // attribute.
        for (const auto& [name, c] : filters) {
            // The two named attributes exist but hold nested data that a plain text value cannot
            // match, so filtering by them is refused instead of giving an empty list.
            if (!attributes.contains(c.path) || c.path == "colors" || c.path == "socialMedia")
                refuse("series cannot be filtered by " + c.path);
            const auto& value = attributes[c.path];
            // A list attribute matches when it contains the value. With the path "frontEnds" and
            // the value "tv", only active shows match, since the others list just "mobile".
            bool match = false;
            for (const auto& wanted : c.values)
                match = match ||
                        (value.is_array() ? std::find(value.begin(), value.end(), Json(wanted)) != value.end()
                                          : value.is_string() && value.get<std::string>() == wanted);
            // One matching value is enough, so "=" and "in" act alike here. With no values at all,
            // "!=" keeps every show and the other operators keep none.
            keep = keep && (c.op == "!=" ? !match : match);
        }
        if (keep)
            shows.push_back(&s);
    }
    for (const auto& [field, descending] : query.sort()) {
        if (field != "sortTitle" && field != "seriesName")
            refuse("series sort by sortTitle or seriesName");
        std::stable_sort(shows.begin(), shows.end(),
                         [&, f = field, d = descending](const Show* a, const Show* b) {
                             const auto& x = f == "sortTitle" ? a->sortTitle : a->alias;
                             const auto& y = f == "sortTitle" ? b->sortTitle : b->alias;
                             // Descending order swaps the operands instead of negating the result,
                             // so equal titles still compare as equal and the stable sort leaves
                             // them in the order they had.
                             return d ? y < x : x < y;
                         });
    }
    Primary primary;
    primary.selfPath = "series";
    for (const Show* s : pageOf(shows, query, primary))
        primary.resources.push_back(v4.series(*s));
    return {200, v4.document(std::move(primary), query)};
}

} // namespace

// Stands outside the unnamed namespace so that other source files can link to it.
Answer versionedVideos(const ApiContext& context, Query& query) {
    requireWindow(query);
    const auto filters = conditions(query, {"seriesIdFilter", "seasonsFilter"});
    const auto show = filters.find("seriesIdFilter"), seasons = filters.find("seasonsFilter");
    // The presence test comes first because the later steps read show->second without asking
    // again.
    if (show == filters.end() || show->second.values.size() != 1)
        refuse("videos need the seriesIdFilter condition with one show id");
    // The show filter's path decides between episodes and segments. A path with some other start
    // counts as "episode" here and then fails the exact comparison below.
    const std::string part = show->second.path.rfind("segment.", 0) == 0 ? "segment" : "episode";
    // "episode.season.series.id" goes with "episode.season.seasonNumber". Mixing an episode path
    // with a segment path is refused, because one list holds only one kind.
    if (show->second.path != part + ".season.series.id" ||
        (seasons != filters.end() && seasons->second.path != part + ".season.seasonNumber"))
        refuse("the filters must both follow episode.season or segment.season");
    // Stays empty when there is no season filter. The selection below therefore asks whether the
    // filter exists, not whether this list is empty.
    std::vector<int> wanted;
    if (seasons != filters.end())
        for (const auto& text : seasons->second.values) {
            const auto n = wholeNumber(text);
            if (!n)
                refuse("season numbers are whole numbers");
            wanted.push_back(static_cast<int>(*n));
        }
    const Show* s = context.catalogue.showById(show->second.values.front());
    // An unknown show leaves this list empty and the answer is an empty page with status 200,
    // unlike seasons(), which answers 404.
    std::vector<Video> list;
    // Videos are listed when they become available no later than 86400 seconds after today(), that
    // limit included. A season filter without values matches no season and so gives an empty list.
    if (s)
        for (const auto& v : context.catalogue.videos(s->index))
            if (v.isFullEpisode() == (part == "episode") &&
                v.available <= context.catalogue.today() + 86400 &&
                (seasons == filters.end() ||
                 std::find(wanted.begin(), wanted.end(), v.season) != wanted.end()))
                list.push_back(v);
    for (const auto& [field, descending] : query.sort()) {
        // The three accepted names lead to the same order, because find() takes both airDate and
        // originalPublishDate from airdate.
        if (field != "episode.airDate" && field != "originalPublishDate" &&
            field != "segment.originalPublishDate")
            refuse("videos sort by episode.airDate or originalPublishDate");
        std::stable_sort(list.begin(), list.end(), [d = descending](const Video& a, const Video& b) {
            // Both comparisons are strict, as std::stable_sort requires, and videos with equal
            // dates keep the order they had.
            return d ? a.airdate > b.airdate : a.airdate < b.airdate;
        });
    }
    Versioned v4(context);
    Primary primary;
    primary.selfPath = "videos";
    for (const auto& v : pageOf(list, query, primary))
        primary.resources.push_back(v4.video(v));
    return {200, v4.document(std::move(primary), query)};
}

namespace {

/// The season numbers of a show as plain JSON: {"<show id>": {"ConnectedTvDevice": [1, 2]}}.
Answer seasons(const ApiContext& context, Query& query, const std::string& id, bool segments) {
    query.noFilters();
    // The answer is one plain object and not a list of resources, so there is nothing to sort or
    // page.
    query.noSortOrPage();
    const Show* s = context.catalogue.showById(id);
    if (!s)
        throw ApiError(404, "Not Found", "no series " + id);
    // Episodes and clips are asked for separately, because a season may have one kind without the
    // other.
    const auto list = segments ? context.catalogue.clipSeasons(*s) : context.catalogue.episodeSeasons(*s);
    return {200, Json{{id, {{"ConnectedTvDevice", list}}}}};
}

} // namespace

void installVersionedRoutes(httplib::Server& http, const ApiContext& context) {
    const auto get = [&http, &context](const std::string& pattern, auto handler) {
        // The stored closure copies the handler and refers to the context, which must therefore
        // outlive the server. The reference to http is used only while the routes are being
        // registered.
        http.Get(pattern, [&context, handler](const httplib::Request& req, httplib::Response& res) {
            serve(
                context, req, res, [&](const httplib::Request& r, Query& q) { return handler(r, q); }, 20);
        });
    };
    get(kRoutePrefix + R"(series)",
        [&context](const httplib::Request&, Query& q) { return series(context, q); });
    get(kRoutePrefix + R"(series/([^/]+)/seasons/(episodes|segments))",
        [&context](const httplib::Request& r, Query& q) {
            // The pattern lets only "episodes" or "segments" through, so one comparison settles
            // the choice.
            return seasons(context, q, r.matches[1].str(), r.matches[2].str() == "segments");
        });
    get(kRoutePrefix + R"(series/([^/]+))", [&context](const httplib::Request& r, Query& q) {
        q.noFilters();
        Versioned v4(context);
        // The single series comes from the same find() that serves as the lookup for documents, so
        // both give the same resource for an id.
        auto found = v4.find("series", r.matches[1].str());
        if (!found)
            throw ApiError(404, "Not Found", "no series " + r.matches[1].str());
        Primary primary;
        // There is no paging for one resource, so its count is set here.
        primary.single = true;
        primary.total = 1;
        primary.selfPath = "series/" + r.matches[1].str();
        // The resource is moved out of found, which must not be read after this point.
        primary.resources.push_back(std::move(*found));
        return Answer{200, v4.document(std::move(primary), q)};
    });
}

} // namespace sandbox::content
