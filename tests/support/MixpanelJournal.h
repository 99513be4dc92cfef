#pragma once

#include "support/SandboxProcess.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ostrel::testing {

/// The Mixpanel events the sandbox accepted, in order of arrival.
inline std::vector<nlohmann::json> mixpanelEvents(const SandboxProcess& sandbox) {
    std::vector<nlohmann::json> events;
    for (const std::string& line : sandbox.journal()) {
        // The journal holds every request of the visit, the video's segments too; reading each
        // line whole would keep a waiting test from letting the app run.
        if (line.find("/analytics/mixpanel/track") == std::string::npos)
            continue;
        auto entry = nlohmann::json::parse(line, nullptr, false);
        if (!entry.is_object() || entry.value("path", "") != "/analytics/mixpanel/track" ||
            entry.value("status", 0) != 200)
            continue;
        auto body = nlohmann::json::parse(entry.value("body", ""), nullptr, false);
        if (body.is_object() && body.contains("events"))
            for (const auto& event : body["events"])
                events.push_back(event);
    }
    return events;
}

} // namespace ostrel::testing
