#pragma once

#include "nimbrel/NimbrelJson.h"
#include "nimbrel/NimbrelProgramMetaData.h"
#include "nimbrel/NimbrelUserEntitlement.h"

#include <cstdint>
#include <string>

namespace ostrel {

/// What a station-rights answer says about the programme on air, read one way for the first play
/// and for every re-check. Reading stores nothing: each flow keeps what it needs, in its own order.
struct LiveProgramme {
    /// The "user" block (of the converted document, for a cable answer).
    Json user;
    NimbrelProgramMetaData metadata;
    NimbrelUserEntitlement entitlement;
    /// The event id that the provider resource and the kill switch name.
    std::string eventIdText;
    /// The programme title, encoded for the provider resource.
    std::string encodedTitle;
    /// The rating text for the provider resource; "TV-G" where the programme gives none.
    std::string rating;
    /// The station serving this place.
    std::string station;

    // Entitlement answers only.
    std::string homeStation;
    bool tveAuthorized = false;
    bool retransmissionRights = false;
    bool entitled() const { return tveAuthorized && retransmissionRights; }

    // Cable answers only.
    std::string assetTitle;
    /// The place may not watch this channel at all.
    bool restricted = false;

    /// A geo end point answer (cable channels).
    static LiveProgramme fromGeoEndPoint(const Json& answer, const std::string& channelId,
                                         std::int64_t nowSecs);
    /// An entitlement (RUV) answer.
    static LiveProgramme fromEntitlement(const Json& answer, const std::string& channelId,
                                         std::int64_t nowSecs);
};

} // namespace ostrel
