#pragma once

#include <string>

namespace sandbox::providers {

/// An invented provider's mark as SVG, 200 × 80 on a clear ground (the app draws it on a white
/// card): a coloured emblem and the provider's word mark. A provider without a mark of its own
/// gets a plain badge with its name, given escaped for XML.
std::string providerLogoSvg(const std::string& providerId, const std::string& escapedName);

} // namespace sandbox::providers
