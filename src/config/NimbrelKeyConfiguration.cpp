#include "config/NimbrelKeyConfiguration.h"

#include <nlohmann/json.hpp>

namespace ostrel {

std::optional<NimbrelKeyConfiguration> NimbrelKeyConfiguration::fromJson(const Json& entry) {
    auto id = json::string(entry, "id");
    auto description = json::string(entry, "description");
    auto key = json::string(entry, "key");
    auto environment = json::string(entry, "environment");
    if (!id || !description || !key || !environment)
        return std::nullopt;
    return NimbrelKeyConfiguration{QString::fromStdString(*id), QString::fromStdString(*description),
                                   QString::fromStdString(*key), QString::fromStdString(*environment), false};
}

} // namespace ostrel
