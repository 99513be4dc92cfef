#pragma once

#include "config/Brand.h"

#include <set>
#include <string>

namespace ostrel::testing {

class SandboxProcess;

/// The keys and secrets a brand's app sends that must never reach a log: those of its packaged
/// configuration documents (every build environment's) that travel in `api_key`, `X-Search-Key`,
/// the preview pass's requests and the platform's `Authorization`, and the server key the
/// platform's configuration hands that brand, read from the sandbox as the app reads it. A key
/// that cannot be read is named in `missing`, so that the check fails rather than look for less.
struct BrandKeys {
    std::set<std::string> keys;
    std::set<std::string> missing;
};
BrandKeys brandKeys(Brand brand, const SandboxProcess& sandbox);

} // namespace ostrel::testing
