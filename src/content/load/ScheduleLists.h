#pragma once

#include "content/ContentEnvironment.h"

#include <QTimeZone>

namespace ostrel::ScheduleLists {

/// Adds one window's listings to a station's list: listings too close to the one before are
/// dropped, and the list stays in start-time order without repeating a listing it holds.
void configure(Context& c, ScheduleList& list, const std::string& station, double start, double end,
               double requestDate, bool complete, const std::vector<ScheduleDTO>& schedules,
               const ById<ProgramDTO>& programs, double minimumStartDifference);
std::vector<Schedule> allListings(Context& c, const ScheduleList& list);

using Handler = std::function<void(std::vector<Schedule> updated, std::vector<Schedule> all, bool firstUpdate,
                                   bool last, std::int64_t requestToken)>;
/// A station's schedule for a range: the newest complete stored list first, else the content
/// API's, window by window.
void schedulesFor(ContentEnvironment& env, const std::string& station, const QDateTime& from,
                  const QDateTime& to, std::optional<QTimeZone> timeZone, Handler onSuccess,
                  std::function<void(const AppError&)> onFailure);

} // namespace ostrel::ScheduleLists
