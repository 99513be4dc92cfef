#pragma once

#include "foundation/Json.h"

#include <QString>

#include <optional>

namespace ostrel {

/// One app key and environment with which the video platform can be started: the production
/// release configuration, or one of the test configurations that a document lists.
struct NimbrelKeyConfiguration {
    QString id;
    QString description;
    QString key;
    /// "DEV", "STAGE" or "PROD"; the loader treats any other text as production.
    QString environment;
    bool isProductionReleaseConfig = false;

    /// A test configuration entry: an object with the string members "id", "description", "key"
    /// and "environment". Anything else gives none.
    static std::optional<NimbrelKeyConfiguration> fromJson(const Json& entry);

    friend bool operator==(const NimbrelKeyConfiguration&, const NimbrelKeyConfiguration&) = default;
};

} // namespace ostrel
