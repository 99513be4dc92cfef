/*
 * Builds the lookup through which the schedule screen gets its airings from the store. The lookup
 * passes the request's station, period and zone to ScheduleLists and converts the records of each
 * answer into plain listings, with the titles and descriptions already resolved through the
 * store's main context. The update flags and the request token go through unchanged.
 */
#include "screens/schedule/StoredSchedule.h"

#include "content/ContentEnvironment.h"
#include "content/load/ScheduleLists.h"
#include "content/model/Schedules.h"
#include "foundation/DateUtil.h"

namespace ostrel {

namespace {

QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

/// One stored airing as the schedule reads it: the programme's and the series' titles and
/// descriptions looked up once.
ScheduleListing listingOf(Context& c, const Schedule& s) {
    ScheduleListing l;
    l.id = text(s.id);
    // A record without a start or end time leaves that date as the listing's default.
    if (s.startTime)
        l.startDate = DateUtil::dateFromTimestamp(*s.startTime);
    if (s.endTime)
        l.endDate = DateUtil::dateFromTimestamp(*s.endTime);
    l.programTitle = QString::fromStdString(s.programTitle(c));
    l.rating = s.rating ? std::optional(QString::fromStdString(*s.rating)) : std::nullopt;
    l.audioDescription = s.audioDescription.value_or(false);
    // The link and the record it names can each be absent; the texts then keep their defaults. A
    // found record without a title gives a null string.
    if (s.program)
        if (auto p = c.get<Program>(*s.program)) {
            l.programmeTitle = text(p->title);
            l.programmeDescription = text(p->longDescription);
        }
    if (s.series)
        if (auto p = c.get<Program>(*s.series)) {
            l.seriesTitle = text(p->title);
            l.seriesDescription = text(p->longDescription);
        }
    return l;
}

} // namespace

ScheduleSource::Lookup storedScheduleLookup(ContentEnvironment& env) {
    // The lookup and the answers still on their way hold env by reference, so env must outlive
    // them. The answer callback is captured by copy, so it stays usable after this call has
    // returned.
    return
        [&env](const std::string& callsign, const QDateTime& from, const QDateTime& to, const QTimeZone& zone,
               std::function<void(ScheduleAnswer)> answer, std::function<void(const AppError&)> failed) {
            ScheduleLists::schedulesFor(
                env, callsign, from, to, zone,
                [&env, answer](std::vector<Schedule> updated, std::vector<Schedule> all, bool first,
                               bool last, std::int64_t token) {
                    Context& c = env.records().store().mainContext();
                    ScheduleAnswer a;
                    a.firstUpdateWithFreshData = first;
                    a.lastUpdate = last;
                    a.requestToken = token;
                    for (const auto& s : updated)
                        a.updated.push_back(listingOf(c, s));
                    for (const auto& s : all)
                        a.all.push_back(listingOf(c, s));
                    answer(std::move(a));
                },
                failed);
        };
}

} // namespace ostrel
