/*
 * Keeps the date strip and the schedule table in step and works out how strongly each day part's
 * picture shows. A strip offset becomes a day, then a target time, then a table offset; a table
 * offset becomes the progress from one listing to the next, which drives the strip and the
 * intensities. Results are stored here and the delegate is told of them. While m_ignoreTable is
 * set, table movement does not drive the strip, which keeps the two from chasing each other.
 */
#include "screens/schedule/ScheduleScrollCoordinator.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "screens/schedule/ScheduleCalendar.h"
#include "screens/schedule/ScheduleTable.h"
#include "screens/schedule/ScheduleViewModel.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

ScheduleScrollCoordinator::ScheduleScrollCoordinator(ScheduleTable& table, ScheduleViewModel& model,
                                                     ScheduleScrollCoordinatorDelegate& delegate,
                                                     QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_model(model)
    , m_delegate(delegate) {}

double ScheduleScrollCoordinator::alpha(ScheduleDayPart part) const {
    const auto it = m_alphas.find(part);
    // Only parts with an intensity are in the map; the rest count as invisible.
    return it == m_alphas.end() ? 0.0 : it->second;
}

int ScheduleScrollCoordinator::dayCount() const {
    return static_cast<int>(m_model.dateCells().size());
}

int ScheduleScrollCoordinator::dateCellIndex(double x) {
    const double w = m_delegate.dateCellWidth();
    if (w <= 0)
        return m_lastGoodIndex;
    // Half a cell added before truncation rounds to the nearest day: with 80-point cells and an
    // inset of 160, x = 39 gives 2 and x = 40 gives 3.
    int n = static_cast<int>((m_delegate.dateCollectionInset() + x + 0.5 * w) / w);
    const int count = dayCount();
    if (n >= count)
        n = count - 1;
    // Offsets before the first day keep the last good index. Without any days, n is -1 here and
    // the clamp gives 0.
    if (n < 0)
        n = std::clamp(m_lastGoodIndex, 0, std::max(0, count - 1));
    m_lastGoodIndex = n;
    return n;
}

// Has to run when the number of days changes: dateCellIndex returns m_lastGoodIndex unchanged
// while cells have no width, and scrollScheduleTable looks up a cell with the result.
void ScheduleScrollCoordinator::daysChanged() {
    const int last = std::max(0, dayCount() - 1);
    m_lastGoodIndex = std::clamp(m_lastGoodIndex, 0, last);
    m_currentIndex = std::clamp(m_currentIndex, 0, last);
}

QDateTime ScheduleScrollCoordinator::currentScheduleTableDate() const {
    const auto path = m_table.rowAt(m_table.contentY());
    if (path)
        if (const ScheduleRow* row = m_model.rowViewModel(*path))
            return row->startDate;
    // Without a row at the top, the table counts as standing at the present moment.
    return m_model.source().clock->now();
}

void ScheduleScrollCoordinator::updateDateCollectionOffset(double offset, bool moveBoth,
                                                           bool shouldUpdateAlphas) {
    m_dateCollectionOffset = offset;
    scrollScheduleTable(offset, moveBoth);
    // Set last, so that this choice stands even if the scroll request has called back and changed
    // the flag.
    m_shouldUpdateAlphas = shouldUpdateAlphas;
}

void ScheduleScrollCoordinator::dateCollectionWillBeginDragging() {
    // It is the table that is marked as moving: the lock then outlasts the strip's own rest, and
    // the table movement that follows the drag cannot pull the strip away.
    m_scheduleTableMoving = true;
    m_ignoreTable = true;
    m_shouldUpdateAlphas = false;
}

void ScheduleScrollCoordinator::dateCollectionDidEndMoving() {
    m_dateCollectionMoving = false;
    if (!m_scheduleTableMoving)
        m_ignoreTable = false;
}

void ScheduleScrollCoordinator::scheduleTableDidEndMoving() {
    m_scheduleTableMoving = false;
    // Whichever movement ends last lifts the lock. After a joint scroll, the first to end leaves
    // it in place.
    if (!m_dateCollectionMoving)
        m_ignoreTable = false;
}

void ScheduleScrollCoordinator::scrollScheduleTable(double stripOffset, bool moveBoth) {
    const auto& cells = m_model.dateCells();
    if (cells.empty())
        return;
    // Set before the delegate is asked to move anything, so that table offsets arriving during
    // that call already find the lock.
    if (moveBoth) {
        m_dateCollectionMoving = true;
        m_scheduleTableMoving = true;
        m_ignoreTable = true;
    }
    // Keeps the time of day at the table's top: with the table at 20:00 on the 3rd and the strip
    // on the 5th, the target is 20:00 on the 5th.
    const QDateTime t = currentScheduleTableDate();
    const QDateTime day = cells[static_cast<std::size_t>(dateCellIndex(stripOffset))].date;
    const QDateTime target = ScheduleCalendar::sameTimeOn(day, t, m_model.source().zone->deviceZone());
    if (!target.isValid()) {
        // Nothing will move: the movement is over at once.
        m_dateCollectionMoving = m_scheduleTableMoving = m_ignoreTable = false;
        return;
    }
    scrollScheduleTableTo(target, moveBoth);
}

void ScheduleScrollCoordinator::scrollScheduleTableTo(const QDateTime& date, bool moveBoth) {
    double y = 0;
    if (const auto path = m_model.indexPath(date); path && m_table.rectForRow(*path)) {
        y = m_table.rectForRow(*path)->first;
    } else {
        // No row can be shown for this date, so a past one goes to the top and any other to the
        // bottom. 5000 points of content in a 700-point viewport end at 4300; content shorter than
        // the viewport stays at 0.
        y = date < m_model.source().clock->now()
                ? 0.0
                : std::max(0.0, m_table.contentHeight() - m_table.viewportHeight());
        // The table will not stand at the date asked for, so the strip is set again from the
        // programme start the model gives.
        if (const auto start = m_model.programmeStartDate(date))
            scrollDateCollectionTo(*start);
    }
    m_scheduleTableOffset = y;
    if (moveBoth)
        m_delegate.handleBothOffsetUpdates(true);
    else
        m_delegate.handleScheduleTableOffsetUpdate(true);
}

void ScheduleScrollCoordinator::scrollDateCollectionTo(const QDateTime& date) {
    const auto& cells = m_model.dateCells();
    const QTimeZone zone = m_model.source().zone->deviceZone();
    const int day = ScheduleCalendar::dayOfMonth(date, zone);
    int index = 0;
    // Compares days of the month in the device's zone; the first match wins, and without one the
    // strip goes to its first day.
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (ScheduleCalendar::dayOfMonth(cells[i].date, zone) == day) {
            index = static_cast<int>(i);
            break;
        }
    m_dateCollectionOffset = index * m_delegate.dateCellWidth() - m_delegate.dateCollectionInset();
    m_delegate.handleDateCollectionOffsetUpdate(false);
}

void ScheduleScrollCoordinator::updateScheduleTableOffset(double offset, bool shouldUpdateAlphas) {
    // Stored first, because applyScheduleTransitions reads it when it decides whether to announce
    // the intensities.
    m_shouldUpdateAlphas = shouldUpdateAlphas;
    m_scheduleTableOffset = offset;
    applyScheduleTransitions();
}

std::optional<IndexPath> ScheduleScrollCoordinator::listingAdjacentTo(IndexPath p, bool forward) const {
    const int sections = static_cast<int>(m_model.tableSections().size());
    // Moves one position at a time, across section borders. A position without a row, as in an
    // empty section, is simply the next starting point; the bound ends a search that meets no
    // listing.
    for (int guard = 0; guard < 4096; ++guard) {
        IndexPath q;
        if (forward) {
            const auto* rows = m_model.rowViewModels(p.section);
            q = rows && p.item + 1 < static_cast<int>(rows->size()) ? IndexPath{p.section, p.item + 1}
                                                                    : IndexPath{p.section + 1, 0};
        } else if (p.item >= 1) {
            q = IndexPath{p.section, p.item - 1};
        } else if (p.section >= 1) {
            const auto* rows = m_model.rowViewModels(p.section - 1);
            q = IndexPath{p.section - 1, rows && !rows->empty() ? static_cast<int>(rows->size()) - 1 : 0};
        } else {
            return std::nullopt;
        }
        if (q.section >= sections)
            return std::nullopt;
        const ScheduleRow* row = m_model.rowViewModel(q);
        if (row && row->isListing())
            return q;
        // A separator is passed over forwards, whichever way the search runs.
        if (row)
            forward = true;
        p = q;
    }
    return std::nullopt;
}

std::optional<ScheduleScrollCoordinator::Transitions> ScheduleScrollCoordinator::scheduleTransitions() {
    const double y = m_table.contentY();
    const auto top = m_table.rowAt(y);
    if (!top)
        return std::nullopt;
    const ScheduleRow* topRow = m_model.rowViewModel(*top);
    // With a separator at the top, the listing above it stays current. Its progress then passes 1
    // and is held there, so the change is complete while the bar goes by.
    const auto currentPath = topRow && topRow->isListing() ? top : listingAdjacentTo(*top, false);
    if (!currentPath)
        return std::nullopt;
    const ScheduleRow* current = m_model.rowViewModel(*currentPath);
    const auto nextPath = listingAdjacentTo(*currentPath, true);
    // After the last listing, the current one stands in as its own successor, which gives neither
    // a part change nor a day change.
    const ScheduleRow* next = nextPath ? m_model.rowViewModel(*nextPath) : current;
    const auto rect = m_table.rectForRow(*currentPath);
    if (!current || !next || !rect)
        return std::nullopt;
    // The share of the current row scrolled past the top: a row at 100, 80 points high, with the
    // table at 120 gives 0.25. Across a part border, that means 0.75 for the current part and 0.25
    // for the next.
    double progress = rect->second > 0 ? (y - rect->first) / rect->second : 1.0;
    if (std::isnan(progress) || progress > 1)
        progress = 1;
    progress = std::max(0.0, progress);
    Transitions t;
    if (current->dayPart == next->dayPart)
        t.sectionIntensities = {{current->dayPart, 1.0}};
    else
        t.sectionIntensities = {{current->dayPart, 1 - progress}, {next->dayPart, progress}};
    m_nextDayPart = next->dayPart;
    const QTimeZone zone = m_model.source().zone->deviceZone();
    if (ScheduleCalendar::dayOfMonth(current->startDate, zone) ==
        ScheduleCalendar::dayOfMonth(next->startDate, zone))
        return t;
    t.dayTransitionProgress = progress;
    // m_currentScheduleDate still holds the date from before this day change, so a next listing
    // later than it means that the viewer is moving on, otherwise back.
    t.forward = next->startDate > m_currentScheduleDate;
    return t;
}

double ScheduleScrollCoordinator::dateCollectionOffsetFor(bool forward, int index, double progress) const {
    const double w = m_delegate.dateCellWidth();
    // The index is the day the movement began on. With index 3, 80-point cells, an inset of 160
    // and progress 0.25, forward gives 100, a quarter of the way to day 4; backward gives 20,
    // three quarters of the way to day 2.
    return index * w + (forward ? progress : progress - 1) * w - m_delegate.dateCollectionInset();
}

void ScheduleScrollCoordinator::applyScheduleTransitions() {
    const auto t = scheduleTransitions();
    if (!t)
        return;
    // Taken over even under the lock, which holds back only the strip.
    m_alphas = t->sectionIntensities;
    if (t->dayTransitionProgress > 0 && !m_ignoreTable) {
        m_dateCollectionOffset =
            dateCollectionOffsetFor(t->forward, m_currentIndex, t->dayTransitionProgress);
        m_delegate.handleDateCollectionOffsetUpdate(false);
    } else if (!m_ignoreTable) {
        // Between day changes the strip settles on the table's day, and this date and index become
        // the base of the next transition. The index is read after the strip update because it
        // comes from the offset the delegate reports.
        m_currentScheduleDate = currentScheduleTableDate();
        scrollDateCollectionTo(m_currentScheduleDate);
        m_currentIndex = dateCellIndex(m_delegate.dateCollectionContentX());
    }
    notifyAlphaUpdatesIfNeeded();
}

void ScheduleScrollCoordinator::notifyAlphaUpdatesIfNeeded() {
    if (m_shouldUpdateAlphas)
        m_delegate.handleAlphaUpdates();
}

void ScheduleScrollCoordinator::updateAlphasForCurrentTime() {
    // Leaves m_shouldUpdateAlphas as it is, so the new intensities are stored but announced only
    // if the flag is on.
    updateAlphasFor(m_model.source().clock->now());
}

void ScheduleScrollCoordinator::updateAlphasForScheduleTable() {
    // A movement has ended: the pictures show where it ended, whoever moved the table.
    m_shouldUpdateAlphas = true;
    updateAlphasFor(currentScheduleTableDate());
}

void ScheduleScrollCoordinator::updateAlphasFor(const QDateTime& date) {
    if (!date.isValid()) {
        LOG_ERROR("Unable to determine daySection for date: " + date.toString(Qt::ISODate).toStdString());
        return;
    }
    // Replaces the whole map: one part shows fully, and any fade left half done is gone.
    m_alphas = {{DayParts::partAt(date, m_model.source().zone->deviceZone()), 1.0}};
    notifyAlphaUpdatesIfNeeded();
}

} // namespace ostrel
