#pragma once

#include "nimbrel/NimbrelLocation.h"
#include "nimbrel/NimbrelProgramMetaData.h"
#include "nimbrel/NimbrelResearchMetadata.h"
#include "nimbrel/NimbrelSettings.h"
#include "nimbrel/NimbrelUserEntitlement.h"

#include "nimbrel/NimbrelJson.h"

#include <optional>
#include <string>

namespace ostrel {

/// The shared facade's playback and entitlement state. Lives as long as the facade; unloading a
/// configuration resets only `settings`.
struct NimbrelFacadeState {
    NimbrelSettings settings;
    double resumeFrom = 0;
    /// `resumeFrom` counts the stream's seconds, ads included: a receiver's place no player here
    /// could convert.
    bool resumeInStreamTime = false;
    /// The content place the open session's receiver is to start the load at, once the player here
    /// has read where the ads lie before it.
    std::optional<double> castAtContent;
    std::optional<std::string> externalAdId;
    std::optional<std::string> requestorID;
    std::optional<std::string> liveEventAsset;
    bool allowUnlistedChannels = false;
    bool muted = false;
    std::optional<bool> muteOnStart;
    bool lastMuteStatus = false;
    std::optional<bool> autoPlay;
    bool serviceZipRequired = false;
    bool closedCaptionDisplayEnabled = false;
    int contentScaleMode = 0;
    std::optional<std::string> entitledStation;
    std::optional<std::string> estimatedStation;
    bool requiresAuthorization = false;
    std::optional<Json> controlSettings;
    std::optional<NimbrelAppUserInfo> user;
    std::optional<std::string> geoZip;
    std::optional<std::string> serviceZip;
    bool stopRequestedDuringPlaySetup = false;
    std::optional<std::string> resourceId;
    /// The last validated media token, handed to the player with the event.
    std::optional<std::string> mediaToken;
    std::optional<Json> convivaConfigSettings;
    Json backupMetadataInfo = Json::object();
    std::optional<Json> comscoreSettings;
    bool playerCCTapped = false;
    std::optional<std::string> nielsonOptOutURL;
    bool isFullEpisode = false;
    bool isAd = false;
    bool externalVOD = false;
    std::optional<std::string> videoTitle;
    /// The rating of the asset asked for, as the app's catalogue gives it; empty for the live stream.
    std::string videoRating;
    /// The title of the asset asked for, as the app's catalogue gives it; empty for the live stream.
    /// A station check puts the programme on air in `videoTitle`, but never here.
    std::string assetTitle;
    std::optional<std::string> programmingType;
    bool tempPassEnabled = false;
    std::optional<std::string> tempPassMvpdID;
    std::optional<std::string> appKeyLoaded;
    std::optional<Json> videoURLMetadata;
    std::optional<NimbrelProgramMetaData> programMetadata;
    std::optional<NimbrelUserEntitlement> userEntitlement;
    bool exposeMetadata = false;
    bool allowOverrideSettings = false;
    bool enableAudienceManager = false;
    bool authKill = false;
    bool authKillCheck = false;
    bool enableAuthKill = false;
    bool normalCheckAuthentication = true;
    NimbrelResearchMetadata researchMetadata;
    std::optional<std::string> appSessionId;
    unsigned logLevel = 0;
    std::string dovADOVersion;
    std::optional<std::string> selectedChannelID;
    std::optional<std::string> selectedAssetID;
    std::optional<std::string> currentChannelId;
};

} // namespace ostrel
