/*
 * Flattens the sandbox's accepted analytics posts into one list: each post's body carries an
 * "events" array, whose elements are appended in turn. Every call goes through the whole journal,
 * so events from earlier steps stay in the result.
 */
#pragma once

#include "support/SandboxProcess.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ostrel::testing {

/// The Mixpanel events the sandbox accepted, in order of arrival.
inline std::vector<nlohmann::json> mixpanelEvents(const SandboxProcess& sandbox) {
    std::vector<nlohmann::json> events;
    for (const JournalEntry& entry : sandbox.journal()) {
        if (entry.path != "/analytics/mixpanel/track" || entry.status != 200)
            continue;
        // Parsing does not throw here; a body that is not JSON gives a discarded value, which
        // fails the object test.
        auto body = nlohmann::json::parse(entry.body, nullptr, false);
        if (body.is_object() && body.contains("events"))
            for (const auto& event : body["events"])
                events.push_back(event);
    }
    return events;
}

} // namespace ostrel::testing
