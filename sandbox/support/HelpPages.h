#pragma once

#include <optional>
#include <string>

namespace sandbox {

/// The network's help pages for one brand, as real HTML: the FAQ ("faq"), the privacy policy
/// ("privacy"), the terms of use ("terms") and the video viewing policies ("video-services").
/// None for another page name.
std::optional<std::string> helpPage(const std::string& brand, const std::string& page);

/// The measurement opt-out page. Its links load the page again with the viewer's choice, and its
/// close button navigates to `closeAddress`, which the app catches to close the page.
std::string optOutPage(const std::string& choice, const std::string& closeAddress);

} // namespace sandbox
