#include "ui/tiles/ShowTileModel.h"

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
    tile.applyHighlight = show.applyHighlight && *show.applyHighlight == 1;
    if (show.hasImage && show.wideImageText) {
        const QUrl url(QString::fromStdString(*show.wideImageText), QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            tile.thumbnailUrl = url;
    } else {
        LOG_ERROR("Show Listing show had no thumbnail: " + *show.name);
    }
    tile.category = show.category;
    return tile;
}

ShowTileListModel::ShowTileListModel(QObject* parent)
    : ReplacingListModel(parent) {}

static bool sameTile(const ShowTile& a, const ShowTile& b) {
    return a.id == b.id && a.name == b.name && a.appTuneIn == b.appTuneIn &&
           a.thumbnailUrl == b.thumbnailUrl && a.applyHighlight == b.applyHighlight;
}

void ShowTileListModel::setTiles(const std::vector<ShowTile>& tiles, bool liveTile) {
    const int rowsBefore = rowCount();
    // The live tile comes and goes as the first row; the shows' rows and the view's place stay.
    if (liveTile && !m_live) {
        beginInsertRows({}, 0, 0);
        m_live = true;
        endInsertRows();
    } else if (!liveTile && m_live) {
        beginRemoveRows({}, 0, 0);
        m_live = false;
        endRemoveRows();
    }
    const int oldCount = static_cast<int>(m_tiles.size());
    replaceRows(
        {m_live ? 1 : 0, oldCount, static_cast<int>(tiles.size()), [this](int n) { m_tiles.resize(n); },
         [this, &tiles](int i) {
             if (sameTile(m_tiles[i], tiles[i]))
                 return false;
             m_tiles[i] = tiles[i];
             return true;
         },
         [this, &tiles, oldCount] { m_tiles.insert(m_tiles.end(), tiles.begin() + oldCount, tiles.end()); }});
    if (rowCount() != rowsBefore)
        emit countChanged();
    emit tilesChanged();
}

QStringList ShowTileListModel::tuneIns() const {
    // Only the drawn font tells widths, so every line goes to the room that measures them.
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_tiles.size()));
    for (const ShowTile& tile : m_tiles)
        lines.append(QString::fromStdString(tile.appTuneIn));
    return lines;
}

void ShowTileListModel::appendTiles(std::vector<ShowTile> tiles) {
    if (tiles.empty())
        return;
    const int start = rowCount();
    beginInsertRows({}, start, start + static_cast<int>(tiles.size()) - 1);
    m_tiles.insert(m_tiles.end(), tiles.begin(), tiles.end());
    endInsertRows();
    emit countChanged();
    emit tilesChanged();
}

const ShowTile* ShowTileListModel::tileAt(int row) const {
    const int i = row - (m_live ? 1 : 0);
    return i >= 0 && i < static_cast<int>(m_tiles.size()) ? &m_tiles[i] : nullptr;
}

int ShowTileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_tiles.size()) + (m_live ? 1 : 0);
}

QVariant ShowTileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == IsLiveRole)
        return m_live && index.row() == 0;
    const ShowTile* tile = tileAt(index.row());
    if (!tile)
        return role == NameRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case NameRole:
        return QString::fromStdString(tile->name);
    case TuneInRole:
        return QString::fromStdString(tile->appTuneIn);
    case ImageRole:
        return tile->thumbnailUrl.value_or(QUrl());
    case HighlightRole:
        return tile->applyHighlight;
    case AliasRole:
        return QString::fromStdString(tile->urlAlias);
    default:
        return {};
    }
}

QHash<int, QByteArray> ShowTileListModel::roleNames() const {
    return {{NameRole, "name"},           {TuneInRole, "tuneIn"}, {ImageRole, "imageUrl"},
            {HighlightRole, "highlight"}, {IsLiveRole, "isLive"}, {AliasRole, "urlAlias"}};
}

} // namespace ostrel
