/*
 * Finds a channel, runs an estimated-station check on it and keeps the library's answer and the
 * time-out from both reaching the caller. Each fetch makes a Call object that the timer, the wait
 * for the library and the answer handler all refer to; the first to answer empties its completion,
 * and the rest find nothing to do. The fetch picks its channel only once the wait is over, because
 * the choice depends on the channels the library offers at that moment.
 */
#include "station/NimbrelAffiliateProvider.h"

#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QPointer>

#include <utility>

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
    // The brand's channel wins, then the remembered one, then the first in the list, and the
    // winner is stored. With no brand channel, channels A and B, and a remembered C that is no
    // longer offered, A is chosen and replaces C.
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
    // One answer per call, whichever comes first: the library's, or the time-out. The provider
    // holds each open call and its timer holds it only weakly, so an answered call, and one still
    // open when the provider goes, is freed with its timer.
    struct Call {
        NimbrelStationCompletion completion;
        std::unique_ptr<TimerHandle> timeout;
        std::function<void()> close;
        void answer(std::optional<NimbrelProgramMetaData> m, std::optional<NimbrelUserEntitlement> e,
                    std::optional<PlatformError> error) {
            if (!completion)
                return;
            // Emptying completion marks the call as answered before other code runs, so a second
            // answer, even one from inside done, returns at the check above.
            auto done = std::exchange(completion, nullptr);
            if (timeout)
                timeout->cancel();
            std::exchange(close, nullptr)();
            done(std::move(m), std::move(e), std::move(error));
        }
    };
    QPointer<NimbrelAffiliateProvider> self(this);
    auto call = std::make_shared<Call>();
    call->completion = std::move(completion);
    m_openCalls.insert(call);
    // close is stored in the call itself, so a strong pointer here would be a cycle that keeps an
    // unanswered call alive for good.
    call->close = [self, key = std::weak_ptr<void>(call)] {
        if (self)
            self->m_openCalls.erase(key.lock());
    };
    // The timer starts before the wait for the library's configuration, so the default 30000 ms
    // covers both the loading and the check.
    call->timeout = m_clock.after(m_timeoutMsec, this, [weak = std::weak_ptr<Call>(call)] {
        const auto call = weak.lock();
        if (!call)
            return;
        LOG_WARNING("station lookup: the video library did not answer in time");
        call->answer(
            std::nullopt, std::nullopt,
            PlatformError{kNimbrelErrorDomain, kTimeoutErrorCode, {}, "The station lookup timed out"});
    });
    auto run = [self, call] {
        // When the wait ends after the time-out, completion is already empty and the library is
        // not asked.
        if (!self || !call->completion)
            return;
        const auto channel = self->channelId();
        if (!channel) {
            call->answer(std::nullopt, std::nullopt,
                         PlatformError{kNimbrelErrorDomain, 6, {}, "No channel for the station lookup"});
            return;
        }
        auto answer = [call](std::optional<NimbrelProgramMetaData> m, std::optional<NimbrelUserEntitlement> e,
                             std::optional<PlatformError> error) {
            call->answer(std::move(m), std::move(e), std::move(error));
        };
        if (self->m_route)
            self->m_route(*channel, std::move(answer));
        else
            self->m_library.checkEstimatedStation(*channel, std::move(answer));
    };
    // Without a whenLoaded the check starts at once, and a missing channel then calls completion
    // before fetchAffiliateMetadata returns.
    if (m_whenLoaded)
        m_whenLoaded(run);
    else
        run();
}

} // namespace ostrel
