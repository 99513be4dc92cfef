#include "nimbrel/AuthorizationChain.h"

#include "nimbrel/EasyParsing.h"
#include "nimbrel/EntitlementService.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/StationChecks.h"

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

#include <QString>

namespace ostrel {

namespace {
std::string xmlEscaped(const std::string& s) {
    return QString::fromStdString(s).toHtmlEscaped().toStdString();
}
std::int64_t nowSecs(Nimbrel& f) {
    return f.clock().now().toSecsSinceEpoch();
}
} // namespace

AuthorizationChain::AuthorizationChain(Nimbrel& facade, QObject* parent)
    : QObject(parent)
    , m_facade(facade) {}

std::string AuthorizationChain::generateMRSS(const std::string& requestorId, const std::string& showTitle,
                                             const std::string& guid, const std::string& rating) {
    return "<rss version=\"2.0\" xmlns:media=\"http://search.yahoo.com/mrss/\"><channel><title>" +
           xmlEscaped(requestorId) + "</title><item><title>" + xmlEscaped(showTitle) + "</title><guid>" +
           xmlEscaped(guid) + "</guid><media:rating scheme=\"urn:v-chip\">" + xmlEscaped(rating) +
           "</media:rating></item></channel></rss>";
}

void AuthorizationChain::writeResearchMetadata(ResearchColumn column, const NimbrelProgramMetaData& m,
                                               const std::string& channelId, std::optional<std::string> mvpd,
                                               bool cable) {
    auto& s = m_facade.state();
    auto& r = s.researchMetadata;
    const bool reauth = column == ResearchColumn::reauthorisation;
    r.contentId = std::to_string(m.eventId);
    r.contentType = reauth ? (s.isFullEpisode ? "Episode" : "Clip") : m.showType.value_or("");
    r.rating = m.tvRating.value_or("");
    r.channelId = channelId;
    r.episodeNumber = std::to_string(m.episodeNumber);
    r.seasonNumber = std::to_string(m.seasonNumber);
    r.streamType = reauth ? "LIVE" : "Live";
    r.callSign = reauth ? m.callSign.value_or("") : s.entitledStation.value_or("");
    r.category = reauth ? m.category.value_or("") : m.genres.value_or("");
    r.pubDate = m.originalAirDate.value_or(cable ? "N/A" : "");
    r.streamLength = reauth ? std::to_string(m.runtime) : "0";
    r.show = m.title;
    r.episodeName = m.episodeTitle.value_or("");
    if (!reauth)
        r.syndicator = mvpd.value_or("");
    r.videoDayPart = "N/A";
    r.videoStatus = easy::textBool(m.authenticated) ? "Restricted" : "Unrestricted";
    if (reauth) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%2f", s.resumeFrom);
        r.playbackStartPosition = buf;
    }
}

void AuthorizationChain::authKillBranch(const std::string& eventIdText, const std::string& assetId,
                                        const std::string& channelId) {
    LOG_INFO("AUTHKILL ON");
    NimbrelEventInfo info;
    info.extra["eventID"] = eventIdText;
    m_facade.events().postEvent(ZREventType::AuthKillObserver, 1, info);
    m_facade.state().authKill = true;
    m_facade.onMain([this, assetId, channelId] { m_facade.loadEvent(assetId, channelId, true); });
}

std::optional<AuthorizationChain::RUVAnswer>
AuthorizationChain::takeRUVAnswer(const std::optional<Json>& answer, const std::optional<std::string>& mvpd,
                                  const NimbrelLocation& location,
                                  const std::optional<std::string>& serviceZip,
                                  const std::string& channelId) {
    if (!answer || !answer->is_object()) {
        m_facade.fireContentLoadError(nimbrelDomainError(28));
        return std::nullopt;
    }
    auto& s = m_facade.state();
    RUVAnswer ruv;
    ruv.user = entitlement::memberOf(*answer, "user");
    m_facade.setUserGUID(
        entitlement::textOr(
            entitlement::memberOf(entitlement::memberOf(ruv.user, "home-station"), "callsign"), ""),
        serviceZip, location, mvpd);
    s.entitledStation = entitlement::textOr(
        entitlement::memberOf(entitlement::memberOf(ruv.user, "geo-station"), "callsign"), "");
    ruv.tveAuthorized = entitlement::readBool(ruv.user, "tve-authorized");
    ruv.retransmissionRights = entitlement::readBool(ruv.user, "has_retrans_home_station_rights");
    ruv.metadata = NimbrelProgramMetaData::create(*answer, channelId, nowSecs(m_facade));
    auto userEntitlement = NimbrelUserEntitlement::create(*answer, channelId, "entitled");
    if (s.exposeMetadata)
        m_facade.setProgramMetadata(ruv.metadata);
    m_facade.setUserEntitlmentData(userEntitlement);
    return ruv;
}

void AuthorizationChain::performRUVCheckAndPlayVideo(std::optional<std::string> mvpd,
                                                     const NimbrelLocation& location,
                                                     std::optional<std::string> serviceZip,
                                                     const std::string& channelId, const std::string& assetId,
                                                     const std::string& requestorId,
                                                     NimbrelAuthenticationCompletion completion) {
    auto& f = m_facade;
    const std::string contentType = assetId == kLiveAssetId ? "LIVE" : "VOD";
    if (f.isCableChannel(channelId)) {
        f.entitlements().performGeoEndPointLookup(
            channelId, assetId, mvpd, location, [=, this](bool ok, std::optional<Json> answer) {
                auto& s = m_facade.state();
                if (!ok)
                    return;
                if (!answer || !answer->is_object())
                    return m_facade.fireContentLoadError(nimbrelDomainError(28));
                LOG_DEBUG("Geo End Point = " + json::dump(*answer));
                const Json doc = EntitlementService::parseGeoEndPointResponse(*answer, channelId);
                const Json& asset = entitlement::memberOf(*answer, "assetInfo");
                const std::string eventIdText =
                    entitlement::textOr(entitlement::memberOf(asset, "assetId"), "");
                std::string rating = entitlement::textOr(entitlement::memberOf(asset, "tvRating"), "");
                rating = Nimbrel::ratingText(rating.empty() ? "TV-G" : rating);
                const std::string station = EntitlementService::stationText(*answer, channelId);
                s.entitledStation = station;
                s.liveEventAsset = eventIdText;
                m_facade.setUserGUID(station, serviceZip, location, mvpd);
                auto metadata = NimbrelProgramMetaData::create(doc, channelId, nowSecs(m_facade));
                auto entitlement = NimbrelUserEntitlement::create(doc, channelId, "entitled");
                m_facade.setProgramMetadata(metadata);
                m_facade.setUserEntitlmentData(entitlement);
                // A restricted asset is a refused entitlement, not a stream to authorize.
                if (easy::boolean(*answer, "restricted", true, false)) {
                    m_facade.entitlements().reportRefusedEntitlement(doc["user"], mvpd, assetId,
                                                                     metadata.title, contentType);
                    m_facade.stop();
                    return;
                }
                writeResearchMetadata(ResearchColumn::cableLive, metadata, channelId, mvpd, true);
                const std::string title = Nimbrel::encodedTitle(metadata.title);
                s.videoTitle = metadata.title;
                if (m_facade.stations().shouldAuthWithMetadata(metadata)) {
                    const std::string mrss = generateMRSS(requestorId, title, eventIdText, rating);
                    m_facade.onMain([=, this] {
                        completePlayback(assetId, channelId, m_facade.state().resumeFrom, mrss, completion);
                    });
                } else {
                    authKillBranch(eventIdText, assetId, channelId);
                }
            });
        return;
    }
    LOG_DEBUG("performing RUV with service zip: " + serviceZip.value_or("(null)"));
    f.entitlements().performRUVCheck(
        mvpd, location, serviceZip, channelId, assetId, [=, this](bool ok, std::optional<Json> answer) {
            if (!ok)
                return;
            auto ruv = takeRUVAnswer(answer, mvpd, location, serviceZip, channelId);
            if (!ruv)
                return;
            auto& s = m_facade.state();
            const Json& user = ruv->user;
            const bool tve = ruv->tveAuthorized;
            const bool retrans = ruv->retransmissionRights;
            const NimbrelProgramMetaData& metadata = ruv->metadata;
            writeResearchMetadata(ResearchColumn::otherLive, metadata, channelId, mvpd, false);
            const std::string eventIdText = std::to_string(static_cast<std::uint64_t>(metadata.eventId));
            s.liveEventAsset = eventIdText;
            const std::string title = Nimbrel::encodedTitle(metadata.title);
            s.videoTitle = metadata.title;
            s.externalAdId = metadata.ssaiAdId;
            std::string rating = metadata.tvRating ? Nimbrel::ratingText(*metadata.tvRating) : "";
            if (!m_facade.stations().shouldAuthWithMetadata(metadata))
                return authKillBranch(eventIdText, assetId, channelId);
            if (!(tve && retrans))
                return m_facade.entitlements().reportRefusedEntitlement(user, mvpd, assetId, metadata.title,
                                                                        contentType);
            if (rating.empty())
                rating = "TV-G";
            if (metadata.title.empty())
                return m_facade.fireContentLoadError(nimbrelDomainError(25));
            const std::string mrss = generateMRSS(requestorId, title, eventIdText, rating);
            m_facade.onMain([=, this] {
                completePlayback(assetId, channelId, m_facade.state().resumeFrom, mrss, completion);
            });
        });
}

void AuthorizationChain::performRUVCheckAndPlayVideoWithoutAuthorization(
    std::optional<std::string> mvpd, const NimbrelLocation& location, std::optional<std::string> serviceZip,
    const std::string& channelId, const std::string& assetId) {
    auto& f = m_facade;
    if (f.isCableChannel(channelId)) {
        f.entitlements().performGeoEndPointLookup(
            channelId, assetId, mvpd, location, [=, this](bool ok, std::optional<Json> answer) {
                auto& s = m_facade.state();
                if (!ok)
                    return;
                if (!answer || !answer->is_object())
                    return m_facade.fireContentLoadError(nimbrelDomainError(28));
                LOG_DEBUG("Geo End Point = " + json::dump(*answer));
                const Json doc = EntitlementService::parseGeoEndPointResponse(*answer, channelId);
                const Json& asset = entitlement::memberOf(*answer, "assetInfo");
                s.videoTitle = entitlement::textOr(entitlement::memberOf(asset, "title"), "");
                const std::string station = EntitlementService::stationText(*answer, channelId);
                s.entitledStation = station;
                s.liveEventAsset = entitlement::textOr(entitlement::memberOf(asset, "assetId"), "");
                m_facade.setUserGUID(station, serviceZip, location, mvpd);
                auto metadata = NimbrelProgramMetaData::create(doc, channelId, nowSecs(m_facade));
                auto entitlement = NimbrelUserEntitlement::create(doc, channelId, "entitled");
                if (s.exposeMetadata)
                    m_facade.setProgramMetadata(metadata);
                m_facade.setUserEntitlmentData(entitlement);
                if (easy::boolean(*answer, "restricted", true, false)) {
                    m_facade.entitlements().reportRefusedEntitlement(doc["user"], mvpd, assetId,
                                                                     metadata.title, "#LIVE");
                    m_facade.stop();
                    return;
                }
                m_facade.onMain(
                    [this, assetId, channelId] { m_facade.loadEvent(assetId, channelId, false); });
            });
        return;
    }
    f.entitlements().performRUVCheck(
        mvpd, location, serviceZip, channelId, assetId, [=, this](bool ok, std::optional<Json> answer) {
            if (!ok)
                return;
            auto ruv = takeRUVAnswer(answer, mvpd, location, serviceZip, channelId);
            if (!ruv)
                return;
            auto& s = m_facade.state();
            const Json& user = ruv->user;
            const bool tve = ruv->tveAuthorized;
            const bool retrans = ruv->retransmissionRights;
            const NimbrelProgramMetaData& metadata = ruv->metadata;
            if (!(tve && retrans))
                return m_facade.entitlements().reportRefusedEntitlement(user, mvpd, assetId, metadata.title,
                                                                        "#LIVE");
            s.liveEventAsset = std::to_string(static_cast<std::uint64_t>(metadata.eventId));
            s.videoTitle = metadata.title;
            s.externalAdId = metadata.ssaiAdId;
            if (metadata.title.empty())
                return m_facade.fireContentLoadError(nimbrelDomainError(25));
            m_facade.onMain([this, assetId, channelId] { m_facade.loadEvent(assetId, channelId, false); });
        });
}

void AuthorizationChain::completePlayback(const std::string& assetId, const std::string& channelId, double,
                                          const std::string& mrssResource,
                                          NimbrelAuthenticationCompletion completion) {
    m_facade.state().normalCheckAuthentication = assetId != kLiveAssetId;
    authenticate(
        std::move(completion), mrssResource,
        [](bool ok) { LOG_INFO(ok ? "We're Authorized!!!!!!!!!" : "Authorization Failed"); },
        [this, assetId, channelId](bool valid) {
            if (valid)
                m_facade.loadEvent(assetId, channelId, false);
        });
}

void AuthorizationChain::authenticate(NimbrelAuthenticationCompletion completion,
                                      const std::string& mrssResource, std::function<void(bool)> authorized,
                                      std::function<void(bool)> validated) {
    auto& s = m_facade.state();
    const bool check = s.normalCheckAuthentication;
    s.normalCheckAuthentication = true;
    if (s.selectedAssetID && s.selectedChannelID)
        m_facade.auth().setStreamHint(*s.selectedAssetID == kLiveAssetId ? "live/" + *s.selectedChannelID
                                                                         : "vod/" + *s.selectedAssetID);
    QPointer<Nimbrel> facade(&m_facade);
    auto authStep = [facade, completion](bool ok, std::optional<NimbrelMVPD> mvpd,
                                         std::optional<NimbrelError> e) {
        if (!facade)
            return;
        facade->onMain([facade, completion, ok, mvpd, e] {
            if (!facade)
                return;
            auto& st = facade->state();
            const std::string channel = st.selectedChannelID.value_or("");
            const std::string event = st.selectedAssetID == kLiveAssetId ? kLiveAssetId : "VOD";
            const Json config = facade->specificConfigFor(channel, event, false);
            const Json inner = config.contains("config") ? config["config"] : Json::object();
            if (!easy::boolean(inner, "enableVODRetransCheck", true, false))
                facade->setUserGUID(std::nullopt, std::nullopt, {}, mvpd ? mvpd->ID : std::nullopt);
            if (completion)
                completion(ok, mvpd, e);
        });
    };
    m_facade.auth().getAuthorization(
        mrssResource, check, authStep,
        [facade, authorized, validated](std::string token, std::string resource) {
            if (!facade)
                return;
            if (authorized)
                authorized(true);
            // The token stays out of the log; the resource names what was authorized.
            LOG_DEBUG("Provider authorization received for resource " + resource);
            facade->state().resourceId = resource;
            facade->state().mediaToken = token;
            facade->validateAdobeMediaToken(token, resource, [facade, validated](bool valid, PlatformError) {
                if (!facade)
                    return;
                if (validated)
                    validated(valid);
                if (!valid)
                    facade->fireContentLoadError(nimbrelDomainError(21));
            });
        },
        [facade, authorized](std::string, NimbrelError error) {
            if (!facade)
                return;
            if (authorized)
                authorized(false);
            NimbrelEventInfo info;
            info.authorizationError = error;
            facade->events().postEvent(ZREventType::ContentLoad,
                                       static_cast<unsigned>(ZRContentLoadStatus::AuthZTokenFailure), info);
        });
}

} // namespace ostrel
