// What the loaded configuration says about channels and their player modules.
#include "nimbrel/Nimbrel.h"

#include "nimbrel/ConfigurationLoader.h"
#include "nimbrel/EasyParsing.h"
#include "nimbrel/NimbrelConfiguration.h"

namespace ostrel {

std::optional<std::string> Nimbrel::environment() const {
    return m_configuration ? std::optional<std::string>(m_configuration->environment()) : std::nullopt;
}

// The configuration's channels win whenever there are some. The player's own list is used only if
// the configuration is absent or lists none, and an empty vector means neither had channels.
std::vector<NimbrelChannelInfo> Nimbrel::availableChannels() const {
    if (m_configuration && !m_configuration->allChannels().empty())
        return m_configuration->allChannels();
    if (m_player)
        if (auto own = m_player->availableChannels())
            return *own;
    return {};
}

// Tries the channel id kept in the state first, then the one the player reports. An id the
// configuration doesn't know falls through to the next step, so the result can differ from
// currentChannelId(), which asks only the player.
std::optional<NimbrelChannelInfo> Nimbrel::currentChannel() const {
    if (m_state.currentChannelId && m_configuration)
        if (const auto* c = m_configuration->channelById(*m_state.currentChannelId))
            return *c;
    if (auto id = currentChannelId(); id && m_configuration)
        if (const auto* c = m_configuration->channelById(*id))
            return *c;
    return std::nullopt;
}

std::optional<std::string> Nimbrel::currentChannelId() const {
    return m_player ? m_player->currentChannelId() : std::nullopt;
}

// Maps "full" to 2, "mediaToken" to 1 and any other text to 0. An unknown channel also gives 0, so
// 0 does not prove that the channel exists.
int Nimbrel::contentSecurityLevelByChannelId(const std::string& channelId) const {
    const auto* c = m_configuration ? m_configuration->channelById(channelId) : nullptr;
    if (!c)
        return 0;
    return c->contentSecurityLevel == "full" ? 2 : c->contentSecurityLevel == "mediaToken" ? 1 : 0;
}

std::optional<std::string> Nimbrel::contentDistribution() const {
    return m_state.settings.contentDistribution;
}

std::optional<std::string> Nimbrel::contentDistributionPartner() const {
    return m_state.settings.contentDistributionPartner;
}

std::string Nimbrel::playerModuleVersion() {
    // The version is read from a player once and then kept, so it can still be told after that
    // player has closed. While it is empty, each call tries again.
    if (m_state.dovADOVersion.empty() && m_player)
        m_state.dovADOVersion = m_player->frameworkVersion();
    return m_state.dovADOVersion;
}

std::string Nimbrel::frameworkVersion() {
    return NimbrelHTTPConfigurationLoader::kSdkVersion;
}

// Not a pure query: the answer is also written to both places in the state, replacing the last
// one. An unknown channel or one without settings stores false.
bool Nimbrel::requiresAuthorizationForEvent(const std::string& eventId, const std::string& channelId) {
    bool required = false;
    if (const auto* c = m_configuration ? m_configuration->channelById(channelId) : nullptr) {
        // The live id reads the live settings; every other id reads the VOD settings.
        const auto& settings = eventId == kLiveAssetId ? c->live.settings : c->vod.settings;
        if (settings)
            required = easy::boolean(*settings, "requiresAuthorization", true, false);
    }
    m_state.settings.requiresAuthorization = required;
    m_state.requiresAuthorization = required;
    return required;
}

bool Nimbrel::isSameTypeOfCurrentEventAsEvent(const std::string& eventId) const {
    const auto current = currentEventId();
    if (!current)
        return false;
    // Only live and not live are told apart: "#LIVE" against "123" gives false, while "123"
    // against "ZREventPlayer" gives true. With no current event the answer is false even for a
    // live id.
    return (*current == kLiveAssetId) == (eventId == kLiveAssetId);
}

// Empty also when the first channel exists but has no id of its own.
std::optional<std::string> Nimbrel::defaultChannelID() const {
    const auto* c = m_configuration ? m_configuration->firstChannelInfo() : nullptr;
    return c ? c->channelId : std::nullopt;
}

// Needs a configuration, a factory, and both a config and a class name for the module; if one is
// lacking the result is null, so callers must check it. The caller owns the player returned.
std::unique_ptr<NimbrelVideoPlayer> Nimbrel::playerWithModule(const std::string& moduleName) const {
    if (!m_configuration || !m_playerFactory)
        return nullptr;
    const Json* module = m_configuration->configForModuleName(moduleName);
    const auto cls = m_configuration->moduleClassNameForModuleName(moduleName);
    if (!module || !cls)
        return nullptr;
    return m_playerFactory(*cls, moduleName, *module);
}

std::optional<std::string> Nimbrel::playerModuleFor(const std::string& channelId, const std::string& eventId,
                                                    bool fallbackDefault) const {
    return m_configuration ? m_configuration->playerModuleNameForChannel(channelId, eventId, fallbackDefault)
                           : std::nullopt;
}

// Returns a copy, and an empty object when the module or its section is missing or the section is
// not an object, so callers can look up keys without checking for null first.
Json Nimbrel::specificConfigFor(const std::string& channelId, const std::string& eventId,
                                bool fallbackDefault) const {
    const auto name = playerModuleFor(channelId, eventId, fallbackDefault);
    const Json* module = name && m_configuration ? m_configuration->configForModuleName(*name) : nullptr;
    if (module && module->contains("specificConfig") && (*module)["specificConfig"].is_object())
        return (*module)["specificConfig"];
    return Json::object();
}

std::optional<std::string> Nimbrel::channelTypeById(const std::string& channelId) const {
    return m_configuration ? m_configuration->channelTypeById(channelId) : std::nullopt;
}

bool Nimbrel::isCableChannel(const std::string& channelId) const {
    // An empty optional never equals a string, so a channel without a known type is not cable. The
    // match is case-sensitive.
    return channelTypeById(channelId) == "Cable";
}

} // namespace ostrel
