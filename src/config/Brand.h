#pragma once

#include "config/Environment.h"

#include <QString>

#include <optional>
#include <string_view>

namespace ostrel {

// The eleven networks that one code base builds: case, raw key, display name, deep-link scheme,
// configuration key (the first word of its configuration documents' names), default channel id.
#define OSTREL_BRANDS(X)                                                                                     \
    X(Ostrel, "ostrel", "Ostrel", "ostreltve", "default", "ostrel")                                          \
    X(PELLAM, "pellam", "PELLAM", "pellamtve", "pellam", "pellam")                                           \
    X(Trelle, "trelle", "Trelle", "trelletve", "trelle", "trelle")                                           \
    X(Zintar, "zintar", "Zintar", "zintartve", "zintar", "zintar")                                           \
    X(Selvaro, "selvaro", "Selvaro", "selvarotve", "selvaro", "selvaro")                                     \
    X(Glimra, "glimra", "Glimra", "glimratve", "glimra", "glimra")                                           \
    X(Halsy, "halsy", "Halsy", "halsytve", "halsy", "halsy")                                                 \
    X(Tindle, "tindle", "Tindle", "tindletve", "tindle", "tindle")                                           \
    X(CORVANE, "corvane", "CORVANE", "corvane", "corvane", "corvane")                                        \
    X(Pondex, "pondex", "Pondex", "pondextve", "pondex", "pondex")                                           \
    X(Mirenda, "mirenda", "Mirenda", "ostrelmirendatve", "mirenda", "ostrelmirenda")

/// The network a build belongs to. Ostrel is the main brand; the others are its sibling networks.
enum class Brand {
#define OSTREL_BRAND_CASE(name, raw, display, scheme, configKey, channel) name,
    OSTREL_BRANDS(OSTREL_BRAND_CASE)
#undef OSTREL_BRAND_CASE
};

constexpr int kBrandCount = 11;

/// Exact, case-sensitive match of a raw key ("mirenda"); display names and "default" are none.
std::optional<Brand> brandFromRawKey(std::string_view raw);
std::string_view brandRawKey(Brand brand);
QString brandDisplayName(Brand brand);
/// "Ostrel Network App" for the main brand, otherwise the display name and " Now".
QString brandAppName(Brand brand);
/// The custom URL scheme of the brand's deep links.
QString brandUrlScheme(Brand brand);
/// The brand's channel on the video platform when the platform names none.
QString brandDefaultChannelId(Brand brand);

/// The packaged configuration document of the brand in a build environment, without extension:
/// "default_config_acc" for the main brand's Beta build, "pellam_config_stage" for PELLAM's.
QString configResourceName(Brand brand, Environment environment);
/// The packaged analytics configuration file, without extension ("ostrel_ADBMobileConfig_prod").
QString analyticsConfigResourceName(Brand brand, Environment environment);
/// The packaged theme document, without extension ("ostrel_theme_config").
QString themeResourceName(Brand brand);

} // namespace ostrel
