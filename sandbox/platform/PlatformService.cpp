/*
 * Answers a player app's HTTP requests under /platform: a configuration document, entitlement,
 * location and retransmission decisions, and the entry of an on-demand asset. The configuration
 * comes first, as it carries the URLs and keys that the other routes expect. The three POST routes
 * check a key by its suffix, parse the JSON body, resolve a ZIP or a position to a Market and turn
 * that station's rights into an answer. The entitlement and geo answers also describe what the
 * station has on air, through programmeAt. The handlers work on copies of the origin and share one
 * journal, which records their replies.
 */
#include "core/Clock.h"
#include "core/Server.h"
#include "platform/Geography.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace sandbox::platform {
namespace {

using nlohmann::json;

/// Each brand's app key is "<brand>-app-key" with the secret "<brand>-app-secret"; its player key is
/// "<brand>-player-key" and its geo server key "<brand>-server-key".
std::optional<std::string> brandOfKey(const std::string& key, const std::string& suffix) {
    // The key must be longer than the suffix: that leaves at least one character for the brand and
    // keeps the unsigned subtraction from wrapping round.
    if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string brand = key.substr(0, key.size() - suffix.size());
    // A hyphen is not allowed in a brand, which keeps the suffixes apart: "ostrel-stage-app-key"
    // also ends in "-app-key", but that would leave "ostrel-stage" as the brand, and it is refused
    // here.
    if (brand.empty() || brand.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
        return std::nullopt;
    return brand;
}

/// The brand and environment of an app key: "<brand>-app-key" is the production one, and
/// "<brand>-stage-app-key" and "<brand>-dev-app-key" the testers' staging and development ones,
/// whose documents say so.
struct AppKey {
    std::string brand;
    // One of "stage", "dev" or "prod"; configurationDocument reports it as it stands.
    std::string environment;
};
std::optional<AppKey> appKeyOf(const std::string& key) {
    // std::pair deduces const char* for both members, so literals of different lengths still give
    // one type and can share the list. The first suffix that leaves a valid brand decides:
    // "ostrel-dev-app-key" fails on "-stage-app-key", then gives brand "ostrel" and environment
    // "dev".
    for (const auto& [suffix, environment] :
         {std::pair{"-stage-app-key", "stage"}, std::pair{"-dev-app-key", "dev"},
          std::pair{"-app-key", "prod"}})
        if (auto brand = brandOfKey(key, suffix))
            return AppKey{*brand, environment};
    // Reached for an empty key too, which is what a request without the parameter delivers.
    return std::nullopt;
}

/// The configuration names the sandbox's own origin, which changes with its port, so its date
/// follows the origin: a copy cached from a sandbox on another port is not current here, while a
/// sandbox started again on the same port answers "not modified" as before.
std::string lastModifiedFor(const std::string& origin) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    // The bytes are read as unsigned so that one above 127 is not sign-extended into the upper
    // bits of the hash. The multiplication is meant to wrap at 32 bits, as unsigned arithmetic
    // does.
    for (const unsigned char c : origin) {
        hash ^= c;
        hash *= 16777619u;
    }
    constexpr int64_t kLatest = 1798545600; // Tue, 29 Dec 2026 12:00:00 GMT
    // The remainder is below 31536000 seconds, so the date falls within the 365 days up to
    // kLatest. It has whole seconds, as HTTP dates do, and so survives being formatted and sent
    // back. Two origins could share a date, but only if their hashes agree in this remainder.
    return httpDate(kLatest - static_cast<int64_t>(hash % (365u * 86400u)));
}

// Builds the document from the brand and the origin alone, apart from the environment field.
// Modules refer to one another by name: "base", "playerModule" and "authorizationModule" must
// repeat a module's "name" exactly, so a renamed module has to be renamed in the channels and the
// global configuration as well.
json configurationDocument(const AppKey& key, const std::string& origin) {
    const std::string& brand = key.brand;
    const std::string platform = origin + "/platform";
    // The two keys must keep the suffixes that the routes test with brandOfKey: "-player-key" for
    // entitlement and retrans, "-server-key" for geo. The %@ marks go out unchanged, for the
    // reader to fill in. By the routes' patterns, entitlement takes the player key there, and
    // retrans takes the asset first and the player key second.
    json player = {{"name", "VODBasePlayer"},
                   {"class", "NativePlayer"},
                   {"specificConfig",
                    {{"appKey", brand + "-player-key"},
                     {"serverKey", brand + "-server-key"},
                     {"metadataURL", platform + "/ruv/%@/entitlement"},
                     {"reTransURL", platform + "/retrans/%@/%@"},
                     {"entriesURL", platform + "/entries/%@"},
                     {"mediaBaseURL", origin + "/media"},
                     {"measurementBaseURL", origin + "/measure"},
                     {"nielsenOptOutURL", origin + "/support/nielsen/opt-out"},
                     {"config", {{"exposeMetadata", true}, {"enableVODRetransCheck", false}}},
                     {"controls", {{"scrubber", true}, {"captions", true}, {"fullscreen", true}}}}}};
    json live = {{"name", "LivePlayer"}, {"base", "VODBasePlayer"}};
    // Differs from its base in where it asks for metadata: the geo route, whose two marks stand
    // for "live" or "vod" and then the channel.
    json cable = {{"name", "CablePlayer"},
                  {"base", "VODBasePlayer"},
                  {"specificConfig", {{"metadataURL", platform + "/geo/%@/%@"}}}};
    // This block is the same for production, staging and development keys; the key's environment
    // does not reach it.
    json auth = {{"name", "BaseAuthModule"},
                 {"class", "ProviderAuth"},
                 {"requestorID", brand},
                 {"signedRequestorID", brand + "-signed"},
                 {"MVPDlist", "WEXA"},
                 {"WEXAUrl", origin + "/providers/whitelist?requestor=" + brand},
                 {"AdobeEnvironment", "PROD"},
                 {"RevisedPromotionalTempPass", "enabled"},
                 {"RevisedPromotionalTempPass-MVPDID", "ostrel-preview"}};
    json settings = {{"content-distribution", "on-domain"},
                     {"autoPlay", true},
                     {"muteOnStart", false},
                     {"ServiceZipRequired", true},
                     {"allowOverrideGeolocation", false},
                     {"forceServiceZip", false},
                     {"enableAuthkill", true},
                     {"allowUnlistedChannels", false},
                     {"chromecast",
                      {{"enabled", true},
                       {"cc-language", "en"},
                       {"app-id", "5EB4A1C0"},
                       {"app-id-name", "Ostrel Receiver"}}},
                     {"conviva", {{"default", {{"enableConviva", false}}}}},
                     {"comscore", {{"default", {{"enableComscore", false}}}}}};
    json channels = json::array();
    channels.push_back({{"id", brand},
                        {"title", "Live"},
                        {"desc", "The network's live stream through the local station"},
                        {"contentSecurityLevel", "full"},
                        {"live",
                         {{"playerModule", "LivePlayer"},
                          {"appKey", brand + "-live-key"},
                          {"secretKey", brand + "-live-secret"},
                          {"settings", {{"requiresAuthorization", true}}}}},
                        {"vod",
                         {{"playerModule", "VODBasePlayer"},
                          {"appKey", brand + "-vod-key"},
                          {"secretKey", brand + "-vod-secret"},
                          {"settings", {{"requiresAuthorization", true}}}}}});
    // The cable channel has a live key of its own but shares the "-vod-key" with the brand's main
    // channel.
    channels.push_back({{"id", brand + "-cable"},
                        {"title", "Cable"},
                        {"channelType", "Cable"},
                        {"contentSecurityLevel", "full"},
                        {"live", {{"playerModule", "CablePlayer"}, {"appKey", brand + "-cable-key"}}},
                        {"vod", {{"playerModule", "VODBasePlayer"}, {"appKey", brand + "-vod-key"}}}});
    return {{"environment", key.environment},
            {"modules", json::array({player, live, cable, auth})},
            {"globalConfig",
             {{"playerModule", "VODBasePlayer"},
              {"authorizationModule", "BaseAuthModule"},
              {"settings", settings}}},
            {"channelsConfig", channels}};
}

json stationBlock(const Market& m, bool home, const std::string& origin) {
    json b = {{"callsign", m.callSign},
              // The logo document and the website's call to action, as the app reads them.
              {"logo_url", origin + "/stations/logos/" + m.callSign + ".json"},
              {"website", origin + "/stations/cta/" + m.callSign + ".json"},
              {"has_mvpd_rights", m.streamingRights},
              {"has_tve_rights", m.streamingRights},
              {"has_streaming_rights", m.streamingRights}};
    // The home block tells of retransmission rights, on which refusal 351 rests; the block for the
    // viewer's position gives the market code instead. The two shapes are not interchangeable for
    // a reader.
    if (home)
        b["has_retrans_rights"] = m.retransRights;
    else {
        b["dma_code"] = m.dmaCode;
        b["is_timezone_channel"] = false;
    }
    return b;
}

json currentEvent(const Programme& p, const std::string& callSign, const std::string& origin) {
    // Two pairs that each begin with a string make a JSON object here, not an array of arrays.
    auto meta = [](const std::string& name, json value) {
        return json{{"name", name}, {"value", std::move(value)}};
    };
    // The start and end go out as decimal strings of Unix seconds, while the runtime is a number
    // of seconds. The genres are text that itself holds a JSON array, such as ["news"], so a
    // reader has to parse that value a second time.
    json event = {
        {"event_id", p.eventId},
        {"title", p.title},
        {"description", p.description},
        {"episodeTitle", p.episodeTitle},
        {"ts_start", std::to_string(p.start)},
        {"ts_end", std::to_string(p.end)},
        {"runtime", p.end - p.start},
        {"callsign", callSign},
        {"custom_metadata",
         json::array({meta("rovi_tv_rating", p.rating), meta("rovi_genres", p.genres),
                      meta("external_ad_id", "ad-" + std::to_string(p.eventId)),
                      meta("authenticated", p.needsAuthentication ? "YES" : "NO"),
                      meta("show_type", "Episode"), meta("release_year", "2026"),
                      meta("category", "Entertainment"), meta("rovi_long_description", p.description)})}};
    // The station's own programmes (the news, a film) are no show's episodes.
    if (p.season > 0) {
        event["seasonNumber"] = p.season;
        event["episodeNumber"] = p.episode;
    }
    // Every other programme carries the station's event call to action.
    if (p.eventId % 2 == 0)
        event["custom_metadata"].push_back(
            meta("display_call_to_action", origin + "/stations/events/" + callSign + ".json"));
    return event;
}

/// Provider rules of the entitlement service: who may not stream, who has no retransmission deal.
std::optional<std::string> providerRefusal(const std::string& mvpd) {
    // Codes must be decimal digits, because entitlementAnswer also sends them as numbers through
    // std::stoi, which throws on other text. An empty provider id matches no rule and is not
    // refused here.
    if (mvpd == "blockedtv")
        return "345";
    if (mvpd == "skylark")
        return "354";
    return std::nullopt;
}

std::string decodeEncryptedZip(const std::string& value) {
    // The single-sign-on provider delivers the ZIP reversed and prefixed, as its "encryption".
    if (value.rfind("enc:", 0) != 0)
        return {};
    // Reading backwards and stopping four characters short of the front drops the prefix:
    // "enc:54321" reversed is "12345:cne", and without its last four characters "12345". A bare
    // "enc:" gives an empty string, which callers treat like a missing ZIP.
    return std::string(value.rbegin(), value.rend() - 4);
}

// Decides whether the viewer may stream, from the home station (the provider's ZIP) and the
// station where the viewer is now. The caller must have checked that "user" is an object, since
// value() throws on other types.
json entitlementAnswer(const json& body, const std::string& origin) {
    const json user = body.value("user", json::object());
    const std::string mvpd = user.value("adobepass", json::object()).value("mvpd", "");
    std::string homeZip = user.value("hzip", "");
    // A plain ZIP wins; the encrypted one is decoded when the plain one is missing or empty.
    if (homeZip.empty() && !user.value("ehzip", "").empty())
        homeZip = decodeEncryptedZip(user.value("ehzip", ""));
    // Stays empty in one case: a ZIP was sent for the viewer's position and no station serves it.
    // The other two ways of locating always yield a market.
    std::optional<Market> geo;
    std::string lookup = "ip";
    std::string geoZip;
    // Coordinates win over a ZIP, and a ZIP over the address. The contains() tests must come
    // first, because reading a missing key of a const json object with [] is undefined. If either
    // coordinate is missing or not a number, the ZIP is tried next.
    if (user.contains("glt") && user.contains("glg") && user["glt"].is_number() && user["glg"].is_number()) {
        geo = marketNear(user["glt"].get<double>(), user["glg"].get<double>());
        lookup = "geo";
    } else if (user.contains("gzip") && user["gzip"].is_string() &&
               !user["gzip"].get<std::string>().empty()) {
        geoZip = user["gzip"].get<std::string>();
        // marketForZip returns a pointer to one per-thread Market that the next successful lookup
        // overwrites, so the value is copied at once. Keeping the pointer would let the home
        // lookup below replace the viewer's market with the home one.
        if (const Market* m = marketForZip(geoZip))
            geo = *m;
        lookup = "zip";
    } else {
        geo = ipMarket();
    }
    std::optional<Market> home;
    if (const Market* m = homeZip.empty() ? nullptr : marketForZip(homeZip))
        home = *m;

    // The first rule that applies gives the code, so the order matters: "skylark" with a known
    // home ZIP, in a market without streaming rights, answers 354 and not 346. Without a provider
    // the first two rules are skipped, yet 305, 346 and 351 can still arise. The test of home in
    // the last rule is for such viewers, as a provider without a home station was already refused.
    std::optional<std::string> refusal;
    if (!mvpd.empty() && homeZip.empty())
        refusal = "300";
    else if (!mvpd.empty() && !home)
        refusal = "301";
    else if (!geo)
        refusal = "305";
    else if (auto r = providerRefusal(mvpd))
        refusal = r;
    else if (!geo->streamingRights)
        refusal = "346";
    else if (home && !home->retransRights)
        refusal = "351";
    // A viewer without a provider can be unauthorized with no refusal, and then the answer carries
    // no code.
    const bool authorized = !mvpd.empty() && !refusal;

    // The rights flags are worked out apart from the refusal, so they can show what a single code
    // hides. With "blockedtv" and a home station that may be retransmitted, the code is 345 while
    // has_retrans_home_station_rights is still true. The preview flag depends on the viewer's
    // market alone, not on a provider.
    json u = {{"tve-authorized", authorized},
              {"tve-preview-authorized", geo && geo->streamingRights},
              {"has_mvpd_home_station_rights", home.has_value() && !providerRefusal(mvpd)},
              {"has_retrans_home_station_rights", home ? home->retransRights && mvpd != "skylark" : false},
              {"has_mvpd_geo_station_rights", geo.has_value() && !providerRefusal(mvpd)},
              {"homeLookupType", home ? "zip" : ""},
              {"geoLookupType", lookup},
              {"countryCode", "US"},
              {"mvpdid", mvpd}};
    // Both ZIPs are echoed even when no station was found for them. One that came encrypted goes
    // back decoded, under the name that the retrans route reads first.
    if (!homeZip.empty())
        u["serviceZip"] = homeZip;
    if (!geoZip.empty())
        u["geoZip"] = geoZip;
    if (geo) {
        u["geoLat"] = geo->latitude;
        u["geoLong"] = geo->longitude;
        u["geo-station"] = stationBlock(*geo, false, origin);
    }
    if (home)
        u["home-station"] = stationBlock(*home, true, origin);
    // The code goes out twice: as a string at the top level and as a number in the one-element
    // list of reasons.
    if (refusal) {
        u["not_authorized_code"] = *refusal;
        u["not_authorized_reason"] = "refused with " + *refusal;
        u["not_authorized_reasons"] = json::array({{{"code", std::stoi(*refusal)},
                                                    {"reason", "refused with " + *refusal},
                                                    {"dev", json::array({"rule " + *refusal})}}});
    }
    // The event is that of the station where the viewer is, not of the home station, and is sent
    // with a refusal too. When the position's ZIP is unknown, the address's market stands in so
    // that there is a station to describe.
    const Market serving = geo ? *geo : ipMarket();
    return {{"user", u},
            {"station",
             {{"current_event",
               currentEvent(programmeAt(nowSecs(), serving.callSign), serving.callSign, origin)}}}};
}

json geoAnswer(const json& body, const std::string& kind, const std::string& channel,
               const std::string& asset) {
    std::optional<Market> where;
    std::string lookup = "ip";
    // Both coordinates must be numbers; otherwise the address's market serves and the lookup stays
    // "ip". No ZIP is considered here, unlike in entitlementAnswer.
    if (body.contains("latitude") && body.contains("longitude") && body["latitude"].is_number() &&
        body["longitude"].is_number()) {
        where = marketNear(body["latitude"].get<double>(), body["longitude"].get<double>());
        lookup = "geo";
    }
    const Market serving = where ? *where : ipMarket();
    // Longitudes west of Greenwich are negative, so -118 gives the "west" feed and -74 the "east"
    // one; exactly -100 counts as east.
    const std::string feed = channel + (serving.longitude < -100 ? "west" : "east");
    const Programme p = programmeAt(nowSecs(), serving.callSign);
    // Restriction needs a position sent by the client: a market assumed from the address never
    // restricts, whatever its rights.
    const bool restricted = where && !where->streamingRights;
    return {{"localizedChannelInfo", {{"channel", feed}}},
            {"restricted", restricted},
            {"requestInfo", {{"geoLookupType", lookup}, {"countryCode", "US"}}},
            {"assetInfo",
             {{"assetId", kind == "live" ? std::to_string(p.eventId) : asset},
              {"title", kind == "live" ? p.title : "On demand " + asset},
              {"tvRating", p.rating},
              {"subRating", ""},
              {"externalAdId", "ad-" + std::to_string(p.eventId)},
              {"externalId", "ext-" + std::to_string(p.eventId)},
              {"longDescription", p.description},
              {"episodeTitle", p.episodeTitle},
              {"seasonNumber", p.season},
              {"episodeNumber", p.episode},
              {"authenticated", p.needsAuthentication ? "YES" : "NO"}}}};
}

// Has no fields of its own: what the handlers need is captured when install() registers them.
class PlatformService : public Service {
public:
    std::string name() const override { return "platform"; }

    // NOLINTBEGIN(readability-function-size): the service's route table, each path beside its answer
    void install(Context& context) override {
        auto& http = context.http;
        // Handlers run after install() has returned, so what they use must be copied or outlive
        // them. A plain [=] would copy the Journal that this reference names; capturing it by
        // reference binds to the Journal itself, which must therefore live as long as the
        // handlers.
        Journal& journal = context.journal;
        const std::string origin = context.origin;
        // Computed once, and from the origin alone: the date is the same for all app keys as long
        // as the service runs.
        const std::string lastModified = lastModifiedFor(origin);
        // Sends a JSON reply and records it. It returns void, which lets the handlers leave with
        // "return finish(...)" on an error.
        auto finish = [&journal](const httplib::Request& req, httplib::Response& res, int status,
                                 const json& body) {
            res.status = status;
            res.set_content(body.dump(), "application/json");
            journal.record("platform", req, status);
        };
        auto parseBody = [](const httplib::Request& req) -> std::optional<json> {
            // With exceptions turned off, malformed text yields a discarded value instead of a
            // throw. Arrays and plain values are rejected too, since the handlers look up members
            // by name.
            auto body = json::parse(req.body, nullptr, false);
            if (body.is_discarded() || !body.is_object())
                return std::nullopt;
            return body;
        };

        http.Get("/platform/zrk/ws/services/config", [=, &journal](const httplib::Request& req,
                                                                   httplib::Response& res) {
            const auto key = appKeyOf(req.get_param_value("key"));
            if (!key)
                return finish(req, res, 404, {{"error", "unknown application key"}});
            // The secret belongs to the brand, without an environment in it: the production,
            // staging and development keys of a brand are all used with the same one.
            if (req.get_header_value("Authorization") != "CONFIG-TOKEN token=" + key->brand + "-app-secret")
                return finish(req, res, 401, {{"error", "configuration token refused"}});
            // The header must equal this type exactly; a list that merely includes it gets 406.
            if (req.get_header_value("Accept") != "application/zrk.config-v3+json")
                return finish(req, res, 406, {{"error", "unsupported configuration version"}});
            // Set before the comparison so that the 304 reply carries the date as well as the full
            // one.
            res.set_header("Last-Modified", lastModified);
            // The dates are compared as text, not by age: a later date than ours still gets the
            // whole document. That is what makes a copy from another origin count as out of date,
            // whichever of the two dates is later.
            if (req.get_header_value("If-Modified-Since") == lastModified) {
                // A 304 has no body, so this path does not use finish() and has to write its own
                // journal record.
                res.status = 304;
                journal.record("platform", req, 304);
                return;
            }
            finish(req, res, 200, configurationDocument(*key, origin));
        });

        http.Post(R"(/platform/ruv/([^/]+)/entitlement)",
                  [=](const httplib::Request& req, httplib::Response& res) {
                      if (!brandOfKey(req.matches[1], "-player-key"))
                          return finish(req, res, 401, {{"error", "unknown player key"}});
                      auto body = parseBody(req);
                      // The parsed body is not const, so [] on a missing member inserts null,
                      // which fails is_object() and ends in 400. This check also provides the
                      // object that entitlementAnswer relies on.
                      if (!body || !(*body)["user"].is_object() || !(*body)["content"].is_object())
                          return finish(req, res, 400, {{"error", "malformed entitlement request"}});
                      finish(req, res, 200, entitlementAnswer(*body, origin));
                  });

        http.Post(R"(/platform/geo/(live|vod)/([^/]+))", [=](const httplib::Request& req,
                                                             httplib::Response& res) {
            const std::string authorization = req.get_header_value("Authorization");
            const auto keyStart = authorization.find("key=\"");
            // A missing key is passed on as npos, so one test below covers both a missing key and
            // an unclosed quote; adding 5 to npos would wrap round to 4.
            const auto keyEnd =
                keyStart == std::string::npos ? keyStart : authorization.find('"', keyStart + 5);
            // For key="ostrel-server-key" at the start of the header, the value begins at 5 and
            // the closing quote is at 22, so 17 characters are taken. If nothing was found the key
            // is empty, which brandOfKey refuses.
            const std::string key =
                keyEnd == std::string::npos ? "" : authorization.substr(keyStart + 5, keyEnd - keyStart - 5);
            if (!brandOfKey(key, "-server-key"))
                return finish(req, res, 401, {{"error", "unknown server key"}});
            auto body = parseBody(req);
            if (!body || !(*body)["device"].is_string())
                return finish(req, res, 400, {{"error", "malformed geo request"}});
            finish(req, res, 200, geoAnswer(*body, req.matches[1], req.matches[2], ""));
        });

        http.Post(R"(/platform/retrans/([^/]+)/([^/]*))",
                  [=](const httplib::Request& req, httplib::Response& res) {
                      // The pattern lets the last path part be empty, so a request without a
                      // player key reaches this 401 rather than matching no route.
                      if (!brandOfKey(req.matches[2], "-player-key"))
                          return finish(req, res, 401, {{"error", "unknown player key"}});
                      auto body = parseBody(req);
                      if (!body || !(*body)["user"].is_object())
                          return finish(req, res, 400, {{"error", "malformed retransmission request"}});
                      const json user = (*body)["user"];
                      std::string zip = user.value("serviceZip", "");
                      if (zip.empty())
                          zip = decodeEncryptedZip(user.value("encryptedServceZip", ""));
                      // The pointer refers to per-thread storage and holds until the next lookup
                      // on this thread, so it is read here without a copy. An empty ZIP gives
                      // null, as does any that is not five characters long.
                      const Market* home = marketForZip(zip);
                      json answer = {{"assetId", std::string(req.matches[1])}};
                      // Null covers two cases, told apart by the same codes as in
                      // entitlementAnswer: 300 for no ZIP, 301 for one without a station. A
                      // refusal is still a 200 reply, with the decision in the body.
                      if (!home) {
                          answer["entitled"] = false;
                          answer["not_authorized_code"] = zip.empty() ? "300" : "301";
                      } else if (!home->retransRights) {
                          answer["entitled"] = false;
                          answer["not_authorized_code"] = "351";
                      } else {
                          answer["entitled"] = true;
                      }
                      finish(req, res, 200, answer);
                  });

        http.Get(R"(/platform/entries/([^/]+))", [=](const httplib::Request& req, httplib::Response& res) {
            const std::string asset = req.matches[1];
            // An id with any other character, such as the capital and underscore in "Ep_1", gets a
            // 200 with no entries and the exception flag, not an HTTP error.
            if (asset.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
                return finish(req, res, 200, {{"entries", json::array()}, {"isException", true}});
            // The id is not looked up anywhere: a well-formed one gets exactly one entry, with the
            // stream path built from it, so "ep-1" becomes "vod/ep-1".
            finish(req, res, 200,
                   {{"entries",
                     json::array({{{"id", asset}, {"type", "episode"}, {"stream", "vod/" + asset}}})}});
        });
    }
    // NOLINTEND(readability-function-size)
};

} // namespace
} // namespace sandbox::platform

using PlatformService = sandbox::platform::PlatformService;
SANDBOX_REGISTER_SERVICE(PlatformService);
