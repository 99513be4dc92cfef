#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

/// The brands the sandbox answers for, by their keys, the first the default.
inline constexpr std::array<std::string_view, 11> kBrands = {"ostrel",  "corvane", "glimra", "halsy",
                                                             "mirenda", "pellam",  "pondex", "selvaro",
                                                             "tindle",  "trelle",  "zintar"};

inline bool isBrand(std::string_view key) {
    return std::find(kBrands.begin(), kBrands.end(), key) != kBrands.end();
}

/// The brand's public web site, as its packaged configuration names it: "https://www.<brand>.example/".
inline std::string brandSite(std::string_view brand) {
    return "https://www." + std::string(brand) + ".example/";
}

/// The brand whose content API key this is ("sandbox-<brand>-content-api-key"), if any.
inline std::optional<std::string> brandOfContentKey(std::string_view key) {
    constexpr std::string_view head = "sandbox-", tail = "-content-api-key";
    if (key.size() <= head.size() + tail.size() || !key.starts_with(head) || !key.ends_with(tail))
        return std::nullopt;
    std::string brand(key.substr(head.size(), key.size() - head.size() - tail.size()));
    return isBrand(brand) ? std::optional(brand) : std::nullopt;
}

} // namespace sandbox
