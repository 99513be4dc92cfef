/*
 * Serves a user's favourites and watches over HTTP, with the user id taken from the path. Each
 * route goes through serve() to a handler that checks ids, query and body, then calls
 * context.users, and then turns the stored entry into a JSON:API document; deletion and migration
 * answer with a small "meta" object instead. Refusals are thrown as ApiError with an HTTP status,
 * before anything is stored. checkAttributes() has to run before the code that reads attributes
 * with get<>(), which relies on their kinds being right.
 */
#include "content/Api.h"
#include "content/Dates.h"
#include "content/Document.h"

#include <algorithm>
#include <ctime>

namespace sandbox::content {

namespace {

[[noreturn]] void malformed(const std::string& detail) {
    throw ApiError(400, "Malformed Document", detail);
}

/// User ids and resource ids travel in paths: letters, digits and ".", "_", ":", "-" only.
std::string checkedId(const std::string& id, const char* what) {
    // "." and ".." are made of permitted characters but have a special meaning as path segments,
    // so they are refused by name. An id of 128 bytes passes and one of 129 does not.
    const bool ok = !id.empty() && id.size() <= 128 && id != "." && id != ".." &&
                    std::all_of(id.begin(), id.end(), [](unsigned char c) {
                        // The parameter is unsigned char because std::isalnum is undefined for
                        // negative values, which bytes above 127 become where char is signed.
                        return std::isalnum(c) || c == '.' || c == '_' || c == ':' || c == '-';
                    });
    if (!ok)
        throw ApiError(400, "Invalid Identifier", std::string(what) + " holds characters an id may not hold");
    return id;
}

std::string nowText() {
    return formatDate(static_cast<std::int64_t>(std::time(nullptr)));
}

// The result is JSON so that null can stand for an absent optional relationship; otherwise it is a
// string. A relationship that is present but badly formed is refused even when it is optional.
Json relatedIdentifier(const Json& data, const char* name, const char* type, bool required) {
    if (!data.contains("relationships") || !data["relationships"].contains(name)) {
        if (required)
            malformed(std::string("the relationship \"") + name + "\" is required");
        return nullptr;
    }
    const auto& rel = data["relationships"][name];
    // The tests go from the outside in, so each lookup is reached only once its key is known to
    // exist.
    if (!rel.is_object() || !rel.contains("data") || !rel["data"].is_object() ||
        !rel["data"].contains("id") || !rel["data"]["id"].is_string() ||
        rel["data"].value("type", "") != type)
        malformed(std::string("the relationship \"") + name + "\" needs data {\"type\": \"" + type +
                  "\", \"id\": ...}");
    return rel["data"]["id"];
}

/// Checks the kinds of the attributes a client may send, and refuses any other attribute.
void checkAttributes(const Json& attributes,
                     const std::vector<std::pair<const char*, Json::value_t>>& allowed) {
    for (const auto& [name, value] : attributes.items()) {
        // The init-capture gives the lambda an ordinary reference, since not all compilers let a
        // lambda capture a structured binding directly.
        const auto it = std::find_if(allowed.begin(), allowed.end(),
                                     [&name = name](const auto& a) { return name == a.first; });
        if (it == allowed.end())
            malformed("unknown attribute " + name);
        const auto kind = value.type();
        // An entry of kind number_float accepts any JSON number, so percentViewed may be 50 or
        // 50.5. An entry of kind number_integer accepts 3 but refuses 3.0, which parses as a
        // float.
        const bool numeric =
            value.is_number() && (it->second == Json::value_t::number_float ||
                                  (it->second == Json::value_t::number_integer && value.is_number_integer()));
        if (!numeric && kind != it->second &&
            !(it->second == Json::value_t::number_integer && value.is_number_unsigned()))
            malformed("attribute " + name + " has the wrong kind");
    }
}

void checkDate(const Json& attributes, const char* name) {
    // An absent date passes, so a caller that needs one must test for it separately. The get call
    // relies on checkAttributes() having made sure of a string.
    if (attributes.contains(name) && !parseDate(attributes[name].get<std::string>()))
        malformed(std::string(name) + " must look like 2017-06-01T18:30:05+00:00");
}

void checkUser(const Json& attributes, const std::string& userId) {
    // The path decides whose data is used; the body may repeat the user id but cannot choose
    // another.
    if (attributes.contains("userId") && attributes["userId"].get<std::string>() != userId)
        throw ApiError(409, "Conflict", "userId differs from the user of the path");
}

Answer listFavorites(const ApiContext& context, Query& query, const std::string& userId) {
    query.noFilters();
    if (!query.sort().empty())
        throw ApiError(400, "Invalid Query Parameter", "favourites come in the order they were added");
    auto resources = context.resources();
    Primary primary;
    primary.selfPath = "users/" + userId + "/favorites";
    // Paging comes before conversion, so resources are built just for the favourites on the page.
    for (const auto& f : pageOf(context.users.favorites(userId), query, primary))
        primary.resources.push_back(resources.favorite(f));
    return {200, buildDocument(std::move(primary), query, resources)};
}

Answer addFavorite(const ApiContext& context, const httplib::Request& req, Query& query,
                   const std::string& userId) {
    query.noFilters();
    const auto doc = readDocument(req, "favorites");
    const auto& data = doc["data"];
    const auto attributes = data.value("attributes", Json::object());
    checkAttributes(attributes, {{"userId", Json::value_t::string},
                                 {"device", Json::value_t::string},
                                 {"favoriteType", Json::value_t::string}});
    checkUser(attributes, userId);
    if (attributes.value("favoriteType", "shows") != "shows")
        malformed("only shows can be favourites");
    // Passing true for required means that null cannot come back, so the conversion to a string
    // holds.
    const std::string showId = relatedIdentifier(data, "show", "shows", true);
    // The show is looked up before anything is stored, so a new favourite refers to a show the
    // catalogue knows.
    if (!context.catalogue.showById(showId))
        throw ApiError(404, "Not Found", "no show " + showId);
    bool created = false;
    // Posting the same show twice is not an error: the second call leaves created false, and the
    // answer is 200 with the first favourite, its old device and time unchanged.
    const auto favorite =
        context.users.addFavorite(userId, showId, attributes.value("device", ""), nowText(), created);
    auto resources = context.resources();
    Primary primary;
    // A single resource does not go through pageOf, so single and total are set by hand.
    primary.single = true;
    primary.total = 1;
    primary.selfPath = "users/" + userId + "/favorites/" + favorite.id;
    primary.resources.push_back(resources.favorite(favorite));
    return {created ? 201 : 200, buildDocument(std::move(primary), query, resources)};
}

Answer listWatches(const ApiContext& context, Query& query, const std::string& userId) {
    const auto value = query.take("[dateTimeWatched][value]");
    // The operator defaults to ">" and is checked further down even when no value was sent.
    const auto op = query.take("[dateTimeWatched][operator]").value_or(">");
    query.finish();
    std::optional<long long> since;
    if (value) {
        since = wholeNumber(*value);
        if (!since)
            throw ApiError(400, "Invalid Query Parameter",
                           "filter[dateTimeWatched][value] is seconds since 1970");
    }
    if (op != ">" && op != ">=")
        throw ApiError(400, "Invalid Query Parameter", "filter[dateTimeWatched][operator] must be > or >=");
    auto list = context.users.watches(userId);
    // With the value 1000, a watch at exactly 1000 is dropped for ">" and kept for ">=". Without a
    // value nothing is dropped.
    std::erase_if(list, [&](const Watch& w) {
        if (!since)
            return false;
        const auto at = parseDate(w.dateTimeWatched);
        // A watch whose date cannot be parsed has no place on the time line, so it is dropped once
        // a value is given.
        return !at || (op == ">" ? *at <= *since : *at < *since);
    });
    bool descending = false;
    for (const auto& [field, down] : query.sort()) {
        if (field != "dateTimeWatched")
            throw ApiError(400, "Invalid Query Parameter", "watches sort only by dateTimeWatched");
        descending = down;
    }
    // Without a sort parameter the oldest watch comes first. The stable sort keeps watches with
    // equal times in stored order.
    std::stable_sort(list.begin(), list.end(), [&](const Watch& a, const Watch& b) {
        // A date that cannot be parsed counts as 0, the start of 1970, so among later dates it
        // comes first in ascending order and last in descending order.
        const auto ta = parseDate(a.dateTimeWatched).value_or(0),
                   tb = parseDate(b.dateTimeWatched).value_or(0);
        return descending ? ta > tb : ta < tb;
    });
    auto resources = context.resources();
    Primary primary;
    primary.selfPath = "users/" + userId + "/watches";
    for (const auto& w : pageOf(list, query, primary))
        primary.resources.push_back(resources.watch(w));
    return {200, buildDocument(std::move(primary), query, resources)};
}

// Creation and update share this answer. It is given the stored watch, so the path names the id
// that UserData kept or assigned, not anything the client sent.
Answer watchAnswer(const ApiContext& context, const Query& query, const Watch& watch, int status) {
    auto resources = context.resources();
    Primary primary;
    primary.single = true;
    primary.total = 1;
    primary.selfPath = "users/" + watch.userId + "/watches/" + watch.id;
    primary.resources.push_back(resources.watch(watch));
    return {status, buildDocument(std::move(primary), query, resources)};
}

Answer addWatch(const ApiContext& context, const httplib::Request& req, Query& query,
                const std::string& userId) {
    query.noFilters();
    const auto doc = readDocument(req, "watches");
    const auto& data = doc["data"];
    if (data.contains("id"))
        throw ApiError(403, "Forbidden", "the server assigns the ids of new watches");
    const auto attributes = data.value("attributes", Json::object());
    checkAttributes(attributes, {{"userId", Json::value_t::string},
                                 {"device", Json::value_t::string},
                                 {"platform", Json::value_t::string},
                                 {"created", Json::value_t::string},
                                 {"updated", Json::value_t::string},
                                 {"dateTimeWatched", Json::value_t::string},
                                 {"percentViewed", Json::value_t::number_float},
                                 {"watchDuration", Json::value_t::number_float},
                                 {"onContinueWatchingList", Json::value_t::boolean},
                                 {"mpxGUID", Json::value_t::string},
                                 {"showName", Json::value_t::string},
                                 {"seasonNumber", Json::value_t::number_integer}});
    checkUser(attributes, userId);
    // These three must be present because they are read below without a default; the remaining
    // attributes have one or stay unset.
    for (const char* required : {"percentViewed", "watchDuration", "dateTimeWatched"})
        if (!attributes.contains(required))
            malformed(std::string("the attribute ") + required + " is required");
    // "created" and "updated" may be missing here, and then the current time fills them in below.
    for (const char* date : {"created", "updated", "dateTimeWatched"})
        checkDate(attributes, date);
    const std::string videoId = relatedIdentifier(data, "videos", "videos", true);
    const auto video = context.catalogue.videoById(videoId);
    if (!video)
        throw ApiError(404, "Not Found", "no video " + videoId);
    // The show is optional. The result is null when it is absent, which is why is_string is tested
    // before each use.
    const auto showId = relatedIdentifier(data, "shows", "shows", false);
    if (showId.is_string() && !context.catalogue.showById(showId.get<std::string>()))
        throw ApiError(404, "Not Found", "no show " + showId.get<std::string>());
    // Zero passes, so a watch can be recorded right at the start of a video.
    if (attributes.value("percentViewed", 0.0) < 0 || attributes.value("watchDuration", 0.0) < 0)
        malformed("progress cannot be negative");
    Watch watch;
    watch.userId = userId;
    watch.videoId = videoId;
    watch.showId = showId.is_string() ? showId.get<std::string>() : std::string();
    watch.showName = attributes.value("showName", "");
    if (attributes.contains("seasonNumber"))
        watch.seasonNumber = attributes["seasonNumber"].get<std::int64_t>();
    watch.mpxGuid = attributes.value("mpxGUID", "");
    watch.device = attributes.value("device", "");
    watch.platform = attributes.value("platform", "");
    // This time counts only for a first watch; when the user already has one for the video,
    // UserData keeps the stored creation time.
    watch.created = attributes.value("created", nowText());
    watch.updated = attributes.value("updated", nowText());
    watch.dateTimeWatched = attributes["dateTimeWatched"].get<std::string>();
    watch.percentViewed = attributes["percentViewed"].get<double>();
    watch.watchDuration = attributes["watchDuration"].get<double>();
    watch.onContinueWatchingList = attributes.value("onContinueWatchingList", true);
    bool created = false;
    // created tells a new watch (201) from one that replaced the progress of an earlier watch
    // (200).
    const auto stored = context.users.addWatch(std::move(watch), created);
    return watchAnswer(context, query, stored, created ? 201 : 200);
}

Answer updateWatch(const ApiContext& context, const httplib::Request& req, Query& query,
                   const std::string& userId, const std::string& watchId) {
    query.noFilters();
    const auto doc = readDocument(req, "watches");
    const auto& data = doc["data"];
    if (!data.contains("id") || !data["id"].is_string())
        malformed("an update names the watch in \"data\".\"id\"");
    // The id stands both in the path and in the body, and the two must agree before anything
    // changes.
    if (data["id"] != watchId)
        throw ApiError(409, "Conflict", "\"data\".\"id\" differs from the watch of the path");
    const auto attributes = data.value("attributes", Json::object());
    // Only progress and its times can change. The user, video and show of a watch are fixed when
    // it is made, so sending "userId" here is refused as an unknown attribute.
    checkAttributes(attributes, {{"percentViewed", Json::value_t::number_float},
                                 {"watchDuration", Json::value_t::number_float},
                                 {"dateTimeWatched", Json::value_t::string},
                                 {"onContinueWatchingList", Json::value_t::boolean},
                                 {"updated", Json::value_t::string}});
    for (const char* date : {"updated", "dateTimeWatched"})
        checkDate(attributes, date);
    if (attributes.value("percentViewed", 0.0) < 0 || attributes.value("watchDuration", 0.0) < 0)
        malformed("progress cannot be negative");
    // The kind, date and sign checks must stay above this call, because UserData::updateWatch()
    // reads the values without checking them and changes the stored watch field by field.
    auto stored = context.users.updateWatch(userId, watchId, attributes);
    // A watch of another user gets the same 404 as one that does not exist.
    if (!stored)
        throw ApiError(404, "Not Found", "no watch " + watchId + " for this user");
    return watchAnswer(context, query, *stored, 200);
}

} // namespace

void installUserRoutes(httplib::Server& http, const ApiContext& context) {
    // Wraps a handler in the form the server stores. The handler is copied into the closure but
    // the context is held by reference, so the context must outlive the server.
    const auto route = [&context](auto handler) {
        return [&context, handler](const httplib::Request& req, httplib::Response& res) {
            serve(
                context, req, res, [&](const httplib::Request& r, Query& q) { return handler(r, q); }, 50);
        };
    };
    http.Get(kRoutePrefix + R"(users/([^/]+)/favorites)",
             route([&context](const httplib::Request& r, Query& q) {
                 return listFavorites(context, q, checkedId(r.matches[1].str(), "the user id"));
             }));
    http.Post(kRoutePrefix + R"(users/([^/]+)/favorites)",
              route([&context](const httplib::Request& r, Query& q) {
                  return addFavorite(context, r, q, checkedId(r.matches[1].str(), "the user id"));
              }));
    http.Delete(kRoutePrefix + R"(users/([^/]+)/favorites/([^/]+))",
                route([&context](const httplib::Request& r, Query& q) {
                    q.noFilters();
                    const auto user = checkedId(r.matches[1].str(), "the user id");
                    const auto id = checkedId(r.matches[2].str(), "the favourite id");
                    // The count in the answer is read after the removal, so it no longer includes
                    // this favourite.
                    if (!context.users.removeFavorite(user, id))
                        throw ApiError(404, "Not Found", "no favourite " + id + " for this user");
                    // The clients expect a body with every success.
                    return Answer{200, Json{{"meta",
                                             {{"deleted", id},
                                              {"count", context.users.favorites(user).size()},
                                              {"version", "4.0.0"}}}}};
                }));
    http.Post(kRoutePrefix + R"(users/([^/]+)/migrate/([^/]+))",
              route([&context](const httplib::Request& r, Query& q) {
                  q.noFilters();
                  const auto from = checkedId(r.matches[1].str(), "the old user id");
                  const auto to = checkedId(r.matches[2].str(), "the new user id");
                  // "migrated" and "count" can differ: when the old user has shows 1 and 2 and the
                  // new user has show 2, one favourite moves and the new user ends with two.
                  // Watches stay with the old id.
                  const int moved = context.users.migrateFavorites(from, to);
                  return Answer{200, Json{{"meta",
                                           {{"migrated", moved},
                                            {"count", context.users.favorites(to).size()},
                                            {"version", "4.0.0"}}}}};
              }));
    http.Get(kRoutePrefix + R"(users/([^/]+)/watches)",
             route([&context](const httplib::Request& r, Query& q) {
                 return listWatches(context, q, checkedId(r.matches[1].str(), "the user id"));
             }));
    http.Post(kRoutePrefix + R"(users/([^/]+)/watches)",
              route([&context](const httplib::Request& r, Query& q) {
                  return addWatch(context, r, q, checkedId(r.matches[1].str(), "the user id"));
              }));
    const auto update = route([&context](const httplib::Request& r, Query& q) {
        // One handler serves both methods. The header lets clients that cannot send PATCH use
        // POST, and a POST without it is refused rather than taken as an update.
        if (r.method == "POST" && r.get_header_value("X-HTTP-Method-Override") != "PATCH")
            throw ApiError(405, "Method Not Allowed",
                           "update a watch with PATCH or X-HTTP-Method-Override: PATCH");
        return updateWatch(context, r, q, checkedId(r.matches[1].str(), "the user id"),
                           checkedId(r.matches[2].str(), "the watch id"));
    });
    http.Post(kRoutePrefix + R"(users/([^/]+)/watches/([^/]+))", update);
    http.Patch(kRoutePrefix + R"(users/([^/]+)/watches/([^/]+))", update);
}

} // namespace sandbox::content
