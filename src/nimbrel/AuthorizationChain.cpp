/*
 * Takes a play request from channel and asset to a loaded stream. It fetches the programme from
 * the geo lookup for cable channels or from the entitlement check for others, records it in the
 * facade's shared state, and then loads the event directly or first obtains a provider
 * authorization and has its media token validated. Each step continues in the callback of the one
 * before, and a step that refuses or fails simply does not call the next. Because the state is
 * shared between requests, play requests replaced by a newer one are recognised and dropped at
 * several points along the way.
 */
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

// Builds the resource the provider is asked to authorize. Each inserted value is escaped, so a
// title such as "News & Weather" cannot break the XML around it.
std::string AuthorizationChain::generateMRSS(const std::string& requestorId, const std::string& showTitle,
                                             const std::string& guid, const std::string& rating) {
    return "<rss version=\"2.0\" xmlns:media=\"http://search.yahoo.com/mrss/\"><channel><title>" +
           xmlEscaped(requestorId) + "</title><item><title>" + xmlEscaped(showTitle) + "</title><guid>" +
           xmlEscaped(guid) + "</guid><media:rating scheme=\"urn:v-chip\">" + xmlEscaped(rating) +
           "</media:rating></item></channel></rss>";
}

// Fills the shared research record, in one of two styles: the reauthorisation column takes call
// sign, category and run time from the metadata, the live columns take the call sign from the
// entitled station and give a stream length of "0". Fields are overwritten in place, so those
// skipped for a column keep what an earlier call left there. The cable flag decides one thing, the
// date used when no original air date is known.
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
    // A reauthorisation leaves the syndicator as the live columns last wrote it.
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

void AuthorizationChain::raiseAuthKill(const std::string& eventIdText) {
    NimbrelEventInfo info;
    info.extra["eventID"] = eventIdText;
    m_facade.events().postEvent(ZREventType::AuthKillObserver, 1, info);
    m_facade.state().authKill = true;
}

// Ends the chain without asking the provider for authorization: the kill is announced and flagged
// first, then the event is loaded with a last argument of true, where the other loads here pass
// false.
void AuthorizationChain::authKillBranch(const std::string& eventIdText, const std::string& assetId,
                                        const std::string& channelId) {
    LOG_INFO("AUTHKILL ON");
    raiseAuthKill(eventIdText);
    m_facade.onMain([this, assetId, channelId] { m_facade.loadEvent(assetId, channelId, true); });
}

// Calls next once a usable programme has arrived. A failed lookup ends here without raising an
// error, while a successful one whose answer is missing or is no JSON object raises
// kNoLiveMetadata. The callback holds this object, which must therefore live until the answer
// comes.
void AuthorizationChain::requestGeoProgramme(const std::string& channelId, const std::string& assetId,
                                             std::optional<std::string> mvpd, const NimbrelLocation& location,
                                             ProgrammeHandler next) {
    m_facade.entitlements().performGeoEndPointLookup(
        channelId, assetId, std::move(mvpd), location,
        [this, channelId, next](bool ok, std::optional<Json> answer) {
            if (!ok)
                return;
            if (!answer || !answer->is_object())
                return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLiveMetadata));
            LOG_DEBUG("Geo End Point = " + json::dump(*answer));
            next(LiveProgramme::fromGeoEndPoint(*answer, channelId, nowSecs(m_facade)));
        });
}

// Follows the same contract as requestGeoProgramme, but asks the entitlement service, which also
// takes the service ZIP, and reads the answer with the entitlement parser.
void AuthorizationChain::requestEntitledProgramme(std::optional<std::string> mvpd,
                                                  const NimbrelLocation& location,
                                                  std::optional<std::string> serviceZip,
                                                  const std::string& channelId, const std::string& assetId,
                                                  ProgrammeHandler next) {
    m_facade.entitlements().performRUVCheck(
        std::move(mvpd), location, std::move(serviceZip), channelId, assetId,
        [this, channelId, next](bool ok, std::optional<Json> answer) {
            if (!ok)
                return;
            if (!answer || !answer->is_object())
                return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLiveMetadata));
            next(LiveProgramme::fromEntitlement(*answer, channelId, nowSecs(m_facade)));
        });
}

// The entitlement is stored in either mode; the programme metadata is held back when the mode is
// whereExposed and the state does not expose it.
void AuthorizationChain::storeProgramme(const LiveProgramme& programme, Metadata metadata) {
    if (metadata == Metadata::always || m_facade.state().exposeMetadata)
        m_facade.setProgramMetadata(programme.metadata);
    m_facade.setUserEntitlmentData(programme.entitlement);
}

// Returns whether the caller may go on. On false the refusal has been reported and the player
// stopped, so the caller must return without loading anything. Station, live event, user GUID and
// programme are stored before the restriction is looked at, so a restricted asset leaves them in
// the state too.
bool AuthorizationChain::adoptCableProgramme(const LiveProgramme& p, const std::optional<std::string>& mvpd,
                                             const NimbrelLocation& location,
                                             const std::optional<std::string>& serviceZip,
                                             const std::string& assetId, Metadata metadata,
                                             const std::string& contentType) {
    auto& s = m_facade.state();
    s.entitledStation = p.station;
    s.liveEventAsset = p.eventIdText;
    m_facade.setUserGUID(p.station, serviceZip, location, mvpd);
    storeProgramme(p, metadata);
    if (!p.restricted)
        return true;
    // A restricted asset is a refused entitlement, not a stream to play.
    m_facade.entitlements().reportRefusedEntitlement(p.user, mvpd, assetId, p.metadata.title, contentType);
    m_facade.stop();
    return false;
}

// The user GUID is built from the home station, while the state keeps the station the programme is
// entitled on. Unlike its cable counterpart it makes no decision: callers test entitled()
// themselves and set the live event asset.
void AuthorizationChain::adoptEntitledProgramme(const LiveProgramme& p,
                                                const std::optional<std::string>& mvpd,
                                                const NimbrelLocation& location,
                                                const std::optional<std::string>& serviceZip) {
    m_facade.setUserGUID(p.homeStation, serviceZip, location, mvpd);
    m_facade.state().entitledStation = p.station;
    storeProgramme(p, Metadata::whereExposed);
}

void AuthorizationChain::performRUVCheckAndPlayVideo(std::optional<std::string> mvpd,
                                                     const NimbrelLocation& location,
                                                     std::optional<std::string> serviceZip,
                                                     const std::string& channelId, const std::string& assetId,
                                                     const std::string& requestorId,
                                                     NimbrelAuthenticationCompletion completion) {
    const std::string contentType = assetId == kLiveAssetId ? "LIVE" : "VOD";
    // Captures by copy, because it runs from the service's answer after this method has returned.
    // The same holds for the inner step, which is queued through onMain and may run later still.
    auto play = [=, this](const LiveProgramme& p) {
        const std::string mrss = generateMRSS(requestorId, p.encodedTitle, p.eventIdText, p.rating);
        m_facade.onMain([=, this] {
            completePlayback(assetId, channelId, m_facade.state().resumeFrom, mrss, completion);
        });
    };
    if (m_facade.isCableChannel(channelId)) {
        requestGeoProgramme(channelId, assetId, mvpd, location, [=, this](const LiveProgramme& p) {
            // Adopting comes before the research record is written, since the record takes its
            // call sign from the entitled station that adopting sets.
            if (!adoptCableProgramme(p, mvpd, location, serviceZip, assetId, Metadata::always, contentType))
                return;
            auto& s = m_facade.state();
            writeResearchMetadata(ResearchColumn::cableLive, p.metadata, channelId, mvpd, true);
            s.videoTitle = p.metadata.title;
            if (m_facade.stations().shouldAuthWithMetadata(p.metadata))
                play(p);
            else
                authKillBranch(p.eventIdText, assetId, channelId);
        });
        return;
    }
    LOG_DEBUG("performing RUV with service zip: " + serviceZip.value_or("(null)"));
    requestEntitledProgramme(
        mvpd, location, serviceZip, channelId, assetId, [=, this](const LiveProgramme& p) {
            adoptEntitledProgramme(p, mvpd, location, serviceZip);
            auto& s = m_facade.state();
            writeResearchMetadata(ResearchColumn::otherLive, p.metadata, channelId, mvpd, false);
            s.liveEventAsset = p.eventIdText;
            s.videoTitle = p.metadata.title;
            s.externalAdId = p.metadata.ssaiAdId;
            // The kill is tested before the entitlement, so an event that must not be authorized
            // takes the kill branch even when the viewer is not entitled to it. The title is
            // tested last: a viewer who is refused gets the refusal, not the missing-title error.
            if (!m_facade.stations().shouldAuthWithMetadata(p.metadata))
                return authKillBranch(p.eventIdText, assetId, channelId);
            if (!p.entitled())
                return m_facade.entitlements().reportRefusedEntitlement(p.user, mvpd, assetId,
                                                                        p.metadata.title, contentType);
            if (p.metadata.title.empty())
                return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoTitle));
            play(p);
        });
}

// Fetches and adopts the programme as performRUVCheckAndPlayVideo does, but then loads the event
// at once: no resource is built, no provider token is requested, and neither the kill test nor the
// research record takes part. Refusals are reported with the content type "#LIVE" whatever the
// asset is.
void AuthorizationChain::performRUVCheckAndPlayVideoWithoutAuthorization(
    std::optional<std::string> mvpd, const NimbrelLocation& location, std::optional<std::string> serviceZip,
    const std::string& channelId, const std::string& assetId) {
    auto load = [this, assetId, channelId] {
        m_facade.onMain([this, assetId, channelId] { m_facade.loadEvent(assetId, channelId, false); });
    };
    if (m_facade.isCableChannel(channelId)) {
        requestGeoProgramme(channelId, assetId, mvpd, location, [=, this](const LiveProgramme& p) {
            // Set before the programme is adopted, so the title is in place even when the asset
            // turns out to be restricted.
            m_facade.state().videoTitle = p.assetTitle;
            if (!adoptCableProgramme(p, mvpd, location, serviceZip, assetId, Metadata::whereExposed, "#LIVE"))
                return;
            load();
        });
        return;
    }
    requestEntitledProgramme(
        mvpd, location, serviceZip, channelId, assetId, [=, this](const LiveProgramme& p) {
            adoptEntitledProgramme(p, mvpd, location, serviceZip);
            auto& s = m_facade.state();
            // Tested before the next three fields are written, so a refused viewer leaves the
            // previous live event, title and ad id in the state.
            if (!p.entitled())
                return m_facade.entitlements().reportRefusedEntitlement(p.user, mvpd, assetId,
                                                                        p.metadata.title, "#LIVE");
            s.liveEventAsset = p.eventIdText;
            s.videoTitle = p.metadata.title;
            s.externalAdId = p.metadata.ssaiAdId;
            if (p.metadata.title.empty())
                return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoTitle));
            load();
        });
}

void AuthorizationChain::completePlayback(const std::string& assetId, const std::string& channelId, double,
                                          const std::string& mrssResource,
                                          NimbrelAuthenticationCompletion completion) {
    // Its player has gone, and the provider would bind the token to the stream of the video asked
    // for since: the media service refuses this stream on it.
    if (!m_facade.isCurrentPlayRequest(assetId, channelId)) {
        LOG_INFO("a superseded play request of " + assetId + " on " + channelId +
                 " asks for no authorization");
        return;
    }
    // Passes one setting to authenticate through the shared state: false for the live asset, true
    // for any other. It must be set right before the call, which reads it and puts it back to
    // true.
    m_facade.state().normalCheckAuthentication = assetId != kLiveAssetId;
    authenticate(
        std::move(completion), mrssResource,
        [](bool ok) { LOG_INFO(ok ? "We're Authorized!!!!!!!!!" : "Authorization Failed"); },
        [this, assetId, channelId](bool valid) {
            // The stream is loaded only on a valid token. For an invalid one authenticate raises
            // the error itself.
            if (valid)
                m_facade.loadEvent(assetId, channelId, false);
        });
}

// Asks the provider to authorize the resource and reports in stages: completion hears the sign-in
// result, authorized hears whether a token was granted, and validated hears whether that token
// passed validation. A refusal ends after authorized(false), so validated is not called for it.
// Any of the three may be empty.
void AuthorizationChain::authenticate(NimbrelAuthenticationCompletion completion,
                                      const std::string& mrssResource, std::function<void(bool)> authorized,
                                      std::function<void(bool)> validated) {
    auto& s = m_facade.state();
    // The flag serves one call. Resetting it here keeps a live request's false from reaching the
    // next caller that does not set it.
    const bool check = s.normalCheckAuthentication;
    s.normalCheckAuthentication = true;
    // Names the stream by channel for live and by asset otherwise: channel "c1" gives "live/c1",
    // asset "a7" gives "vod/a7". If either selection is missing, the hint set earlier stays.
    if (s.selectedAssetID && s.selectedChannelID)
        m_facade.auth().setStreamHint(*s.selectedAssetID == kLiveAssetId ? "live/" + *s.selectedChannelID
                                                                         : "vod/" + *s.selectedAssetID);
    // Becomes null when the facade is destroyed, so the callbacks below can tell that it has gone
    // before they touch it.
    QPointer<Nimbrel> facade(&m_facade);
    // The provider's answer belongs to the video asked for now; once another has been asked for, its
    // token, its refusal and a failed validation must not reach that video's player.
    auto superseded = [facade, asset = s.selectedAssetID, channel = s.selectedChannelID] {
        // With no asset or channel selected at the start there is nothing to compare, and the
        // request counts as current. The facade is used here without a test, so callers must check
        // the pointer first.
        const bool gone = asset && channel && !facade->isCurrentPlayRequest(*asset, *channel);
        if (gone)
            LOG_INFO("the authorization of a superseded play request of " + *asset + " is dropped");
        return gone;
    };
    auto authStep = [facade, completion](bool ok, std::optional<NimbrelMVPD> mvpd,
                                         std::optional<NimbrelError> e) {
        if (!facade)
            return;
        // The pointer is tested again inside, for the facade may be destroyed between queueing
        // this step and running it.
        facade->onMain([facade, completion, ok, mvpd, e] {
            if (!facade)
                return;
            auto& st = facade->state();
            // Read when the step runs, so the configuration looked up is that of the selection at
            // that moment, not the one captured for the superseded test.
            const std::string channel = st.selectedChannelID.value_or("");
            const std::string event = st.selectedAssetID == kLiveAssetId ? kLiveAssetId : "VOD";
            const Json config = facade->specificConfigFor(channel, event, false);
            // Indexing a const JSON object needs the key to exist, hence the test; without it an
            // empty object stands in.
            const Json inner = config.contains("config") ? config["config"] : Json::object();
            // Unless the setting reads true, the user GUID is set again from the provider id
            // alone, with no station or ZIP and an empty location.
            if (!easy::boolean(inner, "enableVODRetransCheck", true, false))
                facade->setUserGUID(std::nullopt, std::nullopt, {}, mvpd ? mvpd->ID : std::nullopt);
            if (completion)
                completion(ok, mvpd, e);
        });
    };
    m_facade.auth().getAuthorization(
        mrssResource, check, authStep,
        [facade, authorized, validated, superseded](std::string token, std::string resource) {
            if (!facade || superseded())
                return;
            // Tells of the provider's grant, before the token has been validated; the caller must
            // wait for validated before it loads a stream.
            if (authorized)
                authorized(true);
            // The token stays out of the log; the resource names what was authorized.
            LOG_DEBUG("Provider authorization received for resource " + resource);
            facade->state().resourceId = resource;
            facade->state().mediaToken = token;
            facade->validateAdobeMediaToken(token, resource, [facade, validated](bool valid, PlatformError) {
                if (!facade)
                    return;
                // Called for both outcomes, and ahead of the error raised for an invalid token.
                if (validated)
                    validated(valid);
                if (!valid)
                    facade->fireContentLoadError(nimbrelDomainError(nimbrel_code::kMediaTokenInvalid));
            });
        },
        [facade, authorized, superseded](std::string, NimbrelError error) {
            if (!facade || superseded())
                return;
            if (authorized)
                authorized(false);
            // A refusal goes out as a content load event carrying the provider's own error, so
            // listeners can read its codes, rather than through fireContentLoadError as the
            // chain's own failures do.
            NimbrelEventInfo info;
            info.authorizationError = error;
            facade->events().postEvent(ZREventType::ContentLoad,
                                       static_cast<unsigned>(ZRContentLoadStatus::AuthZTokenFailure), info);
        });
}

} // namespace ostrel
