/*
 * Re-checks viewing rights while a live stream plays and either renews the player's token,
 * restarts playback or stops it. A programme change or a refused stream leads to a new rights
 * check; its answer is written to the facade's shared state, passes the kill switch and the
 * entitlement tests, and ends in an authorization that hands a fresh token to the player. Because
 * that state is overwritten on the way, the event handler notes the old station before it asks.
 * Player events also set the ad flag and the caption settings.
 */
#include "nimbrel/LiveReauthorisation.h"

#include "nimbrel/AuthorizationChain.h"
#include "nimbrel/EasyParsing.h"
#include "nimbrel/EntitlementService.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelConfiguration.h"
#include "nimbrel/StationChecks.h"

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

namespace ostrel {

LiveReauthorisation::LiveReauthorisation(Nimbrel& facade, QObject* parent)
    : QObject(parent)
    , m_facade(facade) {}

// Chooses the check by channel type: cable channels ask the geo end point, others go through
// performRUVforReAuth. Both routes store the programme, consult the kill switch and finish in
// reauthorise.
void LiveReauthorisation::performReauth(std::optional<std::string> mvpd, const NimbrelLocation& location,
                                        std::optional<std::string> serviceZip, const std::string& channelId,
                                        const std::string& assetId,
                                        NimbrelAuthenticationCompletion completion) {
    auto& f = m_facade;
    const Json* module =
        f.configuration() ? f.configuration()->configForModuleName("BaseAuthModule") : nullptr;
    // Without a requestor id no authorization could be asked for, so this ends in a content-load
    // error before any request is sent; the completion is not called on this path.
    if (!module || !module->is_object() || !module->contains("requestorID")) {
        f.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoRequestor));
        return;
    }
    if (!f.isCableChannel(channelId)) {
        performRUVforReAuth(mvpd, location, serviceZip, channelId, assetId, completion);
        return;
    }
    // Copied out of the configuration now, because the callback below runs later and should not
    // depend on the module pointer.
    const std::string requestor = entitlement::textOr((*module)["requestorID"], "");
    auto& chain = f.authorization();
    chain.requestGeoProgramme(channelId, assetId, mvpd, location, [=, this, &chain](const LiveProgramme& p) {
        auto& s = m_facade.state();
        chain.writeResearchMetadata(AuthorizationChain::ResearchColumn::reauthorisation, p.metadata,
                                    channelId, mvpd, true);
        chain.storeProgramme(p, AuthorizationChain::Metadata::whereExposed);
        s.videoTitle = p.metadata.title;
        s.entitledStation = p.station;
        s.liveEventAsset = p.eventIdText;
        // Restricted here now: the running stream stops with the refused entitlement.
        if (p.restricted) {
            m_facade.stop();
            m_facade.entitlements().reportRefusedEntitlement(p.user, mvpd, assetId, p.metadata.title,
                                                             "#LIVE");
            return;
        }
        // A restricted place has already left above, so the kill switch is consulted only for a
        // programme that may be watched here.
        if (authKillChange(m_facade.stations().shouldAuthWithMetadata(p.metadata), p.eventIdText, completion))
            reauthorise(completion,
                        AuthorizationChain::generateMRSS(requestor, p.encodedTitle, p.eventIdText, p.rating));
    });
}

// Returns whether the authorization may go on, and reports changes of the kill switch rather than
// its level. Allowed after a kill posts the event with 2, clears the flag and gives true; allowed
// without one just gives true. When not allowed, the kill is raised only if it is not yet in
// force, and the completion hears true without a provider or an error. A caller that needs to tell
// this from a normal success must look at authKill as well, as renewRefusedStream does.
bool LiveReauthorisation::authKillChange(bool allowed, const std::string& eventIdText,
                                         const NimbrelAuthenticationCompletion& completion) {
    auto& s = m_facade.state();
    if (allowed) {
        if (s.authKill) {
            m_facade.events().postEvent(ZREventType::AuthKillObserver, 2);
            s.authKill = false;
        }
        return true;
    }
    if (!s.authKill)
        m_facade.authorization().raiseAuthKill(eventIdText);
    if (completion)
        completion(true, std::nullopt, std::nullopt);
    return false;
}

// Runs the authorization on the main thread. The two callbacks are separate: the first stops
// playback when authorization is refused, the second passes the token result to the player.
void LiveReauthorisation::reauthorise(const NimbrelAuthenticationCompletion& completion,
                                      const std::string& mrss) {
    m_facade.onMain([this, completion, mrss] {
        m_facade.authorization().authenticate(
            completion, mrss,
            [this](bool authorized) {
                if (authorized) {
                    LOG_INFO("We're Authorized!!!!!!!!!");
                    return;
                }
                m_facade.stop();
                LOG_INFO("Authorization Failed");
            },
            [this](bool valid) { handTokenToPlayer(valid); });
    });
}

void LiveReauthorisation::performRUVforReAuth(std::optional<std::string> mvpd,
                                              const NimbrelLocation& location,
                                              std::optional<std::string> serviceZip,
                                              const std::string& channelId, const std::string& assetId,
                                              NimbrelAuthenticationCompletion completion) {
    // The user's identity is set from this place and provider before the request goes out.
    m_facade.setUserGUID(std::nullopt, serviceZip, location, mvpd);
    auto& chain = m_facade.authorization();
    chain.requestEntitledProgramme(
        mvpd, location, serviceZip, channelId, assetId, [=, this, &chain](const LiveProgramme& p) {
            auto& s = m_facade.state();
            s.entitledStation = p.station;
            chain.writeResearchMetadata(AuthorizationChain::ResearchColumn::reauthorisation, p.metadata,
                                        channelId, mvpd, false);
            chain.storeProgramme(p, AuthorizationChain::Metadata::whereExposed);
            s.liveEventAsset = p.eventIdText;
            s.videoTitle = p.metadata.title;
            s.externalAdId = p.metadata.ssaiAdId;
            // The tests run in a fixed order: kill switch, entitlement, then title. A killed
            // programme therefore returns without stopping the stream here, while the two later
            // failures stop it and report an error.
            if (!authKillChange(m_facade.stations().shouldAuthWithMetadata(p.metadata), p.eventIdText,
                                completion))
                return;
            // Both rights are needed: a user block with "tve-authorized" true but
            // "has_retrans_home_station_rights" false still counts as refused.
            if (!p.entitled()) {
                m_facade.stop();
                m_facade.entitlements().reportRefusedReauthorisation(p.user, mvpd, assetId, p.metadata.title);
                return;
            }
            // The title goes into the provider resource built below, so an empty one ends here.
            if (p.metadata.title.empty()) {
                m_facade.stop();
                return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoTitle));
            }
            reauthorise(completion, AuthorizationChain::generateMRSS(
                                        s.requestorID.value_or(""), p.encodedTitle, p.eventIdText, p.rating));
        });
}

// A failed validation is passed on as no token rather than left out, so the player is told either
// way. The player may have gone by the time the answer arrives.
void LiveReauthorisation::handTokenToPlayer(bool valid) {
    if (auto* player = m_facade.videoPlayer())
        player->renewMediaToken(valid ? m_facade.state().mediaToken : std::nullopt);
}

// Tries to win back a stream whose token was refused. A re-check is made only for the live asset
// on a channel of security level 2; in other cases a player, if there is one, is told at once that
// no token is coming.
void LiveReauthorisation::renewRefusedStream() {
    auto* player = m_facade.videoPlayer();
    const auto channel = player ? player->currentChannelId() : std::nullopt;
    if (!channel || player->currentEventId() != kLiveAssetId ||
        m_facade.contentSecurityLevelByChannelId(*channel) != 2) {
        if (player)
            player->renewMediaToken(std::nullopt);
        return;
    }
    m_facade.stations().reAuthLive(
        *channel, [this](bool ok, std::optional<NimbrelMVPD>, std::optional<NimbrelError> error) {
            LOG_INFO(std::string("Refused live stream re-checked: ") +
                     (ok ? "Authenticated" : "Not Authenticated"));
            // An authenticated answer is followed by the authorization, whose token reopens the stream;
            // the kill switch, a refusal or an error leaves none to come.
            if (ok && !error && !m_facade.state().authKill)
                return;
            if (auto* p = m_facade.videoPlayer())
                p->renewMediaToken(std::nullopt);
        });
}

// Announces that the new programme's details are ready. The metadata is left out unless the state
// allows it to be exposed, while the entitlement is passed on in either case.
void LiveReauthorisation::postProgramComplete(std::optional<NimbrelProgramMetaData> metadata,
                                              std::optional<NimbrelUserEntitlement> entitlement) {
    NimbrelEventInfo info;
    if (m_facade.state().exposeMetadata)
        info.programMetadata = std::move(metadata);
    info.userEntitlement = std::move(entitlement);
    m_facade.events().postEvent(ZREventType::PlaybackProgressObserver,
                                static_cast<unsigned>(ZRPlaybackProgress::NewProgramComplete), info);
}

// Restarts playback when the serving station is no longer the one noted before the check, for
// example "WAAA" before and "WBBB" now. With no earlier station there is nothing to compare, so
// the stream goes on.
void LiveReauthorisation::restartWhenStationChanged(const std::optional<std::string>& previous,
                                                    const std::string& channelId) {
    if (!previous || previous == m_facade.state().entitledStation)
        return;
    m_facade.onMain([this, channelId] {
        m_facade.stop();
        m_facade.playVideo(kLiveAssetId, channelId);
    });
}

void LiveReauthorisation::playbackProgressEvent(const NimbrelEvent& event) {
    if (!event.subtype)
        return;
    const unsigned subtype = *event.subtype;
    // An event without info is read as an empty object, so the lookups below fall back to their
    // defaults.
    const Json extra = event.info ? event.info->extra : Json::object();
    const std::string eventId =
        extra.contains("id") && extra["id"].is_string() ? extra["id"].get<std::string>() : "";
    // Must be read before the checks below are started: they can replace the entitled station, and
    // restartWhenStationChanged would then compare the new value with itself.
    const auto previous = m_facade.state().entitledStation;
    if (subtype == static_cast<unsigned>(ZRPlaybackProgress::ReachedTheEnd)) {
        m_facade.setClosedCaptionDisplayEnabled(m_facade.isDeviceClosedCaptionDisplayEnabled());
        m_facade.setPlayerClosedCaptionButtonTapped(false);
        return;
    }
    if (subtype != static_cast<unsigned>(ZRPlaybackProgress::NewProgramStart))
        return;
    auto* player = m_facade.videoPlayer();
    const auto channel = player ? player->currentChannelId() : std::nullopt;
    if (!channel)
        return;
    const int level = m_facade.contentSecurityLevelByChannelId(*channel);
    if (level == 2) {
        auto& s = m_facade.state();
        // The event id on record matches the programme that has just started, so its stored
        // details still hold and are announced without a new check.
        if (eventId == s.liveEventAsset) {
            postProgramComplete(s.programMetadata, s.userEntitlement);
            return;
        }
        const std::string& channelId = *channel;
        // The capture copies the channel text although channelId is a reference here; the local it
        // refers to ends before the answer arrives.
        m_facade.stations().reAuthLive(channelId, [this, previous,
                                                   channelId](bool ok, std::optional<NimbrelMVPD> mvpd,
                                                              std::optional<NimbrelError> error) {
            // State is fetched again inside the callback so that the audience signal, the title
            // and the announcement use what the re-check left there.
            auto& st = m_facade.state();
            if (st.enableAudienceManager)
                m_facade.measurement().sendAudienceSignal(st.researchMetadata, "video");
            if (auto* p = m_facade.videoPlayer()) {
                p->setVideoTitle(st.videoTitle.value_or(""));
                p->updateResearchMetadata(st.researchMetadata);
            }
            postProgramComplete(st.programMetadata, st.userEntitlement);
            LOG_INFO(std::string("ReAuth returned: ") + (ok ? "Authenticated" : "Not Authenticated"));
            // After an error the station on record may not stem from a completed check, so no
            // restart is tried.
            if (error) {
                LOG_WARNING("Error: " + error->errorCode.value_or("") + " Description: " + error->summary());
            } else {
                restartWhenStationChanged(previous, channelId);
            }
            if (mvpd)
                LOG_DEBUG("MVPD: " + mvpd->displayName.value_or(""));
        });
        return;
    }
    // Off-domain playback at level 0 needs the station looked up but no authorization. The channel
    // id in the event takes precedence, with the player's own channel as the fallback.
    if (m_facade.contentDistribution() == "off-domain" && level == 0) {
        const std::string channelId =
            extra.contains("currentChannelId") && extra["currentChannelId"].is_string()
                ? extra["currentChannelId"].get<std::string>()
                : *channel;
        m_facade.stations().checkEntitledStation(
            channelId,
            [this, previous, channelId](std::optional<NimbrelProgramMetaData> metadata,
                                        std::optional<NimbrelUserEntitlement> entitlement,
                                        std::optional<PlatformError>) {
                // Here the announcement uses the details delivered with the answer, whereas the
                // level 2 path takes them from the state.
                postProgramComplete(std::move(metadata), std::move(entitlement));
                restartWhenStationChanged(previous, channelId);
            },
            nullptr);
    }
}

// Follows ad breaks in the shared state; other subtypes leave the flag as it was.
void LiveReauthorisation::adObserverEvent(const NimbrelEvent& event) {
    if (!event.subtype)
        return;
    if (*event.subtype == static_cast<unsigned>(ZRAdObserver::AdBreak))
        m_facade.state().isAd = true;
    else if (*event.subtype == static_cast<unsigned>(ZRAdObserver::AdBreakEnded))
        m_facade.state().isAd = false;
}

} // namespace ostrel
