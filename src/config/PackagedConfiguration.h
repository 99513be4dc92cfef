#pragma once

#include "config/AppConfigurationDTO.h"

namespace ostrel {

/// Builds the packaged document and checks what the app relies on: every required key present,
/// and every key that an accessor reads as required present with a value of its type. A failure is
/// a packaging defect; the generator of the packaged documents runs the same check at build time.
Result<ConfigDocument> checkPackagedDocument(std::shared_ptr<const ConfigurationMetadata> metadata,
                                             const Json& root);

} // namespace ostrel
