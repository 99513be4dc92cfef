/*
 * Vets the configuration document packaged with the app and hands it back only if every check
 * passes. The document is built from the JSON root, then tested for the presence of required keys,
 * then for values of the declared type, and last for the element type of one list. The first
 * failure ends the run and is returned as the error, so one call reports one defect.
 */
#include "config/PackagedConfiguration.h"

#include "config/ConfigErrors.h"

#include <nlohmann/json.hpp>

namespace ostrel {

namespace {

/// Keys that may be missing from a remote document but are read as required, so the packaged
/// document answers them when nothing newer does.
constexpr std::string_view kReadAsRequired[] = {"video_services",
                                                "appstore_id",
                                                "player_video_share_url",
                                                "player_video_share_url_parameters",
                                                "player_video_share_url_default",
                                                "show_detail_share_url",
                                                "show_detail_share_url_parameters",
                                                "search_episodes_type",
                                                "search_episodes_operator",
                                                "search_clips_operator",
                                                "show_episodes_type",
                                                "schedule_minimum_starttime_difference_seconds",
                                                "wexa_time_tolerance_seconds",
                                                "home_recent_episodes_collection_name",
                                                "home_recent_clips_collection_name",
                                                "home_carousel_slides_collection_name",
                                                "home_collection_of_collections_name",
                                                "global_message_bar_enabled"};

// Asks the document for the value as the type the metadata declares, so a value of another type
// counts the same as a missing one.
bool hasTypedValue(const AppConfigurationDTO& document, const ConfigProperty& property) {
    switch (property.type) {
    case ConfigValueType::Integer:
        return document.value<qint64>(property.id).has_value();
    case ConfigValueType::String:
        return document.value<QString>(property.id).has_value();
    case ConfigValueType::Bool:
        return document.value<bool>(property.id).has_value();
    case ConfigValueType::Url:
        return document.value<QUrl>(property.id).has_value();
    case ConfigValueType::Json: {
        // An explicit JSON null counts as absent, so a required Json property cannot be satisfied
        // by null.
        auto value = document.value<Json>(property.id);
        return value && !value->is_null();
    }
    }
    return false;
}

} // namespace

Result<ConfigDocument> checkPackagedDocument(std::shared_ptr<const ConfigurationMetadata> metadata,
                                             const Json& root) {
    auto built = AppConfigurationDTO::fromJson(metadata, root);
    if (!built)
        return built.error();
    // The first star unwraps the result, the second the shared pointer; the reference is good for
    // as long as built holds the document.
    const auto& document = **built;
    if (auto check = document.validateRequiredPropertiesExist(); !check)
        return check.error();
    // The walk follows the metadata, so a name in kReadAsRequired takes effect only if the
    // metadata declares a property with that id.
    for (const auto& property : metadata->properties()) {
        bool readAsRequired = property.isRequired();
        for (auto key : kReadAsRequired)
            readAsRequired = readAsRequired || key == property.id;
        if (readAsRequired && !hasTypedValue(document, property))
            return config_errors::configurationError("Packaged value of " + property.id + " is not of type " +
                                                     std::string(configValueTypeName(property.type)));
    }
    // The typed check above does not look at list elements, so this key gets its own test: ["a",
    // "b"] passes, ["a", 1] does not.
    if (!stringList(document.rawValue(rawKey(CoreConfigId::ShowEpisodesType))))
        return config_errors::configurationError("Packaged show_episodes_type is not a list of strings");
    return *built;
}

} // namespace ostrel
