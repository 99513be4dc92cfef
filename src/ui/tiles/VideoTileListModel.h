#pragma once

#include "ui/tiles/ReplacingListModel.h"
#include "ui/tiles/VideoTileState.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

/// A row of video tiles. Replacing the list updates the rows that changed in place, so a
/// view keeps its delegates and its scroll position.
class VideoTileListModel : public ostrel::ReplacingListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a screen's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    /// The subtitle and optional subtitle (`subtitle`, `optionalSubtitle`) of the tile whose
    /// texts take the most lines, the longest among those, and every tile's title (`titles`), of
    /// which the widest as drawn wraps first; a shelf of fixed height takes its room from them.
    Q_PROPERTY(QVariantMap tallestTexts READ tallestTexts NOTIFY textsChanged FINAL)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole,
        OptionalSubtitleRole,
        ShowsOptionalSubtitleRole,
        ImageRole,
        BadgeRole,
        ClipRole,
        SignInLabelRole,
        SignInFlagRole,
        ProgressRole,
        WatchedRole,
        GuidRole,
        AccessibleNameRole,
    };
    Q_ENUM(Role)

    explicit VideoTileListModel(QObject* parent = nullptr);

    void setEnvironment(std::shared_ptr<const TileEnvironment> environment);
    /// Rewrites what a tile of this row shows after it is filled as any tile is.
    using Relabel = std::function<void(VideoViewModel&, VideoTileState&)>;
    void setRelabel(Relabel relabel) { m_relabel = std::move(relabel); }
    void setVideos(std::vector<std::shared_ptr<VideoViewModel>> videos);
    /// Takes one tile out from its place, so that a view animates that tile's going.
    void removeVideo(int row);
    /// Fills every tile again (a sign-in or a watch changed).
    void refreshItems();

    const std::vector<std::shared_ptr<VideoViewModel>>& videos() const { return m_videos; }
    std::shared_ptr<VideoViewModel> at(int row) const;
    int count() const { return static_cast<int>(m_videos.size()); }
    QVariantMap tallestTexts() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void textsChanged();

private:
    const VideoTileState& stateAt(int row) const;

    std::vector<std::shared_ptr<VideoViewModel>> m_videos;
    mutable std::vector<std::optional<VideoTileState>> m_states;
    std::shared_ptr<const TileEnvironment> m_environment;
    Relabel m_relabel;
};

/// The localised text of a badge; empty for none.
QString badgeText(TileBadge badge);

} // namespace ostrel
