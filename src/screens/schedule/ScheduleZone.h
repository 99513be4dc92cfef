#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace ostrel {

/// The one time zone every schedule prints its times and days in: the device's, but the
/// configured fallback station's own when the schedule shown is that station's and it has no
/// TV-everywhere rights. One per app, shared by every schedule model; the last fetch that knew
/// its station decides it.
class ScheduleZone {
public:
    /// `fallbackZoneName` is the configured abbreviation ("ET") or an IANA name.
    ScheduleZone(const QTimeZone& deviceZone, const QString& fallbackZoneName);

    const QTimeZone& deviceZone() const { return m_device; }
    const std::optional<QTimeZone>& fallbackZone() const { return m_fallback; }
    bool usesFallbackStation() const { return m_usesFallback; }
    void setUsesFallbackStation(bool uses) { m_usesFallback = uses; }
    /// The fallback's zone while the fallback station is shown and that zone exists; else the
    /// device's.
    QTimeZone scheduleTimeZone() const;

private:
    QTimeZone m_device;
    std::optional<QTimeZone> m_fallback;
    bool m_usesFallback = false;
};

/// The texts of one day of the date strip: "SUN" and "3/7".
struct ScheduleDateCellViewModel {
    QDateTime date;
    QString dayString;
    QString dateString;

    /// In the fallback station's zone when `usesFallbackTimeZone` and that zone exists.
    static ScheduleDateCellViewModel make(const QDateTime& date, bool usesFallbackTimeZone,
                                          const ScheduleZone& zone);
    /// The label of a weekday, 1 being Sunday.
    static QString weekdayLabel(int weekday);
};

} // namespace ostrel
