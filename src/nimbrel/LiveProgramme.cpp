/*
 * Turns two differently shaped service answers into one LiveProgramme, so that later steps need
 * not know which service replied. A cable answer is first converted to the entitlement layout and
 * then read like the other kind, with some fields still taken from the raw answer. Neither reader
 * touches shared state.
 */
#include "nimbrel/LiveProgramme.h"

#include "nimbrel/EasyParsing.h"
#include "nimbrel/EntitlementService.h"
#include "nimbrel/Nimbrel.h"

namespace ostrel {

namespace {
const Json& member(const Json& parent, const char* key) {
    return entitlement::memberOf(parent, key);
}
} // namespace

LiveProgramme LiveProgramme::fromGeoEndPoint(const Json& answer, const std::string& channelId,
                                             std::int64_t nowSecs) {
    // The converted document feeds the user block, metadata and entitlement; the asset fields,
    // station and restriction come from the raw answer.
    const Json doc = EntitlementService::parseGeoEndPointResponse(answer, channelId);
    const Json& asset = member(answer, "assetInfo");
    LiveProgramme p;
    p.user = member(doc, "user");
    p.metadata = NimbrelProgramMetaData::create(doc, channelId, nowSecs);
    p.entitlement = NimbrelUserEntitlement::create(doc, channelId, "entitled");
    p.eventIdText = entitlement::textOr(member(asset, "assetId"), "");
    p.encodedTitle = Nimbrel::encodedTitle(p.metadata.title);
    const std::string rating = entitlement::textOr(member(asset, "tvRating"), "");
    // The default goes in before the conversion here, so a missing rating is passed through
    // ratingText as "TV-G".
    p.rating = Nimbrel::ratingText(rating.empty() ? "TV-G" : rating);
    p.station = EntitlementService::stationText(answer, channelId);
    p.assetTitle = entitlement::textOr(member(asset, "title"), "");
    p.restricted = easy::boolean(answer, "restricted", true, false);
    return p;
}

LiveProgramme LiveProgramme::fromEntitlement(const Json& answer, const std::string& channelId,
                                             std::int64_t nowSecs) {
    LiveProgramme p;
    p.user = member(answer, "user");
    p.metadata = NimbrelProgramMetaData::create(answer, channelId, nowSecs);
    p.entitlement = NimbrelUserEntitlement::create(answer, channelId, "entitled");
    p.eventIdText = std::to_string(static_cast<std::uint64_t>(p.metadata.eventId));
    p.encodedTitle = Nimbrel::encodedTitle(p.metadata.title);
    p.rating = p.metadata.tvRating ? Nimbrel::ratingText(*p.metadata.tvRating) : "";
    // Tested after the conversion, so both a missing rating and one that ratingText turns into an
    // empty text end up as "TV-G".
    if (p.rating.empty())
        p.rating = "TV-G";
    // The station serving the place and the viewer's home station are separate entries of the user
    // block and may differ.
    p.station = entitlement::textOr(member(member(p.user, "geo-station"), "callsign"), "");
    p.homeStation = entitlement::textOr(member(member(p.user, "home-station"), "callsign"), "");
    p.tveAuthorized = entitlement::readBool(p.user, "tve-authorized");
    p.retransmissionRights = entitlement::readBool(p.user, "has_retrans_home_station_rights");
    return p;
}

} // namespace ostrel
