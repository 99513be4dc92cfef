#include "config/AppConfigurationDTO.h"

#include "config/ConfigErrors.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace ostrel {

namespace {

using Converted = std::variant<qint64, QString, bool, QUrl, Json>;

template <typename T> constexpr ConfigValueType typeOf() {
    if constexpr (std::is_same_v<T, qint64>)
        return ConfigValueType::Integer;
    else if constexpr (std::is_same_v<T, QString>)
        return ConfigValueType::String;
    else if constexpr (std::is_same_v<T, bool>)
        return ConfigValueType::Bool;
    else if constexpr (std::is_same_v<T, QUrl>)
        return ConfigValueType::Url;
    else
        return ConfigValueType::Json;
}

/// A URL as the platform's string-to-URL conversion accepts it: strict, absolute, without spaces.
std::optional<QUrl> toUrl(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<Converted> convert(const ConfigurationMetadata& metadata, const ConfigProperty& property,
                                 const Json& stored) {
    switch (property.type) {
    case ConfigValueType::Integer:
        if (stored.is_number_integer()) {
            if (stored.is_number_unsigned() && stored.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                return std::nullopt;
            return Converted(qint64(stored.get<std::int64_t>()));
        }
        return std::nullopt;
    case ConfigValueType::String:
        if (stored.is_string())
            return Converted(metadata.resolveServices(QString::fromStdString(stored.get<std::string>())));
        return std::nullopt;
    case ConfigValueType::Bool:
        if (stored.is_boolean())
            return Converted(stored.get<bool>());
        return std::nullopt;
    case ConfigValueType::Url:
        if (stored.is_string()) {
            if (auto url = toUrl(metadata.resolveServices(QString::fromStdString(stored.get<std::string>()))))
                return Converted(*url);
        }
        return std::nullopt;
    case ConfigValueType::Json:
        return Converted(stored);
    }
    return std::nullopt;
}

std::string printed(const Converted& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, qint64>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<V, QString>)
                return v.toStdString();
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, QUrl>)
                return v.toString().toStdString();
            else
                return json::dump(v);
        },
        value);
}

} // namespace

AppConfigurationDTO::AppConfigurationDTO(std::shared_ptr<const ConfigurationMetadata> metadata)
    : m_metadata(std::move(metadata))
    , m_data(std::make_unique<Json>(Json::object())) {}

AppConfigurationDTO::~AppConfigurationDTO() = default;

AppConfigurationDTO::AppConfigurationDTO(const AppConfigurationDTO& other)
    : m_metadata(other.m_metadata)
    , m_data(std::make_unique<Json>(*other.m_data)) {}

Result<ConfigDocument> AppConfigurationDTO::fromJson(std::shared_ptr<const ConfigurationMetadata> metadata,
                                                     const Json& root) {
    auto document = std::make_shared<AppConfigurationDTO>(metadata);
    for (const auto& property : metadata->properties()) {
        const Json* member = json::member(root, property.id);
        Json value = member ? *member : Json();
        if (property.isRequiredForInit() && value.is_null())
            return config_errors::requiredKeyMissing(property.id);
        (*document->m_data)[property.id] = std::move(value);
    }
    return document;
}

Result<ConfigDocument> AppConfigurationDTO::fromData(std::shared_ptr<const ConfigurationMetadata> metadata,
                                                     std::string_view bytes) {
    auto parsed = json::parse(bytes);
    if (!parsed)
        return parsed.error();
    return fromJson(std::move(metadata), *parsed);
}

Result<ConfigDocument> AppConfigurationDTO::merged(std::shared_ptr<const ConfigurationMetadata> metadata,
                                                   const std::vector<ConfigDocument>& layers) {
    struct Stamped {
        qint64 stamp;
        const AppConfigurationDTO* layer;
    };
    std::vector<Stamped> ordered;
    for (const auto& layer : layers) {
        if (!layer)
            continue;
        if (auto stamp = layer->value<qint64>(CoreConfigId::UpdatedAt))
            ordered.push_back({*stamp, layer.get()});
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Stamped& a, const Stamped& b) { return a.stamp > b.stamp; });

    auto document = std::make_shared<AppConfigurationDTO>(metadata);
    for (const auto& property : metadata->properties()) {
        Json value;
        for (const auto& s : ordered) {
            Json candidate = s.layer->rawValue(property.id);
            if (!candidate.is_null()) {
                value = std::move(candidate);
                break;
            }
        }
        if (value.is_null() && property.isRequired())
            return config_errors::requiredKeyMissing(property.id);
        LOG_VERBOSE("setting >" + property.id + " to >" + printedConfigValue(property.id, value) + "<");
        (*document->m_data)[property.id] = std::move(value);
    }
    return document;
}

template <typename T> std::optional<T> AppConfigurationDTO::value(std::string_view key) const {
    const ConfigProperty* property = m_metadata->property(key);
    if (!property) {
        LOG_ERROR("Unknown property id: " + std::string(key));
        return std::nullopt;
    }
    auto it = m_data->find(key);
    if (it == m_data->end())
        return std::nullopt;
    auto converted = convert(*m_metadata, *property, *it);
    if (!converted)
        return std::nullopt;
    if (auto* exact = std::get_if<T>(&*converted))
        return *exact;
    if (property->type == ConfigValueType::Json)
        return std::nullopt;
    const std::string shown = mask::value(key, printed(*converted));
    Log::error(config_errors::configurationError(
        "Couldn't cast value of " + std::string(key) + " to expected type " +
        std::string(configValueTypeName(property->type)) + ": " + shown));
    return std::nullopt;
}

template <typename T>
T AppConfigurationDTO::requiredValue(std::string_view key, std::source_location where) const {
    if (auto v = value<T>(key))
        return *v;
    const AppError error = config_errors::requiredKeyMissing(key, where);
    config_errors::stop(error);
}

template std::optional<qint64> AppConfigurationDTO::value<qint64>(std::string_view) const;
template std::optional<QString> AppConfigurationDTO::value<QString>(std::string_view) const;
template std::optional<bool> AppConfigurationDTO::value<bool>(std::string_view) const;
template std::optional<QUrl> AppConfigurationDTO::value<QUrl>(std::string_view) const;
template std::optional<Json> AppConfigurationDTO::value<Json>(std::string_view) const;
template qint64 AppConfigurationDTO::requiredValue<qint64>(std::string_view, std::source_location) const;
template QString AppConfigurationDTO::requiredValue<QString>(std::string_view, std::source_location) const;
template bool AppConfigurationDTO::requiredValue<bool>(std::string_view, std::source_location) const;
template QUrl AppConfigurationDTO::requiredValue<QUrl>(std::string_view, std::source_location) const;
template Json AppConfigurationDTO::requiredValue<Json>(std::string_view, std::source_location) const;

Result<void> AppConfigurationDTO::validateRequiredPropertiesExist() const {
    for (const auto& property : m_metadata->properties()) {
        if (!property.isRequired())
            continue;
        auto it = m_data->find(property.id);
        if (it == m_data->end() || it->is_null())
            return config_errors::requiredKeyMissing(property.id);
    }
    return {};
}

Json AppConfigurationDTO::jsonObject() const {
    return *m_data;
}

Json AppConfigurationDTO::rawValue(std::string_view key) const {
    auto it = m_data->find(key);
    return it == m_data->end() ? Json() : *it;
}

void AppConfigurationDTO::setValue(std::string_view key, const Json& value) {
    (*m_data)[std::string(key)] = value;
}

void AppConfigurationDTO::setValue(std::string_view key, const std::optional<QString>& value) {
    setValue(key, value ? Json(value->toStdString()) : Json());
}

void AppConfigurationDTO::setValue(std::string_view key, const QUrl& value) {
    setValue(key, value.isEmpty() ? Json() : Json(value.toString(QUrl::FullyEncoded).toStdString()));
}

void AppConfigurationDTO::setValue(std::string_view key, qint64 value) {
    setValue(key, Json(std::int64_t(value)));
}

void AppConfigurationDTO::setValue(std::string_view key, bool value) {
    setValue(key, Json(value));
}

void AppConfigurationDTO::setValue(std::string_view key, double) {
    setValue(key, Json());
}

std::vector<NimbrelKeyConfiguration> AppConfigurationDTO::testKeyEntries() const {
    std::vector<NimbrelKeyConfiguration> entries;
    auto list = value<Json>(CoreConfigId::ZRKTestKeysName);
    if (!list || !list->is_array())
        return entries;
    for (const auto& element : *list) {
        if (auto entry = NimbrelKeyConfiguration::fromJson(element))
            entries.push_back(*entry);
    }
    return entries;
}

std::optional<QString>
AppConfigurationDTO::showRecommendationCollection(const std::optional<QString>& showId) const {
    auto map = value<Json>(CoreConfigId::ShowRecommendationCollections);
    if (!map)
        return std::nullopt;
    if (showId) {
        if (auto name = json::string(*map, showId->toStdString()))
            return QString::fromStdString(*name);
    }
    if (auto name = json::string(*map, "default"))
        return QString::fromStdString(*name);
    return std::nullopt;
}

std::string printedConfigValue(std::string_view key, const Json& value) {
    if (value.is_string())
        return mask::value(key, value.get<std::string>());
    return mask::json(key, value);
}

std::optional<std::vector<QString>> stringList(const Json& value) {
    if (!value.is_array())
        return std::nullopt;
    std::vector<QString> list;
    for (const auto& element : value) {
        if (!element.is_string())
            return std::nullopt;
        list.push_back(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

} // namespace ostrel
