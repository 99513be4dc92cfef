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

/// Which station serves the viewer, decided from the device position, the app's override ZIP, the
/// provider's service ZIP or the viewer's address; the provider ZIP lookup with its one retry; ZIP
/// validation; the on-demand retransmission pre-check; re-authorisation of a live programme and the
/// auth kill switch. Every check answers its completion once.
class StationChecks : public QObject {
public:
    explicit StationChecks(Nimbrel& facade, QObject* parent = nullptr);

    void checkEntitledStation(const std::string& channelId, NimbrelStationCompletion completion,
                              NimbrelAuthenticationCompletion authCompletion);
    void checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion completion);
    void checkHomeStation(const std::string& channelId, NimbrelHomeStationCompletion completion,
                          NimbrelAuthenticationCompletion authCompletion);
    void checkEstimatedStation(const std::string& channelId, NimbrelStationCompletion completion);
    void ruvMetadataCheck(const std::string& channelId, NimbrelStationCompletion completion);
    void checkEntitledVOD(const std::string& channelId, const std::string& assetId,
                          NimbrelEntitledVODCompletion completion);
    /// The provider's service ZIP: one attempt, one retry through an authorization; none after both.
    void serviceZipForMvpd(const std::string& mvpdId, NimbrelZipCompletion completion);
    bool validateZip(const std::optional<std::string>& zip);
    void reAuthLive(const std::string& channelId, NimbrelAuthenticationCompletion completion);
    /// True when the provider authorization must run for the programme; posts the switch's state.
    bool shouldAuthWithMetadata(const std::optional<NimbrelProgramMetaData>& metadata);

    static bool eventIsVOD(const std::string& assetId);
    static Json returnObjectWithData(const Json& data, const std::string& key);
    static Json prepareADBDataForExternalVOD(const Json& data);

private:
    struct Inputs {
        bool overrideGeo = false; // "allowOverrideGeolocation"
        bool forceZip = false;    // "forceServiceZip"
        bool ipLookup = false;    // "geoLookupType" is "ip"
    };
    Inputs inputs() const;
    void withLocation(std::function<void(std::optional<GeoPosition>)> next);
    void homeCheckAuthenticated(const std::string& channelId, const std::string& mvpd,
                                NimbrelHomeStationCompletion completion);
    void postLocationError(const std::string& description, std::optional<std::string> mvpd,
                           std::optional<std::string> maxRating,
                           std::optional<std::string> sourceDescription);
    void finishZipLookup(std::optional<std::string> zip);
    /// The live stream's re-authorisation, by the signed-in provider or, when the programme needs
    /// none, by the default one.
    void reAuthLiveSignedIn(const std::string& channelId, NimbrelAuthenticationCompletion completion);
    void reAuthLiveWithProvider(const std::string& mvpd, const std::string& channelId,
                                NimbrelAuthenticationCompletion completion);
    void reAuthLiveByDefault(const Inputs& in, const std::string& channelId,
                             NimbrelAuthenticationCompletion completion);
    /// Stops a stream whose viewer is no longer signed in, telling the kill switch's observers.
    void stopUnauthenticated();

    Nimbrel& m_facade;
    std::vector<NimbrelZipCompletion> m_zipWaiters;
    bool m_zipLookupRunning = false;
};

} // namespace ostrel
