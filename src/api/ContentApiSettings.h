#pragma once

#include <QTimeZone>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// The configuration values the content API operations read. Read afresh for every request,
/// so a new remote configuration takes effect with the next one.
struct ContentApiSettings {
    std::string baseUrl;                          // "vorn_api_url"
    bool useMockServices = false;                 // "should_use_mock_wexa_services"
    int videoPageSize = 20;                       // "video_page_size"
    int searchPageSize = 20;                      // "search_page_size"
    int schedulePageSize = 100;                   // "schedule_page_size"
    std::string showSeasonsType = "videoSeasons"; // "show_seasons_type"
    std::vector<std::string> showEpisodesType;    // "show_episodes_type"
    std::string searchEpisodesSort, searchEpisodesType, searchEpisodesOperator;
    std::string searchClipsSort, searchClipsType, searchClipsOperator;
    bool tveAuthWindowsEnabled = true; // "tve_auth_windows_enabled"; true when unset
    int timeStepMinutes = 0;           // "time_step_minutes"
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    bool isSiblingBrand = false; // the main network sends call signs with "-TV"
};

} // namespace ostrel
