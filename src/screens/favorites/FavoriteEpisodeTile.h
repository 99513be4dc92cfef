#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

class VideoTileListModel;

/// What one episode tile of a favourite show's row draws, as typed values: a view keeps its tiles
/// and binds each to the tile of whichever row it is given, and reading these makes no script
/// values, however often rows are recycled.
class FavoriteEpisodeTile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its row")
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString optionalSubtitle READ optionalSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(bool showsOptionalSubtitle READ showsOptionalSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed FINAL)
    Q_PROPERTY(QString badge READ badge NOTIFY changed FINAL)
    Q_PROPERTY(QString clipBadge READ clipBadge NOTIFY changed FINAL)
    Q_PROPERTY(bool signInLabel READ signInLabel NOTIFY changed FINAL)
    Q_PROPERTY(bool signInFlag READ signInFlag NOTIFY changed FINAL)
    /// Watch progress from 0 to 1; -1 without any.
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    Q_PROPERTY(bool watched READ watched NOTIFY changed FINAL)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed FINAL)

public:
    using QObject::QObject;

    /// Takes the values of tile `row` of the list; a row past its end empties the tile. Tells
    /// views only when something changed.
    void fill(const VideoTileListModel& tiles, int row);

    QString title() const { return m_values.title; }
    QString subtitle() const { return m_values.subtitle; }
    QString optionalSubtitle() const { return m_values.optionalSubtitle; }
    bool showsOptionalSubtitle() const { return m_values.showsOptionalSubtitle; }
    QUrl imageUrl() const { return m_values.imageUrl; }
    QString badge() const { return m_values.badge; }
    QString clipBadge() const { return m_values.clipBadge; }
    bool signInLabel() const { return m_values.signInLabel; }
    bool signInFlag() const { return m_values.signInFlag; }
    double progress() const { return m_values.progress; }
    bool watched() const { return m_values.watched; }
    QString accessibleName() const { return m_values.accessibleName; }

signals:
    void changed();

private:
    struct Values {
        QString title, subtitle, optionalSubtitle;
        bool showsOptionalSubtitle = false;
        QUrl imageUrl;
        QString badge, clipBadge;
        bool signInLabel = false, signInFlag = false;
        double progress = -1;
        bool watched = false;
        QString accessibleName;
        bool operator==(const Values&) const = default;
    };
    Values m_values;
};

} // namespace ostrel
