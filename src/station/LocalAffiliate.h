#pragma once

#include "api/EventDTO.h"
#include "foundation/Json.h"
#include "foundation/Result.h"

#include <QUrl>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

struct NimbrelProgramMetaData;
struct NimbrelUserEntitlement;

/// The local affiliate station serving the device's location, built from the library's answer to
/// the estimated-station check. A plain value.
struct LocalAffiliateDTO {
    std::string callsign;
    bool hasTveRights = false;
    bool hasMvpdRights = false;
    std::optional<QUrl> logoURL;
    std::optional<std::string> dmaCode;
    std::optional<QUrl> websiteC2AURL;
    std::optional<EventDTO> currentEvent;
    std::optional<std::string> geoLookupType;

    /// An empty station list gives a record without rights; the library always gives one station.
    static Result<LocalAffiliateDTO> create(const NimbrelProgramMetaData& metadata,
                                            const NimbrelUserEntitlement& entitlement);

    /// The title of the programme on air, or "Not Set".
    std::string currentProgramTitle() const;
    /// The Mixpanel properties of live viewing at this station.
    Json mixpanelProperties() const;
    /// Every field with its value, for logs.
    std::string description() const;
    bool operator==(const LocalAffiliateDTO& other) const;
};

/// A store page: a web address or an app-store address (itms-apps:, itms:, market:); never a file
/// or another local address.
std::optional<QUrl> storeLink(const QUrl& url);

/// The white station logos of the logo document, for tablets and phones.
struct LocalAffiliateLogoDTO {
    QUrl iPad198x66WhiteURL;
    QUrl iPhone88x44WhiteURL;

    /// Keys are the lower-case call sign followed by the variant; both entries are required.
    static Result<LocalAffiliateLogoDTO> create(const std::string& callsign, const Json& document);
};

/// A station's call to action: a label, a web page, images and links to its app and store page.
struct LocalAffiliateCTADTO {
    std::optional<std::string> text;
    std::optional<QUrl> webLink;
    std::optional<QUrl> imagePhoneRetina;
    std::optional<QUrl> imageTabletRetina;
    std::optional<QUrl> storeLinkiPhone;
    std::optional<QUrl> storeLinkiPad;
    std::optional<QUrl> storeLinkiOS;
    std::optional<QUrl> appLinkiPhone;
    std::optional<QUrl> appLinkiPad;

    /// Missing entries and unreadable addresses leave fields absent; a present value that is not
    /// text fails the record.
    static Result<LocalAffiliateCTADTO> create(const Json& document);
    std::string description() const;
};

} // namespace ostrel
