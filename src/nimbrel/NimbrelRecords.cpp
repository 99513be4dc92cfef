#include "nimbrel/EasyParsing.h"
#include "nimbrel/NimbrelChannelInfo.h"
#include "nimbrel/NimbrelLocation.h"
#include "nimbrel/NimbrelMVPD.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace ostrel {

std::string locationText(const NimbrelLocation& l) {
    if (const auto* zip = std::get_if<std::string>(&l))
        return *zip;
    if (const auto* p = std::get_if<GeoPosition>(&l)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6f,%.6f", p->latitude, p->longitude);
        return buf;
    }
    return {};
}

NimbrelMVPD NimbrelMVPD::fromWhitelistEntry(const Json& entry) {
    NimbrelMVPD m;
    if (!entry.is_object())
        return m;
    m.ID = easy::asText(entry, "mvpd");
    m.displayName = easy::asText(entry, "mvpd_display_name");
    m.mvpd_url = easy::asText(entry, "mvpd_url");
    if (auto it = entry.find("tier"); it != entry.end() && !it->is_null())
        m.tier = *it;
    m.apppickerImage = easy::asText(entry, "apppickerImage");
    m.apppickerImage_2x = easy::asText(entry, "apppickerImage_2x");
    m.apploggedInImage = easy::asText(entry, "apploggedInImage");
    m.apploggedInImage_2x = easy::asText(entry, "apploggedInImage_2x");
    return m;
}

unsigned NimbrelChannelInfo::supportedPlaybackType() const {
    return (live.player ? 1u : 0u) | (vod.player ? 2u : 0u) | (externalVod.player ? 4u : 0u) |
           (eventPlayer.player ? 8u : 0u);
}

const NimbrelStreamModules& NimbrelChannelInfo::modulesFor(NimbrelEventKind kind) const {
    switch (kind) {
    case NimbrelEventKind::live:
        return live;
    case NimbrelEventKind::externalVod:
        return externalVod;
    case NimbrelEventKind::eventPlayer:
        return eventPlayer;
    case NimbrelEventKind::vod:
        break;
    }
    return vod;
}

std::string NimbrelChannelInfo::description() const {
    auto v = [](const std::optional<std::string>& s) { return s.value_or("(null)"); };
    return "NimbrelConfigurationChannelInfo: id='" + v(channelId) + "' title='" + v(title) + "' liveP='" +
           v(live.player) + "' vodP='" + v(vod.player) + "' externalP='" + v(externalVod.player) +
           "' eventP='" + v(eventPlayer.player) + "'";
}

NimbrelEventKind eventKindOf(const std::string& eventId) {
    if (eventId == kLiveAssetId)
        return NimbrelEventKind::live;
    if (eventId == "external-vod")
        return NimbrelEventKind::externalVod;
    if (eventId == "ZREventPlayer")
        return NimbrelEventKind::eventPlayer;
    return NimbrelEventKind::vod;
}

} // namespace ostrel
