#pragma once

#include "screens/schedule/ScheduleDayPart.h"
#include "screens/schedule/ScheduleRows.h"

#include <QDateTime>
#include <QObject>

#include <map>
#include <optional>

namespace ostrel {

class ScheduleTable;
class ScheduleViewModel;

/// What the coordinator asks of the screen that holds the strip, the table and the backgrounds.
class ScheduleScrollCoordinatorDelegate {
public:
    virtual ~ScheduleScrollCoordinatorDelegate() = default;
    virtual double dateCellWidth() const = 0;
    /// The strip's inset that puts one cell in its middle.
    virtual double dateCollectionInset() const = 0;
    virtual double dateCollectionContentX() const = 0;
    virtual void handleAlphaUpdates() = 0;
    virtual void handleDateCollectionOffsetUpdate(bool animated) = 0;
    virtual void handleScheduleTableOffsetUpdate(bool animated) = 0;
    /// Moves both together and, when done, calls both `...DidEndMoving`.
    virtual void handleBothOffsetUpdates(bool animated) = 0;
};

/// Keeps the date strip, the table and the day-part backgrounds in step. Neither scroll view
/// moves the other: each reports its movements here, and the coordinator computes both wanted
/// offsets and the background alphas and asks the screen to apply them. While the strip drives a
/// movement, table movements update the alphas only, so the two never drive each other in a loop.
class ScheduleScrollCoordinator : public QObject {
    Q_OBJECT

public:
    struct Transitions {
        std::map<ScheduleDayPart, double> sectionIntensities;
        double dayTransitionProgress = 0;
        bool forward = true;
    };

    ScheduleScrollCoordinator(ScheduleTable& table, ScheduleViewModel& model,
                              ScheduleScrollCoordinatorDelegate& delegate, QObject* parent = nullptr);

    ScheduleDayPart nextDayPart() const { return m_nextDayPart; }
    double dateCollectionOffset() const { return m_dateCollectionOffset; }
    double scheduleTableOffset() const { return m_scheduleTableOffset; }
    double alpha(ScheduleDayPart part) const;
    bool shouldIgnoreScheduleTableOffsetChange() const { return m_ignoreTable; }
    int currentDateCollectionIndex() const { return m_currentIndex; }

    /// The strip moved to `offset`: the table follows to the same time on the new day.
    void updateDateCollectionOffset(double offset, bool moveBoth, bool shouldUpdateAlphas = true);
    void dateCollectionWillBeginDragging();
    void dateCollectionDidEndMoving();
    /// The table scrolled: the alphas follow, and the strip slides across day boundaries.
    void updateScheduleTableOffset(double offset, bool shouldUpdateAlphas);
    void scheduleTableDidEndMoving();
    void updateAlphasForCurrentTime();
    void updateAlphasForScheduleTable();
    void updateAlphasFor(const QDateTime& date);
    /// The model's days changed: remembered indices stay within the new list.
    void daysChanged();

    /// The day cell under the middle of the strip at offset `x`.
    int dateCellIndex(double x);
    std::optional<Transitions> scheduleTransitions();
    QDateTime currentScheduleTableDate() const;

private:
    void scrollScheduleTable(double stripOffset, bool moveBoth);
    void scrollScheduleTableTo(const QDateTime& date, bool moveBoth);
    void scrollDateCollectionTo(const QDateTime& date);
    void applyScheduleTransitions();
    double dateCollectionOffsetFor(bool forward, int index, double progress) const;
    std::optional<IndexPath> listingAdjacentTo(IndexPath path, bool forward) const;
    void notifyAlphaUpdatesIfNeeded();
    int dayCount() const;

    ScheduleTable& m_table;
    ScheduleViewModel& m_model;
    ScheduleScrollCoordinatorDelegate& m_delegate;
    bool m_shouldUpdateAlphas = true;
    ScheduleDayPart m_nextDayPart = ScheduleDayPart::day;
    double m_dateCollectionOffset = 0;
    double m_scheduleTableOffset = 0;
    std::map<ScheduleDayPart, double> m_alphas;
    bool m_ignoreTable = false;
    bool m_dateCollectionMoving = false;
    bool m_scheduleTableMoving = false;
    int m_currentIndex = 0;
    QDateTime m_currentScheduleDate = QDateTime::fromSecsSinceEpoch(0);
    int m_lastGoodIndex = 0;
};

} // namespace ostrel
