#pragma once

#include "nimbrel/Nimbrel.h"

#include <optional>
#include <string>

namespace ostrel {

/// How a play request reaches a loaded event, by the channel's content-security level:
/// none plays at once (or, distributed off-domain, after the partner's entitlement check); a media
/// token level authorizes the programme with the TV provider and validates its token; full security
/// does that too and, for the live stream, first checks the entitlement where the viewer is. The
/// preview pass authorizes with the pass instead of a provider.
///
/// Options: "resumeFrom" (content seconds, or the stream's own with "resumeInStreamTime" true),
/// "title" and "rating" (of the programme, for its provider resource), "isFullEpisode".
class EnginePlayFlow final : public NimbrelPlayFlow {
public:
    explicit EnginePlayFlow(Nimbrel& facade);

    void playVideo(const std::string& assetId, const std::string& channelId, const Json& options,
                   NimbrelAuthenticationCompletion completion) override;
    void playTrialVideo(const std::string& assetId, const std::string& channelId, const std::string& email,
                        const Json& options, NimbrelTrialCompletion completion) override;

private:
    bool prepare(const std::string& assetId, const std::string& channelId, const Json& options);
    void playLiveWithEntitlement(const std::string& channelId, NimbrelAuthenticationCompletion completion);
    void playWithAuthorization(const std::string& assetId, const std::string& channelId, const Json& options,
                               NimbrelAuthenticationCompletion completion);
    void playOffDomain(const std::string& assetId, const std::string& channelId);
    std::optional<std::string> requestorId() const;

    Nimbrel& m_facade;
};

} // namespace ostrel
