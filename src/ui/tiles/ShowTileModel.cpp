/*
 * Shows tiles as rows, with an optional live row ahead of them that has no tile of its own. Both
 * ways of setting tiles end in one routine, which first settles the live row and then has the base
 * class replace the rest. Every translation between row and tile depends on whether the live row
 * is there, so that flag must change only between the matching begin and end calls.
 */
#include "ui/tiles/ShowTileModel.h"

#include <algorithm>

namespace ostrel {

ShowTileListModel::ShowTileListModel(QObject* parent)
    : ReplacingListModel(parent) {}

namespace {

// Compares the fields one by one, because ShowTile's own equality asks only whether two tiles
// stand for the same show.
bool sameTile(const ShowTile& a, const ShowTile& b) {
    return a.id == b.id && a.name == b.name && a.appTuneIn == b.appTuneIn &&
           a.thumbnailUrl == b.thumbnailUrl && a.applyHighlight == b.applyHighlight;
}

} // namespace

void ShowTileListModel::setTiles(const std::vector<ShowTile>& tiles, bool liveTile) {
    std::vector<SharedShowTile> shared;
    shared.reserve(tiles.size());
    for (const ShowTile& tile : tiles)
        shared.push_back(std::make_shared<const ShowTile>(tile));
    // No list has identity 0, so the next list followed is compared from its first tile.
    m_list = 0;
    replaceTiles(shared, 0, liveTile);
}

// With 40 tiles held and the list since touched from place 25, comparison starts at 25. After
// appends alone the list reports no limit, and the cap at the tiles held brings that down to 40,
// which also keeps the later cast to int in range.
void ShowTileListModel::setTiles(const ShowTileList& list, bool liveTile) {
    // The rows taken from this list at its last look, and not touched by it since, are the same.
    const std::size_t unchanged =
        list.identity() == m_list ? std::min(m_tiles.size(), list.unchangedSince(m_listRevision)) : 0;
    m_list = list.identity();
    m_listRevision = list.revision();
    replaceTiles(list.entries(), unchanged, liveTile);
}

void ShowTileListModel::replaceTiles(const std::vector<SharedShowTile>& tiles, std::size_t unchanged,
                                     bool liveTile) {
    // Taken before the live row moves, so that the count is announced at most once. Going from 5
    // tiles to a live row and 4 tiles announces no new count.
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
    // The offset of the first tile is read after the live row has been settled. The callbacks may
    // hold the new tiles by reference because they are run before replaceRows returns.
    replaceRows(
        {m_live ? 1 : 0, oldCount, static_cast<int>(tiles.size()), [this](int n) { m_tiles.resize(n); },
         [this, &tiles](int i) {
             SharedShowTile& shown = m_tiles[i];
             // The same shared copy needs no look at its fields, which makes tiles shared with a
             // list cheap to pass over.
             if (shown == tiles[i])
                 return false;
             // An equal tile is taken all the same, so that the lists share one copy.
             const bool changed = !sameTile(*shown, *tiles[i]);
             shown = tiles[i];
             return changed;
         },
         [this, &tiles, oldCount] { m_tiles.insert(m_tiles.end(), tiles.begin() + oldCount, tiles.end()); },
         static_cast<int>(unchanged)});
    if (rowCount() != rowsBefore)
        emit countChanged();
    // Sent at every call, even when no row changed, so bindings on the tune-in lines are read
    // again each time.
    emit tilesChanged();
}

QStringList ShowTileListModel::tuneIns() const {
    // Only the drawn font tells widths, so every line goes to the room that measures them.
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_tiles.size()));
    for (const SharedShowTile& tile : m_tiles)
        lines.append(QString::fromStdString(tile->appTuneIn));
    return lines;
}

const ShowTile* ShowTileListModel::tileAt(int row) const {
    // With a live row, row 0 gives -1 and so no tile, and row 1 gives tile 0.
    const int i = row - (m_live ? 1 : 0);
    return i >= 0 && i < static_cast<int>(m_tiles.size()) ? m_tiles[i].get() : nullptr;
}

int ShowTileListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_tiles.size()) + (m_live ? 1 : 0);
}

QVariant ShowTileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Answered before the tile is looked up, since the live row would find none.
    if (role == IsLiveRole)
        return m_live && index.row() == 0;
    const ShowTile* tile = tileAt(index.row());
    // The live row gives an empty string as its name and no value for the other roles.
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
