#include "screens/player/PlayerAuthorisation.h"

#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"

#include <nlohmann/json.hpp>

namespace ostrel {

PlayerAuthorisation::PlayerAuthorisation(Nimbrel& nimbrel,
                                         std::function<void(std::function<void(bool)>)> signIn)
    : m_nimbrel(nimbrel)
    , m_signIn(std::move(signIn)) {}

void PlayerAuthorisation::play(const Request& request) {
    ++m_attempts;
    m_request = request;
    if (request.free) {
        // A free video needs no provider: the library loads it as it stands.
        if (m_nimbrel.videoPlayer())
            m_nimbrel.stop();
        auto& state = m_nimbrel.state();
        state.stopRequestedDuringPlaySetup = false;
        state.selectedAssetID = request.assetId;
        state.selectedChannelID = request.channelId;
        state.resumeFrom = request.resumeFrom;
        state.isFullEpisode = request.fullEpisode;
        state.videoTitle = request.title;
        m_nimbrel.loadEvent(request.assetId, request.channelId, true);
        return;
    }
    Json options = {{"resumeFrom", request.resumeFrom},
                    {"title", request.title},
                    {"rating", request.rating},
                    {"isFullEpisode", request.fullEpisode}};
    std::weak_ptr<int> alive = m_alive;
    m_nimbrel.playVideo(
        request.assetId, request.channelId, options,
        [this, alive](bool authenticated, std::optional<NimbrelMVPD>, std::optional<NimbrelError>) {
            if (alive.expired() || authenticated)
                return;
            retryPlayingOrBeginAuth(inTrial && inTrial());
        });
}

void PlayerAuthorisation::retryPlayingOrBeginAuth(bool trial) {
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

void PlayerAuthorisation::beginAuth() {
    if (!m_request || m_signingIn)
        return;
    if (!m_signIn) {
        if (onSignInCancelled)
            onSignInCancelled();
        return;
    }
    m_signingIn = true;
    std::weak_ptr<int> alive = m_alive;
    m_signIn([this, alive](bool signedIn) {
        if (alive.expired())
            return;
        m_signingIn = false;
        if (signedIn)
            play(*m_request);
        else if (onSignInCancelled)
            onSignInCancelled();
    });
}

} // namespace ostrel
