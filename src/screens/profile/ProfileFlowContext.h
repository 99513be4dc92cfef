#pragma once

#include "account/AuthenticationManager.h"
#include "analytics/SignInVocabulary.h"

#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

/// What a profile flow's starter offers once the viewer has signed in or registered: the
/// question whether to sign in with a TV provider as well, and what a yes starts.
struct LoginBridgeOffer {
    /// Runs after every profile screen has gone.
    std::function<void()> didSelectMVPDLogin;
};

/// The screen that started a profile flow, told how it ended. The flow holds it weakly: a
/// starter that has gone is told nothing.
struct ProfileFlowDelegate {
    std::function<void()> didCompleteSignIn;
    std::function<void()> didCancelSignIn;
    /// Asked after a success; none lets the flow end on its own (success screen or completion).
    std::function<std::optional<LoginBridgeOffer>(bool registered)> bridgeScreen;
};

/// The context every screen of a profile flow reads and hands on to the screens it opens.
struct ProfileFlowContext {
    std::optional<QString> show;
    std::optional<int> season;
    std::optional<AuthenticationType> authType = AuthenticationType::OstrelLogin;
    std::optional<analytics::Referrer> origin = analytics::Referrer::Unknown;
    std::weak_ptr<ProfileFlowDelegate> delegate;
};

/// What opens a profile destination: the flow's context, and for the sign-in screen the two
/// ways of opening it that change its sign-up link.
struct ProfileFlowRequest {
    ProfileFlowContext context;
    bool showingForTokenExpirationHandling = false;
    bool showingForValuePropNavigation = false;
    /// The favourites invitation's referral (show and season); none elsewhere.
    std::optional<analytics::ReferralProperties> referral;
};

} // namespace ostrel

Q_DECLARE_METATYPE(ostrel::ProfileFlowRequest)
