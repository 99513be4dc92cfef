#pragma once

namespace ostrel {

/// How a provider sign-in attempt ended, for the screens.
enum class ProviderSignInOutcome { signedIn, needsProvider, failed };

} // namespace ostrel
