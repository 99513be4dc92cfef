#pragma once

#include "api/ContentServices.h"
#include "ui/tiles/ShowTileModel.h"
#include "ui/tiles/VideoTileListModel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ostrel {

/// One horizontal shelf of a page: editorial videos, latest episodes or clips, or shows.
class TileShelf : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page's view model")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged FINAL)
    Q_PROPERTY(bool showsShows READ showsShows CONSTANT FINAL)
    Q_PROPERTY(ostrel::VideoTileListModel* videos READ videos CONSTANT FINAL)
    Q_PROPERTY(ostrel::ShowTileListModel* shows READ shows CONSTANT FINAL)
    /// How far the viewer has scrolled the shelf sideways from its start, kept for when a
    /// recycled shelf view shows it again.
    Q_PROPERTY(qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY
                   horizontalOffsetChanged FINAL)

public:
    TileShelf(std::string key, bool showsShows, QObject* parent = nullptr);
    /// A video shelf over a list kept elsewhere (a show's episodes or clips).
    TileShelf(std::string key, VideoTileListModel& videos, QObject* parent = nullptr);

    const std::string& key() const { return m_key; }
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    /// Show shelves draw tall tiles; video shelves never do.
    bool showsShows() const { return m_showsShows; }
    VideoTileListModel* videos() { return m_videoList; }
    ShowTileListModel* shows() { return &m_shows; }
    bool hasItems() const { return m_showsShows ? m_shows.count() > 0 : m_videoList->count() > 0; }
    qreal horizontalOffset() const { return m_horizontalOffset; }
    void setHorizontalOffset(qreal offset) {
        if (offset != m_horizontalOffset) {
            m_horizontalOffset = offset;
            emit horizontalOffsetChanged();
        }
    }

signals:
    void titleChanged();
    void horizontalOffsetChanged();

private:
    std::string m_key;
    QString m_title;
    bool m_showsShows;
    qreal m_horizontalOffset = 0;
    VideoTileListModel m_videos;
    VideoTileListModel* m_videoList = &m_videos;
    ShowTileListModel m_shows;
};

/// The ids of a collection's members, in its order.
std::vector<std::string> memberIds(const CollectionDTO& collection);
/// Whether a page's collection becomes a shelf of shows or of videos; none for other kinds.
std::optional<bool> shelfShowsShows(const CollectionDTO& collection);
/// Fills a shelf with the shows or videos of one collection of a page, titled as the collection.
void fillShelf(TileShelf& shelf, const CollectionDTO& collection, const CollectionOfCollections& page,
               VideoDisplayType displayType = VideoDisplayType::global);

/// The shelves in display order. Rows that stay keep their delegates.
class TileShelfListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role { RowRole = Qt::UserRole + 1, TitleRole, ShowsShowsRole };
    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<TileShelf*> rows);
    const std::vector<TileShelf*>& rows() const { return m_rows; }
    /// The shelf at a row, or null.
    TileShelf* shelfAt(int row) const {
        return row >= 0 && row < count() ? m_rows[static_cast<size_t>(row)] : nullptr;
    }
    int count() const { return static_cast<int>(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<TileShelf*> m_rows;
};

} // namespace ostrel
