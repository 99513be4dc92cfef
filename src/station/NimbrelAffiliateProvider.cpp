#include "station/NimbrelAffiliateProvider.h"

#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace ostrel {

NimbrelAffiliateProvider::NimbrelAffiliateProvider(Nimbrel& library, UserDefaults& defaults, Clock& clock,
                                                   std::function<void(std::function<void()>)> whenLoaded,
                                                   std::optional<std::string> brandChannelId, int timeoutMsec,
                                                   QObject* parent)
    : QObject(parent)
    , m_library(library)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_whenLoaded(std::move(whenLoaded))
    , m_brandChannelId(std::move(brandChannelId))
    , m_timeoutMsec(timeoutMsec) {}

NimbrelAffiliateProvider::~NimbrelAffiliateProvider() = default;

std::optional<std::string> NimbrelAffiliateProvider::channelId() {
    const auto channels = m_library.availableChannels();
    auto offered = [&](const std::string& id) {
        for (const auto& c : channels)
            if (c.channelId == id)
                return true;
        return false;
    };
    std::optional<std::string> chosen;
    if (m_brandChannelId && offered(*m_brandChannelId))
        chosen = m_brandChannelId;
    else if (auto remembered = m_defaults.string(kChannelIdDefaultsKey); remembered && offered(*remembered))
        chosen = remembered;
    else if (!channels.empty())
        chosen = channels.front().channelId;
    if (chosen)
        m_defaults.setString(kChannelIdDefaultsKey, *chosen);
    return chosen;
}

void NimbrelAffiliateProvider::fetchAffiliateMetadata(NimbrelStationCompletion completion) {
    // One answer per call, whichever comes first: the library's, or the time-out.
    struct Call {
        NimbrelStationCompletion completion;
        std::unique_ptr<TimerHandle> timeout;
        void answer(std::optional<NimbrelProgramMetaData> m, std::optional<NimbrelUserEntitlement> e,
                    std::optional<PlatformError> error) {
            if (!completion)
                return;
            auto done = std::move(completion);
            completion = nullptr;
            if (timeout)
                timeout->cancel();
            done(std::move(m), std::move(e), std::move(error));
        }
    };
    auto call = std::make_shared<Call>();
    call->completion = std::move(completion);
    call->timeout = m_clock.after(m_timeoutMsec, this, [call] {
        LOG_WARNING("station lookup: the video library did not answer in time");
        call->answer(
            std::nullopt, std::nullopt,
            PlatformError{kNimbrelErrorDomain, kTimeoutErrorCode, {}, "The station lookup timed out"});
    });
    QPointer<NimbrelAffiliateProvider> self(this);
    auto run = [self, call] {
        if (!self || !call->completion)
            return;
        const auto channel = self->channelId();
        if (!channel) {
            call->answer(std::nullopt, std::nullopt,
                         PlatformError{kNimbrelErrorDomain, 6, {}, "No channel for the station lookup"});
            return;
        }
        self->m_library.checkEstimatedStation(*channel, [call](std::optional<NimbrelProgramMetaData> m,
                                                               std::optional<NimbrelUserEntitlement> e,
                                                               std::optional<PlatformError> error) {
            call->answer(std::move(m), std::move(e), std::move(error));
        });
    };
    if (m_whenLoaded)
        m_whenLoaded(run);
    else
        run();
}

} // namespace ostrel
