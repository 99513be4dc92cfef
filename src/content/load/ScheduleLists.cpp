#include "content/load/ScheduleLists.h"

#include "content/build/RecordBuilders.h"
#include "content/load/CachedLoad.h"
#include "foundation/DateUtil.h"
#include "foundation/ErrorDefinitions.h"

#include <cmath>

namespace ostrel::ScheduleLists {

using AllErrorDefinitions::dataModelError;

namespace {

std::optional<RowId> program(Context& c, const RelationshipDTO& relationship,
                             const ById<ProgramDTO>& programs) {
    for (const auto& datum : relationship.data)
        if (auto it = programs.find(datum.id); it != programs.end()) {
            Program p{0, it->second.id, it->second.title, it->second.longDescription};
            c.insert(p);
            return p.row;
        }
    return std::nullopt;
}

Schedule listing(Context& c, const ScheduleDTO& dto, const ById<ProgramDTO>& programs) {
    Schedule s{0,
               dto.id,
               DateUtil::timestampOf(dto.startTime),
               DateUtil::timestampOf(dto.endTime),
               dto.rating,
               dto.audioDescription};
    if (dto.relationships) {
        if (auto it = dto.relationships->find("program"); it != dto.relationships->end())
            s.program = program(c, it->second, programs);
        if (auto it = dto.relationships->find("series"); it != dto.relationships->end())
            s.series = program(c, it->second, programs);
    }
    c.insert(s);
    return s;
}

Filter listFilter(const std::string& station, double start, double end) {
    return Filter::of<ScheduleList>()
        .eq("stationCallsign", station)
        .eq("startTime", start)
        .eq("endTime", end);
}

} // namespace

std::vector<Schedule> allListings(Context& c, const ScheduleList& list) {
    return c.memberRecords<Schedule>(ScheduleList::allListings(), list.row);
}

void configure(Context& c, ScheduleList& list, const std::string& station, double start, double end,
               double requestDate, bool complete, const std::vector<ScheduleDTO>& schedules,
               const ById<ProgramDTO>& programs, double minimumStartDifference) {
    list.stationCallsign = station;
    list.startTime = start;
    list.endTime = end;
    list.timestamp = requestDate;
    list.complete = complete;
    auto old = allListings(c, list);
    std::vector<Schedule> fresh;
    std::optional<double> previous;
    for (const auto& dto : schedules) {
        const double startTime = DateUtil::timestampOf(dto.startTime);
        if (startTime == end)
            continue;
        if (startTime <= 0) {
            LOG_ERROR("Discarding schedule entry because its startTime is 0");
            continue;
        }
        if (previous && std::fabs(startTime - *previous) < minimumStartDifference) {
            LOG_ERROR("Discarding schedule entry because its startTime is within " +
                      std::to_string(minimumStartDifference) + "s of the previous startTime");
            continue;
        }
        fresh.push_back(listing(c, dto, programs));
        previous = startTime;
    }
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const Schedule& a, const Schedule& b) { return a.startTime < b.startTime; });
    // Merged by start time: a window that overlaps what the list holds adds what is new and
    // drops only the listings it already has (same id and start).
    std::vector<Schedule> all = old, updated;
    for (const auto& s : fresh) {
        const bool held = std::any_of(old.begin(), old.end(), [&](const Schedule& o) {
            return o.id == s.id && o.startTime == s.startTime;
        });
        if (held) {
            c.remove<Schedule>(s.row);
            continue;
        }
        all.push_back(s);
        updated.push_back(s);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Schedule& a, const Schedule& b) { return a.startTime < b.startTime; });
    auto rows = [](const std::vector<Schedule>& v) {
        std::vector<RowId> out;
        out.reserve(v.size());
        for (const auto& s : v)
            out.push_back(s.row);
        return out;
    };
    c.setMembers(ScheduleList::allListings(), list.row, rows(all));
    c.setMembers(ScheduleList::updatedListings(), list.row, rows(updated));
}

namespace {

using Listings = std::vector<Schedule>;

/// The newest complete list stored for the range; lists whose load never finished go once
/// they expire.
std::optional<std::pair<ResponseData<Listings>, double>>
storedListings(ContentEnvironment& e, const std::string& station, double start, double end) {
    e.records().read<ScheduleList>(listFilter(station, start, end), std::nullopt, true);
    auto copy = e.records().readFirst<ScheduleList>(
        listFilter(station, start, end).eq("complete", std::int64_t(1)), Sort{"timestamp", false}, true);
    if (!copy)
        return std::nullopt;
    ResponseData<Listings> r{Listings{}, allListings(e.records().store().mainContext(), *copy), true, true,
                             static_cast<std::int64_t>(*copy->timestamp)};
    return std::pair{r, *copy->timestamp};
}

/// The windows the content API is asked for, a few days each.
std::vector<DateRange> requestRanges(ContentEnvironment& e, const QDateTime& from, const QDateTime& to,
                                     const std::optional<QTimeZone>& timeZone) {
    const auto settings = e.settings();
    const auto windows = DateUtil::timeStepWindows(
        from, to, settings.scheduleDaysPerRequest * 86400.0, settings.timeStepMinutesSchedule, timeZone,
        {settings.timeStepMinutesSchedule, timeZone.value_or(QTimeZone::systemTimeZone()), e.clock().now()});
    std::vector<DateRange> ranges;
    ranges.reserve(windows.size());
    for (const auto& w : windows)
        ranges.push_back({w.startDate, w.endDate});
    return ranges;
}

/// One fetch of a range, whose windows are stored one after the other.
struct WindowFetch {
    PageAnswers<Listings> answers;
    ContentEnvironment* e;
    std::string station;
    double start = 0, end = 0, requestDate = 0, minimumStartDifference = 0;
};

void answerSaved(WindowFetch& f, const ScheduleWindow& w, const Result<std::optional<ScheduleList>>& saved) {
    if (!saved.ok() || !saved.value())
        return f.answers.fail(dataModelError.makeError("Unable to save Schedules"));
    auto& main = f.e->records().store().mainContext();
    ResponseData<Listings> r{
        main.memberRecords<Schedule>(ScheduleList::updatedListings(), saved.value()->row),
        allListings(main, *saved.value()), f.answers.first, w.complete,
        static_cast<std::int64_t>(f.requestDate)};
    LOG_INFO("returning fresh ScheduleList: timestamp=" +
             std::to_string(static_cast<std::int64_t>(f.requestDate)));
    f.answers.answer(r, w.complete);
}

void storeWindow(const std::shared_ptr<WindowFetch>& f, std::shared_ptr<ScheduleWindow> w,
                 std::function<void()> next) {
    ContentEnvironment* e = f->e;
    e->records().save<ScheduleList>(
        listFilter(f->station, f->start, f->end).eq("timestamp", f->requestDate), false,
        [f, w](ScheduleList& list, Context& c) {
            configure(c, list, f->station, f->start, f->end, f->requestDate, w->complete, w->schedules,
                      w->programs, f->minimumStartDifference);
        },
        [f, w, next](Result<std::optional<ScheduleList>> saved) {
            answerSaved(*f, *w, saved);
            next();
        },
        e);
}

void fetchListings(ContentEnvironment* e, const ModelRequest& key, const std::string& station,
                   const QDateTime& from, const QDateTime& to, const std::optional<QTimeZone>& timeZone) {
    auto fetch =
        std::make_shared<WindowFetch>(WindowFetch{{e->scheduleQueue, key},
                                                  e,
                                                  station,
                                                  DateUtil::timestampOf(from),
                                                  DateUtil::timestampOf(to),
                                                  e->now(),
                                                  e->settings().scheduleMinimumStartTimeDifferenceSeconds});
    std::shared_ptr<PageAnswers<Listings>> answers(fetch, &fetch->answers);
    auto sequence = std::make_shared<Sequence>();
    e->services().schedules->getSchedule(
        station, requestRanges(*e, from, to, timeZone),
        e->lifetime().bind([fetch, answers, sequence](Result<ScheduleWindow> window) {
            if (!window.ok())
                return PageAnswers<Listings>::addFailure(
                    *sequence, answers, dataModelError.makeError(std::nullopt, {}, window.error()));
            auto w = std::make_shared<ScheduleWindow>(std::move(window).value());
            PageAnswers<Listings>::addPage(*sequence, answers,
                                           [fetch, w](auto next) { storeWindow(fetch, w, std::move(next)); });
        }));
}

} // namespace

void schedulesFor(ContentEnvironment& env, const std::string& station, const QDateTime& from,
                  const QDateTime& to, std::optional<QTimeZone> timeZone, Handler onSuccess,
                  std::function<void(const AppError&)> onFailure) {
    const double start = DateUtil::timestampOf(from), end = DateUtil::timestampOf(to);
    const ModelRequest key{
        "ScheduleList",
        "schedulesFor(station:dateRange:timezone:appContext:onSuccess:onFailure:)",
        {station, start, end, timeZone ? RequestParam(timeZone->id().toStdString()) : RequestParam()}};
    auto handler = std::make_shared<ResponseHandler<Listings>>(
        [onSuccess, onFailure](const ResponseData<Listings>& r) {
            if (!r.all)
                return onFailure(dataModelError.makeError("No schedule models returned"));
            onSuccess(r.updated.value_or(Listings{}), *r.all, r.firstUpdateWithFreshData, r.lastUpdate,
                      r.requestToken);
        },
        onFailure);
    auto* e = &env;
    CachedLoad<Listings> load{
        env.scheduleQueue,
        key,
        "ScheduleList",
        [e, station, start, end] { return storedListings(*e, station, start, end); },
        [e] { return e->settings().cacheRefreshSeconds; },
        [e] { return e->now(); },
        [e, key, station, from, to, timeZone] { fetchListings(e, key, station, from, to, timeZone); }};
    // An open schedule shows the refreshed listings, not only the next one opened.
    load.answersAgainWhenRefreshed = true;
    load.run(handler);
}

} // namespace ostrel::ScheduleLists
