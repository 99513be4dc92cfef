#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// The rows' slide-in as the screen shows: the rows that fit on the first screen come in from
/// the right one after another, their titles first and their tiles after them; rows made later
/// appear at once. Armed again whenever the screen goes, so each visit plays it.
class FavoritesEntrance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the favourites controller")
    Q_PROPERTY(bool complete READ isComplete NOTIFY completeChanged FINAL)
    /// The table row the delays count from: the top one in view as the entrance starts.
    Q_PROPERTY(int firstRow READ firstRow WRITE setFirstRow NOTIFY firstRowChanged FINAL)

public:
    /// The height a continue-watching row takes, by which the rows that fit are counted.
    static constexpr double kReferenceRowHeight = 185;
    static constexpr double kRowDuration = 0.75;
    static constexpr double kContinueWatchingTileDuration = 0.5;

    using QObject::QObject;

    bool isComplete() const { return m_complete; }
    int firstRow() const { return m_firstRow; }
    void setFirstRow(int row);
    /// Rows of the reference height that fit the list: at least one.
    int visibleRows() const { return m_visibleRows; }
    Q_INVOKABLE void setViewportHeight(qreal height);
    /// Whether the row (0: continue watching, then one per show) slides in as it is made, out of
    /// `totalRows`; counts it when it does.
    Q_INVOKABLE bool enterRow(int row, int totalRows);
    /// No more slide-in until armed again (edit mode, a turn, new progress).
    Q_INVOKABLE void finish();
    void rearm();

    /// Seconds before a row's title starts, by its place from `firstRow`; its description follows
    /// 0.2 s later.
    Q_INVOKABLE static double titleDelay(int row);
    Q_INVOKABLE static double descriptionDelay(int row) { return titleDelay(row) + 0.2; }
    /// Seconds before a tile of the row starts.
    Q_INVOKABLE static double tileDelay(int row, int tile);

signals:
    void completeChanged();
    void firstRowChanged();

private:
    void setComplete(bool complete);

    bool m_complete = false;
    int m_animatedRows = 0;
    int m_visibleRows = 1;
    int m_firstRow = 0;
};

} // namespace ostrel
