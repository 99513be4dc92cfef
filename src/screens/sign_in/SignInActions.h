#pragma once

#include "account/ProviderRecords.h"
#include "account/ProviderSignInOutcome.h"
#include "nimbrel/NimbrelError.h"
#include "nimbrel/NimbrelMVPD.h"

#include <functional>
#include <optional>
#include <string>

namespace ostrel {

class AuthenticationManager;

using ProviderSignInAnswer = std::function<void(ProviderSignInOutcome, std::optional<NimbrelError>)>;

/// What the provider sign-in asks of the app: the provider checks, the provider list and its
/// wording of a failure. Each defaults to an answer of nothing signed in and no list, so that a
/// test fills only what it drives.
struct SignInActions {
    /// Checks whether a provider is signed in (a single sign-on may sign one in).
    std::function<void(ProviderSignInAnswer)> startProviderSignIn = [](const ProviderSignInAnswer& done) {
        done(ProviderSignInOutcome::needsProvider, std::nullopt);
    };
    /// The provider's login page for `providerId`; an empty address when there is none.
    std::function<void(const std::string& providerId, std::function<void(std::string loginUrl)>)>
        selectProvider = [](const std::string&, const std::function<void(std::string)>& done) { done({}); };
    /// Reads the sign-in the provider's page has made.
    std::function<void(ProviderSignInAnswer)> completeProviderSignIn = [](const ProviderSignInAnswer& done) {
        done(ProviderSignInOutcome::failed, std::nullopt);
    };
    std::function<void()> cancelProviderSignIn = [] {};
    /// The signed-in provider; none when signed out.
    std::function<std::optional<NimbrelMVPD>()> signedInProvider = [] { return std::nullopt; };
    /// Whether the viewer's preview pass has been spent, for analytics.
    std::function<bool()> passSpent = [] { return false; };
    std::function<void(ProviderDirectory::Completion)> getProviders =
        [](const ProviderDirectory::Completion& done) { done(std::nullopt, std::nullopt); };
    /// The provider's or the list's wording of a failure (see `ProviderDirectory::wordFailure`).
    std::function<void(const std::optional<std::string>& typeDescription,
                       const std::optional<std::string>& message, const std::string& providerId,
                       ProviderErrorAlert defaults, std::function<void(ProviderErrorAlert)> done)>
        wordFailure = [](const std::optional<std::string>&, const std::optional<std::string>&,
                         const std::string&, const ProviderErrorAlert& defaults,
                         const std::function<void(ProviderErrorAlert)>& done) { done(defaults); };
};

/// What the choice between provider sign-in and the preview pass asks of the app.
struct SignInForkActions {
    /// Whether the preview pass is offered.
    std::function<bool()> passOffered = [] { return false; };
    /// Checks whether a provider is signed in (a single sign-on may sign one in).
    std::function<void(ProviderSignInAnswer)> startProviderSignIn = [](const ProviderSignInAnswer& done) {
        done(ProviderSignInOutcome::needsProvider, std::nullopt);
    };
};

/// Both over the account module's manager and provider list.
SignInActions signInActions(AuthenticationManager& manager, ProviderDirectory& directory);
SignInForkActions signInForkActions(AuthenticationManager& manager);

} // namespace ostrel
