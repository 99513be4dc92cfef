#pragma once

#include "station/DebugStations.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// What a station tile of the location override shows: the call sign, the coordinates and the
/// place. Configuring without a station keeps what the tile showed.
class StationTile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString callSign READ callSign NOTIFY changed FINAL)
    Q_PROPERTY(QString coordinates READ coordinates NOTIFY changed FINAL)
    Q_PROPERTY(QString location READ location NOTIFY changed FINAL)

public:
    using QObject::QObject;
    void configure(const std::optional<OstrelStationDTO>& station);
    QString callSign() const { return m_callSign; }
    QString coordinates() const { return m_coordinates; }
    QString location() const { return m_location; }

signals:
    void changed();

private:
    QString m_callSign, m_coordinates, m_location;
};

} // namespace ostrel
