/*
 * Turns a play request into either a loaded event or a reported error. Every request passes
 * through prepare, which checks the configuration, stops the current video and writes the request
 * into the facade's shared state; the later steps read the requestor and title back from there, so
 * it must run first. The channel's security level then picks the route for an ordinary request,
 * while a trial request obtains its pass and joins the authorization route. Location, provider and
 * ZIP lookups answer through callbacks, each starting the next step.
 */
#include "nimbrel/playback/PlayFlow.h"

#include "nimbrel/AuthorizationChain.h"
#include "nimbrel/Geolocation.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/NimbrelConfiguration.h"
#include "nimbrel/StationChecks.h"

#include "foundation/Log.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace ostrel {

namespace {

// Reads an option as text: a string comes back unchanged, a number as its JSON form (14 gives
// "14"), and anything else, such as null or a boolean, as empty. Presence is tested first because
// indexing a const JSON object with a missing key is undefined.
std::string textOption(const Json& options, const char* key) {
    if (!options.is_object() || !options.contains(key))
        return {};
    const Json& v = options[key];
    return v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string();
}

} // namespace

EnginePlayFlow::EnginePlayFlow(Nimbrel& facade)
    : m_facade(facade) {}

// Gives no value when the configuration, the module or the key is missing, or when the value is
// not a string. Each test guards the one after it.
std::optional<std::string> EnginePlayFlow::requestorId() const {
    const auto* config = m_facade.configuration();
    const Json* module = config ? config->configForModuleName("BaseAuthModule") : nullptr;
    if (!module || !module->is_object() || !module->contains("requestorID") ||
        !(*module)["requestorID"].is_string())
        return std::nullopt;
    return (*module)["requestorID"].get<std::string>();
}

// Returns false only after firing the load error itself, so callers just return. That check
// precedes every change: a refused request leaves the playing video and the recorded state as they
// were.
bool EnginePlayFlow::prepare(const std::string& assetId, const std::string& channelId, const Json& options) {
    if (!m_facade.isConfigurationLoaded()) {
        m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoConfiguration));
        return false;
    }
    // A new play request ends whatever plays, then records what the new one asks for.
    if (m_facade.videoPlayer())
        m_facade.stop();
    auto& s = m_facade.state();
    // Cleared after the stop above, so nothing that call leaves in the flag carries over to the
    // new request.
    s.stopRequestedDuringPlaySetup = false;
    s.selectedAssetID = assetId;
    s.selectedChannelID = channelId;
    // A negative place is raised to 0 and a non-number counts as 0: -5 and "30" both start at the
    // beginning, 30 starts at 30.
    s.resumeFrom = options.is_object() && options.contains("resumeFrom") && options["resumeFrom"].is_number()
                       ? std::max(0.0, options["resumeFrom"].get<double>())
                       : 0.0;
    s.resumeInStreamTime = options.is_object() && options.value("resumeInStreamTime", false);
    s.isFullEpisode = options.is_object() && options.value("isFullEpisode", false);
    // Without a title option videoTitle keeps its earlier value, whereas assetTitle below is
    // overwritten each time.
    if (const std::string title = textOption(options, "title"); !title.empty())
        s.videoTitle = title;
    s.videoRating =
        assetId == kLiveAssetId ? std::string() : Nimbrel::ratingText(textOption(options, "rating"));
    s.assetTitle = assetId == kLiveAssetId ? std::string() : textOption(options, "title");
    // A missing requestor is no failure yet: the level 0 routes never need it, and the authorizing
    // routes test for it themselves.
    s.requestorID = requestorId();
    m_facade.auth().setContentType(assetId == kLiveAssetId ? "Live" : "VOD");
    return true;
}

void EnginePlayFlow::playVideo(const std::string& assetId, const std::string& channelId, const Json& options,
                               NimbrelAuthenticationCompletion completion) {
    if (!prepare(assetId, channelId, options))
        return;
    const int level = m_facade.contentSecurityLevelByChannelId(channelId);
    LOG_INFO("play " + (assetId == kLiveAssetId ? std::string("live") : "asset " + assetId) + " on " +
             channelId + " at content security level " + std::to_string(level));
    if (level == 0) {
        if (m_facade.contentDistribution() == std::optional<std::string>("off-domain"))
            return playOffDomain(assetId, channelId);
        m_facade.loadEvent(assetId, channelId, true);
        return;
    }
    // Both conditions must hold: an episode at level 2, or the live stream at level 1, takes the
    // ordinary authorization below.
    if (level == 2 && assetId == kLiveAssetId)
        return playLiveWithEntitlement(channelId, std::move(completion));
    playWithAuthorization(assetId, channelId, options, std::move(completion));
}

void EnginePlayFlow::playOffDomain(const std::string& assetId, const std::string& channelId) {
    const auto partner = m_facade.contentDistributionPartner();
    m_facade.geolocation().locationWithCompletionHandler(
        [this, partner, assetId, channelId](std::optional<GeoPosition> location) {
            if (!location)
                return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLocation));
            // The partner was fixed when the request was made, but the service ZIP is read from
            // the state only now, once the location has come.
            m_facade.authorization().performRUVCheckAndPlayVideoWithoutAuthorization(
                partner, *location, m_facade.state().serviceZip, channelId, assetId);
        });
}

void EnginePlayFlow::playWithAuthorization(const std::string& assetId, const std::string& channelId,
                                           const Json& options, NimbrelAuthenticationCompletion completion) {
    const auto requestor = m_facade.state().requestorID;
    if (!requestor)
        return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoRequestor));
    const std::string title = Nimbrel::encodedTitle(Json(m_facade.state().videoTitle.value_or("")));
    if (m_facade.state().videoTitle.value_or("").empty())
        return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoTitle));
    // Taken from the options, not from the state, where prepare blanks the rating of a live
    // request. The resource always carries a rating, "TV-G" when none is usable.
    std::string rating = Nimbrel::ratingText(textOption(options, "rating"));
    if (rating.empty())
        rating = "TV-G";
    const std::string resource = AuthorizationChain::generateMRSS(*requestor, title, assetId, rating);
    m_facade.authorization().completePlayback(assetId, channelId, m_facade.state().resumeFrom, resource,
                                              std::move(completion));
}

void EnginePlayFlow::playLiveWithEntitlement(const std::string& channelId,
                                             NimbrelAuthenticationCompletion completion) {
    const auto requestor = m_facade.state().requestorID;
    if (!requestor)
        return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoRequestor));
    // The provider first: its service ZIP and the device's position decide the serving station.
    m_facade.auth().authenticationStatus([this, channelId, requestor,
                                          completion](bool authenticated, std::optional<NimbrelMVPD> mvpd,
                                                      std::optional<NimbrelError> error) {
        // Being signed in is not enough: the ZIP lookup needs the provider's ID. This outcome goes
        // to the completion rather than out as a load error.
        if (!authenticated || !mvpd || !mvpd->ID) {
            if (completion)
                completion(false, std::move(mvpd), std::move(error));
            return;
        }
        const std::string provider = *mvpd->ID;
        m_facade.stations().serviceZipForMvpd(provider, [this, channelId, requestor, provider,
                                                         completion](std::optional<std::string> zip) {
            if (!zip)
                return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoServiceZip));
            // Stored for the facade's other readers; the check below uses the captured copy, so a
            // change to the state while the location is awaited does not alter this request's
            // values.
            m_facade.setServiceZip(zip);
            m_facade.geolocation().locationWithCompletionHandler(
                [this, channelId, requestor, provider, zip, completion](std::optional<GeoPosition> location) {
                    if (!location)
                        return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLocation));
                    m_facade.authorization().performRUVCheckAndPlayVideo(
                        provider, *location, zip, channelId, kLiveAssetId, *requestor, completion);
                });
        });
    });
}

void EnginePlayFlow::playTrialVideo(const std::string& assetId, const std::string& channelId,
                                    const std::string& email, const Json& options,
                                    NimbrelTrialCompletion completion) {
    // Shared because the callback holding it may be copied: all copies of reply then see one
    // completion, and the first answer uses it up.
    auto answer = std::make_shared<NimbrelTrialCompletion>(std::move(completion));
    auto reply = [answer](bool ok, std::optional<std::string> hash, std::optional<NimbrelError> error,
                          std::optional<NimbrelMVPD> record) {
        if (!*answer)
            return;
        // Emptied before the call, so a reply made from inside the completion finds nothing left
        // to call. The explicit null is needed because a moved-from function's state is
        // unspecified.
        auto done = std::move(*answer);
        *answer = nullptr;
        done(ok, std::move(hash), std::move(error), std::move(record));
    };
    // The live test comes first and short-circuits, so refusing a live trial neither stops the
    // current video nor touches the state.
    if (assetId == kLiveAssetId || !prepare(assetId, channelId, options)) {
        // The pass spends episodes; the live stream never plays under it.
        reply(false, std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    m_facade.auth().getTrialAuthorizationWithEmail(
        email, assetId,
        [this, assetId, channelId, options, reply](bool ok, std::optional<std::string> hash,
                                                   std::optional<NimbrelError> error,
                                                   std::optional<NimbrelMVPD> record) {
            if (!ok) {
                reply(false, std::nullopt, std::move(error), std::nullopt);
                return;
            }
            if (record && hash)
                record->hashedEmail = hash;
            // Success here means the pass was granted, not that the video plays. The authorization
            // that follows has no completion; a missing requestor or title then surfaces as the
            // facade's load error.
            reply(true, hash, std::nullopt, record);
            // The pass is now the provider: authorize the episode with it and validate its token.
            playWithAuthorization(assetId, channelId, options, nullptr);
        });
}

} // namespace ostrel
