/*
 * Fetches a station's schedule as a chain of requests, one for each date window, in the order the
 * caller listed them. The completion of one request hands over its result and then starts the next
 * with a shorter list. Progress lives only in the values those handlers capture, so separate calls
 * do not disturb each other. The first failed window is handed over as an error and ends the
 * chain, and so does closing the adapter.
 */
#include "api/ContentApiPipeline.h"

namespace ostrel {

void ContentApiAdapter::getSchedule(const std::string& stationCallsign, std::vector<DateRange> windows,
                                    PageHandler<ScheduleWindow> onWindow) {
    // scheduleWindow takes the front of the list and so needs at least one window. An empty list
    // is answered here, before the call returns.
    if (windows.empty()) {
        onWindow(ScheduleWindow{{}, {}, true});
        return;
    }
    scheduleWindow(m_shared, stationCallsign, std::move(windows), std::move(onWindow));
}

void ContentApiAdapter::scheduleWindow(const std::shared_ptr<Shared>& shared, const std::string& callsign,
                                       std::vector<DateRange> windows, PageHandler<ScheduleWindow> onWindow) {
    const ContentApiSettings settings = shared->settings();
    const DateRange window = windows.front();
    std::vector<DateRange> remaining(windows.begin() + 1, windows.end());
    // Whole seconds, cut toward zero; the end bound is the last whole second before the end.
    const qint64 start = window.start.toMSecsSinceEpoch() / 1000;
    // A window from 3,600,000 ms to 7,200,000 ms asks for 3600 to 7199, so a program starting at
    // 7200 belongs to the window that begins there and is not asked for twice.
    const qint64 end = window.end.toMSecsSinceEpoch() / 1000 - 1;
    const Json query = {{"fields[schedules]", ScheduleDTO::fields},
                        {"fields[programs]", ProgramDTO::fields},
                        {"sort", "startTime"},
                        {"filter[startTime][operator]", "BETWEEN"},
                        {"filter[startTime][value][0]", start},
                        {"filter[startTime][value][1]", end},
                        {"filter[station.callSign]", settings.isSiblingBrand ? callsign : callsign + "-TV"},
                        {"include", "series,program"},
                        {"page[size]", settings.schedulePageSize}};
    auto url = endpoint(settings, settings.useMockServices ? "schedule" : "schedules",
                        std::source_location::current());
    // Three windows leave 2, 1 and then 0 remaining, so only the last answer is marked complete.
    const bool complete = remaining.empty();
    std::weak_ptr<Shared> weak = shared;
    read<ScheduleWindow>(
        shared, url, query, ParseFailure::wrapped,
        [complete](JsonApiParser& parser) -> Result<ScheduleWindow> {
            auto schedules = parser.parseSchedules();
            if (!schedules)
                return schedules.error();
            auto programs = parser.parseIncludedPrograms();
            if (!programs)
                return programs.error();
            return ScheduleWindow{std::move(schedules).value(), std::move(programs).value(), complete};
        },
        // Runs on the GUI thread: the next window is asked for only after this one is handed over.
        [weak, callsign, remaining, onWindow](const Result<ScheduleWindow>& result) {
            const bool more = result.ok() && !remaining.empty();
            onWindow(result);
            if (more) {
                // Checked after the handover, because onWindow may itself have led to the adapter
                // being closed.
                if (auto alive = ifOpen(weak))
                    scheduleWindow(alive, callsign, remaining, onWindow);
            }
        });
}

} // namespace ostrel
