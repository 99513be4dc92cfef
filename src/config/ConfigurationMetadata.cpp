#include "config/ConfigurationMetadata.h"

namespace ostrel {

std::shared_ptr<ConfigurationMetadata> ConfigurationMetadata::core() {
    auto metadata = std::make_shared<ConfigurationMetadata>();
    for (std::size_t i = 0; i < kCoreConfigKeyCount; ++i) {
        const auto& info = configKeyInfo(static_cast<CoreConfigId>(i));
        metadata->addProperty({std::string(info.rawKey), info.type, info.constraint});
    }
    return metadata;
}

std::shared_ptr<ConfigurationMetadata> ConfigurationMetadata::app() {
    auto metadata = core();
    for (std::size_t i = 0; i < kAppConfigKeyCount; ++i) {
        const auto& info = configKeyInfo(static_cast<AppConfigId>(i));
        metadata->addProperty({std::string(info.rawKey), info.type, info.constraint});
    }
    return metadata;
}

void ConfigurationMetadata::addProperty(ConfigProperty property) {
    if (auto it = m_index.find(property.id); it != m_index.end()) {
        m_properties[it->second] = std::move(property);
        return;
    }
    m_index.emplace(property.id, m_properties.size());
    m_properties.push_back(std::move(property));
}

void ConfigurationMetadata::addProperties(const std::vector<ConfigProperty>& properties) {
    for (const auto& p : properties)
        addProperty(p);
}

const ConfigProperty* ConfigurationMetadata::property(std::string_view id) const {
    auto it = m_index.find(std::string(id));
    return it == m_index.end() ? nullptr : &m_properties[it->second];
}

QString ConfigurationMetadata::resolveServices(const QString& text) const {
    const QLatin1StringView placeholder(kServicesPlaceholder);
    if (m_servicesOrigin.isEmpty() || !text.startsWith(placeholder))
        return text;
    QString origin = m_servicesOrigin;
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin + text.mid(placeholder.size());
}

} // namespace ostrel
