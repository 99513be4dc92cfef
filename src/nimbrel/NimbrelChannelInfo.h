#pragma once

#include "nimbrel/NimbrelJson.h"

#include <optional>
#include <string>

namespace ostrel {

/// One configured channel (NimbrelBasicChannelInfo and its configuration fields). Module names are by
/// stream kind: live, VOD, external VOD, event player.
struct NimbrelChannelInfo {
    std::optional<std::string> channelId;
    std::optional<std::string> title;
    std::optional<std::string> desc;
    std::optional<std::string> channelType;
    std::optional<std::string> channelTypeOverride;
    std::optional<std::string> liveAnvack, liveSecretKey;
    std::optional<std::string> vodAnvack, vodSecretKey;
    std::string contentSecurityLevel = "none";

    std::optional<std::string> liveStreamPlayerModuleName, vodStreamPlayerModuleName;
    std::optional<std::string> externalVodPlayerModuleName, eventPlayerModuleName;
    std::optional<std::string> liveStreamMetadataModuleName, vodStreamMetadataModuleName;
    std::optional<std::string> externalVodMetadataModuleName, eventPlayerMetadataModuleName;
    std::optional<std::string> liveStreamContentRulesModuleName, vodStreamContentRulesModuleName;
    std::optional<std::string> liveStreamAuthorizationModuleName, vodStreamAuthorizationModuleName;
    std::optional<std::string> externalVodAuthorizationModuleName, eventPlayerAuthorizationModuleName;
    std::optional<Json> liveStreamSettings, vodStreamSettings, externalVodSettings, eventPlayerSettings;
    std::optional<Json> settings;

    /// Bits: 1 live player module, 2 VOD, 4 external VOD, 8 event player.
    unsigned supportedPlaybackType() const;
    std::string description() const;
};

/// The stream kind of an event id: "#LIVE" live, "external-vod", "ZREventPlayer", anything else VOD.
enum class NimbrelEventKind { live, vod, externalVod, eventPlayer };
NimbrelEventKind eventKindOf(const std::string& eventId);

inline constexpr const char* kLiveAssetId = "#LIVE";

} // namespace ostrel
