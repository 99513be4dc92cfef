#pragma once

#include "foundation/AppError.h"
#include "ui/modal/ModalStack.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ostrel {

/// One preview-pass request as it moves from the sign-up to the confirmation: where it started,
/// the address entered, the episode it started from, and what the starter wants done when the
/// viewer leaves the confirmation before activating.
struct EpisodeTrialWorkflow {
    QString authType = QStringLiteral("3ET Unknown");
    std::optional<QString> email;
    std::optional<QString> mpxGUID;
    bool isWaitingOnTrialActivation = false;
    std::function<void(EpisodeTrialWorkflow&)> confirmationScreenClosedWithoutActivationHandler;

    /// Runs the starter's handler once when there is one; false when there is none.
    bool confirmationScreenClosedWithoutActivation() {
        if (!confirmationScreenClosedWithoutActivationHandler)
            return false;
        auto handler = std::exchange(confirmationScreenClosedWithoutActivationHandler, nullptr);
        handler(*this);
        return true;
    }
};

/// One episode as a pass screen shows it.
struct PassEpisode {
    QString guid, title, subtitle, description;
    QUrl image;
};

/// The situation a credit screen describes.
enum class EpisodeUseMessage { activated, resumed, usingPass };

/// The web pages the pass screens link to.
enum class PassWebPage { terms, privacyPolicy, videoServices, faq };

/// What the preview-pass screens ask of the rest of the app.
struct PassActions {
    using Registered = std::function<void(bool alreadyActive, bool expired, std::int64_t credits)>;
    using Failed = std::function<void(const AppError& error, bool isClockDifference)>;
    /// Sends the registration; exactly one handler runs, on the GUI thread.
    std::function<void(const QString& email, const std::optional<QString>& guid, Registered, Failed)>
        registerForTrial;
    /// The address the pass was last requested for.
    std::function<QString()> trialEmail = [] { return QString(); };
    std::function<std::int64_t()> trialCredits = [] { return std::int64_t(0); };
    /// Remembers where the sign-up started, for the activation link that comes back later.
    std::function<void(const QString& authType)> storeAuthType = [](const QString&) {};
    std::function<void(Alert)> showAlert = [](Alert) {};
    std::function<void(const AppError&)> reportError = [](const AppError&) {};
    /// The "Sent" banner.
    std::function<void()> showSent = [] {};
    /// Opens a URL with the desktop's handler; false when none takes it.
    std::function<bool(const QUrl&)> openUrl = [](const QUrl&) { return false; };
    /// Opens one of the linked web pages; none when the app has no web page screen.
    std::function<void(PassWebPage)> openWebPage;
    /// The TV-provider help screen (after an already-used address).
    std::function<void()> openProviderHelp = [] {};
    /// The TV-provider sign-in over the pass's screens; told once whether the viewer signed in.
    std::function<void(std::function<void(bool signedIn)>)> openProviderSignIn = [](auto done) {
        done(false);
    };
    /// Plays the episode under the pass, without asking again.
    std::function<void(const QString& guid)> play = [](const QString&) {};
    /// Plays the episode as any other, once the viewer signed in with a TV provider.
    std::function<void(const QString& guid)> replay = [](const QString&) {};
    std::function<void()> goHome = [] {};
    /// The list of all shows, with the player closed.
    std::function<void()> browseAllShows = [] {};
    /// Closes the pass screens' modal stack.
    std::function<void()> close = [] {};
    /// The episode of a guid, or none; answers once, on the GUI thread.
    std::function<void(const QString& guid, std::function<void(std::optional<PassEpisode>)>)> loadEpisode;
    /// The first featured episode that needs a credit, or none; answers once.
    std::function<void(std::function<void(std::optional<PassEpisode>)>)> findFeaturedEpisode;
    /// Analytics: the credits left after a WATCH NOW.
    std::function<void(std::int64_t)> creditsLeft = [](std::int64_t) {};
    /// Analytics of the screens as they show.
    std::function<void()> signUpShown = [] {};
    std::function<void()> confirmationShown = [] {};
    std::function<void(bool featured)> creditScreenShown = [](bool) {};
    /// The viewer agreed to the terms with that address: opted in to the video services too.
    std::function<void(const QString& email)> termsAccepted = [](const QString&) {};
};

} // namespace ostrel
