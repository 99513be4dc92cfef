#pragma once

#include "store/Context.h"

namespace ostrel {

/// A programme or a series.
struct Program {
    RowId row = 0;
    std::optional<std::string> id, title, longDescription;
    static const Entity<Program>& entity();
};

/// One airing of a station's schedule.
struct Schedule {
    RowId row = 0;
    std::optional<std::string> id;
    std::optional<double> startTime, endTime;
    std::optional<std::string> rating;
    std::optional<bool> audioDescription;
    std::optional<RowId> program, series;
    static const Entity<Schedule>& entity();
    /// The programme's title, else the series', else "To Be Announced".
    std::string programTitle(Context& c) const;
};

/// A station's stored schedule for one requested range.
struct ScheduleList {
    RowId row = 0;
    std::optional<std::string> stationCallsign;
    std::optional<double> startTime, endTime, timestamp;
    std::optional<bool> complete;
    static const Entity<ScheduleList>& entity();
    static const Link& allListings();
    static const Link& updatedListings();
};

} // namespace ostrel
