/*
 * Answers the catalogue's GET requests for videos, shows, collections, schedules and their related
 * resources. A handler takes the filters it knows out of a Query, picks matching entries from the
 * Catalogue, turns them into resources inside a Primary, and hands that to buildDocument for a 200
 * answer. Filters are taken before query.finish() or query.noFilters() runs, so a new filter must
 * be taken ahead of that call. Bad input leaves through refuse as an ApiError with status 400, and
 * a single resource that is not found gives 404. The routes at the end bind URL patterns to
 * handlers and share one ApiContext.
 */
#include "content/Api.h"
#include "content/Dates.h"
#include "content/Document.h"
#include "core/Text.h"
#include "stations/StationTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <set>

namespace sandbox::content {

namespace {

// Being [[noreturn]], this lets callers dereference an optional right after the check that calls
// it, and lets compare end without a return value.
[[noreturn]] void refuse(const std::string& detail) {
    throw ApiError(400, "Invalid Query Parameter", detail);
}

// The name carries its own brackets, so "[airdate][value]" yields the message
// "filter[airdate][value] must be seconds since 1970".
long long epochFilter(const std::string& name, const std::string& value) {
    const auto n = wholeNumber(value);
    if (!n)
        refuse("filter" + name + " must be seconds since 1970");
    return *n;
}

// The left side is the catalogue's value and the right side the one from the filter, so ">" keeps
// what is later than the filter. The name serves only the error message.
bool compare(long long left, const std::string& op, long long right, const std::string& name) {
    if (op == ">")
        return left > right;
    if (op == ">=")
        return left >= right;
    if (op == "<")
        return left < right;
    if (op == "<=")
        return left <= right;
    if (op == "=")
        return left == right;
    if (op == "<>")
        return left != right;
    // An unknown operator throws whatever the two numbers are, which is why callers can check an
    // operator early with compare(0, op, 0, name).
    refuse("filter" + name + " has an unknown operator " + op);
}

/// The show id, or an error when it names no show.
std::vector<int> showIndexes(const Catalogue& catalogue, const std::vector<std::string>& ids) {
    // Ids that name no show are left out without an error, so the result can be shorter than the
    // list, or empty.
    std::vector<int> out;
    for (const auto& id : ids) {
        const Show* s = catalogue.showById(id);
        if (s)
            out.push_back(s->index);
    }
    // Ascending order is a promise to callers: videos() runs a binary search over this result.
    // Removing duplicates keeps a show that was named twice from being listed twice: indexes 7, 2,
    // 7 become 2, 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

using VideoTest = std::function<bool(const Video&)>;

/// A type filter names a type ("Full Episode", "Clip") or its kind ("episode", "clip"), in any case.
bool typeMatches(const std::string& wanted, const Video& v) {
    // The wanted word must already be in lower case, as it is compared directly with these lists;
    // videoFilters lowers it before building its test.
    static const std::vector<std::string> episodeWords = {"full episode", "full episodes", "episode",
                                                          "episodes"};
    static const std::vector<std::string> clipWords = {"clip", "clips", "segment", "segments"};
    const auto& words = v.isFullEpisode() ? episodeWords : clipWords;
    return std::find(words.begin(), words.end(), wanted) != words.end() || wanted == lower(v.type);
}

/// The filters that the video and search endpoints share. Each one adds a test.
void videoFilters(Query& query, std::vector<VideoTest>& tests) {
    // Type: a list, a single value, or a list with the "<>" operator for "every other type".
    std::vector<std::string> types;
    // The first form present wins, and the later ones are then not taken from the query. A list
    // thus goes before a single value, and that before the short "[type]" form.
    if (auto list = query.takeList("[type][value]"))
        types = *list;
    else if (auto one = query.take("[type][value]"))
        types = {*one};
    else if (auto plain = query.take("[type]"))
        types = {*plain};
    // The operator is taken even when no type is given, and a missing one counts as IN.
    const auto op = query.take("[type][operator]").value_or("IN");
    const bool negate = op == "<>" || op == "!=" || op == "NE" || op == "NOT IN";
    if (!negate && op != "IN" && op != "=" && op != "EQ")
        refuse("filter[type][operator] must be IN, =, EQ, <>, !=, NE or NOT IN");
    // IN without types adds no test, since an empty list would match nothing and reject each
    // video. A negated operator without types does add one, but it lets every video through,
    // because nothing is in the empty list.
    if (!types.empty() || negate) {
        for (auto& t : types)
            t = lower(t);
        // The test captures copies, because it runs after this function and its locals are gone.
        // The same holds for the other tests added below.
        tests.push_back([types, negate](const Video& v) {
            const bool in = std::any_of(types.begin(), types.end(),
                                        [&](const std::string& t) { return typeMatches(t, v); });
            return negate ? !in : in;
        });
    }
    if (auto season = query.take("[seasonNumber]")) {
        const auto n = wholeNumber(*season);
        if (!n)
            refuse("filter[seasonNumber] must be a whole number");
        tests.push_back([n = *n](const Video& v) { return v.season == n; });
    }
    if (auto value = query.take("[airdate][value]")) {
        const auto op2 = query.take("[airdate][operator]").value_or("=");
        const auto at = epochFilter("[airdate][value]", *value);
        // The comparison's result is dropped; the call is there to refuse an unknown operator now.
        // Otherwise the error would appear only if some video reached the test.
        compare(0, op2, 0, "[airdate][operator]");
        tests.push_back([at, op2](const Video& v) { return compare(v.airdate, op2, at, "[airdate]"); });
    } else if (query.take("[airdate][operator]")) {
        // An operator without a value has nothing to compare with, so it is an error and not
        // ignored.
        refuse("filter[airdate][operator] needs filter[airdate][value]");
    }
    const auto windowStart = query.take("[tveAuthWindow][value][start]");
    const auto windowEnd = query.take("[tveAuthWindow][value][end]");
    // By default a window must start strictly before the given start and end strictly after the
    // given end, so it has to enclose the asked range. For a range of 100 to 200, a window of 50
    // to 250 matches, while one of 50 to 200 does not.
    const auto startOp = query.take("[tveAuthWindow][operator][start]").value_or("<");
    const auto endOp = query.take("[tveAuthWindow][operator][end]").value_or(">");
    // Operators alone add no test. Once one bound is given the other is needed too, since both are
    // dereferenced below.
    if (windowStart || windowEnd) {
        if (!windowStart || !windowEnd)
            refuse("the tveAuthWindow filter needs both a start and an end");
        const auto start = parseDate(*windowStart), end = parseDate(*windowEnd);
        if (!start || !end)
            refuse("tveAuthWindow dates must look like 2017-06-01T18:30:05+00:00");
        compare(0, startOp, 0, "[tveAuthWindow][operator][start]");
        compare(0, endOp, 0, "[tveAuthWindow][operator][end]");
        // Both conditions must hold for the same window; two windows that meet one condition each
        // do not count. The names are empty because both operators were checked just above and can
        // no longer fail here.
        tests.push_back([s = *start, e = *end, startOp, endOp](const Video& v) {
            for (const auto& w : v.tveWindows)
                if (compare(w.start, startOp, s, "") && compare(w.end, endOp, e, ""))
                    return true;
            return false;
        });
    }
}

// Sorts by several keys with one stable sort per key, from the last key to the first. For season
// then episode, the episode pass runs first, and the season pass keeps that order among equal
// seasons. Without sort keys the incoming order stays.
void sortVideos(std::vector<Video>& videos, const Query& query) {
    for (auto it = query.sort().rbegin(); it != query.sort().rend(); ++it) {
        const auto& [field, descending] = *it;
        // The comparison is chosen outside the sort, so an unknown field is refused even when
        // there are no videos to sort.
        std::function<bool(const Video&, const Video&)> less;
        if (field == "airdate" || field == "airDate")
            less = [](const Video& a, const Video& b) { return a.airdate < b.airdate; };
        else if (field == "available")
            less = [](const Video& a, const Video& b) { return a.available < b.available; };
        else if (field == "expiration")
            less = [](const Video& a, const Video& b) { return a.expiration < b.expiration; };
        else if (field == "title")
            less = [](const Video& a, const Video& b) { return a.title < b.title; };
        else if (field == "seasonNumber")
            less = [](const Video& a, const Video& b) { return a.season < b.season; };
        else if (field == "episodeNumber")
            less = [](const Video& a, const Video& b) { return a.episode < b.episode; };
        else if (field == "runTime")
            less = [](const Video& a, const Video& b) { return a.runTime < b.runTime; };
        else
            refuse("videos cannot be sorted by " + field);
        std::stable_sort(videos.begin(), videos.end(),
                         [&, descending = descending](const Video& a, const Video& b) {
                             // Descending order swaps the arguments and does not negate the
                             // result. Negation would call equal videos "less" than each other,
                             // which breaks the strict ordering std::stable_sort requires.
                             return descending ? less(b, a) : less(a, b);
                         });
    }
}

Answer videoPage(const ApiContext& context, std::vector<Video> videos, Query& query,
                 const std::string& selfPath) {
    // Sorting comes before paging, so that pages are slices of the whole sorted list and not
    // separately sorted slices.
    sortVideos(videos, query);
    Primary primary;
    primary.selfPath = selfPath;
    auto resources = context.resources();
    resources.setDerivatives(query.derivatives());
    // Resources are built just for the videos on the page. pageOf also receives the Primary, while
    // handlers that do not page set its total themselves.
    for (const auto& v : pageOf(videos, query, primary))
        primary.resources.push_back(resources.video(v));
    return {200, buildDocument(std::move(primary), query, resources)};
}

/// GET videos: by guid, by permalink, by show or shows, with type, season, air date and
/// TV-provider window filters.
Answer videos(const ApiContext& context, Query& query, const std::string& impliedType,
              const std::string& path) {
    const auto& catalogue = context.catalogue;
    // An empty optional means nothing has narrowed the choice yet, and all shows' videos are
    // candidates. An optional holding an empty list means a filter matched nothing. The two must
    // stay distinct, or a failed lookup would return the whole catalogue.
    std::optional<std::vector<Video>> chosen; // narrowed by guid, permalink or show
    if (auto guid = query.take("[guid]")) {
        // Emplaced before the lookup, so an unknown guid gives an empty list and not an unfiltered
        // one.
        chosen.emplace();
        if (auto v = catalogue.videoByGuid(*guid))
            chosen->push_back(*v);
    }
    const auto permalinkOp = query.take("[permalink][operator]");
    auto permalinks = query.takeList("[permalink][value]");
    if (auto one = query.take("[permalink]"))
        permalinks = std::vector<std::string>{*one};
    // An operator without links also enters here and leaves an empty list, so the answer then
    // holds no videos.
    if (permalinks || permalinkOp) {
        if (permalinkOp && *permalinkOp != "IN")
            refuse("filter[permalink][operator] must be IN");
        std::vector<Video> found;
        for (const auto& link : permalinks.value_or(std::vector<std::string>{})) {
            // The guid stands between "/video/", which is 7 characters long, and the next slash or
            // the end of the link. From ".../video/G1/some-title" this takes "G1". Links without
            // that part are skipped.
            const auto at = link.find("/video/");
            if (at == std::string::npos)
                continue;
            const auto end = link.find('/', at + 7);
            auto v = catalogue.videoByGuid(
                link.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7));
            // Finding the guid is not enough: the whole link must equal the permalink built for
            // this site, so a link with another alias or title slug finds nothing. The none_of
            // keeps a repeated link from adding its video twice.
            if (v && catalogue.permalink(*v, context.site()) == link &&
                std::none_of(found.begin(), found.end(), [&](const Video& c) { return c.id == v->id; }))
                found.push_back(*v);
        }
        // With both a guid and permalinks given, only videos that satisfy both remain.
        if (chosen)
            std::erase_if(found, [&](const Video& v) {
                return std::none_of(chosen->begin(), chosen->end(),
                                    [&](const Video& c) { return c.id == v.id; });
            });
        chosen = std::move(found);
    }
    std::vector<std::string> showIds;
    const auto showOp = query.take("[show][operator]");
    if (auto list = query.takeList("[show][value]"))
        showIds = *list;
    // A show given in the short form joins the list form, whereas the short permalink form above
    // replaces its list.
    if (auto one = query.take("[show]"))
        showIds.push_back(*one);
    if (showOp && *showOp != "IN")
        refuse("filter[show][operator] must be IN");
    // The operator alone counts as a show filter with no shows, which leaves no videos.
    if (showOp || !showIds.empty()) {
        const auto indexes = showIndexes(catalogue, showIds);
        // After a guid or permalink filter the shows only cut down what was found. Otherwise their
        // videos are the starting set, in show order and not in the order the ids were given.
        if (chosen) {
            std::erase_if(*chosen, [&](const Video& v) {
                return !std::binary_search(indexes.begin(), indexes.end(), v.showIndex);
            });
        } else {
            chosen.emplace();
            for (int index : indexes) {
                auto list = catalogue.videos(index);
                chosen->insert(chosen->end(), list.begin(), list.end());
            }
        }
    }
    std::vector<VideoTest> tests;
    videoFilters(query, tests);
    // The endpoint's own type is added to the type filter from the query and does not replace it,
    // so asking the clips endpoint for episodes gives an empty page. Any type other than "Full
    // Episode" counts as a clip here.
    if (!impliedType.empty())
        tests.push_back([impliedType](const Video& v) {
            return (v.type == "Full Episode") == (impliedType == "Full Episode");
        });
    // This must follow videoFilters, which takes filters of its own, and it comes before the walk
    // over the catalogue below.
    query.finish();
    // Without a guid, permalink or show filter this gathers the videos of all shows before testing
    // them, so its cost grows with the number of shows.
    std::vector<Video> candidates;
    if (chosen)
        candidates = std::move(*chosen);
    else
        for (int i = 0; i < catalogue.showCount(); ++i) {
            auto list = catalogue.videos(i);
            candidates.insert(candidates.end(), list.begin(), list.end());
        }
    std::erase_if(candidates, [&](const Video& v) {
        return std::any_of(tests.begin(), tests.end(), [&](const VideoTest& t) { return !t(v); });
    });
    return videoPage(context, std::move(candidates), query, path);
}

/// GET search: videos whose title, description or show title holds the query text.
Answer search(const ApiContext& context, Query& query) {
    const auto text = query.take("[query]");
    if (!text || text->empty())
        refuse("search needs filter[query]");
    // These two keys are accepted and their values dropped, so they have no effect on what is
    // found.
    for (const char* key : {"[clientType]", "[allowedConsumers]"})
        query.take(key);
    std::vector<VideoTest> tests;
    videoFilters(query, tests);
    query.finish();
    // The text and the fields it is sought in are both lowered, so case does not matter.
    const auto needle = lower(*text);
    std::vector<Video> found;
    for (const auto& show : context.catalogue.shows()) {
        if (!show.active)
            continue;
        // A match in the show's title admits all of that show's videos, subject to the
        // availability check and the tests.
        const bool showMatches = lower(show.title).find(needle) != std::string::npos;
        for (const auto& v : context.catalogue.videos(show.index)) {
            // Videos that become available more than 86400 seconds, one day, after the catalogue's
            // day are left out. Together with the skipping of inactive shows, this makes search
            // narrower than the videos endpoint, which checks neither.
            if (v.available > context.catalogue.today() + 86400)
                continue;
            if ((showMatches || lower(v.title).find(needle) != std::string::npos ||
                 lower(v.description).find(needle) != std::string::npos) &&
                std::all_of(tests.begin(), tests.end(), [&](const VideoTest& t) { return t(v); }))
                found.push_back(v);
        }
    }
    return videoPage(context, std::move(found), query, "search");
}

// The answer follows the order of the list, and an id given twice appears twice. Nothing here
// sorts or pages.
Answer videosByIds(const ApiContext& context, Query& query, const std::string& list) {
    // Only the filters that narrow the listed videos apply here.
    std::vector<VideoTest> tests;
    videoFilters(query, tests);
    query.finish();
    std::vector<std::string> ids;
    // The loop ends after the piece behind the last comma, so there is at least one id, possibly
    // an empty one: "a,,b" gives "a", "" and "b". The call to ids.front() below relies on this.
    for (std::size_t start = 0;;) {
        const auto comma = list.find(',', start);
        ids.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (ids.size() > 500)
        refuse("at most 500 ids at a time");
    auto resources = context.resources();
    resources.setDerivatives(query.derivatives());
    Primary primary;
    primary.selfPath = "videos/" + list;
    // What counts is the number of ids asked for, not found: two ids of which one exists still
    // give a list.
    primary.single = ids.size() == 1;
    for (const auto& id : ids) {
        auto v = context.catalogue.videoById(id);
        if (v && std::all_of(tests.begin(), tests.end(), [&](const VideoTest& t) { return t(*v); }))
            primary.resources.push_back(resources.video(*v));
    }
    // A lone id that is unknown, or that the filters reject, is a 404. In a longer list such ids
    // are dropped without an error.
    if (primary.single && primary.resources.empty())
        throw ApiError(404, "Not Found", "no video " + ids.front());
    // The total must be read before the Primary is moved into buildDocument on the next line.
    primary.total = primary.resources.size();
    return {200, buildDocument(std::move(primary), query, resources)};
}

// Compares an attribute with the filter's text according to the attribute's JSON type. For
// booleans the second condition is needed because "yes" is not true and would otherwise match a
// false attribute.
bool showMatches(const Json& a, const std::string& value) {
    if (a.is_boolean())
        return (value == "1" || value == "true") == a.get<bool>() &&
               (value == "1" || value == "0" || value == "true" || value == "false");
    if (a.is_string())
        return a.get<std::string>() == value;
    // The number is turned into text and not the reverse, so 7 matches "7" but not "07".
    if (a.is_number_integer())
        return std::to_string(a.get<long long>()) == value;
    // An array matches when it holds the value as a string. Nulls, objects and fractions fall
    // through and match nothing.
    if (a.is_array())
        return std::find(a.begin(), a.end(), Json(value)) != a.end();
    return false;
}

/// GET shows: any attribute filter ("filter[urlAlias]", "filter[active]", "filter[frontends]"),
/// sort by a text attribute, paged.
Answer shows(const ApiContext& context, Query& query, const std::vector<int>* only, const std::string& path) {
    // A null "only" means all shows, while an empty list means none.
    auto resources = context.resources();
    resources.setDerivatives(query.derivatives());
    // The schema's attribute names decide which filters are taken, so an attribute added there can
    // be filtered on without a change here.
    const TypeSchema* schema = schemaFor("shows");
    std::vector<std::pair<std::string, std::string>> filters;
    for (const auto& name : schema->attributes)
        if (auto value = query.take("[" + name + "]"))
            filters.emplace_back(name, *value);
    query.finish();
    std::vector<const Show*> matching;
    // A show must pass all filters. Pointers to the catalogue's own shows are collected, so
    // sorting and paging move no Show objects.
    const auto consider = [&](const Show& s) {
        for (const auto& [name, value] : filters)
            if (!showMatches(Resources::showAttribute(s, name), value))
                return;
        matching.push_back(&s);
    };
    // The looked-up pointer is dereferenced unchecked, so the list must hold valid indexes;
    // showIndexes ensures this by taking them from shows it has found.
    if (only)
        for (int index : *only)
            consider(*context.catalogue.show(index));
    else
        for (const auto& s : context.catalogue.shows())
            consider(s);
    // The last key is sorted first, as in sortVideos. A key must be one of the schema's
    // attributes, and "social" and "frontends" are excluded from sorting.
    for (auto it = query.sort().rbegin(); it != query.sort().rend(); ++it) {
        const auto& [field, descending] = *it;
        if (std::find(schema->attributes.begin(), schema->attributes.end(), field) ==
                schema->attributes.end() ||
            field == "social" || field == "frontends")
            refuse("shows cannot be sorted by " + field);
        std::stable_sort(
            matching.begin(), matching.end(), [&, d = descending, f = field](const Show* a, const Show* b) {
                // Both attributes are built anew for each comparison and ordered as JSON values,
                // so numbers compare by size and strings by their characters.
                const auto x = Resources::showAttribute(*a, f), y = Resources::showAttribute(*b, f);
                return d ? y < x : x < y;
            });
    }
    Primary primary;
    primary.selfPath = path;
    for (const Show* s : pageOf(matching, query, primary))
        primary.resources.push_back(resources.show(*s));
    return {200, buildDocument(std::move(primary), query, resources)};
}

/// GET collections: by name, every collection whose name starts with a prefix, or, asked for bare,
/// every collection. page[size] is the most members each collection lists.
Answer collections(const ApiContext& context, Query& query, const std::optional<std::string>& fixedName) {
    // With a fixed name the "[name]" filter is not taken from the query at all.
    auto name = fixedName ? fixedName : query.take("[name]");
    const auto prefix = query.take("[name][value]");
    const auto op = query.take("[name][operator]");
    query.finish();
    // The prefix and its operator are valid only as a pair; this check and the next refuse either
    // one alone.
    if (prefix && op.value_or("") != "STARTS_WITH")
        refuse("filter[name][value] needs filter[name][operator] STARTS_WITH");
    if (op && !prefix)
        refuse("filter[name][operator] needs filter[name][value]");
    // Here page[size] limits the members within a collection and not the number of collections, so
    // later pages and sorting have no meaning.
    if (!query.sort().empty() || query.pageNumber() != 1)
        refuse("collections take only page[size]");
    auto resources = context.resources();
    resources.setDerivatives(query.derivatives());
    const auto range = static_cast<std::size_t>(query.hasPage() ? query.pageSize() : 50);
    Primary primary;
    primary.selfPath = "collections";
    std::vector<Collection> found;
    // An exact name goes before a prefix, and an unknown one gives an empty list and not a 404.
    if (name) {
        if (auto c = context.catalogue.collectionByName(*name))
            found.push_back(*c);
    } else {
        // Calling rfind with position 0 can match only at the very start, which makes it a prefix
        // test. The result of collectionByName is dereferenced unchecked, so it must know every
        // name that collectionNames returns.
        for (const auto& n : context.catalogue.collectionNames())
            if (!prefix || n.rfind(*prefix, 0) == 0)
                found.push_back(*context.catalogue.collectionByName(n));
    }
    for (const auto& c : found)
        primary.resources.push_back(resources.collection(c, range));
    primary.total = primary.resources.size();
    // The range was given to the collections built above but is not passed to buildDocument, so
    // the included ones are trimmed in the finished document. With a range of 5, a list of 8
    // members loses its last three.
    auto doc = buildDocument(std::move(primary), query, resources);
    // Members of included collections are cut to the same range.
    if (doc.contains("included"))
        for (auto& r : doc["included"])
            if (r["type"] == "collections")
                for (auto& [rel, value] : r["relationships"].items())
                    if (value["data"].is_array() && value["data"].size() > range)
                        value["data"].erase(value["data"].begin() + static_cast<std::ptrdiff_t>(range),
                                            value["data"].end());
    return {200, std::move(doc)};
}

/// A page of airings in order of their start, or the other way round when the sort asks.
Answer scheduleAnswer(const ApiContext& context, Query& query, std::vector<ScheduleEntry> entries) {
    // Entries must arrive in ascending order of start, because this function never sorts them and
    // at most reverses them.
    for (const auto& [field, descending] : query.sort())
        if (field != "startTime")
            refuse("schedules sort only by startTime");
    // The first sort key decides, its second part being true for descending. Reversing also turns
    // round airings that start at the same moment.
    if (!query.sort().empty() && query.sort().front().second)
        std::reverse(entries.begin(), entries.end());
    auto resources = context.resources();
    Primary primary;
    primary.selfPath = "schedules";
    for (const auto& e : pageOf(entries, query, primary))
        primary.resources.push_back(resources.schedule(e));
    return {200, buildDocument(std::move(primary), query, resources)};
}

/// GET schedules asked for bare: every station's airings that start on the catalogue's day, in
/// order of their start, a page at a time.
Answer everyStationsDay(const ApiContext& context, Query& query) {
    const Seconds from = context.catalogue.today();
    std::vector<ScheduleEntry> entries;
    for (const auto& station : stations::allStations()) {
        // Both bounds of schedule() are inclusive, hence the minus one: an airing that starts
        // exactly at the next midnight belongs to the next day.
        auto day = context.catalogue.schedule(station.callSign, from, from + 86400 - 1);
        entries.insert(entries.end(), std::make_move_iterator(day.begin()),
                       std::make_move_iterator(day.end()));
    }
    // Entries arrive grouped by station, so they must be merged by time. The stable sort keeps
    // simultaneous airings in the order of the station table.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScheduleEntry& a, const ScheduleEntry& b) { return a.start < b.start; });
    return scheduleAnswer(context, query, std::move(entries));
}

/// GET schedules: a station's airings whose start lies between two times; without any filter,
/// the day of every station.
Answer schedules(const ApiContext& context, Query& query) {
    const auto station = query.take("[station.callSign]");
    const auto op = query.take("[startTime][operator]");
    const auto bounds = query.takeList("[startTime][value]");
    query.finish();
    // This applies only when all three filters are absent. With just one or two of them, the
    // request goes on to the checks below and is refused.
    if (!station && !op && !bounds)
        return everyStationsDay(context, query);
    if (!station || station->empty() || station->size() > 16)
        refuse("schedules need filter[station.callSign]");
    // The character is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (unsigned char c : *station)
        if (!std::isalnum(c) && c != '-')
            refuse("a call sign holds letters, digits and dashes");
    if (op.value_or("") != "BETWEEN" || !bounds || bounds->size() != 2)
        refuse("schedules need filter[startTime][operator] BETWEEN and two filter[startTime][value] bounds");
    const auto from = epochFilter("[startTime][value][0]", (*bounds)[0]);
    const auto to = epochFilter("[startTime][value][1]", (*bounds)[1]);
    // Equal bounds are allowed, as is a span of exactly 15 days, or 1296000 seconds.
    if (to < from || to - from > 15 * 86400)
        refuse("a schedule window runs forwards and spans at most 15 days");
    return scheduleAnswer(context, query, context.catalogue.schedule(*station, from, to));
}

/// GET <type>/<id>: any catalogue resource, for the "links" the documents carry.
Answer single(const ApiContext& context, Query& query, const std::string& type, const std::string& id) {
    query.noFilters();
    auto resources = context.resources();
    resources.setDerivatives(query.derivatives());
    // The type and id come from the URL, and an empty result covers both an unknown id and a type
    // that find does not resolve.
    auto found = resources.find(type, id);
    if (!found)
        throw ApiError(404, "Not Found", "no " + type + " " + id);
    Primary primary;
    primary.single = true;
    primary.total = 1;
    primary.selfPath = type + "/" + id;
    primary.resources.push_back(std::move(*found));
    return {200, buildDocument(std::move(primary), query, resources)};
}

/// GET images, seasons or clientProperties without an id: the resources of that type that the
/// shows relate to, directly or through one resource between (their aggregates' seasons), each
/// once, in show order, a page at a time.
Answer related(const ApiContext& context, Query& query, const std::string& type) {
    query.noFilters();
    auto resources = context.resources();
    resources.setDerivatives(query.derivatives());
    std::vector<Json> found;
    // Ids alone suffice as keys, because visit rejects other types before it reaches this set.
    std::set<std::string> seen;
    // Collects the type and id objects from a resource's relationships. The "data" of a
    // relationship may be a list, one object or null, and null adds nothing.
    const auto identifiers = [](const Json& resource) {
        std::vector<Json> ids;
        const auto relationships = resource.find("relationships");
        if (relationships == resource.end() || !relationships->is_object())
            return ids;
        for (const Json& relationship : *relationships) {
            if (!relationship.is_object() || !relationship.contains("data"))
                continue;
            // The contains check above is required: on a const Json, operator[] does not insert a
            // missing key, and reading one is undefined.
            const Json& data = relationship["data"];
            if (data.is_array())
                ids.insert(ids.end(), data.begin(), data.end());
            else if (data.is_object())
                ids.push_back(data);
        }
        return ids;
    };
    const auto visit = [&](const Json& id) {
        if (!id.is_object() || id.value("type", "") != type)
            return;
        const std::string key = id.value("id", "");
        // The id is recorded before the lookup, so one that resolves to nothing is not looked up
        // again when another show refers to it.
        if (!seen.insert(key).second)
            return;
        if (auto resource = resources.find(type, key))
            found.push_back(std::move(*resource));
    };
    for (const Show& show : context.catalogue.shows()) {
        for (const Json& id : identifiers(resources.show(show))) {
            visit(id);
            // A resource of the wanted type has been handled by visit, so its own relationships
            // are not followed. Others are opened for one further step and no deeper.
            if (id.value("type", "") == type)
                continue;
            if (auto between = resources.find(id.value("type", ""), id.value("id", "")))
                for (const Json& inner : identifiers(*between))
                    visit(inner);
        }
    }
    Primary primary;
    primary.selfPath = type;
    // Paging comes after the whole walk, since duplicates across shows must be gone before
    // positions are counted. The entries on the page can be moved out, as "found" is not used
    // again.
    for (auto& resource : pageOf(found, query, primary))
        primary.resources.push_back(std::move(resource));
    return {200, buildDocument(std::move(primary), query, resources)};
}

} // namespace

// The handlers keep a reference to the context, so it must outlive the server's use of these
// routes.
void installCatalogueRoutes(httplib::Server& http, const ApiContext& context) {
    const auto get = [&http, &context](const std::string& pattern, auto handler, int pageSize = 20) {
        // The handler and page size are copied into the route, because they are parameters of
        // "get" and end when it returns.
        http.Get(pattern, [&context, handler, pageSize](const httplib::Request& req, httplib::Response& res) {
            serve(
                context, req, res, [&](const httplib::Request& r, Query& q) { return handler(r, q); },
                pageSize);
        });
    };
    // The versioned videos share the path; their queries use conditions and offsets.
    get(kRoutePrefix + "videos", [&context](const httplib::Request& r, Query& q) {
        // The names of the query parameters alone pick the handler: one "[condition]" in a name,
        // or a page[offset] or page[limit], sends the request to versionedVideos.
        const bool versioned = std::any_of(r.params.begin(), r.params.end(), [](const auto& p) {
            return p.first.find("[condition]") != std::string::npos || p.first == "page[offset]" ||
                   p.first == "page[limit]";
        });
        return versioned ? versionedVideos(context, q) : videos(context, q, "", "videos");
    });
    get(kRoutePrefix + R"(videos-full-episode)", [&context](const httplib::Request&, Query& q) {
        return videos(context, q, "Full Episode", "videos-full-episode");
    });
    get(kRoutePrefix + R"(videos-clips)",
        [&context](const httplib::Request&, Query& q) { return videos(context, q, "Clip", "videos-clips"); });
    get(kRoutePrefix + R"(videos/([^/]+))", [&context](const httplib::Request& r, Query& q) {
        return videosByIds(context, q, r.matches[1].str());
    });
    get(kRoutePrefix + R"(search)",
        [&context](const httplib::Request&, Query& q) { return search(context, q); });
    // The three paths behave alike, but the name is captured by value so that each answer carries
    // the path that was asked for.
    for (const std::string& name : std::array<std::string, 3>{"shows", "show-detail", "all-shows"})
        get(
            kRoutePrefix + name,
            [&context, name](const httplib::Request&, Query& q) { return shows(context, q, nullptr, name); },
            50);
    get(
        kRoutePrefix + R"(shows/([^/]+))",
        [&context](const httplib::Request& r, Query& q) {
            const std::string list = r.matches[1].str();
            // One comma is enough to choose the list form. Without one, an unknown show is a 404
            // and filters are not accepted; with one, unknown ids are dropped and the shows
            // filters apply.
            if (list.find(',') == std::string::npos)
                return single(context, q, "shows", list);
            std::vector<std::string> ids;
            for (std::size_t start = 0;;) {
                const auto comma = list.find(',', start);
                ids.push_back(
                    list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            // showIndexes sorts, so without a sort key the shows come back in catalogue order and
            // not in the order of the URL. The pointer to this local stays valid because shows()
            // finishes before the lambda returns.
            auto indexes = showIndexes(context.catalogue, ids);
            return shows(context, q, &indexes, "shows/" + list);
        },
        500);
    get(kRoutePrefix + R"(collections)",
        [&context](const httplib::Request&, Query& q) { return collections(context, q, std::nullopt); });
    get(kRoutePrefix + R"(collections-episodes)", [&context](const httplib::Request&, Query& q) {
        return collections(context, q, std::string("home-latest-episodes"));
    });
    get(kRoutePrefix + R"(collections-clips)", [&context](const httplib::Request&, Query& q) {
        return collections(context, q, std::string("home-latest-clips"));
    });
    for (const std::string& path : {kRoutePrefix + R"(schedules)", kRoutePrefix + R"(schedule)"})
        get(
            path, [&context](const httplib::Request&, Query& q) { return schedules(context, q); }, 100);
    // Capturing the bare pointer by value is enough, since string literals live as long as the
    // program.
    for (const char* type : {"images", "seasons", "clientProperties"})
        get(kRoutePrefix + type,
            [&context, type](const httplib::Request&, Query& q) { return related(context, q, type); });
    get(kRoutePrefix +
            R"((images|collections|slides|iosSlides|iosProperties|tvosProperties|aggregatesShowProperties|programs)/([^/]+))",
        [&context](const httplib::Request& r, Query& q) {
            // The first group of the pattern is the resource type and the second its id, so a type
            // listed in the pattern must also be one that Resources::find knows.
            return single(context, q, r.matches[1].str(), r.matches[2].str());
        });
}

} // namespace sandbox::content
