#pragma once

#include "nimbrel/NimbrelJson.h"

#include <optional>
#include <string>

namespace ostrel {

/// The stream kind of an event id: "#LIVE" live, "external-vod", "ZREventPlayer", anything else VOD.
enum class NimbrelEventKind { live, vod, externalVod, eventPlayer };
NimbrelEventKind eventKindOf(const std::string& eventId);

/// The modules a channel plays one kind of stream with, by name, and that kind's own settings.
/// Only live and VOD streams name content rules.
struct NimbrelStreamModules {
    std::optional<std::string> player, metadata, contentRules, authorization;
    std::optional<Json> settings;
};

/// One configured channel (NimbrelBasicChannelInfo and its configuration fields), with its
/// modules by stream kind.
struct NimbrelChannelInfo {
    std::optional<std::string> channelId;
    std::optional<std::string> title;
    std::optional<std::string> desc;
    std::optional<std::string> channelType;
    std::optional<std::string> channelTypeOverride;
    std::optional<std::string> liveAnvack, liveSecretKey;
    std::optional<std::string> vodAnvack, vodSecretKey;
    std::string contentSecurityLevel = "none";

    NimbrelStreamModules live, vod, externalVod, eventPlayer;
    std::optional<Json> settings;

    const NimbrelStreamModules& modulesFor(NimbrelEventKind kind) const;

    /// Bits: 1 live player module, 2 VOD, 4 external VOD, 8 event player.
    unsigned supportedPlaybackType() const;
    std::string description() const;
};

inline constexpr const char* kLiveAssetId = "#LIVE";

} // namespace ostrel
