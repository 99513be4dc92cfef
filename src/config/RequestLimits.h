#pragma once

#include <algorithm>
#include <optional>

namespace ostrel {

/// How long the app waits for a service's answer before it gives up on a request. Each service
/// keeps its own limit (a minute for the content API, four seconds for the receivers' directory);
/// a run against services made to hang on purpose may cap them all (`--request-time-out`), so that
/// it does not wait out a minute each time to see what the app does next.
struct RequestLimits {
    /// None: every service waits as long as it was built to.
    std::optional<int> capMsec;

    /// A service's own limit, or the cap where that is shorter.
    int of(int ownMsec) const { return capMsec ? std::min(ownMsec, *capMsec) : ownMsec; }
};

} // namespace ostrel
