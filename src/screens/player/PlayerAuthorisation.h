#pragma once

#include "foundation/LifetimeGuard.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrel {

class Nimbrel;
class PlaybackReporter;
struct NimbrelError;

/// What TV-provider sign-in is told of what the viewer wanted to watch.
struct SignInContext {
    bool live = false;
    /// The show's title, none when it has none; the season as text.
    std::optional<std::string> show;
    std::optional<std::string> season;
    /// The on-demand episode's guid, for a pass sign-up started from the sign-in.
    std::optional<std::string> guid;
};
using SignInOpener = std::function<void(const SignInContext&, std::function<void(bool)>)>;

/// Whether the viewer may watch, and getting them signed in when they may not: plays a free video
/// without a provider, asks the library to authorise the rest, and on a refusal opens TV-provider
/// sign-in, then plays again once signed in.
class PlayerAuthorisation {
public:
    struct Request {
        std::string assetId;
        std::string channelId;
        bool free = false;
        double resumeFrom = 0;
        /// `resumeFrom` counts the stream's seconds, ads included, as a receiver does.
        bool resumeInStreamTime = false;
        std::string title;
        std::string rating;
        bool fullEpisode = false;
        bool live = false;
        std::string showTitle;
        std::optional<std::string> season;
    };

    PlayerAuthorisation(Nimbrel& nimbrel, SignInOpener signIn);

    /// Called when the viewer is not signed in and sign-in is needed (the live messaging shows it).
    std::function<void()> onNeedsSignIn;
    /// The viewer declined to sign in.
    std::function<void()> onSignInCancelled;
    /// Attempts allowed under the preview pass before sign-in is asked for.
    int trialRetries = 0;
    /// The viewer watches under the preview pass.
    std::function<bool()> inTrial;

    /// One attempt to play; every attempt counts.
    void play(const Request& request);
    int attempts() const { return m_attempts; }
    /// One attempt to play a paid episode under the preview pass of `email`: the library signs in
    /// to the pass and authorises the episode with it. `played` runs once it was authorised; a
    /// refusal asks for sign-in as a refused provider would.
    void playUnderPass(const Request& request, const std::string& email, std::function<void()> played);
    /// After a refused attempt: under the preview pass tries again while attempts are left,
    /// otherwise asks for sign-in.
    void retryPlayingOrBeginAuth(bool inTrial);
    /// Opens sign-in for the last request, and plays it once the viewer is signed in.
    void beginAuth();
    bool isSigningIn() const { return m_signingIn; }
    /// After the live stream of `channelId` was authorised: asks the library for the viewer's home
    /// station and reports the authorisation with it (its call sign in upper case, empty when none)
    /// and the home station ("Not Set" when none). The entitlement the live player shows its
    /// station from stays the one the stream was authorised with.
    void lookUpHomeStation(const std::string& channelId, PlaybackReporter& reporter, const std::string& mvpd,
                           const std::string& passGuid, const std::string& dma);

private:
    Nimbrel& m_nimbrel;
    SignInOpener m_signIn;
    std::optional<Request> m_request;
    bool m_signingIn = false;
    int m_attempts = 0;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
