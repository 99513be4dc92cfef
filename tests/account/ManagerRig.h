#pragma once

#include "account/AuthenticationManager.h"
#include "account/FakeProviderLibrary.h"
#include "account/ProfileUser.h"
#include "account/ProviderRequestQueue.h"
#include "platform/Clock.h"
#include "platform/Keychain.h"
#include "support/Wait.h"

namespace ostrel {

/// An authentication manager over the fake library, its queue already released, and over the
/// account service given, if any.
struct ManagerRig {
    FakeLibrary library;
    ManualClock clock;
    ProviderRequestQueue queue{library, clock};
    MemoryKeychain keychain;
    ProfileUserStore store{keychain};
    AuthenticationManager manager;

    explicit ManagerRig(IdentityService* identity = nullptr)
        : manager(library, queue, store, identity) {
        queue.release();
    }

    /// Answers the oldest provider check the library holds; false when none came.
    bool answerCheck(bool signedIn, const std::string& provider = "lumencable") {
        if (!testing::waitUntil([&] { return !library.pending.empty(); }, 1000))
            return false;
        auto answer = std::move(library.pending.front());
        library.pending.erase(library.pending.begin());
        NimbrelMVPD mvpd;
        mvpd.ID = provider;
        answer(signedIn, signedIn ? std::optional(mvpd) : std::nullopt, std::nullopt);
        return true;
    }
};

} // namespace ostrel
