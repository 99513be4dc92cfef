#include "config/ConfigKeys.h"

#include <array>

namespace ostrel {

namespace {

#define OSTREL_CONFIG_KEY_INFO(name, raw, type, constraint)                                                  \
    ConfigKeyInfo{raw, ConfigValueType::type, ConfigConstraint::constraint},

constexpr std::array kCoreKeys{OSTREL_CORE_CONFIG_KEYS(OSTREL_CONFIG_KEY_INFO)};
constexpr std::array kAppKeys{OSTREL_APP_CONFIG_KEYS(OSTREL_CONFIG_KEY_INFO)};
#undef OSTREL_CONFIG_KEY_INFO

static_assert(kCoreKeys.size() == kCoreConfigKeyCount);
static_assert(kAppKeys.size() == kAppConfigKeyCount);

template <typename Id, std::size_t N>
std::optional<Id> fromRawKey(const std::array<ConfigKeyInfo, N>& table, std::string_view raw) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].rawKey == raw)
            return static_cast<Id>(i);
    }
    return std::nullopt;
}

} // namespace

const ConfigKeyInfo& configKeyInfo(CoreConfigId key) {
    return kCoreKeys[static_cast<std::size_t>(key)];
}

const ConfigKeyInfo& configKeyInfo(AppConfigId key) {
    return kAppKeys[static_cast<std::size_t>(key)];
}

std::string_view rawKey(CoreConfigId key) {
    return configKeyInfo(key).rawKey;
}

std::string_view rawKey(AppConfigId key) {
    return configKeyInfo(key).rawKey;
}

std::optional<CoreConfigId> coreConfigIdFromRawKey(std::string_view raw) {
    return fromRawKey<CoreConfigId>(kCoreKeys, raw);
}

std::optional<AppConfigId> appConfigIdFromRawKey(std::string_view raw) {
    return fromRawKey<AppConfigId>(kAppKeys, raw);
}

std::string_view configValueTypeName(ConfigValueType type) {
    switch (type) {
    case ConfigValueType::Integer:
        return "Integer";
    case ConfigValueType::String:
        return "String";
    case ConfigValueType::Bool:
        return "Bool";
    case ConfigValueType::Url:
        return "URL";
    case ConfigValueType::Json:
        return "JSON";
    }
    return "JSON";
}

std::optional<ConfigValueType> configValueTypeFromName(std::string_view name) {
    for (auto type : {ConfigValueType::Integer, ConfigValueType::String, ConfigValueType::Bool,
                      ConfigValueType::Url, ConfigValueType::Json}) {
        if (configValueTypeName(type) == name)
            return type;
    }
    return std::nullopt;
}

} // namespace ostrel
