#include "nimbrel/NimbrelConfiguration.h"

#include "nimbrel/EasyParsing.h"
#include "nimbrel/NimbrelError.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <set>

namespace ostrel {

namespace {

using easy::Kind;

/// A module a stream kind plays with: its key in the global configuration and in a kind's group.
struct ModuleKey {
    std::optional<std::string> NimbrelStreamModules::*field;
    const char* globalKey;
    const char* streamKey;
    bool everyKind; ///< false: only live and VOD streams name it
};
const ModuleKey kModuleKeys[] = {
    {&NimbrelStreamModules::player, "playerModule", "playerModule", true},
    {&NimbrelStreamModules::metadata, "metadataModule", "metadataModule", true},
    {&NimbrelStreamModules::contentRules, "contentRulesModule", "contentRulesModule", false},
    {&NimbrelStreamModules::authorization, "authorizationModule", "authModule", true},
};

/// A channel's own texts; only "id" is required.
struct TextKey {
    const char* key;
    std::optional<std::string> NimbrelChannelInfo::*field;
    bool optional;
};
const TextKey kChannelTexts[] = {
    {"id", &NimbrelChannelInfo::channelId, false},
    {"title", &NimbrelChannelInfo::title, true},
    {"desc", &NimbrelChannelInfo::desc, true},
    {"channelType", &NimbrelChannelInfo::channelTypeOverride, true},
};

/// A stream kind's group in a channel, and the app keys it carries where it has them.
struct StreamKey {
    const char* key;
    NimbrelStreamModules NimbrelChannelInfo::*modules;
    bool withContentRules;
    std::optional<std::string> NimbrelChannelInfo::*appKey;
    std::optional<std::string> NimbrelChannelInfo::*secretKey;
};
const StreamKey kStreamKinds[] = {
    {"live", &NimbrelChannelInfo::live, true, &NimbrelChannelInfo::liveAnvack,
     &NimbrelChannelInfo::liveSecretKey},
    {"vod", &NimbrelChannelInfo::vod, true, &NimbrelChannelInfo::vodAnvack,
     &NimbrelChannelInfo::vodSecretKey},
    {"external-vod", &NimbrelChannelInfo::externalVod, false, nullptr, nullptr},
    {"eventPlayer", &NimbrelChannelInfo::eventPlayer, false, nullptr, nullptr},
};

/// What the global configuration's settings decide for every channel.
struct GlobalSettings {
    bool offDomain = false;
    std::optional<std::string> channelType;
};

/// Collects modules while the document is read; any broken rule sets `invalid`.
struct Parser {
    std::map<std::string, Json> modules;
    bool invalid = false;

    bool registerModule(const Json& module) {
        bool failed = false;
        auto name = easy::string(module, "name", false, &failed);
        easy::string(module, "class", true, &failed);
        easy::string(module, "base", true, &failed);
        const bool hasClass = module.contains("class") && !module["class"].is_null();
        const bool hasBase = module.contains("base") && !module["base"].is_null();
        if (failed || !name || (!hasClass && !hasBase) || modules.count(*name))
            return false;
        modules[*name] = module;
        return true;
    }

    /// A module object (registered, standing for its name) or a module name.
    std::optional<std::string> moduleAt(const Json& container, const char* key) {
        bool failed = false;
        auto v = easy::objectOfKinds(container, key, {Kind::object, Kind::string}, true, &failed);
        if (failed) {
            invalid = true;
            return std::nullopt;
        }
        if (!v)
            return std::nullopt;
        if (v->is_string())
            return v->get<std::string>();
        if (!registerModule(*v)) {
            invalid = true;
            return std::nullopt;
        }
        return (*v)["name"].get<std::string>();
    }

    std::optional<Json> settingsAt(const Json& container) {
        bool failed = false;
        auto s = easy::dictionary(container, "settings", true, &failed);
        if (failed)
            invalid = true;
        return s;
    }

    /// One stream kind's group ("live", "vod", "any" ...); content rules only where the kind has them.
    NimbrelStreamModules streamModulesAt(const Json& group, bool withContentRules) {
        NimbrelStreamModules m;
        for (const ModuleKey& key : kModuleKeys)
            if (withContentRules || key.everyKind)
                m.*key.field = moduleAt(group, key.streamKey);
        m.settings = settingsAt(group);
        return m;
    }

    /// The global configuration's modules, which a channel naming no stream kind plays with.
    NimbrelStreamModules defaultModulesAt(const Json& global) {
        NimbrelStreamModules m;
        for (const ModuleKey& key : kModuleKeys)
            m.*key.field = moduleAt(global, key.globalKey);
        return m;
    }

    std::optional<NimbrelChannelInfo> channelAt(const Json& ch, const GlobalSettings& global,
                                                const NimbrelStreamModules& defaults);

    /// Fixed-point resolution of "base" chains; false on an unknown base or a cycle.
    bool resolveInheritance() {
        std::set<std::string> pending;
        for (const auto& [name, _] : modules)
            pending.insert(name);
        while (true) {
            const std::set<std::string> snapshot = pending;
            int blocked = 0;
            for (const std::string& name : snapshot) {
                Json& module = modules[name];
                if (!module.contains("base") || module["base"].is_null()) {
                    pending.erase(name);
                    continue;
                }
                const std::string base = module["base"].get<std::string>();
                auto it = modules.find(base);
                if (it == modules.end())
                    return false;
                if (it->second.contains("base") && !it->second["base"].is_null()) {
                    ++blocked;
                    continue;
                }
                Json merged = NimbrelConfiguration::mergeDictionary(it->second, module);
                merged.erase("base");
                module = std::move(merged);
                pending.erase(name);
            }
            if (blocked == 0)
                return true;
            if (blocked == static_cast<int>(snapshot.size()))
                return false;
        }
    }
};

/// One channel of "channelsConfig"; none when it breaks a rule.
std::optional<NimbrelChannelInfo> Parser::channelAt(const Json& ch, const GlobalSettings& global,
                                                    const NimbrelStreamModules& defaults) {
    bool f = false;
    NimbrelChannelInfo info;
    for (const TextKey& text : kChannelTexts)
        info.*text.field = easy::string(ch, text.key, text.optional, &f);
    info.channelType = global.channelType;
    if (global.offDomain)
        info.contentSecurityLevel = "none";
    else if (auto level = easy::string(ch, "contentSecurityLevel", true, &f))
        info.contentSecurityLevel = *level;
    info.settings = easy::dictionary(ch, "settings", true, &f);
    auto any = easy::dictionary(ch, "any", true, &f);
    std::optional<Json> groups[std::size(kStreamKinds)];
    for (std::size_t i = 0; i < std::size(kStreamKinds); ++i) {
        const StreamKey& kind = kStreamKinds[i];
        groups[i] = easy::dictionary(ch, kind.key, true, &f);
        if (groups[i] && kind.appKey) {
            info.*kind.appKey = easy::string(*groups[i], "appKey", true, &f);
            info.*kind.secretKey = easy::string(*groups[i], "secretKey", true, &f);
        }
    }
    const bool live = groups[0].has_value(), vod = groups[1].has_value();
    if (f)
        return std::nullopt;
    if (!any && !live && !vod) {
        if (!defaults.player)
            return std::nullopt;
        info.live = info.vod = defaults;
    } else if (any && !live && !vod) {
        info.live = info.vod = streamModulesAt(*any, true);
    } else if (any) {
        return std::nullopt;
    } else {
        for (std::size_t i = 0; i < std::size(kStreamKinds); ++i)
            if (groups[i])
                info.*kStreamKinds[i].modules = streamModulesAt(*groups[i], kStreamKinds[i].withContentRules);
    }
    if (!info.live.player && !info.vod.player)
        return std::nullopt;
    return info;
}

GlobalSettings globalSettingsOf(const std::optional<Json>& global) {
    GlobalSettings out;
    if (global)
        if (auto s = easy::dictionary(*global, "settings", true); s) {
            out.offDomain = s->value("content-distribution", Json()) == "off-domain";
            out.channelType = easy::string(*s, "channelType", true);
        }
    return out;
}

AppError invalidDocument(const std::string& why) {
    return AllErrorDefinitions::remoteConfigurationValidationError.makeError(
        "The video platform's configuration is invalid", why,
        nimbrelDomainError(nimbrel_code::kConfigurationInvalid));
}

} // namespace

Result<NimbrelConfiguration> NimbrelConfiguration::fromDocument(const Json& doc) {
    if (!doc.is_object())
        return invalidDocument("the document is no object");
    Parser p;
    bool failed = false;
    auto environment = easy::string(doc, "environment", false, &failed);
    LOG_DEBUG("environment: " + environment.value_or("(null)"));
    LOG_DEBUG("now getting modules");
    auto modules = easy::array(doc, "modules", true, &failed, Kind::object);
    auto global = easy::dictionary(doc, "globalConfig", true, &failed);
    const GlobalSettings settings = globalSettingsOf(global);
    auto channels = easy::array(doc, "channelsConfig", true, &failed, Kind::object);
    if (failed)
        return invalidDocument("a top-level key is missing or of the wrong type");
    if (modules)
        for (const Json& m : *modules)
            if (!p.registerModule(m))
                return invalidDocument("a module is malformed or named twice");

    NimbrelConfiguration c;
    NimbrelStreamModules defaults;
    if (global)
        defaults = p.defaultModulesAt(*global);
    c.m_defaultPlayer = defaults.player;
    c.m_defaultMetadata = defaults.metadata;
    c.m_defaultContentRules = defaults.contentRules;
    c.m_defaultAuthorization = defaults.authorization;

    for (const Json& ch : channels.value_or(Json::array())) {
        if (p.invalid)
            break;
        if (auto info = p.channelAt(ch, settings, defaults))
            c.m_channels.push_back(std::move(*info));
        else
            p.invalid = true;
    }
    if (p.invalid)
        return invalidDocument("a module or channel breaks a rule");
    if (!p.resolveInheritance())
        return invalidDocument("a module's base is unknown or inherits from itself");
    c.m_environment = *environment;
    c.m_global = global.value_or(Json::object());
    c.m_modules = std::move(p.modules);
    return c;
}

const NimbrelChannelInfo* NimbrelConfiguration::channelById(const std::string& id) const {
    for (const auto& c : m_channels)
        if (c.channelId == id)
            return &c;
    return nullptr;
}

std::optional<std::string> NimbrelConfiguration::channelTypeById(const std::string& id) const {
    const auto* c = channelById(id);
    if (!c)
        return std::nullopt;
    LOG_VERBOSE("NimbrelLog::ChannelType::" + c->channelType.value_or("NIL") +
                "::Override::" + c->channelTypeOverride.value_or("NIL"));
    if (c->channelTypeOverride) {
        LOG_VERBOSE("NimbrelLog::Returning override");
        return c->channelTypeOverride;
    }
    LOG_VERBOSE("NimbrelLog::Returning channelType");
    return c->channelType;
}

std::optional<std::string> NimbrelConfiguration::liveAnvackByChannelId(const std::string& id) const {
    const auto* c = channelById(id);
    return c ? c->liveAnvack : std::nullopt;
}
std::optional<std::string> NimbrelConfiguration::liveSecretByChannelId(const std::string& id) const {
    const auto* c = channelById(id);
    return c ? c->liveSecretKey : std::nullopt;
}
std::optional<std::string> NimbrelConfiguration::vodAnvackByChannelId(const std::string& id) const {
    const auto* c = channelById(id);
    return c ? c->vodAnvack : std::nullopt;
}
std::optional<std::string> NimbrelConfiguration::vodSecretByChannelId(const std::string& id) const {
    const auto* c = channelById(id);
    return c ? c->vodSecretKey : std::nullopt;
}

namespace {
std::optional<std::string> lookup(const NimbrelChannelInfo* c, const std::optional<std::string>* field,
                                  const std::optional<std::string>& fallback, bool fallbackDefault) {
    if ((!c || !field || !*field) && fallbackDefault)
        return fallback;
    return c && field ? *field : std::nullopt;
}
} // namespace

std::optional<std::string> NimbrelConfiguration::playerModuleNameForChannel(const std::string& channelId,
                                                                            const std::string& eventId,
                                                                            bool fallbackDefault) const {
    const auto* c = channelById(channelId);
    return lookup(c, c ? &c->modulesFor(eventKindOf(eventId)).player : nullptr, m_defaultPlayer,
                  fallbackDefault);
}
std::optional<std::string> NimbrelConfiguration::metadataModuleNameForChannel(const std::string& channelId,
                                                                              const std::string& eventId,
                                                                              bool fallbackDefault) const {
    const auto* c = channelById(channelId);
    return lookup(c, c ? &c->modulesFor(eventKindOf(eventId)).metadata : nullptr, m_defaultMetadata,
                  fallbackDefault);
}
std::optional<std::string> NimbrelConfiguration::authorizationModuleNameForChannel(
    const std::string& channelId, const std::string& eventId, bool fallbackDefault) const {
    const auto* c = channelById(channelId);
    return lookup(c, c ? &c->modulesFor(eventKindOf(eventId)).authorization : nullptr, m_defaultAuthorization,
                  fallbackDefault);
}
std::optional<std::string> NimbrelConfiguration::contentRulesModuleNameForChannel(
    const std::string& channelId, const std::string& eventId, bool fallbackDefault) const {
    const auto* c = channelById(channelId);
    const std::optional<std::string>* field = nullptr;
    if (c)
        field = eventId == kLiveAssetId ? &c->live.contentRules : &c->vod.contentRules;
    return lookup(c, field, m_defaultContentRules, fallbackDefault);
}

std::optional<Json> NimbrelConfiguration::settingsForChannel(const std::string& channelId,
                                                             const std::string& eventId) const {
    const auto* c = channelById(channelId);
    if (!c)
        return std::nullopt;
    const auto& kind = c->modulesFor(eventKindOf(eventId)).settings;
    if (c->settings && kind)
        return mergeDictionary(*c->settings, *kind);
    return kind ? kind : c->settings;
}

std::optional<std::string> NimbrelConfiguration::moduleClassNameForModuleName(const std::string& name) const {
    const Json* m = configForModuleName(name);
    return m ? easy::string(*m, "class", true) : std::nullopt;
}

const Json* NimbrelConfiguration::configForModuleName(const std::string& name) const {
    auto it = m_modules.find(name);
    return it == m_modules.end() ? nullptr : &it->second;
}

std::optional<Json> NimbrelConfiguration::defaultSettings() const {
    return easy::dictionary(m_global, "settings", true);
}

const NimbrelChannelInfo* NimbrelConfiguration::firstChannelInfo() const {
    return m_channels.empty() ? nullptr : &m_channels.front();
}

std::optional<std::string> NimbrelConfiguration::firstPlayerModule() const {
    const auto* c = firstChannelInfo();
    return c ? c->live.player : std::nullopt;
}

Json NimbrelConfiguration::mergeDictionary(const Json& base, const Json& override) {
    Json out = base.is_object() ? base : Json::object();
    if (!override.is_object())
        return out;
    for (auto it = override.begin(); it != override.end(); ++it) {
        if (out.contains(it.key()) && out[it.key()].is_object() && it.value().is_object())
            out[it.key()] = mergeDictionary(out[it.key()], it.value());
        else
            out[it.key()] = it.value();
    }
    return out;
}

std::string NimbrelConfiguration::description() const {
    std::string channels;
    for (const auto& c : m_channels)
        channels += c.description() + "\n";
    std::string modules;
    for (const auto& [name, m] : m_modules)
        modules += name + " ";
    return "NimbrelConfiguration:\nModules: " + modules + "\nChannels: " + channels + "\n";
}

} // namespace ostrel
