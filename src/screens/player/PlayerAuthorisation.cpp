/*
 * Drives a playback attempt from request to authorised stream, or to sign-in. play() remembers the
 * request and either loads a free video directly or asks the library; a refusal goes to
 * retryPlayingOrBeginAuth(), which plays again or calls onNeedsSignIn. beginAuth() then opens
 * sign-in for the remembered request and plays it on success. The library's answers arrive in
 * callbacks that may come after this object is gone, so each takes a lifetime token and checks it
 * before touching members.
 */
#include "screens/player/PlayerAuthorisation.h"

#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/NimbrelError.h"
#include "nimbrel/NimbrelUserEntitlement.h"
#include "screens/player/WatchProgress.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace ostrel {

namespace {
// Only the first station entitlement is looked at; no entitlement or an empty list counts as not
// home.
bool isHomeStation(const std::optional<NimbrelUserEntitlement>& entitlement) {
    return entitlement && !entitlement->stationEntitlements.empty() &&
           entitlement->stationEntitlements.front().kind == NimbrelStationEntitlement::Kind::home;
}

/// The library's play options for a request.
Json playOptions(const PlayerAuthorisation::Request& request) {
    return {{"resumeFrom", request.resumeFrom},
            {"resumeInStreamTime", request.resumeInStreamTime},
            {"title", request.title},
            {"rating", request.rating},
            {"isFullEpisode", request.fullEpisode}};
}
} // namespace

PlayerAuthorisation::PlayerAuthorisation(Nimbrel& nimbrel, SignInOpener signIn)
    : m_nimbrel(nimbrel)
    , m_signIn(std::move(signIn)) {}

void PlayerAuthorisation::play(const Request& request) {
    // The count is never set back in this class, so it also includes plays after sign-in and
    // attempts under the pass.
    ++m_attempts;
    // On a retry the argument is the stored request itself. The optional already holds a value, so
    // this assigns in place and leaves both the value and the reference intact.
    m_request = request;
    if (request.free) {
        // A free video needs no provider: the library loads it as it stands.
        if (m_nimbrel.videoPlayer())
            m_nimbrel.stop();
        // This path fills in the library's play state by hand, and does so before loadEvent(), so
        // that the load finds the values of this request and not those of the previous video.
        auto& state = m_nimbrel.state();
        state.stopRequestedDuringPlaySetup = false;
        state.selectedAssetID = request.assetId;
        state.selectedChannelID = request.channelId;
        state.resumeFrom = request.resumeFrom;
        state.resumeInStreamTime = request.resumeInStreamTime;
        state.isFullEpisode = request.fullEpisode;
        state.videoTitle = request.title;
        // A live request leaves the asset title and rating empty, which also clears what an
        // earlier episode left there; videoTitle is set in both cases.
        state.assetTitle = request.live ? std::string() : request.title;
        state.videoRating = request.live ? std::string() : Nimbrel::ratingText(request.rating);
        m_nimbrel.loadEvent(request.assetId, request.channelId, true);
        return;
    }
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_nimbrel.playVideo(
        request.assetId, request.channelId, playOptions(request),
        [this, alive](bool authenticated, std::optional<NimbrelMVPD>, std::optional<NimbrelError>) {
            if (!alive.alive() || authenticated)
                return;
            // The trial is asked about when the refusal arrives, not when play began. An unset
            // inTrial counts as no trial.
            retryPlayingOrBeginAuth(inTrial && inTrial());
        });
}

// Works in two steps, signing in to the pass and then playing with it. Either one can be refused,
// and a refusal goes straight to onNeedsSignIn without the retries that play() gets.
void PlayerAuthorisation::playUnderPass(const Request& request, const std::string& email,
                                        std::function<void()> played) {
    ++m_attempts;
    m_request = request;
    const Json options = playOptions(request);
    const LifetimeGuard::Token alive = m_lifetime.token();
    // Shared by both steps, and copied into their callbacks because this function may have
    // returned by the time they run.
    auto refused = [this, alive](const std::optional<NimbrelError>& error) {
        if (!alive.alive())
            return;
        LOG_INFO("The preview pass did not authorise the episode" +
                 (error && error->errorCode ? ": " + *error->errorCode : std::string()));
        if (onNeedsSignIn)
            onNeedsSignIn();
    };
    // The request, email and options are captured by value, since the caller's references may be
    // gone when the answer arrives.
    m_nimbrel.auth().getTrialAuthenticationWithEmail(
        email, [this, alive, request, email, options, played = std::move(played),
                refused](bool ok, std::optional<std::string>, std::optional<NimbrelError> error,
                         std::optional<NimbrelMVPD>) {
            if (!alive.alive())
                return;
            if (!ok) {
                refused(error);
                return;
            }
            m_nimbrel.playTrialVideo(request.assetId, request.channelId, email, options,
                                     [alive, played, refused](bool authorised, std::optional<std::string>,
                                                              std::optional<NimbrelError> refusal,
                                                              std::optional<NimbrelMVPD>) {
                                         if (!alive.alive())
                                             return;
                                         if (!authorised) {
                                             refused(refusal);
                                             return;
                                         }
                                         if (played)
                                             played();
                                     });
        });
}

void PlayerAuthorisation::retryPlayingOrBeginAuth(bool trial) {
    // trialRetries is the total number of attempts, the first included. With 3, refusals after
    // attempts 1 and 2 play again, logged as "attempt 2 of 3" and "attempt 3 of 3"; after the
    // third, 3 < 3 fails and sign-in is asked for. The default 0 never retries.
    if (trial && m_attempts < trialRetries && m_request) {
        LOG_INFO("#### Retrying playVideo for 3ET: attempt " + std::to_string(m_attempts + 1) + " of " +
                 std::to_string(trialRetries));
        play(*m_request);
        return;
    }
    LOG_DEBUG("PlayerViewController: not authenticated, sign-in needed");
    if (onNeedsSignIn)
        onNeedsSignIn();
}

// Does nothing before the first request, or while a sign-in is already open, so repeated calls do
// not open a second one.
void PlayerAuthorisation::beginAuth() {
    if (!m_request || m_signingIn)
        return;
    LOG_DEBUG("starting MVPD Auth");
    // Without a way to open sign-in, the outcome is the same as a viewer declining it.
    if (!m_signIn) {
        if (onSignInCancelled)
            onSignInCancelled();
        return;
    }
    // Set before the opener is called, because the opener may answer within the call and the
    // answer clears the flag.
    m_signingIn = true;
    const LifetimeGuard::Token alive = m_lifetime.token();
    SignInContext context;
    context.live = m_request->live;
    if (!m_request->showTitle.empty())
        context.show = m_request->showTitle;
    context.season = m_request->season;
    // Live requests carry no guid, since there is no episode to name.
    if (!m_request->live)
        context.guid = m_request->assetId;
    m_signIn(context, [this, alive](bool signedIn) {
        if (!alive.alive())
            return;
        // Cleared before playing or reporting, so that a new refusal or the cancel handler can
        // open sign-in again.
        m_signingIn = false;
        // Plays the request remembered at this point, which is a newer one if play() ran while
        // sign-in was open.
        if (signedIn)
            play(*m_request);
        else if (onSignInCancelled)
            onSignInCancelled();
    });
}

void PlayerAuthorisation::lookUpHomeStation(const std::string& channelId, PlaybackReporter& reporter,
                                            const std::string& mvpd, const std::string& passGuid,
                                            const std::string& dma) {
    const LifetimeGuard::Token alive = m_lifetime.token();
    // The library keeps the entitlement of its last check, and the live player draws its station's
    // logo and rights from it with each programme. The home station is where the viewer's provider
    // serves them, not where the device is: once it is known, the entitlement the stream plays on
    // is put back, or a viewer away from home would see the home station's logo under the name of
    // the station they watch.
    QPointer<Nimbrel> nimbrel(&m_nimbrel);
    // The current entitlement is copied into the callback while it is built, before the check can
    // replace it. The reporter is captured by reference and must live as long as this object.
    m_nimbrel.checkHomeStation(
        channelId, [alive, &reporter, nimbrel, shown = m_nimbrel.state().userEntitlement,
                    mvpd = QString::fromStdString(mvpd), passGuid = QString::fromStdString(passGuid),
                    dma = QString::fromStdString(dma)](std::optional<NimbrelUserEntitlement> entitlement,
                                                       std::optional<PlatformError>) {
            // Runs before the lifetime check because the library can outlive the player and would
            // otherwise keep the home entitlement. The QPointer turns null if the library object
            // itself is destroyed.
            if (nimbrel && entitlement && isHomeStation(nimbrel->state().userEntitlement))
                nimbrel->setUserEntitlmentData(shown);
            // The reporter goes with the player.
            if (!alive.alive())
                return;
            // Stays empty when the check fails or returns no stations. The authorisation is then
            // reported with the empty sign, while the home station is reported as "Not Set".
            QString callSign;
            if (entitlement && !entitlement->stationEntitlements.empty())
                callSign =
                    QString::fromStdString(entitlement->stationEntitlements.front().callSign).toUpper();
            reporter.streamAuthorised(mvpd, passGuid, dma, callSign);
            reporter.homeStation(callSign.isEmpty() ? QStringLiteral("Not Set") : callSign);
        });
}

} // namespace ostrel
