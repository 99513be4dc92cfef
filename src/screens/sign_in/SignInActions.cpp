/*
 * Fills the sign-in screens' action tables with calls to the account module, in place of the
 * tables' default answers. The provider list and the wording of failures come from the directory,
 * the rest from the manager. The lambdas hold references, so both objects have to outlive the
 * tables and their copies.
 */
#include "screens/sign_in/SignInActions.h"

#include "account/AuthenticationManager.h"

namespace ostrel {

SignInActions signInActions(AuthenticationManager& manager, ProviderDirectory& directory) {
    SignInActions actions;
    actions.startProviderSignIn = [&manager](ProviderSignInAnswer done) {
        manager.startProviderSignIn(std::move(done));
    };
    actions.selectProvider = [&manager](const std::string& providerId,
                                        std::function<void(std::string)> done) {
        manager.selectProvider(providerId, std::move(done));
    };
    actions.completeProviderSignIn = [&manager](ProviderSignInAnswer done) {
        manager.completeProviderSignIn(std::move(done));
    };
    actions.cancelProviderSignIn = [&manager] { manager.cancelProviderSignIn(); };
    actions.signedInProvider = [&manager] { return manager.mvpd(); };
    // Read at the time of the call, so a pass that runs out while the screen is open is seen.
    // PostTrial is the one status that counts as spent.
    actions.passSpent = [&manager] { return manager.trialStatus() == TrialStatus::PostTrial; };
    actions.getProviders = [&directory](ProviderDirectory::Completion done) {
        directory.getProviders(std::move(done));
    };
    actions.wordFailure = [&directory](const std::optional<std::string>& typeDescription,
                                       const std::optional<std::string>& message,
                                       const std::string& providerId, ProviderErrorAlert defaults,
                                       std::function<void(ProviderErrorAlert)> done) {
        directory.wordFailure(typeDescription, message, providerId, std::move(defaults), std::move(done));
    };
    return actions;
}

// Needs no directory: the fork shows no provider list, and its sign-in check is the same manager
// call that signInActions() uses.
SignInForkActions signInForkActions(AuthenticationManager& manager) {
    SignInForkActions actions;
    actions.passOffered = [&manager] { return manager.isEpisodeTrialSignupEnabled(); };
    actions.startProviderSignIn = [&manager](ProviderSignInAnswer done) {
        manager.startProviderSignIn(std::move(done));
    };
    return actions;
}

} // namespace ostrel
