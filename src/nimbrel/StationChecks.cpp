/*
 * Works out a location and a service ZIP for the viewer and passes them to the entitlement service
 * or, for a live stream, to the re-authorisation. Except for channels of security level 0, the
 * station and home checks first ask for the sign-in status. Flags from the configuration then
 * choose between the device position and the override ZIP, and between the stored service ZIP and
 * a provider lookup. Live re-authorisation starts with a metadata check, whose result selects the
 * signed-in provider or the default one. The steps run through callbacks that hold this object, so
 * it must outlive the requests it starts. Overlapping ZIP lookups share one request and one list
 * of waiting callers.
 */
#include "nimbrel/StationChecks.h"

#include "nimbrel/EasyParsing.h"
#include "nimbrel/EntitlementService.h"
#include "nimbrel/Geolocation.h"
#include "nimbrel/LiveReauthorisation.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/NimbrelConfiguration.h"

#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"

#include <memory>

namespace ostrel {

namespace {

// An absent override ZIP gives an empty location instead of an error, so the override branches go
// on to their request even when geoZip is not set.
NimbrelLocation zipLocation(const std::optional<std::string>& zip) {
    return zip ? NimbrelLocation(*zip) : NimbrelLocation();
}
// Used by the estimated checks, which go ahead without a position; the entitled and home checks
// test the position themselves and fail when it is missing.
NimbrelLocation positionLocation(const std::optional<GeoPosition>& p) {
    return p ? NimbrelLocation(*p) : NimbrelLocation();
}
} // namespace

// The facade is held by reference and reached again from later callbacks, so it has to outlive
// this object.
StationChecks::StationChecks(Nimbrel& facade, QObject* parent)
    : QObject(parent)
    , m_facade(facade) {}

// The flags are read afresh on each call and returned as a copy. Callers take them when they are
// about to choose a branch, often after an asynchronous answer, so a configuration that arrived in
// the meantime counts.
StationChecks::Inputs StationChecks::inputs() const {
    Inputs in;
    // No configuration and a configuration without default settings both end as an empty object,
    // so the reads below need no null test and fall back to their defaults.
    const Json settings = m_facade.configuration()
                              ? m_facade.configuration()->defaultSettings().value_or(Json::object())
                              : Json::object();
    in.overrideGeo = entitlement::readBool(settings, "allowOverrideGeolocation");
    in.forceZip = easy::boolean(settings, "forceServiceZip", true, false);
    in.ipLookup = easy::string(settings, "geoLookupType", true).value_or("") == "ip";
    return in;
}

// The position handed to next is optional, and each caller decides what its absence means: an
// error, a stopped stream or a check with an empty location.
void StationChecks::withLocation(std::function<void(std::optional<GeoPosition>)> next) {
    m_facade.geolocation().locationWithCompletionHandler(std::move(next));
}

void StationChecks::checkEntitledStation(const std::string& channelId, NimbrelStationCompletion given,
                                         NimbrelAuthenticationCompletion authCompletion) {
    auto completion =
        firstAnswer(given ? std::move(given) : NimbrelStationCompletion([](auto, auto, auto) {}));
    auto fail = [completion](std::uint64_t code) {
        completion(std::nullopt, std::nullopt, nimbrelDomainError(code));
    };
    auto& f = m_facade;
    auto& entitlements = f.entitlements();
    // A channel of level 0 never reaches the sign-in below, and authCompletion stays unused. If
    // its content is distributed off-domain, the distribution partner takes the place of the
    // viewer's provider in the station check.
    if (f.contentSecurityLevelByChannelId(channelId) == 0) {
        if (f.contentDistribution() != "off-domain")
            return fail(nimbrel_code::kNotAvailable); // nothing to check for an unprotected on-domain channel
        const auto partner = f.contentDistributionPartner();
        // partner and channelId are captured as copies, because the position can arrive after this
        // method has returned and the caller's string is gone.
        withLocation([this, partner, channelId, completion, fail](std::optional<GeoPosition> l) {
            if (!l)
                return fail(nimbrel_code::kNoLocation);
            m_facade.entitlements().performRUVCheckForStation(partner, *l, m_facade.state().serviceZip,
                                                              channelId, kLiveAssetId, completion);
        });
        return;
    }
    // This has to be read before the move on the next line, since a moved-from function can no
    // longer tell whether the caller supplied one. The flag decides below who hears of a failed
    // sign-in.
    const bool hasAuth = static_cast<bool>(authCompletion);
    auto authAnswer = firstAnswer(std::move(authCompletion));
    f.auth().authenticationStatus(firstAnswer(NimbrelAuthenticationCompletion(
        [this, channelId, completion, fail, authAnswer, hasAuth,
         &entitlements](bool ok, std::optional<NimbrelMVPD> mvpd, std::optional<NimbrelError> error) {
            if (!ok) {
                // The answer is delivered through onMain, to one receiver: a caller that gave an
                // authCompletion gets the status, provider and error there, otherwise completion
                // gets kNotAuthenticated.
                m_facade.onMain([completion, authAnswer, hasAuth, mvpd, error] {
                    if (hasAuth)
                        authAnswer(false, mvpd, error);
                    else
                        completion(std::nullopt, std::nullopt,
                                   nimbrelDomainError(nimbrel_code::kNotAuthenticated));
                });
                return;
            }
            const std::string p = mvpd && mvpd->ID ? *mvpd->ID : "";
            // From here the order of the tests matters. The "ip" lookup wins over both other
            // flags, then both flags together, then each alone, and last the case where neither is
            // set.
            const Inputs in = inputs();
            auto& s = m_facade.state();
            // The branches below differ only in where location and ZIP come from; this closure
            // holds the rest of the request. It keeps a reference to the entitlement service,
            // which must therefore live until the last callback has run.
            auto station = [&entitlements, p, channelId, completion](const NimbrelLocation& l,
                                                                     std::optional<std::string> zip) {
                entitlements.performRUVCheckForStation(p, l, std::move(zip), channelId, kLiveAssetId,
                                                       completion);
            };
            // With the "ip" lookup no device position is asked for: the request carries an empty
            // location and the provider's ZIP. Without a ZIP the check fails before any request is
            // made.
            if (in.ipLookup) {
                serviceZipForMvpd(p, [station, fail](std::optional<std::string> z) {
                    z ? station(NimbrelLocation(), z) : fail(nimbrel_code::kNoServiceZip);
                });
            } else if (in.overrideGeo && in.forceZip) {
                // With both flags set nothing has to be looked up, so the request starts at once.
                // For example, geoZip "30301" and serviceZip "60601" give a location made from
                // 30301 and a service ZIP of 60601.
                station(zipLocation(s.geoZip), s.serviceZip);
            } else if (in.forceZip) {
                // The ZIP is forced but the position is real. serviceZip is read inside the
                // callback, so the value in force when the position arrives is the one sent.
                withLocation([this, station, fail](std::optional<GeoPosition> l) {
                    l ? station(*l, m_facade.state().serviceZip) : fail(nimbrel_code::kNoLocation);
                });
            } else if (in.overrideGeo) {
                // The reverse case: the provider's ZIP has to be looked up, while geoZip stands in
                // for the position and is read only after the lookup has answered.
                serviceZipForMvpd(p, [this, station, fail](std::optional<std::string> z) {
                    z ? station(zipLocation(m_facade.state().geoZip), z) : fail(nimbrel_code::kNoServiceZip);
                });
            } else {
                // With neither flag set both values are needed, one after the other. The ZIP comes
                // first, so a failed lookup ends the check without asking for the device position.
                serviceZipForMvpd(p, [this, station, fail](std::optional<std::string> z) {
                    if (!z)
                        return fail(nimbrel_code::kNoServiceZip);
                    withLocation([this, station, fail, z](std::optional<GeoPosition> l) {
                        if (l)
                            return station(*l, z);
                        // Of the branches here, only this one raises a content load error as well
                        // as failing the completion.
                        m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoLocation));
                        fail(nimbrel_code::kNoLocation);
                    });
                });
            }
        })));
}

void StationChecks::checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion completion) {
    // Passing no authCompletion sends a failed sign-in to the home completion as
    // kNotAuthenticated.
    checkHomeStation(channelId, std::move(completion), nullptr);
}

// Follows the same path as checkEntitledStation up to the sign-in answer, with a completion of two
// values instead of three, and then leaves the choice of location and ZIP to
// homeCheckAuthenticated.
void StationChecks::checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion given,
                                     NimbrelAuthenticationCompletion authCompletion) {
    auto completion = firstAnswer(given ? std::move(given) : NimbrelHomeStationCompletion([](auto, auto) {}));
    auto& f = m_facade;
    if (f.contentSecurityLevelByChannelId(channelId) == 0) {
        if (f.contentDistribution() != "off-domain")
            return completion(std::nullopt, nimbrelDomainError(nimbrel_code::kNotAvailable));
        const auto partner = f.contentDistributionPartner();
        withLocation([this, partner, channelId, completion](std::optional<GeoPosition> l) {
            if (!l)
                return completion(std::nullopt, nimbrelDomainError(nimbrel_code::kNoLocation));
            m_facade.entitlements().performRUVCheckForHomeStation(partner, *l, m_facade.state().serviceZip,
                                                                  channelId, kLiveAssetId, completion);
        });
        return;
    }
    // Read before the move for the same reason as in checkEntitledStation: afterwards the function
    // object no longer shows whether it was given.
    const bool hasAuth = static_cast<bool>(authCompletion);
    auto authAnswer = firstAnswer(std::move(authCompletion));
    f.auth().authenticationStatus(firstAnswer(NimbrelAuthenticationCompletion(
        [this, channelId, completion, authAnswer, hasAuth](bool ok, std::optional<NimbrelMVPD> mvpd,
                                                           std::optional<NimbrelError> error) {
            if (!ok) {
                m_facade.onMain([completion, authAnswer, hasAuth, mvpd, error] {
                    if (hasAuth)
                        authAnswer(false, mvpd, error);
                    else
                        completion(std::nullopt, nimbrelDomainError(nimbrel_code::kNotAuthenticated));
                });
                return;
            }
            homeCheckAuthenticated(channelId, mvpd && mvpd->ID ? *mvpd->ID : "", completion);
        })));
}

// Expects a viewer already known to be signed in, with p as the provider's ID. It chooses by
// overrideGeo and forceZip alone; ipLookup plays no part here, so a setting of "ip" does not
// change which branch runs.
void StationChecks::homeCheckAuthenticated(const std::string& channelId, const std::string& p,
                                           NimbrelHomeStationCompletion completion) {
    const Inputs in = inputs();
    auto& s = m_facade.state();
    auto fail = [completion](std::uint64_t code) { completion(std::nullopt, nimbrelDomainError(code)); };
    // Holds its own copies of p and channelId. The parameters are references and may be gone when
    // a position or ZIP arrives.
    auto home = [this, p, channelId, completion](const NimbrelLocation& l, std::optional<std::string> zip) {
        m_facade.entitlements().performRUVCheckForHomeStation(p, l, std::move(zip), channelId, kLiveAssetId,
                                                              completion);
    };
    if (in.overrideGeo && in.forceZip) {
        home(zipLocation(s.geoZip), s.serviceZip);
    } else if (in.forceZip) {
        withLocation([this, home, fail](std::optional<GeoPosition> l) {
            l ? home(*l, m_facade.state().serviceZip) : fail(nimbrel_code::kNoLocation);
        });
    } else if (in.overrideGeo) {
        serviceZipForMvpd(p, [this, home, fail](std::optional<std::string> z) {
            z ? home(zipLocation(m_facade.state().geoZip), z) : fail(nimbrel_code::kNoServiceZip);
        });
    } else {
        // The ZIP z is copied into the inner callback, because it must survive until the position
        // has arrived; both then go into a single request.
        serviceZipForMvpd(p, [this, home, fail](std::optional<std::string> z) {
            if (!z)
                return fail(nimbrel_code::kNoServiceZip);
            withLocation([home, fail, z](std::optional<GeoPosition> l) {
                l ? home(*l, z) : fail(nimbrel_code::kNoLocation);
            });
        });
    }
}

// Needs neither a sign-in nor a service ZIP: the location alone goes to the service, taken from
// geoZip if the override is allowed and from the device otherwise.
void StationChecks::checkEstimatedStation(const std::string& channelId, NimbrelStationCompletion completion) {
    if (inputs().overrideGeo) {
        m_facade.entitlements().performRUVCheckForEstimatedStation(
            zipLocation(m_facade.state().geoZip), channelId, kLiveAssetId, std::move(completion));
        return;
    }
    // Clears the flag that reAuthLive sets. The override branch has returned by now and leaves the
    // flag as it was.
    m_facade.state().authKillCheck = false;
    // A missing position is no failure here: it becomes an empty location and the estimated check
    // is still made.
    withLocation([this, channelId, completion](std::optional<GeoPosition> l) {
        m_facade.entitlements().performRUVCheckForEstimatedStation(positionLocation(l), channelId,
                                                                   kLiveAssetId, completion);
    });
}

// Makes the estimated check from one of three sources, tried in the order "ip" lookup, override
// ZIP, device position. It leaves authKillCheck alone, so reAuthLive can set that flag and then
// call this method.
void StationChecks::ruvMetadataCheck(const std::string& channelId, NimbrelStationCompletion completion) {
    const Inputs in = inputs();
    auto& entitlements = m_facade.entitlements();
    if (in.ipLookup)
        return entitlements.performRUVCheckForEstimatedStation(std::string(), channelId, kLiveAssetId,
                                                               completion);
    if (in.overrideGeo)
        return entitlements.performRUVCheckForEstimatedStation(zipLocation(m_facade.state().geoZip),
                                                               channelId, kLiveAssetId, completion);
    // Shared by the two ways of getting a position below, so both lead to the same request. An
    // absent position is sent as an empty location.
    auto check = [this, channelId, completion](std::optional<GeoPosition> l) {
        LOG_DEBUG("Now making RUV call with the location");
        m_facade.entitlements().performRUVCheckForEstimatedStation(positionLocation(l), channelId,
                                                                   kLiveAssetId, completion);
    };
    auto& geo = m_facade.geolocation();
    const auto status = geo.authorization();
    // Without a permission on record, or with a denied one, the location process has to run before
    // a position is asked for. Any other status goes straight to the position.
    if (status == LocationAuthorization::notDetermined || status == LocationAuthorization::denied) {
        // The handler receives no result, so the position is requested whatever came of the
        // process; if none is available, check still runs with an empty location.
        geo.startLocationProcessWithCompletionHandler([this, check] {
            LOG_DEBUG("Starting Location Services and Getting location");
            withLocation(check);
        });
        return;
    }
    LOG_DEBUG("Getting location");
    withLocation(check);
}

// Callers must tell two answers apart: an empty string means the lookup was skipped and they may
// go on, while an absent value means both attempts failed. mvpdId serves only for the test below
// and is not passed to the lookup.
void StationChecks::serviceZipForMvpd(const std::string& mvpdId, NimbrelZipCompletion completion) {
    auto& s = m_facade.state();
    // Skips the lookup for the temp pass provider, or for every provider when no service ZIP is
    // required. The completion then runs before this method returns. With serviceZipRequired
    // false, for example, checkEntitledStation gets an empty string, which passes its test for a
    // value, and makes its request.
    if ((s.tempPassEnabled && s.tempPassMvpdID && !s.tempPassMvpdID->empty() &&
         *s.tempPassMvpdID == mvpdId) ||
        !s.serviceZipRequired) {
        LOG_DEBUG("Attempt to check service zip for temp pass MVPD ID '" + s.tempPassMvpdID.value_or("") +
                  "' will always fails, not checking");
        if (completion)
            completion(std::string());
        return;
    }
    // Lookups that overlap wait for the same answer; each caller is answered once.
    m_zipWaiters.push_back(std::move(completion));
    // The caller is already in the list, so the running lookup will answer it. A second request
    // would only duplicate the first.
    if (m_zipLookupRunning)
        return;
    // Set before the request goes out. Were the answer to come during the call, setting the flag
    // afterwards would leave it true for good, and later callers would wait for a lookup that no
    // longer runs.
    m_zipLookupRunning = true;
    auto first = firstAnswer(NimbrelZipCompletion([this](std::optional<std::string> zip) {
        LOG_DEBUG("serviceZip completion block");
        // An empty ZIP counts as a failed attempt, just like an absent one, and leads to the
        // second attempt.
        if (zip && !zip->empty())
            return finishZipLookup(zip);
        LOG_INFO("SERVICE-ZZIP::: NOT ABLE TO RETRIEVE SERVICE ZIP AFTER FIRST ATTEMPT... TRYING AGAIN");
        m_facade.auth().getAuthorizationForZip(
            firstAnswer(NimbrelZipCompletion([this](std::optional<std::string> second) {
                if (second && !second->empty())
                    return finishZipLookup(second);
                LOG_INFO("SERVICE-ZZIP::: NOT ABLE TO RETRIEVE SERVICE ZIP AFTER SECOND ATTEMPT");
                // Ends the lookup even though nothing was found; otherwise the waiting callers
                // would get no answer and the running flag would stay set.
                finishZipLookup(std::nullopt);
            })));
    }));
    m_facade.auth().serviceZip(first);
}

// Ends the lookup for all waiting callers with one result, in the order they asked.
void StationChecks::finishZipLookup(std::optional<std::string> zip) {
    m_zipLookupRunning = false;
    // The flag is reset and the list taken over before any caller is answered. A caller may ask
    // for a ZIP again from its callback; that request then starts a new lookup and joins a new
    // list, without changing the one being walked.
    auto waiters = std::move(m_zipWaiters);
    m_zipWaiters.clear();
    for (auto& w : waiters)
        if (w)
            w(zip);
}

// Accepts exactly five ASCII digits. The first rule broken supplies the reason: "1234" has the
// wrong number of digits, "12a45" is not numeric, and "60601" returns true without posting
// anything.
bool StationChecks::validateZip(const std::optional<std::string>& zip) {
    std::string reason;
    if (!zip || zip->empty())
        reason = "Service zip is blank";
    else if (zip->size() != 5)
        reason = "Service zip has incorrect number of digits";
    else if (zip->find_first_not_of("0123456789") != std::string::npos)
        reason = "Service zip is not numeric";
    else
        return true;
    // From here the ZIP is known to be invalid. The event carries the user's provider and location
    // if a user is known, and leaves both absent otherwise.
    const auto& s = m_facade.state();
    NimbrelEventInfo info;
    info.tveEntitlementError = NimbrelError::make(
        nimbrel_error_type::kTveEntitlement, "E-101", "Validate Zip | " + reason,
        s.user ? s.user->mvpd : std::nullopt, std::nullopt, "F3", std::nullopt, std::nullopt,
        s.user ? std::optional<std::string>(locationText(s.user->location)) : std::nullopt, "", "");
    m_facade.events().postEvent(ZREventType::ContentLoad,
                                static_cast<unsigned>(ZRContentLoadStatus::TVEEntitlementError), info);
    return false;
}

// Decides in three steps: whether the check is enabled for this channel and asset, whether the
// viewer is signed in, and which ZIP to send. Of the configuration flags only forceZip matters,
// since the request carries a ZIP but no location.
void StationChecks::checkEntitledVOD(const std::string& channelId, const std::string& assetId,
                                     NimbrelEntitledVODCompletion completion) {
    auto& f = m_facade;
    const Json config = f.specificConfigFor(channelId, assetId, f.state().allowUnlistedChannels);
    const Json inner = config.contains("config") ? config["config"] : Json::object();
    // With the check switched off the asset counts as entitled, and neither the sign-in nor a ZIP
    // is looked at.
    if (!easy::boolean(inner, "enableVODRetransCheck", true, false)) {
        if (completion)
            completion(true, Json{{"Messsage", "Retrans VOD checks are not enabled for this module"}});
        return;
    }
    f.auth().authenticationStatus(firstAnswer(NimbrelAuthenticationCompletion(
        [this, channelId, assetId, completion](bool ok, std::optional<NimbrelMVPD> mvpd,
                                               std::optional<NimbrelError>) {
            if (!ok)
                return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNotAuthenticated));
            const std::string p = mvpd && mvpd->ID ? *mvpd->ID : "";
            // Turns the service's answer into the verdict: "entitled" becomes the bool, and the
            // whole object goes along with it.
            auto answer = [completion](bool okAnswer, std::optional<Json> a) {
                if (okAnswer && a && a->is_object() && completion)
                    completion(entitlement::readBool(*a, "entitled"), *a);
            };
            // A forced ZIP comes from the stored state, and a blank one is reported before any
            // request is made. Otherwise the provider's ZIP is looked up further down.
            if (inputs().forceZip) {
                const auto zip = m_facade.state().serviceZip;
                if (!zip || zip->empty())
                    return m_facade.fireContentLoadError(nimbrelDomainError(nimbrel_code::kNoUserServiceZip));
                m_facade.entitlements().performVODRetrans(
                    p, zip, channelId, assetId,
                    [this, p, assetId, answer](bool okAnswer, std::optional<Json> a) {
                        // An object that shouldReportError picks out is posted as an entitlement
                        // error event and goes no further; other results pass on to answer.
                        if (okAnswer && a && a->is_object() && NimbrelError::shouldReportError(*a)) {
                            const auto& s = m_facade.state();
                            // Works on a copy of the answer and adds what the service's object may
                            // lack: provider, asset, content type and location. The location is
                            // the user's own if there is one, otherwise the override ZIP.
                            Json info = *a;
                            info["mvpdId"] = p;
                            info["assetId"] = assetId;
                            info["contentType"] = "VOD";
                            info["location"] = s.user && hasLocation(s.user->location)
                                                   ? locationText(s.user->location)
                                                   : s.geoZip.value_or("");
                            NimbrelEventInfo event;
                            event.tveEntitlementError = NimbrelError::fromUserInfo(info);
                            m_facade.events().postEvent(
                                ZREventType::ContentLoad,
                                static_cast<unsigned>(ZRContentLoadStatus::TVEEntitlementError), event);
                            return;
                        }
                        answer(okAnswer, a);
                    });
                return;
            }
            serviceZipForMvpd(p, [this, p, channelId, assetId, answer](std::optional<std::string> z) {
                if (z)
                    m_facade.entitlements().performVODRetrans(p, z, channelId, assetId, answer);
            });
        })));
}

// The shared report for a live stream whose position could not be found. It only posts the event;
// callers that want the stream to end call stop() themselves.
void StationChecks::postLocationError(const std::string& description, std::optional<std::string> mvpd,
                                      std::optional<std::string> maxRating,
                                      std::optional<std::string> sourceDescription) {
    const auto& s = m_facade.state();
    NimbrelEventInfo info;
    info.tveEntitlementError = NimbrelError::make(
        nimbrel_error_type::kTveEntitlement, "E-102", description, std::move(mvpd), std::move(maxRating),
        "F4", std::nullopt, std::move(sourceDescription),
        s.user ? std::optional<std::string>(locationText(s.user->location)) : std::nullopt, "", "#LIVE");
    m_facade.events().postEvent(ZREventType::ContentLoad,
                                static_cast<unsigned>(ZRContentLoadStatus::TVEEntitlementError), info);
}

// First repeats the station check to get the programme's metadata, and only then chooses who must
// authorise the stream.
void StationChecks::reAuthLive(const std::string& channelId, NimbrelAuthenticationCompletion completion) {
    // Set before the check starts, so it already holds while the check is running.
    m_facade.state().authKillCheck = true;
    ruvMetadataCheck(channelId, [this, channelId, completion](std::optional<NimbrelProgramMetaData> metadata,
                                                              std::optional<NimbrelUserEntitlement>,
                                                              std::optional<PlatformError> error) {
        if (error)
            return; // the check has reported its failure; the stream keeps playing
        const Inputs in = inputs();
        // This call also posts the state of the kill switch, so it should run once per
        // re-authorisation. True leads to the signed-in provider, false to the default one.
        if (shouldAuthWithMetadata(metadata))
            return reAuthLiveSignedIn(channelId, completion);
        reAuthLiveByDefault(in, channelId, completion);
    });
}

void StationChecks::stopUnauthenticated() {
    auto& st = m_facade.state();
    LOG_INFO("Stopping stream. Not Authenticated to watch.");
    // A pending authKill is announced with its own pair of events and then used up, so the next
    // stop takes the other branch unless the flag is set again. In both cases the events go out
    // before the stream is stopped.
    if (st.authKill) {
        m_facade.events().postEvent(ZREventType::AuthKillObserver, 2);
        m_facade.events().postEvent(ZREventType::AuthKillObserver, 3);
        st.authKill = false;
    } else {
        m_facade.events().postEvent(ZREventType::AuthKillObserver, 4);
    }
    m_facade.stop();
}

// The sign-in status is asked again instead of being remembered, because the viewer may have
// signed out since the stream began.
void StationChecks::reAuthLiveSignedIn(const std::string& channelId,
                                       NimbrelAuthenticationCompletion completion) {
    m_facade.auth().authenticationStatus(firstAnswer(NimbrelAuthenticationCompletion(
        [this, channelId, completion](bool ok, std::optional<NimbrelMVPD> mvpd, std::optional<NimbrelError>) {
            if (!ok)
                return stopUnauthenticated();
            reAuthLiveWithProvider(mvpd && mvpd->ID ? *mvpd->ID : "", channelId, completion);
        })));
}

// Tests the flags in the same order as checkEntitledStation but treats gaps differently, as a
// stream is already playing. A missing position stops it and posts an error; a missing ZIP just
// means that no re-authorisation is started here.
void StationChecks::reAuthLiveWithProvider(const std::string& p, const std::string& channelId,
                                           NimbrelAuthenticationCompletion completion) {
    auto& reauth = m_facade.reauthorisation();
    auto& st = m_facade.state();
    const Inputs inner = inputs();
    // Keeps a reference to the re-authorisation object, which has to exist until the pending ZIP
    // or position callback has run.
    auto run = [&reauth, p, channelId, completion](const NimbrelLocation& l, std::optional<std::string> zip) {
        reauth.performReauth(p, l, std::move(zip), channelId, kLiveAssetId, completion);
    };
    auto noLocation = [this, p] {
        m_facade.stop();
        postLocationError("Re-Auth | Location Not Available", p, std::nullopt, std::nullopt);
    };
    if (inner.ipLookup) {
        serviceZipForMvpd(p, [run](std::optional<std::string> z) {
            if (z)
                run(NimbrelLocation(), z);
        });
    } else if (inner.overrideGeo && inner.forceZip) {
        run(zipLocation(st.geoZip), st.serviceZip);
    } else if (inner.forceZip) {
        withLocation([this, run, noLocation](std::optional<GeoPosition> l) {
            l ? run(*l, m_facade.state().serviceZip) : noLocation();
        });
    } else if (inner.overrideGeo) {
        serviceZipForMvpd(p, [this, run](std::optional<std::string> z) {
            if (z)
                run(zipLocation(m_facade.state().geoZip), z);
        });
    } else {
        serviceZipForMvpd(p, [this, run, noLocation](std::optional<std::string> z) {
            if (z)
                withLocation(
                    [run, noLocation, z](std::optional<GeoPosition> l) { l ? run(*l, z) : noLocation(); });
        });
    }
}

// The parameter in belongs to the caller's callback and ends with it. It is used here only while
// choosing the branch and must not be captured by reference in the closures below.
void StationChecks::reAuthLiveByDefault(const Inputs& in, const std::string& channelId,
                                        NimbrelAuthenticationCompletion completion) {
    auto& reauth = m_facade.reauthorisation();
    auto& s = m_facade.state();
    const std::string p = "Default";
    auto run = [&reauth, channelId, completion](std::optional<std::string> mvpd, const NimbrelLocation& l,
                                                std::optional<std::string> zip) {
        reauth.performReauth(std::move(mvpd), l, std::move(zip), channelId, kLiveAssetId, completion);
    };
    // Tested ahead of the flags: a cable channel is re-authorised without provider, location or
    // ZIP, so nothing has to be looked up.
    if (m_facade.isCableChannel(channelId)) {
        run(std::nullopt, NimbrelLocation(), std::nullopt);
    } else if (in.overrideGeo && in.forceZip) {
        run(p, zipLocation(s.geoZip), s.serviceZip);
    } else if (in.forceZip) {
        withLocation([this, run, p](std::optional<GeoPosition> l) {
            if (l)
                return run(p, *l, m_facade.state().serviceZip);
            m_facade.stop();
            postLocationError("Re-Auth | Location Not Available", p, std::nullopt, "Re-Auth AuthKill Flow");
        });
    } else if (in.overrideGeo) {
        serviceZipForMvpd(p, [this, run, p](std::optional<std::string> z) {
            if (z)
                run(p, zipLocation(m_facade.state().geoZip), z);
        });
    } else {
        // Position and ZIP arrive together from the geolocation, so this branch needs no provider
        // lookup. The ZIP is passed on even if absent; only the position is required.
        m_facade.geolocation().locationZipWithCompletionHandler(
            [this, run, p](std::optional<GeoPosition> l, std::optional<std::string> zip) {
                if (l)
                    return run(p, *l, zip);
                postLocationError("Location Not Available", p, "", std::nullopt);
            });
    }
}

// A programme marked as authenticated gives true whatever the switch says. Otherwise the result is
// the opposite of enableAuthKill: with no metadata and enableAuthKill true it is false, "ON" is
// posted, and reAuthLive takes the default provider.
bool StationChecks::shouldAuthWithMetadata(const std::optional<NimbrelProgramMetaData>& metadata) {
    const bool result =
        metadata && easy::textBool(metadata->authenticated) ? true : !m_facade.state().enableAuthKill;
    NimbrelEventInfo info;
    info.extra["Auth Kill Switch"] = result ? "OFF" : "ON";
    m_facade.events().postEvent(ZREventType::AuthKillObserver, 5, info);
    return result;
}

// An empty ID counts as neither live nor on demand, so it gives false just as the live ID does.
bool StationChecks::eventIsVOD(const std::string& assetId) {
    return !assetId.empty() && assetId != kLiveAssetId;
}

// Data that is not an object, a missing key and a null value all give the same blank text, so
// callers can copy the result without testing it.
Json StationChecks::returnObjectWithData(const Json& data, const std::string& key) {
    if (!data.is_object() || !data.contains(key) || data[key].is_null())
        return "";
    return data[key];
}

Json StationChecks::prepareADBDataForExternalVOD(const Json& data) {
    // The order matters: the loop below treats the first nine keys differently from the last two.
    static const char* keys[] = {"videoprogram", "videotitle",        "videodaypart", "videonetwork",
                                 "videostatus",  "videoepnumber",     "videoseason",  "videoguid",
                                 "videoairdate", "video_description", "videorating"};
    Json out = Json::object();
    const bool has = data.is_object() && data.contains("audience_manager");
    // With "audience_manager" present all eleven keys are written, blank where it has no value.
    // Without it only indexes 0 to 8 are, so "video_description" and "videorating" are left out of
    // the result.
    for (int i = 0; i < 11; ++i) {
        if (has)
            out[keys[i]] = returnObjectWithData(data["audience_manager"], keys[i]);
        else if (i < 9)
            out[keys[i]] = "";
    }
    return out;
}

} // namespace ostrel
