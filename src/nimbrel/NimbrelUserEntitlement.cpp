#include "nimbrel/NimbrelUserEntitlement.h"

#include "nimbrel/EasyParsing.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace ostrel::entitlement {

using easy::present;
using easy::textBool;

bool readBool(const Json& object, std::string_view key, bool fallback) {
    const Json* v = present(object, key);
    if (!v)
        return fallback;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number())
        return v->get<double>() != 0;
    if (v->is_string())
        return textBool(v->get<std::string>());
    return fallback;
}

std::int64_t readInt(const Json& object, std::string_view key, std::int64_t fallback) {
    const Json* v = present(object, key);
    if (!v)
        return fallback;
    if (v->is_number_integer())
        return v->get<std::int64_t>();
    if (v->is_number())
        return static_cast<std::int64_t>(v->get<double>());
    if (v->is_boolean())
        return v->get<bool>() ? 1 : 0;
    if (v->is_string())
        return std::strtoll(v->get<std::string>().c_str(), nullptr, 10);
    return fallback;
}

double readDouble(const Json& object, std::string_view key, double fallback) {
    const Json* v = present(object, key);
    if (!v)
        return fallback;
    if (v->is_number())
        return v->get<double>();
    if (v->is_boolean())
        return v->get<bool>() ? 1 : 0;
    if (v->is_string())
        return std::strtod(v->get<std::string>().c_str(), nullptr);
    return fallback;
}

std::optional<std::string> readText(const Json& object, std::string_view key) {
    const Json* v = present(object, key);
    if (!v)
        return std::nullopt;
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_number_integer())
        return std::to_string(v->get<std::int64_t>());
    if (v->is_number() || v->is_boolean())
        return v->dump();
    return std::nullopt;
}

const Json& memberOf(const Json& parent, const char* key) {
    static const Json none;
    return parent.is_object() && parent.contains(key) ? parent[key] : none;
}

std::string textOr(const Json& v, std::string fallback) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<std::int64_t>());
    if (v.is_number())
        return v.dump();
    return fallback;
}

Json parseRUVData(const Json& document) {
    if (!document.is_object())
        return document;
    Json out = Json::object();
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "station")
            out[it.key()] = it.value();
    Json station = Json::object();
    const Json* in = present(document, "station");
    const Json* event = in && in->is_object() ? present(*in, "current_event") : nullptr;
    if (event && event->is_object()) {
        Json current = Json::object();
        for (auto it = event->begin(); it != event->end(); ++it) {
            if (it.key() != "custom_metadata") {
                current[it.key()] = it.value();
                continue;
            }
            Json flat = Json::object();
            if (it.value().is_array() || it.value().is_object()) {
                for (const Json& item : it.value()) {
                    if (!item.is_object() || !item.contains("name") || !item.contains("value") ||
                        !item["name"].is_string())
                        continue;
                    flat[item["name"].get<std::string>()] = item["value"];
                }
            }
            current["custom_metadata"] = flat;
        }
        station["current_event"] = current;
    }
    out["station"] = station;
    return out;
}

bool needsNormalising(const std::string& channelId) {
    return channelId == "ostrel" || channelId == "ostrel-invalid";
}

} // namespace ostrel::entitlement

namespace ostrel {

using namespace entitlement;

NimbrelStationEntitlement NimbrelStationEntitlement::create(const Json& block, Kind kind) {
    NimbrelStationEntitlement s;
    s.kind = kind;
    const Json& b = block.is_object() ? block : Json::object();
    s.callSign = readText(b, "callsign").value_or("");
    s.logoUrl = readText(b, "logo_url").value_or("");
    s.website = readText(b, "website").value_or("");
    s.hasMVPDRights = readBool(b, "has_mvpd_rights");
    s.hasTVERights = readBool(b, "has_tve_rights");
    s.hasStreamingRights = readBool(b, "has_streaming_rights");
    if (kind == Kind::home)
        s.hasRetransRights = readBool(b, "has_retrans_rights");
    if (kind == Kind::geo) {
        s.dmaCode = readInt(b, "dma_code");
        s.isTimezoneChannel = readBool(b, "is_timezone_channel");
    }
    return s;
}

NimbrelNotAuthorizedReason NimbrelNotAuthorizedReason::create(const Json& element) {
    NimbrelNotAuthorizedReason r;
    const Json& e = element.is_object() ? element : Json::object();
    r.code = readInt(e, "code");
    r.reason = readText(e, "reason").value_or("");
    if (auto it = e.find("dev"); it != e.end() && !it->is_null())
        r.devReasons = *it;
    return r;
}

NimbrelUserEntitlement NimbrelUserEntitlement::create(const Json& document, const std::string& channelId,
                                                      const std::string& selector) {
    const Json doc = needsNormalising(channelId) ? parseRUVData(document) : document;
    static const Json empty = Json::object();
    const Json* userPtr = doc.is_object() ? doc.contains("user") ? &doc["user"] : nullptr : nullptr;
    const Json& user = userPtr && userPtr->is_object() ? *userPtr : empty;

    NimbrelUserEntitlement u;
    u.tveAuthorized = readBool(user, "tve-authorized");
    u.tvePreviewAuthorized = readBool(user, "tve-preview-authorized");
    u.hasMVPDHomeStationRights = readBool(user, "has_mvpd_home_station_rights");
    u.hasRetransHomeStationRights = readBool(user, "has_retrans_home_station_rights");
    u.hasMVPDGeoStationRights = readBool(user, "has_mvpd_geo_station_rights");
    u.homeLookupType = readText(user, "homeLookupType").value_or("");
    u.serviceZip = readText(user, "serviceZip");
    u.mvpd = readText(user, "mvpdid").value_or("");
    u.geoLookupType = readText(user, "geoLookupType").value_or("");
    u.geoZip = readText(user, "geoZip");
    u.geoLat = static_cast<float>(readDouble(user, "geoLat"));
    u.geoLong = static_cast<float>(readDouble(user, "geoLong"));
    u.countryCode = readText(user, "countryCode").value_or("");
    const bool home = selector == "home";
    const char* blockKey = home ? "home-station" : "geo-station";
    u.stationType = blockKey;
    u.stationEntitlements.push_back(NimbrelStationEntitlement::create(
        user.contains(blockKey) ? user[blockKey] : empty,
        home ? NimbrelStationEntitlement::Kind::home : NimbrelStationEntitlement::Kind::geo));
    if (auto it = user.find("not_authorized_reasons"); it != user.end() && it->is_array())
        for (const Json& element : *it)
            u.notAuthorizedReasons.push_back(NimbrelNotAuthorizedReason::create(element));
    return u;
}

} // namespace ostrel
