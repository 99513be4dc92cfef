#pragma once

#include "nimbrel/NimbrelChannelInfo.h"
#include "nimbrel/NimbrelJson.h"

#include "foundation/AppError.h"
#include "foundation/Result.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// The validated configuration document of one app key: modules (with "base" inheritance resolved),
/// channels, the global configuration and the default modules. A document that breaks any rule is
/// rejected whole.
class NimbrelConfiguration {
public:
    /// An invalid document fails with the library's domain error 4 as the root cause.
    static Result<NimbrelConfiguration> fromDocument(const Json& document);

    const std::string& environment() const { return m_environment; }
    const Json& globalConfiguration() const { return m_global; }
    const std::map<std::string, Json>& allModules() const { return m_modules; }
    const std::vector<NimbrelChannelInfo>& allChannels() const { return m_channels; }
    const std::optional<std::string>& defaultPlayerModuleName() const { return m_defaultPlayer; }
    const std::optional<std::string>& defaultMetadataModuleName() const { return m_defaultMetadata; }
    const std::optional<std::string>& defaultContentRulesModuleName() const { return m_defaultContentRules; }
    const std::optional<std::string>& defaultAuthorizationModuleName() const {
        return m_defaultAuthorization;
    }

    const NimbrelChannelInfo* channelById(const std::string& id) const;
    /// The channel's own type when set, else the global one.
    std::optional<std::string> channelTypeById(const std::string& id) const;
    std::optional<std::string> liveAnvackByChannelId(const std::string& id) const;
    std::optional<std::string> liveSecretByChannelId(const std::string& id) const;
    std::optional<std::string> vodAnvackByChannelId(const std::string& id) const;
    std::optional<std::string> vodSecretByChannelId(const std::string& id) const;

    std::optional<std::string> playerModuleNameForChannel(const std::string& channelId,
                                                          const std::string& eventId,
                                                          bool fallbackDefault) const;
    std::optional<std::string> metadataModuleNameForChannel(const std::string& channelId,
                                                            const std::string& eventId,
                                                            bool fallbackDefault) const;
    std::optional<std::string> authorizationModuleNameForChannel(const std::string& channelId,
                                                                 const std::string& eventId,
                                                                 bool fallbackDefault) const;
    /// Live for "#LIVE", VOD for every other event.
    std::optional<std::string> contentRulesModuleNameForChannel(const std::string& channelId,
                                                                const std::string& eventId,
                                                                bool fallbackDefault) const;
    /// The channel's settings deep-merged with the stream kind's (which win).
    std::optional<Json> settingsForChannel(const std::string& channelId, const std::string& eventId) const;
    std::optional<std::string> moduleClassNameForModuleName(const std::string& name) const;
    const Json* configForModuleName(const std::string& name) const;
    /// "settings" of the global configuration when it is an object.
    std::optional<Json> defaultSettings() const;
    const NimbrelChannelInfo* firstChannelInfo() const;
    std::optional<std::string> firstPlayerModule() const;

    /// Deep merge: the override's values win; nested objects merge.
    static Json mergeDictionary(const Json& base, const Json& override);

    std::string description() const;

private:
    std::string m_environment;
    Json m_global = Json::object();
    std::map<std::string, Json> m_modules;
    std::vector<NimbrelChannelInfo> m_channels;
    std::optional<std::string> m_defaultPlayer, m_defaultMetadata, m_defaultContentRules,
        m_defaultAuthorization;
};

} // namespace ostrel
