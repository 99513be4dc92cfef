#include "nimbrel/EntitlementService.h"

#include "net/UrlEncoding.h"
#include "nimbrel/ConfigurationLoader.h"
#include "nimbrel/EasyParsing.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelConfiguration.h"
#include "nimbrel/NimbrelMVPD.h"

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "platform/Clock.h"

#include <QUrl>

namespace ostrel {

namespace {

std::string headersText(const NimbrelHttpResponse& r) {
    std::string out;
    for (const auto& [name, value] : r.headers)
        out += name.toStdString() + ": " + value.toStdString() + "; ";
    return out;
}

const Json& userBlock(const Json& doc) {
    static const Json empty = Json::object();
    return doc.is_object() && doc.contains("user") && doc["user"].is_object() ? doc["user"] : empty;
}

/// The metadata service's address pattern of a channel's configuration. Where it has none the
/// content load fails and the check answers no.
std::optional<std::string> metadataUrlFormat(Nimbrel& f, const Json& config,
                                             const NimbrelJsonCompletion& completion) {
    auto format = easy::string(config, "metadataURL", false);
    if (!format) {
        f.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoMetadataUrl));
        if (completion)
            completion(false, std::nullopt);
    }
    return format;
}

/// A request that posts a JSON document to one of the entitlement services.
NimbrelHttpRequest jsonPost(const std::string& url, const Json& body) {
    NimbrelHttpRequest request;
    request.method = "POST";
    request.url = parseUrlOr(url);
    request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(json::dump(body));
    return request;
}

/// One entitlement answer read: its document, or why there is none.
struct ReadAnswer {
    enum class Failure { none, status, transport, format };
    std::optional<Json> document;
    Failure failure = Failure::none;
    /// The transport's or the parser's code and words, when the answer did not come or is no JSON.
    long long code = 0;
    std::string text, details;
};

ReadAnswer readAnswer(const NimbrelHttpResponse& r) {
    if (r.status >= 400)
        return {std::nullopt, ReadAnswer::Failure::status, 0, {}, {}};
    if (r.isTransportFailure()) {
        const std::string text = r.transportError.toStdString();
        return {std::nullopt, ReadAnswer::Failure::transport, r.transportErrorCode, text, text};
    }
    auto parsed = json::parse(r.body.toStdString());
    if (!parsed)
        return {std::nullopt, ReadAnswer::Failure::format, rawValue(parsed.error().code()),
                parsed.error().summary(), parsed.error().details()};
    return {*parsed, ReadAnswer::Failure::none, 0, {}, {}};
}

/// The error of an answer with a failing status: `what` names the address, and the answer's
/// headers and status follow it.
NimbrelError statusFailure(std::int64_t type, const std::optional<std::string>& mvpd, const std::string& what,
                           const NimbrelHttpResponse& r, const std::string& title,
                           const std::string& contentType) {
    return NimbrelError::make(type, "HTTP Failure", "", mvpd, std::nullopt, std::nullopt,
                              std::to_string(r.status),
                              what + " \n HTTP Header fields = " + headersText(r) +
                                  " \n localizedDescription = " + httpStatusText(r.status).toStdString(),
                              "", title, contentType);
}

std::int64_t nowSecs(Nimbrel& f) {
    return f.clock().now().toSecsSinceEpoch();
}

} // namespace

EntitlementService::EntitlementService(Nimbrel& facade, QObject* parent)
    : QObject(parent)
    , m_facade(facade) {}

void EntitlementService::call(NimbrelHttpRequest request,
                              std::function<void(const NimbrelHttpResponse&)> answered) {
    QPointer<Nimbrel> facade(&m_facade);
    m_facade.http().send(std::move(request), this,
                         [facade, answered = std::move(answered)](const NimbrelHttpResponse& r) {
                             if (facade)
                                 answered(r);
                         });
}

void EntitlementService::failCall(const NimbrelError& error, bool reportQuality,
                                  const NimbrelJsonCompletion& completion) {
    if (reportQuality)
        m_facade.reportConvivaError(error);
    NimbrelEventInfo info;
    info.httpError = error;
    m_facade.events().postEventQueued(ZREventType::ContentLoad, kContentLoadHttpFailure, info);
    if (completion)
        completion(false, std::nullopt);
}

std::string EntitlementService::fillFormat(const std::string& format,
                                           const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%@") == 0) {
            if (next < values.size())
                out += QUrl::toPercentEncoding(QString::fromStdString(values[next])).toStdString();
            ++next;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

void EntitlementService::performRUVCheck(std::optional<std::string> mvpd, const NimbrelLocation& location,
                                         std::optional<std::string> serviceZip, const std::string& channelId,
                                         const std::string& assetId, NimbrelJsonCompletion completion) {
    auto& f = m_facade;
    Json config = f.specificConfigFor(channelId, kLiveAssetId, f.state().allowUnlistedChannels);
    if (config.empty())
        config = f.specificConfigFor(channelId, assetId, false);
    std::string appKey = config.value("appKey", Json("")).is_string() ? config.value("appKey", "") : "";
    if (appKey.empty() && f.configuration()) {
        const auto* c = f.configuration();
        appKey = (assetId == kLiveAssetId ? c->liveAnvackByChannelId(channelId)
                                          : c->vodAnvackByChannelId(channelId))
                     .value_or("");
    }
    const auto format = metadataUrlFormat(f, config, completion);
    if (!format)
        return;
    const bool encrypted = mvpd == kSingleSignOnProviderId;
    const std::optional<std::string> hzip = encrypted ? std::optional<std::string>("") : serviceZip;
    if (!hzip) {
        LOG_WARNING("NO Service zip provided, unable to continue");
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    Json user = {{"hzip", *hzip},
                 {"device", f.environmentSettings().deviceModel},
                 {"gst", ""},
                 {"ehzip", encrypted ? serviceZip.value_or("") : ""},
                 {"adobepass", {{"mvpd", mvpd.value_or("")}}}};
    if (const auto* p = std::get_if<GeoPosition>(&location)) {
        user["glg"] = p->longitude;
        user["glt"] = p->latitude;
    } else if (const auto* zip = std::get_if<std::string>(&location)) {
        user["gzip"] = *zip;
    }
    const Json body = {{"user", user}, {"content", {{"mcp_video_id", channelId}}}};
    const std::string url = fillFormat(*format, {appKey});
    LOG_DEBUG("making RUV request for url: " + mask::secretIn(url, appKey, percentEncodeForUrl(appKey)));
    LOG_VERBOSE("dict: " + json::dump(body));

    NimbrelHttpRequest request = jsonPost(url, body);
    request.timeoutMsec = 30000;
    call(std::move(request), [this, url, appKey, mvpd, assetId, completion](const NimbrelHttpResponse& r) {
        const std::string shownUrl = mask::secretIn(url, appKey, percentEncodeForUrl(appKey));
        LOG_DEBUG("service response: " + std::to_string(r.status));
        ReadAnswer answer = readAnswer(r);
        if (answer.document) {
            if (completion)
                completion(true, answer.document);
            return;
        }
        if (answer.failure == ReadAnswer::Failure::transport)
            LOG_WARNING("service response error: " + answer.text);
        failCall(
            answer.failure == ReadAnswer::Failure::status
                ? statusFailure(nimbrel_error_type::kHttpRuvCheck, mvpd, "MetadataURL URL = " + shownUrl, r,
                                assetId, "Live")
                : NimbrelError::http(nimbrel_code::kHttpFailure, nimbrel_error_type::kHttpRuvCheck,
                                     shownUrl + " \nDescription = " + answer.text + " | " + answer.details,
                                     answer.code),
            true, completion);
    });
}

void EntitlementService::performRUVCheckForStation(std::optional<std::string> mvpd,
                                                   const NimbrelLocation& location,
                                                   std::optional<std::string> serviceZip,
                                                   const std::string& channelId, const std::string& assetId,
                                                   NimbrelStationCompletion completion) {
    auto& f = m_facade;
    if (!completion)
        completion = [](auto, auto, auto) {};
    if (f.isCableChannel(channelId)) {
        performGeoEndPointLookup(channelId, assetId, mvpd, location,
                                 [this, channelId, completion](bool ok, std::optional<Json> answer) {
                                     if (!ok || !answer || !answer->is_object())
                                         return completion(std::nullopt, std::nullopt,
                                                           nimbrelDomainError(nimbrel_code::kNoLiveMetadata));
                                     LOG_DEBUG("Geo End Point = " + json::dump(*answer));
                                     const Json doc = parseGeoEndPointResponse(*answer, channelId);
                                     auto metadata =
                                         NimbrelProgramMetaData::create(doc, channelId, nowSecs(m_facade));
                                     auto entitlement =
                                         NimbrelUserEntitlement::create(doc, channelId, "entitled");
                                     m_facade.setProgramMetadata(metadata);
                                     m_facade.setUserEntitlmentData(entitlement);
                                     completion(metadata, entitlement, std::nullopt);
                                 });
        return;
    }
    const bool zipMissing = mvpd != kSingleSignOnProviderId && !serviceZip;
    performRUVCheck(
        mvpd, location, serviceZip, channelId, assetId,
        [this, channelId, completion, zipMissing](bool ok, std::optional<Json> answer) {
            if (!ok || !answer || !answer->is_object()) {
                if (ok)
                    m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLiveMetadata));
                return completion(std::nullopt, std::nullopt,
                                  nimbrelDomainError(zipMissing ? nimbrel_code::kNoServiceZip
                                                                : nimbrel_code::kNoLiveMetadata));
            }
            const Json& user = userBlock(*answer);
            const bool tve = entitlement::readBool(user, "tve-authorized");
            const bool retrans = entitlement::readBool(user, "has_retrans_home_station_rights");
            auto metadata = NimbrelProgramMetaData::create(*answer, channelId, nowSecs(m_facade));
            auto entitlement = NimbrelUserEntitlement::create(*answer, channelId, "entitled");
            m_facade.setUserEntitlmentData(entitlement);
            if (!m_facade.state().exposeMetadata)
                return completion(metadata, entitlement, std::nullopt);
            if (tve && retrans) {
                m_facade.setProgramMetadata(metadata);
                return completion(metadata, entitlement, std::nullopt);
            }
            completion(std::nullopt, std::nullopt, nimbrelDomainError(nimbrel_code::kNotEntitled));
        });
}

void EntitlementService::performRUVCheckForHomeStation(
    std::optional<std::string> mvpd, const NimbrelLocation& location, std::optional<std::string> serviceZip,
    const std::string& channelId, const std::string& assetId, NimbrelHomeStationCompletion completion) {
    const bool zipMissing = mvpd != kSingleSignOnProviderId && !serviceZip;
    performRUVCheck(mvpd, location, serviceZip, channelId, assetId,
                    [this, channelId, completion, zipMissing](bool ok, std::optional<Json> answer) {
                        if (!ok || !answer || !answer->is_object()) {
                            if (completion)
                                completion(std::nullopt,
                                           nimbrelDomainError(zipMissing ? nimbrel_code::kNoServiceZip
                                                                         : nimbrel_code::kNoLiveMetadata));
                            return;
                        }
                        auto entitlement = NimbrelUserEntitlement::create(*answer, channelId, "home");
                        m_facade.setUserEntitlmentData(entitlement);
                        if (completion)
                            completion(entitlement, std::nullopt);
                    });
}

void EntitlementService::performRUVCheckForEstimatedStation(const NimbrelLocation& given,
                                                            const std::string& channelId,
                                                            const std::string& assetId,
                                                            NimbrelStationCompletion completion) {
    auto& f = m_facade;
    const NimbrelLocation location = hasLocation(given) ? given : NimbrelLocation(std::string());
    if (!completion)
        completion = [](auto, auto, auto) {};
    // A failed check still clears the kill-switch marker, so the next check stores its records.
    auto fail = [this, completion](std::uint64_t code) {
        m_facade.state().authKillCheck = false;
        completion(std::nullopt, std::nullopt, nimbrelDomainError(code));
    };
    if (f.isCableChannel(channelId)) {
        performGeoEndPointLookup(channelId, assetId, std::nullopt, location,
                                 [this, channelId, completion, fail](bool ok, std::optional<Json> answer) {
                                     if (!ok || !answer || !answer->is_object())
                                         return fail(nimbrel_code::kNoLiveMetadata);
                                     LOG_DEBUG("Estimated Station : Geo End Point = " + json::dump(*answer));
                                     const Json doc = parseGeoEndPointResponse(*answer, channelId);
                                     auto metadata =
                                         NimbrelProgramMetaData::create(doc, channelId, nowSecs(m_facade));
                                     auto entitlement =
                                         NimbrelUserEntitlement::create(doc, channelId, "estimated");
                                     auto& s = m_facade.state();
                                     s.estimatedStation = metadata.callSign;
                                     if (s.authKillCheck) {
                                         s.authKillCheck = false;
                                     } else {
                                         m_facade.setProgramMetadata(metadata);
                                         m_facade.setUserEntitlmentData(entitlement);
                                     }
                                     completion(metadata, entitlement, std::nullopt);
                                 });
        return;
    }
    const Json config = f.specificConfigFor(channelId, kLiveAssetId, f.state().allowUnlistedChannels);
    const bool urlMissing =
        !easy::string(config, "metadataURL", false) &&
        !easy::string(f.specificConfigFor(channelId, assetId, false), "metadataURL", false);
    performRUVCheck(
        std::string(), location, std::string(), channelId, assetId,
        [this, channelId, completion, fail, urlMissing](bool ok, std::optional<Json> answer) {
            if (!ok || !answer || !answer->is_object()) {
                if (ok)
                    m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLiveMetadata));
                return fail(urlMissing ? nimbrel_code::kNoMetadataUrl : nimbrel_code::kNoLiveMetadata);
            }
            auto metadata = NimbrelProgramMetaData::create(*answer, channelId, nowSecs(m_facade));
            auto entitlement = NimbrelUserEntitlement::create(*answer, channelId, "estimated");
            auto& s = m_facade.state();
            s.estimatedStation = metadata.callSign;
            if (!s.authKillCheck)
                m_facade.setUserEntitlmentData(entitlement);
            if (s.exposeMetadata && !s.authKillCheck)
                m_facade.setProgramMetadata(metadata);
            s.authKillCheck = false;
            completion(metadata, entitlement, std::nullopt);
        });
}

bool EntitlementService::checkExposeMetadataForChannelId(const std::string& channelId) const {
    const Json config =
        m_facade.specificConfigFor(channelId, kLiveAssetId, m_facade.state().allowUnlistedChannels);
    const Json inner =
        config.contains("config") && config["config"].is_object() ? config["config"] : Json::object();
    return easy::boolean(inner, "exposeMetadata", true, false);
}

std::string EntitlementService::stationText(const Json& answer, const std::string& channelId) {
    const Json info = answer.is_object() && answer.contains("localizedChannelInfo")
                          ? answer["localizedChannelInfo"]
                          : Json::object();
    std::string channel =
        info.is_object() ? info.value("channel", Json("")).is_string() ? info.value("channel", "") : "" : "";
    if (channel == channelId)
        return channel;
    const std::string rest =
        channel.size() > channelId.size() ? channel.substr(channelId.size()) : std::string();
    return channelId + "-" + rest;
}

Json EntitlementService::parseGeoEndPointResponse(const Json& answer, const std::string& channelId) {
    const Json& a = answer.is_object() ? answer : Json::object();
    const bool restricted = easy::boolean(a, "restricted", true, false);
    auto member = [](const Json& parent, const char* block, const char* key) -> Json {
        if (!parent.contains(block) || !parent[block].is_object() || !parent[block].contains(key))
            return Json();
        return parent[block][key];
    };
    auto asset = [&](const char* key) { return member(a, "assetInfo", key); };
    Json custom = {{"authenticated", asset("authenticated")},
                   {"rovi_tv_rating", asset("tvRating")},
                   {"rovi_episodecontentsubrating", asset("subRating")},
                   {"rovi_long_title", asset("title")},
                   {"external_ad_id", asset("externalAdId")},
                   {"externalId", asset("externalId")},
                   {"rovi_genres", "[\"cable-genre\"]"},
                   {"rovi_long_description", asset("longDescription")}};
    // Members the answer lacks are left out rather than carried as nulls.
    for (auto it = custom.begin(); it != custom.end();)
        it = it->is_null() ? custom.erase(it) : std::next(it);
    Json event = {{"event_id", asset("assetId")},
                  {"title", asset("title")},
                  {"description", asset("longDescription")},
                  {"ts_start", "1475863200"},
                  {"ts_end", "1475863200"},
                  {"episodeTitle", asset("episodeTitle")},
                  {"seasonNumber", asset("seasonNumber")},
                  {"episodeNumber", asset("episodeNumber")},
                  {"custom_metadata", custom}};
    if (event["description"].is_null())
        event["description"] = "Short Description";
    for (auto it = event.begin(); it != event.end();)
        it = it->is_null() ? event.erase(it) : std::next(it);
    Json user = {{"geo-station",
                  {{"callsign", stationText(a, channelId)},
                   {"has_tve_rights", !restricted},
                   {"has_mvpd_rights", !restricted}}},
                 {"geoLookupType", member(a, "requestInfo", "geoLookupType")},
                 {"countryCode", member(a, "requestInfo", "countryCode")}};
    for (auto it = user.begin(); it != user.end();)
        it = it->is_null() ? user.erase(it) : std::next(it);
    return Json{{"user", user}, {"station", {{"current_event", event}}}};
}

void EntitlementService::performGeoEndPointLookup(const std::string& channelId, const std::string& assetId,
                                                  std::optional<std::string> mvpd,
                                                  const NimbrelLocation& location,
                                                  NimbrelJsonCompletion completion) {
    auto& f = m_facade;
    Json body = {{"device", f.environmentSettings().deviceModel}};
    if (mvpd && !mvpd->empty() && mvpd != f.state().tempPassMvpdID)
        body["adobeMvpdId"] = *mvpd;
    if (const auto* p = std::get_if<GeoPosition>(&location)) {
        body["latitude"] = p->latitude;
        body["longitude"] = p->longitude;
    }
    const std::string kind = assetId == kLiveAssetId ? "live" : "vod";
    const Json config = f.specificConfigFor(channelId, kLiveAssetId, f.state().allowUnlistedChannels);
    const auto format = metadataUrlFormat(f, config, completion);
    if (!format)
        return;
    const std::string key =
        easy::string(config, "serverKey", false).value_or(f.state().appKeyLoaded.value_or(""));
    const std::string url = fillFormat(*format, {kind, channelId});
    NimbrelHttpRequest request = jsonPost(url, body);
    request.timeoutMsec = 60000;
    request.headers = {{"Accept", "application/media.geo-v1+json"},
                       {"Content-Type", "application/json"},
                       {"Authorization", QByteArray::fromStdString("Ostrel-Basic key=\"" + key +
                                                                   "\", hash=\"\", type=\"zrk\"")}};
    call(std::move(request), [this, url, mvpd, assetId, completion](const NimbrelHttpResponse& r) {
        ReadAnswer answer = readAnswer(r);
        if (answer.document) {
            if (completion)
                completion(true, answer.document);
            return;
        }
        if (answer.failure == ReadAnswer::Failure::status) {
            LOG_WARNING("geoendpoint lookup failed");
            failCall(statusFailure(nimbrel_error_type::kHttpVodRetrans, mvpd, "GeoEndPointURL URL = " + url,
                                   r, assetId, "Live"),
                     false, completion);
            return;
        }
        // An answer that did not come, or is no JSON, fails the content load instead.
        LOG_WARNING(answer.failure == ReadAnswer::Failure::transport
                        ? "geoendpoint lookup failed : error"
                        : "geoendpoint lookup failed : format err");
        if (completion)
            completion(false, std::nullopt);
        m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLiveMetadata));
    });
}

void EntitlementService::performVODRetrans(std::optional<std::string> mvpd,
                                           std::optional<std::string> serviceZip,
                                           const std::string& channelId, const std::string& assetId,
                                           NimbrelJsonCompletion completion) {
    auto& f = m_facade;
    const Json config = f.specificConfigFor(channelId, assetId, f.state().allowUnlistedChannels);
    const std::string appKey = easy::string(config, "appKey", true).value_or("");
    const auto format = easy::string(config, "reTransURL", false);
    if (!format) {
        f.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoRetransUrl));
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    const std::string url = fillFormat(*format, {assetId, appKey});
    const bool encrypted = mvpd == kSingleSignOnProviderId;
    const Json body = {
        {"user",
         {{"serviceZip", encrypted ? "" : serviceZip.value_or("")},
          {"device", f.chromecastStatus() != 0 ? "chromecast" : f.environmentSettings().deviceModel},
          {"encryptedServceZip", encrypted ? serviceZip.value_or("") : ""},
          {"adobeMvpdId", mvpd.value_or("")}}}};
    call(jsonPost(url, body), [this, url, appKey, mvpd, assetId, completion](const NimbrelHttpResponse& r) {
        const std::string shownUrl = mask::secretIn(url, appKey, percentEncodeForUrl(appKey));
        ReadAnswer answer = readAnswer(r);
        if (answer.document) {
            if (completion)
                completion(true, answer.document);
            return;
        }
        if (answer.failure == ReadAnswer::Failure::status) {
            failCall(statusFailure(nimbrel_error_type::kHttpVodRetrans, mvpd,
                                   " AssetId = " + assetId + " \n Retrans URL = " + shownUrl, r, "", "VOD"),
                     true, completion);
            return;
        }
        const auto& s = m_facade.state();
        failCall(NimbrelError::make(
                     nimbrel_error_type::kHttpVodRetrans, "C-108", "Unable to perform VOD Retrans Check",
                     s.user ? s.user->mvpd : std::nullopt, std::nullopt, "F10", std::to_string(answer.code),
                     shownUrl + " \nDescription = " + answer.text + " | " + answer.text, "",
                     s.videoTitle.value_or(""), "VOD"),
                 true, completion);
    });
}

namespace {
/// The refusal as the "user" block words it, with what was refused and where.
NimbrelError refusalOfUser(const Json& user, const std::optional<std::string>& mvpd,
                           const std::string& assetId, const std::string& title,
                           const std::string& contentType, const std::string& location) {
    Json info = user.is_object() ? user : Json::object();
    info["mvpdId"] = mvpd.value_or("");
    info["assetId"] = assetId;
    info["title"] = title;
    info["contentType"] = contentType;
    info["location"] = location;
    return NimbrelError::fromUserInfo(info);
}
} // namespace

void EntitlementService::reportRefusedEntitlement(const Json& user, std::optional<std::string> mvpd,
                                                  const std::string& assetId, const std::string& title,
                                                  const std::string& contentType) {
    auto& s = m_facade.state();
    LOG_DEBUG("Checking for TVE Entitlement Error: " + json::dump(user));
    const std::string location = s.user ? locationText(s.user->location) : "";
    NimbrelError error;
    if (NimbrelError::shouldReportError(user)) {
        error = refusalOfUser(user, mvpd, assetId, title, contentType, location);
    } else {
        const Json reason = user.is_object() && user.contains("not_authorized_reason")
                                ? user["not_authorized_reason"]
                                : Json();
        error = NimbrelError::make(nimbrel_error_type::kTveEntitlement, "S-101",
                                   "Perform RUV Check | Invalid Anvack", mvpd, std::nullopt, "F8", "S-101",
                                   reason.is_string() ? reason.get<std::string>()
                                   : reason.is_null() ? ""
                                                      : reason.dump(),
                                   location, title, contentType);
    }
    m_facade.reportConvivaError(error);
    postRefusal(error);
}

void EntitlementService::reportRefusedReauthorisation(const Json& user, std::optional<std::string> mvpd,
                                                      const std::string& assetId, const std::string& title) {
    const auto& s = m_facade.state();
    LOG_DEBUG("Checking for TVE Entitlement Error: " + json::dump(user));
    postRefusal(
        refusalOfUser(user, mvpd, assetId, title, "#LIVE", s.user ? locationText(s.user->location) : ""));
}

void EntitlementService::postRefusal(const NimbrelError& error) {
    NimbrelEventInfo info;
    info.tveEntitlementError = error;
    m_facade.events().postEvent(ZREventType::ContentLoad,
                                static_cast<unsigned>(ZRContentLoadStatus::TVEEntitlementError), info);
}

} // namespace ostrel
