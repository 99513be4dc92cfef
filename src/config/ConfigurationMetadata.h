#pragma once

#include "config/ConfigKeys.h"

#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrel {

/// One registered key: its raw key string, the type of its value and whether a document may lack it.
struct ConfigProperty {
    std::string id;
    ConfigValueType type = ConfigValueType::String;
    ConfigConstraint constraint = ConfigConstraint::optional;

    bool isRequiredForInit() const { return constraint == ConfigConstraint::requiredForInit; }
    bool isRequired() const { return constraint != ConfigConstraint::optional; }
    /// Properties are the same key when their ids are equal, whatever their type says.
    friend bool operator==(const ConfigProperty& a, const ConfigProperty& b) { return a.id == b.id; }
};

/// The registry of every key a configuration document may hold. Documents keep only registered
/// keys, check the constraints and read values by the registered type.
class ConfigurationMetadata {
public:
    /// The 96 core keys.
    static std::shared_ptr<ConfigurationMetadata> core();
    /// The core keys and the 17 keys of the phone and tablet app.
    static std::shared_ptr<ConfigurationMetadata> app();

    ConfigurationMetadata() = default;

    void addProperty(ConfigProperty property);
    void addProperties(const std::vector<ConfigProperty>& properties);
    const ConfigProperty* property(std::string_view id) const;
    /// In registration order, which decides which missing key an error names first.
    const std::vector<ConfigProperty>& properties() const { return m_properties; }
    std::size_t size() const { return m_properties.size(); }

    /// Packaged documents write the addresses of the app's own services as "{services}/path".
    /// Text and URL reads put this origin in place of the placeholder; stored documents keep it,
    /// so a copy saved under one origin still works under another.
    void setServicesOrigin(const QString& origin) { m_servicesOrigin = origin; }
    const QString& servicesOrigin() const { return m_servicesOrigin; }
    QString resolveServices(const QString& text) const;

    static constexpr const char* kServicesPlaceholder = "{services}";

private:
    std::vector<ConfigProperty> m_properties;
    std::unordered_map<std::string, std::size_t> m_index;
    QString m_servicesOrigin;
};

} // namespace ostrel
