#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

/// The pages the web page screen knows how to restyle; `plain` takes the base rules only.
enum class WebPageKind { terms, faq, privacyPolicy, videoServices, plain };

std::string_view webPageKindName(WebPageKind kind);
std::optional<WebPageKind> webPageKindFromName(std::string_view name);

} // namespace ostrel
