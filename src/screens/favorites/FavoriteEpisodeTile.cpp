/*
 * Copies one row of a tile list into typed values and signals when they differ from those held.
 * The new set is built apart and compared as a whole, so refilling a tile with equal data is
 * silent.
 */
#include "screens/favorites/FavoriteEpisodeTile.h"

#include "ui/tiles/VideoTileListModel.h"

namespace ostrel {

void FavoriteEpisodeTile::fill(const VideoTileListModel& tiles, int row) {
    // Starts from the defaults, so a row outside the list gives empty texts and a progress of -1.
    Values values;
    if (row >= 0 && row < tiles.count()) {
        const QModelIndex index = tiles.index(row);
        auto value = [&](VideoTileListModel::Role role) { return tiles.data(index, role); };
        values.title = value(VideoTileListModel::TitleRole).toString();
        values.subtitle = value(VideoTileListModel::SubtitleRole).toString();
        values.optionalSubtitle = value(VideoTileListModel::OptionalSubtitleRole).toString();
        values.showsOptionalSubtitle = value(VideoTileListModel::ShowsOptionalSubtitleRole).toBool();
        values.imageUrl = value(VideoTileListModel::ImageRole).toUrl();
        values.badge = value(VideoTileListModel::BadgeRole).toString();
        values.clipBadge = value(VideoTileListModel::ClipRole).toString();
        values.signInLabel = value(VideoTileListModel::SignInLabelRole).toBool();
        values.signInFlag = value(VideoTileListModel::SignInFlagRole).toBool();
        values.progress = value(VideoTileListModel::ProgressRole).toDouble();
        values.watched = value(VideoTileListModel::WatchedRole).toBool();
        values.accessibleName = value(VideoTileListModel::AccessibleNameRole).toString();
    }
    if (values == m_values)
        return;
    // Stored before the signal, because listeners read the getters while it is being sent.
    m_values = std::move(values);
    emit changed();
}

} // namespace ostrel
