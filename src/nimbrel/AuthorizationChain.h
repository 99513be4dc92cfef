#pragma once

#include "nimbrel/LiveProgramme.h"
#include "nimbrel/NimbrelCompletions.h"
#include "nimbrel/NimbrelLocation.h"
#include "nimbrel/NimbrelProgramMetaData.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace ostrel {

class Nimbrel;

/// The steps between "this channel is protected" and a loaded event: the entitlement (or cable geo)
/// check, the auth kill switch, the provider authorization of the programme's resource, the
/// media-token validation, and finally `loadEvent`.
class AuthorizationChain : public QObject {
public:
    explicit AuthorizationChain(Nimbrel& facade, QObject* parent = nullptr);

    /// Entitlement, then provider authorization of the programme (full content security).
    void performRUVCheckAndPlayVideo(std::optional<std::string> mvpd, const NimbrelLocation& location,
                                     std::optional<std::string> serviceZip, const std::string& channelId,
                                     const std::string& assetId, const std::string& requestorId,
                                     NimbrelAuthenticationCompletion completion);
    /// Entitlement only (off-domain distribution; the partner stands in for the provider).
    void performRUVCheckAndPlayVideoWithoutAuthorization(std::optional<std::string> mvpd,
                                                         const NimbrelLocation& location,
                                                         std::optional<std::string> serviceZip,
                                                         const std::string& channelId,
                                                         const std::string& assetId);
    void completePlayback(const std::string& assetId, const std::string& channelId, double seekTo,
                          const std::string& mrssResource, NimbrelAuthenticationCompletion completion);
    /// Authentication (unless the live one-shot switch says not), authorization, token validation.
    void authenticate(NimbrelAuthenticationCompletion completion, const std::string& mrssResource,
                      std::function<void(bool)> authorized, std::function<void(bool)> validated);

    /// The provider resource of a programme (a small Media RSS document).
    static std::string generateMRSS(const std::string& requestorId, const std::string& showTitle,
                                    const std::string& guid, const std::string& rating);
    /// Writes the measurement metadata of a live programme.
    enum class ResearchColumn { cableLive, otherLive, reauthorisation };
    void writeResearchMetadata(ResearchColumn column, const NimbrelProgramMetaData& metadata,
                               const std::string& channelId, std::optional<std::string> mvpd, bool cable);

    /// The programme named by a channel's station-rights request: `requestGeoProgramme` asks the geo
    /// end point (cable channels), `requestEntitledProgramme` the entitlement service. A failed request
    /// ends the flow there; an answer that is not an object ends it with a content-load error.
    using ProgrammeHandler = std::function<void(const LiveProgramme&)>;
    void requestGeoProgramme(const std::string& channelId, const std::string& assetId,
                             std::optional<std::string> mvpd, const NimbrelLocation& location,
                             ProgrammeHandler next);
    void requestEntitledProgramme(std::optional<std::string> mvpd, const NimbrelLocation& location,
                                  std::optional<std::string> serviceZip, const std::string& channelId,
                                  const std::string& assetId, ProgrammeHandler next);
    /// Keeps the programme's records: the metadata always or only where it is exposed, the
    /// entitlement always.
    enum class Metadata { always, whereExposed };
    void storeProgramme(const LiveProgramme& programme, Metadata metadata);
    /// Turns the kill switch on, telling its observers which programme goes unauthorized.
    void raiseAuthKill(const std::string& eventIdText);

private:
    /// Keeps a cable answer's station, programme and user; false, with the entitlement refused and
    /// the playback stopped, where the place may not watch the channel.
    bool adoptCableProgramme(const LiveProgramme& programme, const std::optional<std::string>& mvpd,
                             const NimbrelLocation& location, const std::optional<std::string>& serviceZip,
                             const std::string& assetId, Metadata metadata, const std::string& contentType);
    /// Keeps a station-rights answer's home station as the user's, its entitled station and its
    /// programme (metadata where the channel exposes it).
    void adoptEntitledProgramme(const LiveProgramme& programme, const std::optional<std::string>& mvpd,
                                const NimbrelLocation& location,
                                const std::optional<std::string>& serviceZip);
    void authKillBranch(const std::string& eventIdText, const std::string& assetId,
                        const std::string& channelId);
    Nimbrel& m_facade;
};

} // namespace ostrel
