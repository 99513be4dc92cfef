#pragma once

#include "nimbrel/NimbrelJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One station's rights, from a station block of the entitlement document. A home station adds the
/// retransmission right, a geo station its market code and time-zone flag.
struct NimbrelStationEntitlement {
    enum class Kind { station, home, geo };
    Kind kind = Kind::station;
    std::string callSign;
    std::string logoUrl;
    std::string website;
    bool hasMVPDRights = false;
    bool hasTVERights = false;
    bool hasStreamingRights = false;
    bool hasRetransRights = false;  // home
    std::int64_t dmaCode = 0;       // geo
    bool isTimezoneChannel = false; // geo

    static NimbrelStationEntitlement create(const Json& block, Kind kind);
};

/// Why the service refused, one element of "not_authorized_reasons".
struct NimbrelNotAuthorizedReason {
    std::int64_t code = 0;
    std::string reason;
    Json devReasons = Json::array();

    static NimbrelNotAuthorizedReason create(const Json& element);
};

/// The user's entitlement as the entitlement service (or the geo end point) answered it.
struct NimbrelUserEntitlement {
    bool tveAuthorized = false;
    bool tvePreviewAuthorized = false;
    bool hasMVPDHomeStationRights = false;
    bool hasRetransHomeStationRights = false;
    bool hasMVPDGeoStationRights = false;
    std::string homeLookupType;
    std::optional<std::string> serviceZip;
    std::string mvpd;
    std::string geoLookupType;
    std::optional<std::string> geoZip;
    float geoLat = 0;
    float geoLong = 0;
    std::string countryCode;
    std::string stationType;
    /// Exactly one element: the home station for the "home" selector, the geo station otherwise.
    std::vector<NimbrelStationEntitlement> stationEntitlements;
    std::vector<NimbrelNotAuthorizedReason> notAuthorizedReasons;

    /// `selector` is "home", "entitled" or "estimated".
    static NimbrelUserEntitlement create(const Json& document, const std::string& channelId,
                                         const std::string& selector);
};

namespace entitlement {
/// Reads a member the way the entitlement records do: numbers, booleans and numeric texts convert;
/// absent, null, arrays and objects give the fallback.
bool readBool(const Json& object, std::string_view key, bool fallback = false);
std::int64_t readInt(const Json& object, std::string_view key, std::int64_t fallback = 0);
double readDouble(const Json& object, std::string_view key, double fallback = 0);
std::optional<std::string> readText(const Json& object, std::string_view key);
/// A member of an answer, or null; never throws on a missing member or a non-object.
const Json& memberOf(const Json& parent, const char* key);
/// A text or integer as text, or the fallback.
std::string textOr(const Json& value, std::string fallback);

/// The normalised document: "station" keeps only "current_event", whose "custom_metadata" list of
/// {name, value} objects becomes a flat object.
Json parseRUVData(const Json& document);
/// Channels whose documents are normalised before records are built.
bool needsNormalising(const std::string& channelId);
} // namespace entitlement

} // namespace ostrel
