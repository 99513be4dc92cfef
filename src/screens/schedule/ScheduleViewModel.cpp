/*
 * Holds a station's programme listings as rows grouped into the sections of a time window, and
 * keeps them current as lookup answers come in. fetchSchedule finds the station, sets the shared
 * zone and hands each answer to updateSchedules, which forms the sections again if the days moved,
 * picks the full or the added list, lets placed rows give way, fills the sections in order and
 * rebuilds the end-time index. Row lists run parallel to the sections, and the headers, days and
 * date cells are caches dropped with them. State changes go out through noteState, row changes
 * through the delegate.
 */
#include "screens/schedule/ScheduleViewModel.h"

#include "foundation/DateUtil.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "screens/schedule/ScheduleCalendar.h"
#include "ui/kit/ContentState.h"
#include "ui/text/Strings.h"

#include <algorithm>
#include <deque>

namespace ostrel {

// The source is kept by reference and must outlive the model. Its clock and zone default to null
// but are dereferenced here already, so both must be set beforehand.
ScheduleViewModel::ScheduleViewModel(ScheduleSource& source, QObject* parent)
    : QObject(parent)
    , m_source(source) {
    const auto [start, end] = scheduleWindow(source);
    m_sections = formSections(start, end, deviceZone());
    m_rows.resize(m_sections.size());
}

std::pair<QDateTime, QDateTime> scheduleWindow(const ScheduleSource& source) {
    const ScheduleSettings settings = source.settings();
    const QDateTime now = source.clock->now();
    const QTimeZone zone = source.zone->scheduleTimeZone();
    // A day counts as 86400 seconds, so across a clock change the local time of an edge shifts
    // with it. The default settings ask for 24 hours before now to 168 hours after, which
    // timeStepWindow then fits to the steps.
    const RoundedDateRange window = DateUtil::timeStepWindow(
        now.addSecs(-static_cast<qint64>(settings.daysPrior) * 86400),
        now.addSecs(static_cast<qint64>(settings.daysAhead) * 86400), settings.stepMinutes, zone,
        TimeStepDefaults{settings.stepMinutes, zone, now});
    return {window.startDate, window.endDate};
}

std::pair<QDateTime, QDateTime> currentWindow(const ScheduleSource& source) {
    const ScheduleSettings settings = source.settings();
    const QDateTime now = source.clock->now();
    const QTimeZone zone = source.zone->scheduleTimeZone();
    const RoundedDateRange window = DateUtil::timeStepWindow(
        now, now, settings.stepMinutes, zone, TimeStepDefaults{settings.stepMinutes, zone, now});
    return {window.startDate, window.endDate};
}

bool ScheduleViewModel::hasRows() const {
    return std::any_of(m_rows.begin(), m_rows.end(), [](const auto& rows) { return !rows.empty(); });
}

const std::vector<ScheduleRow>* ScheduleViewModel::rowViewModels(int section) const {
    if (section < 0 || section >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(section)];
}

const ScheduleRow* ScheduleViewModel::rowViewModel(const IndexPath& path) const {
    const auto* rows = rowViewModels(path.section);
    if (!rows || path.item < 0 || path.item >= static_cast<int>(rows->size()))
        return nullptr;
    return &(*rows)[static_cast<std::size_t>(path.item)];
}

ScheduleRow* ScheduleViewModel::rowViewModel(const IndexPath& path) {
    // as_const picks the const overload; without it this method would call itself endlessly.
    // Casting const away is allowed because the model itself is not const here.
    return const_cast<ScheduleRow*>(std::as_const(*this).rowViewModel(path));
}

const std::map<int, QString>& ScheduleViewModel::sectionHeaders() {
    // Built on first use. An engaged but empty map means that no section has a header, which
    // differs from not built yet.
    if (!m_headers) {
        m_headers.emplace();
        for (std::size_t i = 0; i < m_sections.size(); ++i) {
            const ScheduleDayPart part = m_sections[i].dayPart;
            if (part == ScheduleDayPart::latenight || part == ScheduleDayPart::primetime)
                m_headers->emplace(static_cast<int>(i), sectionHeaderText(part));
        }
    }
    return *m_headers;
}

std::vector<QDateTime> ScheduleViewModel::daysOf(const std::vector<ScheduleTableSection>& sections) const {
    std::vector<QDateTime> days;
    const QDateTime end = scheduleWindow(m_source).second;
    const QTimeZone zone = deviceZone();
    for (const auto& section : sections) {
        // The first cutoff is taken without a check against the window's end. Later ones must fall
        // on another day than the last one kept, so the sections have to come in date order.
        // Cutoffs on the 9th at 17:00, the 9th at 23:00 and the 10th at 05:00 give the first and
        // the third.
        if (days.empty()) {
            days.push_back(section.cutoffDate);
            continue;
        }
        if (ScheduleCalendar::dayOfMonth(section.cutoffDate, zone) !=
                ScheduleCalendar::dayOfMonth(days.back(), zone) &&
            section.cutoffDate <= end)
            days.push_back(section.cutoffDate);
    }
    return days;
}

const std::vector<QDateTime>& ScheduleViewModel::scheduleDays() {
    if (!m_days)
        m_days = daysOf(m_sections);
    return *m_days;
}

int ScheduleViewModel::daysBeforeToday() {
    const QTimeZone zone = deviceZone();
    const QDate today = m_source.clock->now().toTimeZone(zone).date();
    const auto& days = scheduleDays();
    // Whole dates are compared, not times: with days on the 9th, 10th and 11th and today the 10th,
    // the count is 1 at any hour.
    return static_cast<int>(std::count_if(
        days.begin(), days.end(), [&](const QDateTime& day) { return day.toTimeZone(zone).date() < today; }));
}

const std::vector<ScheduleDateCellViewModel>& ScheduleViewModel::dateCells() {
    if (!m_dateCells) {
        m_dateCells.emplace();
        const bool fallback = m_source.zone->usesFallbackStation();
        for (const auto& day : scheduleDays())
            m_dateCells->push_back(ScheduleDateCellViewModel::make(day, fallback, *m_source.zone));
    }
    return *m_dateCells;
}

std::optional<QDateTime> ScheduleViewModel::programmeStartDate(const QDateTime& date) const {
    if (m_byEnd.empty())
        return std::nullopt;
    auto it = m_byEnd.upper_bound(date);
    // Past the last end, the row that ends latest stands in, where indexPath answers none.
    if (it == m_byEnd.end())
        it = std::prev(m_byEnd.end());
    const ScheduleRow* row = rowViewModel(it->second);
    return row ? std::optional(row->startDate) : std::nullopt;
}

std::optional<IndexPath> ScheduleViewModel::indexPath(const QDateTime& date) const {
    // The bound is strict, so an airing is over at its end time: with rows ending at 20:00 and
    // 20:30, asking for 20:00 gives the second.
    const auto it = m_byEnd.upper_bound(date);
    if (it == m_byEnd.end())
        return std::nullopt;
    return it->second;
}

void ScheduleViewModel::replaceSections(std::vector<ScheduleTableSection> sections) {
    m_sections = std::move(sections);
    m_rows.assign(m_sections.size(), {});
    // These three are derived from the old sections and are built again when next asked for. The
    // end index and the placed ids must go too, or lookups would point at removed rows and
    // returning listings would be taken for duplicates.
    m_headers.reset();
    m_dateCells.reset();
    m_days.reset();
    m_byEnd.clear();
    m_populated.clear();
    // The next answer is placed whole, whatever its token.
    m_dataToken = 0;
}

void ScheduleViewModel::reformIfWindowMoved() {
    const auto [start, end] = scheduleWindow(m_source);
    auto sections = formSections(start, end, deviceZone());
    // The list of days decides, not the exact edges: a window that moved by a step but yields the
    // same days keeps its sections and their rows.
    if (daysOf(sections) == scheduleDays())
        return;
    LOG_INFO("The schedule's window moved to new days; its sections are formed again");
    replaceSections(std::move(sections));
    // Sent once the new sections stand but before updateSchedules fills them, so a directly
    // connected listener finds no rows yet.
    emit daysChanged();
}

void ScheduleViewModel::insertDaySeparators(std::vector<ScheduleRow>& rows) const {
    // Separators from an earlier fill are removed first, since added or dropped rows may have
    // changed where a day begins. The rows must already be sorted by start.
    std::erase_if(rows, [](const ScheduleRow& row) { return !row.isListing(); });
    if (rows.empty())
        return;
    const QTimeZone zone = deviceZone();
    int day = ScheduleCalendar::dayOfMonth(rows.front().startDate, zone);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int rowDay = ScheduleCalendar::dayOfMonth(rows[i].startDate, zone);
        if (rowDay == day)
            continue;
        // The insertion moves the current row to i + 1, so the index steps over the separator and
        // the loop goes on behind that row. The first row gets no separator: starts on the 9th,
        // 9th and 10th become row, row, separator, row.
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i),
                    ScheduleRow::daySeparator(ScheduleCalendar::startOfDay(rows[i].startDate, zone)));
        ++i;
        day = rowDay;
    }
}

// Takes from the front of the listings those that start at or before the section's cutoff, and
// leaves the rest for the next section. This needs ascending listings and sections filled in
// ascending order; what starts after the last cutoff is not placed. With cutoffs at 17:00 and
// 23:00, a 17:00 start goes to the first section and a 17:30 start to the second. Returns whether
// a row was added.
bool ScheduleViewModel::fillSection(int index, std::vector<ScheduleListing>& listings, bool live) {
    const auto& section = m_sections[static_cast<std::size_t>(index)];
    auto& rows = m_rows[static_cast<std::size_t>(index)];
    const QTimeZone printed = m_source.zone->scheduleTimeZone();
    const bool liveEnabled = m_source.settings().liveEnabled;
    const QDateTime now = m_source.clock->now();
    bool changed = false;
    std::size_t taken = 0;
    while (taken < listings.size() && !(section.cutoffDate < listings[taken].startDate)) {
        ScheduleRow row = ScheduleRow::listing(section.dayPart, listings[taken], printed, liveEnabled);
        ++taken;
        // An id already placed in any section is passed over, but it still counts as taken and so
        // does not reach the next section.
        if (std::find(m_populated.begin(), m_populated.end(), row.scheduleID) != m_populated.end())
            continue;
        row.updateLiveState(live, now);
        // The id is copied before the row is moved from on the next line.
        m_populated.push_back(row.scheduleID);
        rows.push_back(std::move(row));
        changed = true;
    }
    listings.erase(listings.begin(), listings.begin() + static_cast<std::ptrdiff_t>(taken));
    // Added rows stand behind the older ones until this sort; rows with equal starts keep their
    // order of arrival.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ScheduleRow& a, const ScheduleRow& b) { return a.startDate < b.startDate; });
    insertDaySeparators(rows);
    // Numbered last, because sorting and separators both shift the item positions. This also runs
    // when nothing was added, which corrects the paths after yieldToNewer dropped a row.
    for (std::size_t item = 0; item < rows.size(); ++item)
        rows[item].indexPath = IndexPath{index, static_cast<int>(item)};
    return changed;
}

void ScheduleViewModel::indexEndDates() {
    m_byEnd.clear();
    // Where two rows end at the same moment, the later one in table order takes the entry.
    for (const auto& rows : m_rows)
        for (const auto& row : rows)
            if (row.isListing() && row.indexPath)
                m_byEnd[row.endDate] = *row.indexPath;
}

std::vector<int> ScheduleViewModel::yieldToNewer(const std::vector<ScheduleListing>& listings) {
    std::vector<int> touched;
    if (listings.empty())
        return touched;
    for (int s = 0; s < static_cast<int>(m_rows.size()); ++s) {
        auto& rows = m_rows[static_cast<std::size_t>(s)];
        bool changed = false;
        for (auto it = rows.begin(); it != rows.end();) {
            if (!it->isListing()) {
                ++it;
                continue;
            }
            // The listings are few against the rows, and in start order: the first that ends
            // after this row starts is the only one that can start inside it first.
            const auto newer = std::find_if(listings.begin(), listings.end(), [&](const ScheduleListing& l) {
                // Both comparisons are strict, so back-to-back airings do not clash. Against a row
                // from 20:00 to 21:00, a listing from 20:30 to 21:30 cuts the row to end at 20:30,
                // one from 19:30 to 20:30 drops it, and one that starts at 21:00 leaves it alone.
                return l.id != it->scheduleID && l.startDate < it->endDate && it->startDate < l.endDate;
            });
            if (newer == listings.end()) {
                ++it;
                continue;
            }
            changed = true;
            if (newer->startDate <= it->startDate) {
                LOG_ERROR("Dropping schedule " + it->scheduleID.toStdString() + ": " +
                          newer->id.toStdString() + " now airs at its time");
                // Forgetting the id lets a listing that carries it be placed again; otherwise
                // fillSection would skip it as a duplicate.
                std::erase(m_populated, it->scheduleID);
                it = rows.erase(it);
            } else {
                LOG_ERROR("Cutting schedule " + it->scheduleID.toStdString() + " short where " +
                          newer->id.toStdString() + " now starts");
                it->endDate = newer->startDate;
                ++it;
            }
        }
        if (changed)
            touched.push_back(s);
    }
    return touched;
}

void ScheduleViewModel::updateSchedules(ScheduleAnswer answer) {
    const bool live = m_source.liveVideoAvailable();
    const std::int64_t before = m_dataToken;
    reformIfWindowMoved();
    // Replacing the sections resets the token to 0, so a changed token here tells that the window
    // moved.
    bool replaced = before != m_dataToken;
    std::vector<ScheduleListing> listings;
    if (answer.requestToken != m_dataToken) {
        m_dataToken = answer.requestToken;
        for (auto& rows : m_rows)
            rows.clear();
        m_populated.clear();
        listings = std::move(answer.all);
        replaced = true;
    } else {
        listings = std::move(answer.updated);
    }
    listings = sanitizedListings(std::move(listings));
    // Filters what comes in, not the rows already placed. A listing that ends exactly at this time
    // is left out.
    if (m_shownFrom.isValid())
        std::erase_if(listings, [this](const ScheduleListing& l) { return l.endDate <= m_shownFrom; });
    // Listings already placed yield to those of a later answer of the same data set.
    std::vector<int> touched = replaced ? std::vector<int>{} : yieldToNewer(listings);
    LOG_DEBUG("Placing " + std::to_string(listings.size()) + " schedules of data set " +
              std::to_string(m_dataToken) + (replaced ? " anew" : ""));
    std::vector<int> changed;
    // fillSection stands first in the condition so that it runs for each section, touched or not;
    // behind the search, short-circuiting would skip it for touched ones and leave their
    // separators and paths stale.
    for (int i = 0; i < static_cast<int>(m_sections.size()); ++i)
        if (fillSection(i, listings, live) || std::find(touched.begin(), touched.end(), i) != touched.end())
            changed.push_back(i);
    // Has to wait until all sections are filled, as the index stores their final paths and cut end
    // times.
    indexEndDates();
    ++m_revision;
    // An answer that is neither fresh nor last and leaves no rows does not end the loading, so an
    // empty stored copy does not flash the empty state before fresh data comes.
    if (answer.firstUpdateWithFreshData || answer.lastUpdate || hasRows())
        finishLoading(EmptyReason::noListings, false);
    else
        noteState();
    if (m_delegate)
        m_delegate->scheduleDidUpdate(*this, changed, answer.firstUpdateWithFreshData, answer.lastUpdate,
                                      replaced);
}

void ScheduleViewModel::lookupFailed(const AppError& error) {
    Log::error(error);
    ++m_revision;
    finishLoading(EmptyReason::none, true);
    if (m_delegate)
        m_delegate->scheduleDidUpdate(*this, {}, true, true, false);
}

void ScheduleViewModel::noStation() {
    LOG_INFO("No local station is known; the schedule shows what it has");
    ++m_revision;
    finishLoading(EmptyReason::noStation, false);
    if (m_delegate)
        m_delegate->scheduleDidUpdate(*this, {}, true, true, false);
}

void ScheduleViewModel::finishLoading(EmptyReason reason, bool failed) {
    m_answered = true;
    m_failed = failed;
    // Rows outrank the reason, and state() ranks them above a failure too: a failed lookup over a
    // filled schedule still shows as ready.
    m_emptyReason = hasRows() ? EmptyReason::none : reason;
    noteState();
}

void ScheduleViewModel::noteState() {
    // The reason is part of the comparison because the state can stay empty while the reason goes
    // from no station to no listings, which changes the title and message.
    const auto now = std::pair{state(), m_emptyReason};
    if (now == m_reported)
        return;
    m_reported = now;
    emit stateChanged();
}

QString ScheduleViewModel::emptyTitle() const {
    return Strings::text(m_emptyReason == EmptyReason::noStation
                             ? QStringLiteral("Schedule-Empty-NoStation-Title")
                             : QStringLiteral("Schedule-Empty-NoListings-Title"));
}

QString ScheduleViewModel::emptyMessage() const {
    return Strings::text(m_emptyReason == EmptyReason::noStation
                             ? QStringLiteral("Schedule-Empty-NoStation-Message")
                             : QStringLiteral("Schedule-Empty-NoListings-Message"));
}

ContentState::Value ScheduleViewModel::state() const {
    if (hasRows())
        return ContentState::Ready;
    if (!m_answered)
        return ContentState::Loading;
    return m_failed ? ContentState::Failed : ContentState::Empty;
}

void fetchSchedule(ScheduleSource& source, ScheduleViewModel* model,
                   std::optional<std::pair<QDateTime, QDateTime>> range, std::function<void()> completion) {
    // The model, while it stands; the answers for one that has gone are dropped.
    const auto alive = model ? std::optional(model->lifetime()) : std::nullopt;
    // Gives null both when no model was passed and when it has gone since; hadModel tells the two
    // apart in the callbacks.
    const auto target = [model, alive]() -> ScheduleViewModel* {
        return alive && alive->alive() ? model : nullptr;
    };
    const bool hadModel = model != nullptr;
    ScheduleSource* s = &source;
    source.refreshStation([s, target, hadModel, range, completion](std::optional<ScheduleStation> station) {
        // A model that has gone ends the fetch here, without a lookup and without the completion.
        if (hadModel && !target())
            return;
        if (!station) {
            if (ScheduleViewModel* m = target())
                m->noStation();
            if (completion)
                completion();
            return;
        }
        const ScheduleSettings settings = s->settings();
        // Must come before the window and the lookup's zone are read below, since both follow this
        // flag. The zone object is shared, so the switch reaches other schedules as well.
        s->zone->setUsesFallbackStation(
            !station->hasTveRights && QString::fromStdString(station->callsign)
                                              .compare(settings.fallbackCallsign, Qt::CaseInsensitive) == 0);
        auto window = range;
        if (!window || settings.liveHasFullSchedule)
            window = scheduleWindow(*s);
        // Both callbacks share this one wrapper, as a lookup may answer several times or fail
        // after an answer.
        auto finish = firstAnswer(completion);
        s->lookup(
            station->callsign, window->first, window->second, s->zone->scheduleTimeZone(),
            [target, hadModel, finish](ScheduleAnswer answer) {
                // Read now because the answer is moved into the model below.
                const bool fresh = answer.firstUpdateWithFreshData;
                if (ScheduleViewModel* m = target())
                    m->updateSchedules(std::move(answer));
                else if (hadModel)
                    return;
                // Runs after the rows are placed, so the completion sees them in the model.
                if (fresh)
                    finish();
            },
            [target, hadModel, finish](const AppError& error) {
                // The model logs the error itself; without one it is logged here.
                if (ScheduleViewModel* m = target())
                    m->lookupFailed(error);
                else if (!hadModel)
                    Log::error(error);
                finish();
            });
    });
}

} // namespace ostrel
