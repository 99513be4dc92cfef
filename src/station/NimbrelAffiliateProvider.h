#pragma once

#include "station/LocalAffiliateService.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace ostrel {

class Clock;
class Nimbrel;
class UserDefaults;

/// The affiliate metadata provider over the video library: finds the brand's channel among the
/// library's channels (remembered in the user defaults), runs the estimated-station check once the
/// library's configuration has loaded, and answers exactly once: with the library's answer, or
/// with a time-out error when the library does not answer in time or never loads.
class NimbrelAffiliateProvider : public QObject, public AffiliateMetadataProvider {
public:
    /// How long the check waits for the library's answer, unless told otherwise.
    static constexpr int kAnswerTimeoutMsec = 30'000;

    /// `whenLoaded` runs its argument once the library's configuration has loaded (the app's queue
    /// of library work); it may never run it.
    NimbrelAffiliateProvider(Nimbrel& library, UserDefaults& defaults, Clock& clock,
                             std::function<void(std::function<void()>)> whenLoaded,
                             std::optional<std::string> brandChannelId = std::nullopt,
                             int timeoutMsec = kAnswerTimeoutMsec, QObject* parent = nullptr);
    ~NimbrelAffiliateProvider() override;

    /// How a station check reaches the library in its turn (the app's queue of provider checks,
    /// which holds it until the library is ready and runs one check at a time).
    using StationCheck = std::function<void(const std::string& channelId, NimbrelStationCompletion done)>;
    /// From now on the checks go through `check`, not to the library at once; a check already
    /// waiting for the library's configuration goes through it too.
    void routeChecksThrough(StationCheck check) { m_route = std::move(check); }

    void fetchAffiliateMetadata(NimbrelStationCompletion completion) override;
    /// The channel the check runs for, or none when the library has none.
    std::optional<std::string> channelId();

    static constexpr const char* kChannelIdDefaultsKey = "ZRKAffiliateProviderChannelId";
    static constexpr std::int64_t kTimeoutErrorCode = 1001;

private:
    Nimbrel& m_library;
    UserDefaults& m_defaults;
    Clock& m_clock;
    std::function<void(std::function<void()>)> m_whenLoaded;
    std::optional<std::string> m_brandChannelId;
    int m_timeoutMsec;
    StationCheck m_route;
    /// Station lookups not yet answered.
    std::set<std::shared_ptr<void>> m_openCalls;
};

} // namespace ostrel
