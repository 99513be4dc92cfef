#pragma once

#include "nimbrel/NimbrelCompletions.h"
#include "nimbrel/NimbrelLocation.h"

#include <QObject>

#include <functional>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Nimbrel;
struct NimbrelError;
struct NimbrelHttpRequest;
struct NimbrelHttpResponse;

/// The entitlement (RUV) service, the geo end point of cable channels and the on-demand retransmission
/// check: the requests, their failure events, and the station checks built on them. Each check answers
/// its completion exactly once.
class EntitlementService : public QObject {
public:
    explicit EntitlementService(Nimbrel& facade, QObject* parent = nullptr);

    void performRUVCheck(std::optional<std::string> mvpd, const NimbrelLocation& location,
                         std::optional<std::string> serviceZip, const std::string& channelId,
                         const std::string& assetId, NimbrelJsonCompletion completion);
    void performRUVCheckForStation(std::optional<std::string> mvpd, const NimbrelLocation& location,
                                   std::optional<std::string> serviceZip, const std::string& channelId,
                                   const std::string& assetId, NimbrelStationCompletion completion);
    void performRUVCheckForHomeStation(std::optional<std::string> mvpd, const NimbrelLocation& location,
                                       std::optional<std::string> serviceZip, const std::string& channelId,
                                       const std::string& assetId, NimbrelHomeStationCompletion completion);
    void performRUVCheckForEstimatedStation(const NimbrelLocation& location, const std::string& channelId,
                                            const std::string& assetId, NimbrelStationCompletion completion);
    bool checkExposeMetadataForChannelId(const std::string& channelId) const;

    void performGeoEndPointLookup(const std::string& channelId, const std::string& assetId,
                                  std::optional<std::string> mvpd, const NimbrelLocation& location,
                                  NimbrelJsonCompletion completion);
    void performVODRetrans(std::optional<std::string> mvpd, std::optional<std::string> serviceZip,
                           const std::string& channelId, const std::string& assetId,
                           NimbrelJsonCompletion completion);

    /// The cable answer in the entitlement document's layout.
    static Json parseGeoEndPointResponse(const Json& answer, const std::string& channelId);
    /// The serving station of a cable answer: the channel id, then "-", then the rest of its feed name.
    static std::string stationText(const Json& answer, const std::string& channelId);
    /// Fills each literal "%@" in order with the percent-encoded value; other text stays as it is.
    static std::string fillFormat(const std::string& format, const std::vector<std::string>& values);
    /// The refused-entitlement report of a play flow: a report-rule error or the S-101 error.
    void reportRefusedEntitlement(const Json& user, std::optional<std::string> mvpd,
                                  const std::string& assetId, const std::string& title,
                                  const std::string& contentType);
    /// A refusal while a live stream plays: the "user" block's own error, which the quality
    /// reporter does not hear of.
    void reportRefusedReauthorisation(const Json& user, std::optional<std::string> mvpd,
                                      const std::string& assetId, const std::string& title);

private:
    /// Sends one entitlement request; `answered` hears its answer while the library lives.
    void call(NimbrelHttpRequest request, std::function<void(const NimbrelHttpResponse&)> answered);
    /// A failed call: the error goes to the quality reporter (where asked) and out as a content-load
    /// failure, then the completion hears no.
    void failCall(const NimbrelError& error, bool reportQuality, const NimbrelJsonCompletion& completion);
    void postRefusal(const NimbrelError& error);
    Nimbrel& m_facade;
};

} // namespace ostrel
