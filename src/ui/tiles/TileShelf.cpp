/*
 * Fills shelves from a page's collections and presents a list of shelves to views. fillShelf takes
 * the collection's member ids in order, looks each up in the page's own shows or videos and hands
 * the resulting tiles to the shelf's list. TileShelfListModel turns a new list of shelves into
 * single removals, moves and insertions, so shelves that stay are never announced as removed. It
 * holds plain pointers and does not own the shelves.
 */
#include "ui/tiles/TileShelf.h"

#include "ui/tiles/ContentItems.h"
#include "ui/tiles/RowsBeingMade.h"

namespace ostrel {

// `m_videoList` keeps its default here and points to the shelf's own list.
TileShelf::TileShelf(std::string key, bool showsShows, QObject* parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_showsShows(showsShows) {}

// `videos` is not owned and must outlive the shelf. Filling such a shelf through fillShelf writes
// to that outside list.
TileShelf::TileShelf(std::string key, VideoTileListModel& videos, QObject* parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_showsShows(false)
    , m_videoList(&videos) {}

void TileShelf::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

std::vector<std::string> memberIds(const CollectionDTO& collection) {
    std::vector<std::string> ids;
    if (!collection.relationships)
        return ids;
    // Relationships are keyed by the element type, so a collection of "shows" lists its members
    // under "shows". A missing entry gives an empty list, and repeated ids are kept.
    auto it = collection.relationships->find(collection.elementType);
    if (it == collection.relationships->end())
        return ids;
    for (const auto& datum : it->second.data)
        ids.push_back(datum.id);
    return ids;
}

std::optional<bool> shelfShowsShows(const CollectionDTO& collection) {
    if (collection.elementType == "shows")
        return true;
    if (collection.elementType == "videos")
        return false;
    // Having no value lets a caller tell an unsupported kind from a video shelf, which is false.
    return std::nullopt;
}

void fillShelf(TileShelf& shelf, const CollectionDTO& collection, const CollectionOfCollections& page,
               VideoDisplayType displayType) {
    shelf.setTitle(QString::fromStdString(collection.displayTitle.value_or("")));
    const auto ids = memberIds(collection);
    // The shelf's kind, fixed when it was made, decides the branch, not the collection's type, so
    // the two must agree. Ids the page has no record for are skipped: members a, b, c without a
    // record for b give a, c. A show for which makeShowTile returns nothing is left out too.
    if (shelf.showsShows()) {
        std::vector<ShowTile> tiles;
        for (const auto& id : ids)
            if (auto it = page.shows.find(id); it != page.shows.end())
                if (auto tile = makeShowTile(showFields(it->second, page.images)))
                    tiles.push_back(*tile);
        shelf.shows()->setTiles(tiles);
        return;
    }
    std::vector<std::shared_ptr<VideoViewModel>> videos;
    for (const auto& id : ids)
        if (auto it = page.videos.find(id); it != page.videos.end()) {
            VideoItem video = videoItem(it->second, page.images, page.shows);
            // A full episode's tile is titled with its show's name, any other with its own.
            const bool titleIsShowTitle = video.isFullEpisode();
            videos.push_back(
                std::make_shared<VideoViewModel>(std::move(video), displayType, titleIsShowTitle));
        }
    shelf.videos()->setVideos(std::move(videos));
}

void TileShelfListModel::setRows(std::vector<TileShelf*> rows) {
    // Shelves are compared by pointer. Going from A B C to C A D, B is removed, C moves from 1 to
    // 0, A already fits, and D is inserted at 2.
    if (rows == m_rows)
        return;
    // Rows are few; remove those gone and insert the new ones where they belong.
    for (int i = count() - 1; i >= 0; --i) {
        // Going from the end backwards, an erased row does not shift the ones still to be checked.
        if (std::find(rows.begin(), rows.end(), m_rows[i]) == rows.end()) {
            finishRowsBeingMade(*this);
            beginRemoveRows({}, i, i);
            m_rows.erase(m_rows.begin() + i);
            endRemoveRows();
        }
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (i < count() && m_rows[i] == rows[i])
            continue;
        // Rows before `i` already match the new list, so the search starts at `i`. A shelf not
        // found from there on is new.
        auto it = i < count() ? std::find(m_rows.begin() + i, m_rows.end(), rows[i]) : m_rows.end();
        if (it != m_rows.end()) {
            const int from = static_cast<int>(it - m_rows.begin());
            // The row found always lies after `i`, so it moves up. Qt counts the destination as it
            // was before the move, which for an upward move is simply `i`.
            beginMoveRows({}, from, from, {}, i);
            // The pointer is copied first because the erase invalidates `it`.
            TileShelf* row = *it;
            m_rows.erase(it);
            m_rows.insert(m_rows.begin() + i, row);
            endMoveRows();
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, rows[i]);
            endInsertRows();
        }
    }
    // Sent after a pure reordering as well, when the count is the same as before.
    emit countChanged();
}

int TileShelfListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant TileShelfListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    // The shelf is used without a null check, so listed shelves must be non-null and alive.
    TileShelf* row = m_rows[index.row()];
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case TitleRole:
        return row->title();
    case ShowsShowsRole:
        return row->showsShows();
    default:
        return {};
    }
}

QHash<int, QByteArray> TileShelfListModel::roleNames() const {
    return {{RowRole, "row"}, {TitleRole, "title"}, {ShowsShowsRole, "showsShows"}};
}

} // namespace ostrel
