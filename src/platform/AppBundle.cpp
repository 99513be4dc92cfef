/*
 * Packs the build's constants into a JSON object under the keys that Bundle defines, and builds
 * the app's Bundle from it and the resource directory.
 */
#include "platform/AppBundle.h"

#include "platform/BuildInfo.h"

#include <nlohmann/json.hpp>

namespace ostrel {

Bundle makeAppBundle(QString resourceDirectory) {
    const nlohmann::json info = {
        {Bundle::kIdentifierKey, build::kIdentifier},   {Bundle::kShortVersionKey, build::kVersion},
        {Bundle::kBuildNumberKey, build::kBuildNumber}, {Bundle::kBrandNameKey, build::kBrand},
        {Bundle::kDisplayNameKey, build::kDisplayName},
    };
    return Bundle(info, std::move(resourceDirectory));
}

} // namespace ostrel
