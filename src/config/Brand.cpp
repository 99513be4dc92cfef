#include "config/Brand.h"

#include <array>

namespace ostrel {

namespace {

struct BrandInfo {
    std::string_view raw;
    const char* display;
    const char* scheme;
    const char* configKey;
    const char* channel;
};

constexpr std::array kBrands{
#define OSTREL_BRAND_INFO(name, raw, display, scheme, configKey, channel)                                    \
    BrandInfo{raw, display, scheme, configKey, channel},
    OSTREL_BRANDS(OSTREL_BRAND_INFO)
#undef OSTREL_BRAND_INFO
};
static_assert(kBrands.size() == kBrandCount);

const BrandInfo& info(Brand brand) {
    return kBrands[static_cast<std::size_t>(brand)];
}

} // namespace

std::optional<Brand> brandFromRawKey(std::string_view raw) {
    for (std::size_t i = 0; i < kBrands.size(); ++i) {
        if (kBrands[i].raw == raw)
            return static_cast<Brand>(i);
    }
    return std::nullopt;
}

std::string_view brandRawKey(Brand brand) {
    return info(brand).raw;
}

QString brandDisplayName(Brand brand) {
    return QString::fromUtf8(info(brand).display);
}

QString brandAppName(Brand brand) {
    if (brand == Brand::Ostrel)
        return QStringLiteral("Ostrel Network App");
    return brandDisplayName(brand) + QStringLiteral(" Now");
}

QString brandUrlScheme(Brand brand) {
    return QString::fromUtf8(info(brand).scheme);
}

QString brandDefaultChannelId(Brand brand) {
    return QString::fromUtf8(info(brand).channel);
}

QString configResourceName(Brand brand, Environment environment) {
    const QString key = QString::fromUtf8(info(brand).configKey);
    switch (environment) {
    case Environment::Development:
        return key + QStringLiteral("_config_dev");
    case Environment::Beta:
        // Only the main brand has an acceptance document.
        return brand == Brand::Ostrel ? QStringLiteral("default_config_acc")
                                      : key + QStringLiteral("_config_stage");
    case Environment::Enterprise:
        return key + QStringLiteral("_config_stage");
    case Environment::Adhoc:
    case Environment::AppStore:
        return key + QStringLiteral("_config_prod");
    }
    return key + QStringLiteral("_config_prod");
}

QString analyticsConfigResourceName(Brand brand, Environment environment) {
    return QString::fromUtf8(info(brand).raw.data(), qsizetype(info(brand).raw.size())) +
           QStringLiteral("_ADBMobileConfig_") + QString::fromUtf8(analyticsSuffix(environment).data());
}

QString themeResourceName(Brand brand) {
    return QString::fromUtf8(info(brand).raw.data(), qsizetype(info(brand).raw.size())) +
           QStringLiteral("_theme_config");
}

} // namespace ostrel
