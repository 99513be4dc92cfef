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
    /// `whenLoaded` runs its argument once the library's configuration has loaded (the app's queue
    /// of library work); it may never run it.
    NimbrelAffiliateProvider(Nimbrel& library, UserDefaults& defaults, Clock& clock,
                             std::function<void(std::function<void()>)> whenLoaded,
                             std::optional<std::string> brandChannelId = std::nullopt,
                             int timeoutMsec = 30000, QObject* parent = nullptr);
    ~NimbrelAffiliateProvider() override;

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
    /// Station lookups not yet answered.
    std::set<std::shared_ptr<void>> m_openCalls;
};

} // namespace ostrel
