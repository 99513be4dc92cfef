/*
 * Asks the sandbox's content API directly what a station has on air, giving tests a value to hold
 * against the app's own. One request fetches the airings with their series and programs; the
 * titles are indexed by id, and the first airing that spans the time is returned with its title.
 */
#include "support/SandboxListings.h"

#include <QDateTime>
#include <QString>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>

namespace ostrel::testing {

std::optional<ListedAiring> listedAiring(const std::string& origin, const std::string& callSign,
                                         std::int64_t at) {
    // For `at` = 1000000 the query asks for starts from 913600 to 1000000.
    httplib::Client client(origin);
    // Nothing in the listings lasts longer than a day, so the day before covers what is on.
    const std::string query =
        "/api/v4.0.0/schedules?filter[station.callSign]=" + callSign +
        "&filter[startTime][operator]=BETWEEN&filter[startTime][value][0]=" + std::to_string(at - 86400) +
        "&filter[startTime][value][1]=" + std::to_string(at) +
        "&include=series,program&sort=startTime&page[size]=100";
    const auto answer = client.Get(
        query, {{"api_key", "sandbox-ostrel-content-api-key"}, {"Accept", "application/vnd.api+json"}});
    if (!answer || answer->status != 200)
        return std::nullopt;
    const auto doc = nlohmann::json::parse(answer->body, nullptr, false);
    if (!doc.is_object() || !doc["data"].is_array())
        return std::nullopt;
    // Airings only refer to their series or program by id; the titles are in the "included"
    // resources, so these are indexed first.
    std::map<std::string, std::string> titles;
    for (const auto& resource : doc.value("included", nlohmann::json::array()))
        titles[resource.value("id", "")] = resource["attributes"].value("title", "");
    const auto seconds = [](const nlohmann::json& text) {
        return QDateTime::fromString(QString::fromStdString(text.get<std::string>()), Qt::ISODate)
            .toSecsSinceEpoch();
    };
    for (const auto& airing : doc["data"]) {
        ListedAiring listed{
            {}, seconds(airing["attributes"]["startTime"]), seconds(airing["attributes"]["endTime"])};
        // The start counts and the end does not: of airings 100 to 200 and 200 to 300, only the
        // second is on at 200.
        if (listed.start > at || at >= listed.end)
            continue;
        // An airing of a show is named by its series; the station's own programme by itself.
        const auto& relations = airing["relationships"];
        const char* named = relations.contains("series") ? "series" : "program";
        listed.title = titles[relations[named]["data"].value("id", "")];
        return listed;
    }
    // A gap in the listings gives the same empty result as a failed request.
    return std::nullopt;
}

} // namespace ostrel::testing
