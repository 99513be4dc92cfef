#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/player/WatchProgress.h"

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class ContentEnvironment;
class Watches;
struct TrialWatch;
struct UserIdState;

/// Keeps the player's progress in the viewer's watch history: stored first, then uploaded by the
/// watches service, so that continue watching and a later resume find it. Every report also
/// counts towards the preview pass.
class StoreWatchRecorder final : public WatchRecorder {
public:
    struct Parts {
        ContentEnvironment& env;
        Watches& watches;
        /// The content API user id of this moment.
        std::function<std::optional<UserIdState>()> user;
        /// The preview pass's count of episodes watched; may be empty.
        std::function<void(const TrialWatch&)> trialWatch;
        /// Runs the work with the user id in force once a profile's sign-out under way has
        /// reached it; empty: at once, with `user`.
        std::function<void(std::function<void(const std::optional<UserIdState>&)>)> whenSettled;
    };
    explicit StoreWatchRecorder(Parts parts);

    void record(const WatchReport& report, std::function<void()> recorded) override;
    std::optional<double> resumePosition(const std::string& guid) const override;

private:
    void storeWatch(const UserIdState& user, const std::string& guid, double share, double position,
                    const std::function<void()>& recorded);

    Parts m_parts;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
