#include "nimbrel/NimbrelConfiguration.h"

#include "nimbrel/EasyParsing.h"
#include "nimbrel/NimbrelError.h"

#include "foundation/Log.h"

#include <set>

namespace ostrel {

namespace {

using easy::Kind;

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
        m.player = moduleAt(group, "playerModule");
        m.metadata = moduleAt(group, "metadataModule");
        if (withContentRules)
            m.contentRules = moduleAt(group, "contentRulesModule");
        m.authorization = moduleAt(group, "authModule");
        m.settings = settingsAt(group);
        return m;
    }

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

PlatformError invalidDocument(PlatformError* error) {
    auto e = nimbrelDomainError(nimbrel_code::kConfigurationInvalid);
    if (error)
        *error = e;
    return e;
}

} // namespace

std::optional<NimbrelConfiguration> NimbrelConfiguration::fromDocument(const Json& doc,
                                                                       PlatformError* error) {
    if (!doc.is_object()) {
        invalidDocument(error);
        return std::nullopt;
    }
    Parser p;
    bool failed = false;
    auto environment = easy::string(doc, "environment", false, &failed);
    LOG_DEBUG("environment: " + environment.value_or("(null)"));
    LOG_DEBUG("now getting modules");
    auto modules = easy::array(doc, "modules", true, &failed, Kind::object);
    auto global = easy::dictionary(doc, "globalConfig", true, &failed);
    bool offDomain = false;
    std::optional<std::string> globalChannelType;
    if (global) {
        if (auto s = easy::dictionary(*global, "settings", true); s) {
            offDomain = s->value("content-distribution", Json()) == "off-domain";
            globalChannelType = easy::string(*s, "channelType", true);
        }
    }
    auto channels = easy::array(doc, "channelsConfig", true, &failed, Kind::object);
    p.invalid = failed;

    if (!p.invalid && modules)
        for (const Json& m : *modules)
            if (!p.registerModule(m)) {
                p.invalid = true;
                break;
            }

    NimbrelConfiguration c;
    if (global && !p.invalid) {
        c.m_defaultPlayer = p.moduleAt(*global, "playerModule");
        c.m_defaultMetadata = p.moduleAt(*global, "metadataModule");
        c.m_defaultContentRules = p.moduleAt(*global, "contentRulesModule");
        c.m_defaultAuthorization = p.moduleAt(*global, "authorizationModule");
    }

    if (channels) {
        for (const Json& ch : *channels) {
            if (p.invalid)
                break;
            bool f = false;
            NimbrelChannelInfo info;
            info.channelId = easy::string(ch, "id", false, &f);
            info.title = easy::string(ch, "title", true, &f);
            info.desc = easy::string(ch, "desc", true, &f);
            info.channelTypeOverride = easy::string(ch, "channelType", true, &f);
            info.channelType = globalChannelType;
            if (offDomain)
                info.contentSecurityLevel = "none";
            else if (auto level = easy::string(ch, "contentSecurityLevel", true, &f))
                info.contentSecurityLevel = *level;
            info.settings = easy::dictionary(ch, "settings", true, &f);
            auto any = easy::dictionary(ch, "any", true, &f);
            auto live = easy::dictionary(ch, "live", true, &f);
            auto vod = easy::dictionary(ch, "vod", true, &f);
            auto ext = easy::dictionary(ch, "external-vod", true, &f);
            auto evp = easy::dictionary(ch, "eventPlayer", true, &f);
            if (live) {
                info.liveAnvack = easy::string(*live, "appKey", true, &f);
                info.liveSecretKey = easy::string(*live, "secretKey", true, &f);
            }
            if (vod) {
                info.vodAnvack = easy::string(*vod, "appKey", true, &f);
                info.vodSecretKey = easy::string(*vod, "secretKey", true, &f);
            }
            if (f) {
                p.invalid = true;
                break;
            }
            if (!any && !live && !vod) {
                if (!c.m_defaultPlayer) {
                    p.invalid = true;
                    break;
                }
                info.live = info.vod = {c.m_defaultPlayer, c.m_defaultMetadata, c.m_defaultContentRules,
                                        c.m_defaultAuthorization, std::nullopt};
            } else if (any && !live && !vod) {
                info.live = info.vod = p.streamModulesAt(*any, true);
            } else if (any) {
                p.invalid = true;
                break;
            } else {
                if (live)
                    info.live = p.streamModulesAt(*live, true);
                if (vod)
                    info.vod = p.streamModulesAt(*vod, true);
                if (ext)
                    info.externalVod = p.streamModulesAt(*ext, false);
                if (evp)
                    info.eventPlayer = p.streamModulesAt(*evp, false);
            }
            if (!info.live.player && !info.vod.player)
                p.invalid = true;
            if (!p.invalid)
                c.m_channels.push_back(std::move(info));
        }
    }
    if (!p.invalid && !p.resolveInheritance())
        p.invalid = true;
    if (p.invalid) {
        invalidDocument(error);
        return std::nullopt;
    }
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
