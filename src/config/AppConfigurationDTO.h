#pragma once

#include "config/ConfigurationMetadata.h"
#include "config/NimbrelKeyConfiguration.h"
#include "foundation/Json.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <source_location>
#include <string_view>
#include <vector>

namespace ostrel {

class AppConfigurationDTO;
using ConfigDocument = std::shared_ptr<AppConfigurationDTO>;

/// One configuration document (packaged, stored or remote): a flat JSON object of the keys that
/// the metadata registers, read by the registered type. Values are kept as found; a value of the
/// wrong type shows only as no value when it is read.
class AppConfigurationDTO {
public:
    /// An empty document: every read gives no value.
    explicit AppConfigurationDTO(std::shared_ptr<const ConfigurationMetadata> metadata);
    ~AppConfigurationDTO();
    AppConfigurationDTO(const AppConfigurationDTO& other);

    /// Keeps every registered key (JSON null where the object lacks it) and drops the rest.
    /// Fails when a requiredForInit key has no value.
    static Result<ConfigDocument> fromJson(std::shared_ptr<const ConfigurationMetadata> metadata,
                                           const Json& root);
    /// Parses the bytes first; a parse failure is passed on as the reader's own error.
    static Result<ConfigDocument> fromData(std::shared_ptr<const ConfigurationMetadata> metadata,
                                           std::string_view bytes);
    /// Merges layers, newest "updated" stamp first; layers without an integer stamp take no part.
    /// Each key takes the first non-null value; a required key without one fails the merge.
    static Result<ConfigDocument> merged(std::shared_ptr<const ConfigurationMetadata> metadata,
                                         const std::vector<ConfigDocument>& layers);

    const ConfigurationMetadata& metadata() const { return *m_metadata; }
    std::shared_ptr<const ConfigurationMetadata> sharedMetadata() const { return m_metadata; }

    /// T is one of qint64, QString, bool, QUrl, Json. Gives no value when the key is missing, null,
    /// or does not convert to its registered type; asking for another type than the registered
    /// one logs a configuration error.
    template <typename T> std::optional<T> value(std::string_view key) const;
    template <typename T> std::optional<T> value(CoreConfigId key) const { return value<T>(rawKey(key)); }
    template <typename T> std::optional<T> value(AppConfigId key) const { return value<T>(rawKey(key)); }

    /// As value(), but a missing value is fatal. Only for keys the packaged document must carry.
    template <typename T>
    T requiredValue(std::string_view key, std::source_location where = std::source_location::current()) const;

    /// The first required key without a value, as a configuration error.
    Result<void> validateRequiredPropertiesExist() const;

    /// The document as a JSON object, one member per held key, nulls included.
    Json jsonObject() const;
    /// The raw stored value, JSON null when the key holds nothing.
    Json rawValue(std::string_view key) const;

    /// Replaces one entry; neither the key nor the type is checked.
    void setValue(std::string_view key, const Json& value);
    void setValue(std::string_view key, const std::optional<QString>& value);
    void setValue(std::string_view key, const QUrl& value);
    void setValue(std::string_view key, qint64 value);
    void setValue(std::string_view key, bool value);
    /// Floating-point numbers have no place in a document: they are stored as null.
    void setValue(std::string_view key, double value);

    /// The decodable entries of "zrk_test_keys", in order.
    std::vector<NimbrelKeyConfiguration> testKeyEntries() const;
    /// The collection named for the show in "show_recommendation_collections", else its "default".
    std::optional<QString> showRecommendationCollection(const std::optional<QString>& showId) const;

private:
    std::shared_ptr<const ConfigurationMetadata> m_metadata;
    std::unique_ptr<Json> m_data;
};

/// The printed form of a value in log lines, with secrets masked.
std::string printedConfigValue(std::string_view key, const Json& value);

/// Reads an array of strings; none for anything else.
std::optional<std::vector<QString>> stringList(const Json& value);

} // namespace ostrel
