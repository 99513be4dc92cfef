#pragma once

#include "nimbrel/NimbrelCompletions.h"
#include "nimbrel/NimbrelLocation.h"

#include <QObject>

#include <optional>
#include <string>

namespace ostrel {

class Nimbrel;
struct NimbrelEvent;

/// Re-checks a live stream when a new programme starts: entitlement, the programme's own provider
/// authorization, the auth kill switch, and a restart when the serving station changed. Follows the
/// ad breaks too.
class LiveReauthorisation : public QObject {
public:
    explicit LiveReauthorisation(Nimbrel& facade, QObject* parent = nullptr);

    void performReauth(std::optional<std::string> mvpd, const NimbrelLocation& location,
                       std::optional<std::string> serviceZip, const std::string& channelId,
                       const std::string& assetId, NimbrelAuthenticationCompletion completion);
    void performRUVforReAuth(std::optional<std::string> mvpd, const NimbrelLocation& location,
                             std::optional<std::string> serviceZip, const std::string& channelId,
                             const std::string& assetId, NimbrelAuthenticationCompletion completion);
    void playbackProgressEvent(const NimbrelEvent& event);
    void adObserverEvent(const NimbrelEvent& event);
    /// The media service refused the live stream mid-play: a programme that needs a provider began
    /// on a stream that was playing free, or the token ran out. Checks the programme on air again so
    /// that its authorization hands the player a fresh token; without one the refusal stands.
    void renewRefusedStream();

private:
    /// Follows the kill switch to the programme's answer; false (after telling the completion) when
    /// the programme may not be authorized.
    bool authKillChange(bool allowed, const std::string& eventIdText,
                        const NimbrelAuthenticationCompletion& completion);
    /// Asks the provider for the new programme's authorization; its validated token goes to the player.
    void reauthorise(const NimbrelAuthenticationCompletion& completion, const std::string& mrss);
    void postProgramComplete(std::optional<NimbrelProgramMetaData> metadata,
                             std::optional<NimbrelUserEntitlement> entitlement);
    /// A validated token from a re-check goes to the player of the live stream.
    void handTokenToPlayer(bool valid);
    void restartWhenStationChanged(const std::optional<std::string>& previous, const std::string& channelId);
    Nimbrel& m_facade;
};

} // namespace ostrel
