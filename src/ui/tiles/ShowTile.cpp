/*
 * Checks the loose values of a show record and makes a tile of them, or none when a required one
 * is missing.
 */
#include "ui/tiles/ShowTile.h"

#include "foundation/Log.h"

namespace ostrel {

std::optional<ShowTile> makeShowTile(const ShowFields& show) {
    if (!show.id || !show.name)
        return std::nullopt;
    if (!show.sortTitle) {
        LOG_ERROR("Show '" + *show.name + "' had empty required fields");
        return std::nullopt;
    }
    ShowTile tile;
    tile.id = *show.id;
    tile.name = *show.name;
    tile.sortTitle = *show.sortTitle;
    tile.appTuneIn = show.appTuneIn.value_or("");
    tile.urlAlias = show.urlAlias.value_or("");
    // Only the number 1 highlights; an absent value or another number does not.
    tile.applyHighlight = show.applyHighlight && *show.applyHighlight == 1;
    if (show.hasImage && show.wideImageText) {
        const QUrl url(QString::fromStdString(*show.wideImageText), QUrl::StrictMode);
        // A relative address such as "img/a.jpg" has no base to resolve against here, so the tile
        // keeps no thumbnail.
        if (url.isValid() && !url.isRelative())
            tile.thumbnailUrl = url;
    } else {
        LOG_ERROR("Show Listing show had no thumbnail: " + *show.name);
    }
    tile.category = show.category;
    return tile;
}

} // namespace ostrel
