/*
 * Builds the records from the image table and answers lookups by name, by case and by resource
 * path.
 */
#include "ui/images/ImageAsset.h"

#include <array>

namespace ostrel {
namespace {

#define OSTREL_IMAGE_ASSET_ROW(name, raw, artwork, size, selected, glyph)                                    \
    ImageAssetInfo{ImageAsset::name, raw, artwork, size, selected, glyph},
// Rows expand in the same order as the enum's cases, which is what lets imageAssetInfo use a case
// as an index.
constexpr std::array kAssets{OSTREL_IMAGE_ASSETS(OSTREL_IMAGE_ASSET_ROW)};
#undef OSTREL_IMAGE_ASSET_ROW

} // namespace

std::optional<ImageAsset> imageAssetFromName(std::string_view name) {
    for (const ImageAssetInfo& info : kAssets) {
        if (info.name == name)
            return info.asset;
    }
    return std::nullopt;
}

const ImageAssetInfo& imageAssetInfo(ImageAsset asset) {
    return kAssets[static_cast<int>(asset)];
}

int imageAssetCount() {
    return static_cast<int>(kAssets.size());
}

QString imageAssetPath(ImageAsset asset, Brand brand) {
    const std::string_view artwork = imageAssetInfo(asset).artwork;
    QString name = QString::fromUtf8(artwork.data(), static_cast<qsizetype>(artwork.size()));
    const std::string_view key = brandRawKey(brand);
    // Artwork without the placeholder passes through unchanged: "play" becomes ":/icons/play.svg"
    // for each brand.
    name.replace(QStringLiteral("{brand}"),
                 QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

} // namespace ostrel
