#include "ui/images/ImageAsset.h"

#include <array>

namespace ostrel {
namespace {

#define OSTREL_IMAGE_ASSET_ROW(name, raw, artwork, size, selected, glyph)                                    \
    ImageAssetInfo{ImageAsset::name, raw, artwork, size, selected, glyph},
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

QString imageAssetPath(ImageAsset asset) {
    return QStringLiteral(":/icons/") +
           QString::fromUtf8(imageAssetInfo(asset).artwork.data(),
                             static_cast<qsizetype>(imageAssetInfo(asset).artwork.size())) +
           QStringLiteral(".svg");
}

} // namespace ostrel
