#pragma once

#include "foundation/AppError.h"
#include "foundation/LifetimeGuard.h"
#include "screens/schedule/ScheduleDayPart.h"
#include "screens/schedule/ScheduleRows.h"
#include "screens/schedule/ScheduleZone.h"
#include "ui/kit/ContentState.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Clock;
class ScheduleViewModel;

/// The configuration the schedule reads each time it loads.
struct ScheduleSettings {
    int daysPrior = 1;
    int daysAhead = 7;
    int stepMinutes = 30;
    /// Every load takes the whole default window, also where a range was asked.
    bool liveHasFullSchedule = false;
    QString fallbackCallsign;
    bool liveEnabled = true;
};

/// The local station as the schedule needs it.
struct ScheduleStation {
    std::string callsign;
    bool hasTveRights = false;
};

/// One answer of the station's schedule lookup; the lists are in ascending start time.
struct ScheduleAnswer {
    std::vector<ScheduleListing> updated, all;
    bool firstUpdateWithFreshData = false;
    bool lastUpdate = false;
    std::int64_t requestToken = 0;
};

/// Where the schedule comes from: the local station, then its stored and fetched listings. The
/// app fills it; tests fill their own.
struct ScheduleSource {
    using Lookup = std::function<void(const std::string& callsign, const QDateTime& from, const QDateTime& to,
                                      const QTimeZone& zone, std::function<void(ScheduleAnswer)> answer,
                                      std::function<void(const AppError&)> failed)>;
    /// Looks the local station up again; none when there is none or the lookup failed.
    std::function<void(std::function<void(std::optional<ScheduleStation>)>)> refreshStation;
    /// May answer more than once: a stored copy, then fresh data.
    Lookup lookup;
    /// The station at the device's location carries the stream and the location is known.
    std::function<bool()> liveVideoAvailable = [] { return false; };
    std::function<ScheduleSettings()> settings = [] { return ScheduleSettings{}; };
    Clock* clock = nullptr;
    /// Shared by every schedule of the app.
    ScheduleZone* zone = nullptr;
};

/// What a schedule display answers its model.
class ScheduleViewModelDelegate {
public:
    virtual ~ScheduleViewModelDelegate() = default;
    /// Rows collapse to a fixed height, one expanded at a time.
    virtual bool cellsAreCollapsable() const = 0;
    virtual std::optional<IndexPath> expandedIndexPath() const = 0;
    /// After every answer: the sections that gained rows (ascending), the answer's flags, and
    /// whether every section was replaced (a new data set or a new window), which asks for a
    /// full reload.
    virtual void scheduleDidUpdate(ScheduleViewModel& model, const std::vector<int>& sections,
                                   bool firstUpdateWithFreshData, bool animated, bool replacedAll) = 0;
};

/// The station's schedule for a window of days, placed into day-part sections with day
/// separators and section headers, the list of days for the date strip, and lookups from a time
/// to a row. One delegate hears of every change.
class ScheduleViewModel : public QObject {
    Q_OBJECT

public:
    enum class EmptyReason { none, noStation, noListings };

    explicit ScheduleViewModel(ScheduleSource& source, QObject* parent = nullptr);

    ScheduleSource& source() const { return m_source; }
    /// Stands while the model does, for answers that fill it from outside (`fetchSchedule`).
    LifetimeGuard::Token lifetime() const { return m_lifetime.token(); }
    void setDelegate(ScheduleViewModelDelegate* delegate) { m_delegate = delegate; }
    ScheduleViewModelDelegate* delegate() const { return m_delegate; }
    /// As asked by the rows: the delegate's answer, true without one.
    bool cellsAreCollapsable() const { return m_delegate ? m_delegate->cellsAreCollapsable() : true; }

    const std::vector<ScheduleTableSection>& tableSections() const { return m_sections; }
    const std::vector<std::vector<ScheduleRow>>& tableRows() const { return m_rows; }
    bool hasRows() const;
    /// None for a section or item out of range.
    const std::vector<ScheduleRow>* rowViewModels(int section) const;
    ScheduleRow* rowViewModel(const IndexPath& path);
    const ScheduleRow* rowViewModel(const IndexPath& path) const;
    /// Headers of the late-night and primetime sections, by section index.
    const std::map<int, QString>& sectionHeaders();
    /// One date per day of the window, the first section cutoff that falls on it.
    const std::vector<QDateTime>& scheduleDays();
    /// How many of those days come before today. Usually the days the window reaches back, but
    /// none in the day's last hour: the window then opens with a late night that ends today.
    int daysBeforeToday();
    const std::vector<ScheduleDateCellViewModel>& dateCells();
    /// The start of the airing at `date`, else of the last airing; none without rows.
    std::optional<QDateTime> programmeStartDate(const QDateTime& date) const;
    /// The row airing at `date`, whatever day it ends; none when no airing ends after it.
    std::optional<IndexPath> indexPath(const QDateTime& date) const;

    /// Listings that have ended by `from` are not placed; none shows every listing.
    void setShownFrom(const QDateTime& from) { m_shownFrom = from; }
    /// Places one answer: a new token replaces every row with `all`, the current one adds `updated`.
    void updateSchedules(ScheduleAnswer answer);
    /// The lookup failed: the rows stay, the loading ends.
    void lookupFailed(const AppError& error);
    /// No local station is known: the loading ends with what is shown.
    void noStation();

    /// Ready with rows, loading until the first answer, then empty or failed.
    ContentState::Value state() const;
    EmptyReason emptyReason() const { return m_emptyReason; }
    /// The title and message of the empty state, which say why it is empty.
    QString emptyTitle() const;
    QString emptyMessage() const;
    std::int64_t dataToken() const { return m_dataToken; }
    /// Counts the answers placed, so that a display that was not the delegate for a while can
    /// tell that it missed some.
    std::uint64_t revision() const { return m_revision; }

signals:
    void stateChanged();
    /// The days of the window changed: the strip and the table load again.
    void daysChanged();

private:
    void reformIfWindowMoved();
    void replaceSections(std::vector<ScheduleTableSection> sections);
    bool fillSection(int index, std::vector<ScheduleListing>& listings, bool live);
    void insertDaySeparators(std::vector<ScheduleRow>& rows) const;
    void indexEndDates();
    /// Rows that a newer answer's listings overlap are cut short where those start, or dropped
    /// when those start at or before them; answers the sections touched.
    std::vector<int> yieldToNewer(const std::vector<ScheduleListing>& listings);
    std::vector<QDateTime> daysOf(const std::vector<ScheduleTableSection>& sections) const;
    void finishLoading(EmptyReason reason, bool failed);
    /// Tells of a state that differs from the one last told.
    void noteState();
    QTimeZone deviceZone() const { return m_source.zone->deviceZone(); }

    ScheduleSource& m_source;
    ScheduleViewModelDelegate* m_delegate = nullptr;
    std::vector<ScheduleTableSection> m_sections;
    std::vector<std::vector<ScheduleRow>> m_rows;
    std::vector<QString> m_populated;
    std::int64_t m_dataToken = 0;
    std::optional<std::map<int, QString>> m_headers;
    std::optional<std::vector<QDateTime>> m_days;
    std::optional<std::vector<ScheduleDateCellViewModel>> m_dateCells;
    /// Each listing row by the end of its airing.
    std::map<QDateTime, IndexPath> m_byEnd;
    std::uint64_t m_revision = 0;
    QDateTime m_shownFrom;
    bool m_answered = false;
    bool m_failed = false;
    EmptyReason m_emptyReason = EmptyReason::none;
    std::pair<ContentState::Value, EmptyReason> m_reported{ContentState::Loading, EmptyReason::none};
    LifetimeGuard m_lifetime;
};

/// The default window: days before and after now on schedule time steps, in the schedule zone.
std::pair<QDateTime, QDateTime> scheduleWindow(const ScheduleSource& source);
/// The step-aligned window in the schedule zone that holds now.
std::pair<QDateTime, QDateTime> currentWindow(const ScheduleSource& source);

/// Refreshes the local station, then looks its schedule up for `range` (the default window when
/// none, or always when the configuration asks for the whole schedule) and places every answer in
/// `model`. Without a model it only warms the stored schedule. `completion` runs with the first
/// fresh answer, a failure, or when no station is known.
void fetchSchedule(ScheduleSource& source, ScheduleViewModel* model,
                   std::optional<std::pair<QDateTime, QDateTime>> range = std::nullopt,
                   std::function<void()> completion = {});

} // namespace ostrel
