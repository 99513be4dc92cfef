#include "station/LocalAffiliate.h"

#include "nimbrel/NimbrelProgramMetaData.h"
#include "nimbrel/NimbrelUserEntitlement.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Text.h"
#include "net/UrlEncoding.h"

#include <nlohmann/json.hpp>

namespace ostrel {

namespace {

const char* kNotSet = "Not Set";

// Station documents, pictures and pages come from the web; nothing local is opened from them.
std::optional<QUrl> webUrl(const std::string& text) {
    auto url = parseUrl(text);
    if (!url || (url->scheme() != QLatin1String("http") && url->scheme() != QLatin1String("https")) ||
        url->host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> storeUrl(const std::string& text) {
    auto url = parseUrl(text);
    return url ? storeLink(*url) : std::nullopt;
}

// An app link opens another app by its own scheme, never a local file or resource.
std::optional<QUrl> appUrl(const std::string& text) {
    auto url = parseUrl(text);
    static const QStringList local = {QStringLiteral("file"),  QStringLiteral("qrc"),
                                      QStringLiteral("data"),  QStringLiteral("javascript"),
                                      QStringLiteral("about"), QStringLiteral("content")};
    if (!url || url->scheme().isEmpty() || local.contains(url->scheme().toLower()))
        return std::nullopt;
    return url;
}

std::string urlText(const std::optional<QUrl>& url) {
    return url ? url->toString().toStdString() : "nil";
}

std::string optText(const std::optional<std::string>& text) {
    return text ? "\"" + *text + "\"" : "nil";
}

AppError jsonError(const std::string& details) {
    return AllErrorDefinitions::serviceJSONParseError.makeError(std::nullopt, details);
}

} // namespace

Result<LocalAffiliateDTO> LocalAffiliateDTO::create(const NimbrelProgramMetaData& metadata,
                                                    const NimbrelUserEntitlement& entitlement) {
    // The library always gives a station list; an empty one still builds a record without rights.
    LocalAffiliateDTO d;
    d.callsign = metadata.callSign.value_or("");
    d.geoLookupType = entitlement.geoLookupType;
    if (!entitlement.stationEntitlements.empty()) {
        const NimbrelStationEntitlement& s = entitlement.stationEntitlements.front();
        if (s.kind == NimbrelStationEntitlement::Kind::home ||
            s.kind == NimbrelStationEntitlement::Kind::geo) {
            d.hasTveRights = s.hasTVERights;
            d.hasMvpdRights = s.hasMVPDRights;
            d.logoURL = webUrl(s.logoUrl);
            d.websiteC2AURL = webUrl(s.website);
        }
        if (s.kind == NimbrelStationEntitlement::Kind::geo) {
            d.dmaCode = std::to_string(s.dmaCode);
            if (d.callsign.empty())
                d.callsign = s.callSign;
        }
    }
    if (auto event = EventDTO::from(metadata); event.ok())
        d.currentEvent = std::move(event.value());
    return d;
}

std::string LocalAffiliateDTO::currentProgramTitle() const {
    return currentEvent ? currentEvent->title : kNotSet;
}

Json LocalAffiliateDTO::mixpanelProperties() const {
    auto orNotSet = [](const std::optional<std::string>& v) { return v ? Json(*v) : Json(kNotSet); };
    const EventDTO* e = currentEvent ? &*currentEvent : nullptr;
    Json genres = kNotSet;
    if (e && e->genres)
        genres = *e->genres;
    return {{"Show", e ? Json(e->title) : Json(kNotSet)},
            {"Station", callsign},
            {"Season", e ? orNotSet(e->seasonNumber) : Json(kNotSet)},
            {"Video Detail: Episode Title", e ? orNotSet(e->episodeTitle) : Json(kNotSet)},
            {"Video Detail: Episode Number", e ? orNotSet(e->episodeNumber) : Json(kNotSet)},
            {"Video Detail: Video ID", e ? orNotSet(e->externalAdId) : Json(kNotSet)},
            {"Video Detail: Video Type", "Live"},
            {"Entitlement", "Entitled"},
            {"Genre", genres},
            {"Video Detail: Video Duration", e ? Json(e->timeSlotEnd - e->timeSlotStart) : Json(kNotSet)}};
}

std::string LocalAffiliateDTO::description() const {
    return "LocalAffiliateDTO(callsign: \"" + callsign +
           "\", hasTveRights: " + (hasTveRights ? "true" : "false") +
           ", hasMvpdRights: " + (hasMvpdRights ? "true" : "false") + ", logoURL: " + urlText(logoURL) +
           ", dmaCode: " + optText(dmaCode) + ", websiteC2AURL: " + urlText(websiteC2AURL) +
           ", currentEvent: " + (currentEvent ? "\"" + currentEvent->title + "\"" : "nil") +
           ", geoLookupType: " + optText(geoLookupType) + ")";
}

bool LocalAffiliateDTO::operator==(const LocalAffiliateDTO& o) const {
    auto sameUrl = [](const std::optional<QUrl>& a, const std::optional<QUrl>& b) {
        return a.has_value() == b.has_value() && (!a || a->toString() == b->toString());
    };
    return callsign == o.callsign && hasTveRights == o.hasTveRights && hasMvpdRights == o.hasMvpdRights &&
           sameUrl(logoURL, o.logoURL) && dmaCode == o.dmaCode && sameUrl(websiteC2AURL, o.websiteC2AURL) &&
           currentEvent == o.currentEvent && geoLookupType == o.geoLookupType;
}

Result<LocalAffiliateLogoDTO> LocalAffiliateLogoDTO::create(const std::string& callsign,
                                                            const Json& document) {
    const std::string key = text::asciiLowercase(callsign);
    auto lookup = [&](const std::string& variant) -> Result<QUrl> {
        const std::string entry = key + variant;
        if (!document.is_object() || !document.contains(entry) || !document[entry].is_object() ||
            !document[entry].contains("url") || !document[entry]["url"].is_string())
            return jsonError("no text at " + entry + ".url");
        const std::string text = document[entry]["url"].get<std::string>();
        auto url = webUrl(text);
        if (!url) {
            const PlatformError invalid = invalidUrlError(text);
            return AllErrorDefinitions::serviceJSONParseError.makeError(
                std::nullopt, invalid.localizedDescription, invalid);
        }
        return *url;
    };
    auto pad = lookup("-ipad-198x66-white");
    if (!pad.ok())
        return pad.error();
    auto phone = lookup("-iphone-88x44-white");
    if (!phone.ok())
        return phone.error();
    return LocalAffiliateLogoDTO{pad.value(), phone.value()};
}

Result<LocalAffiliateCTADTO> LocalAffiliateCTADTO::create(const Json& document) {
    if (!document.is_object())
        return jsonError("the call to action is not an object");
    // Each path: a missing step leaves the field absent; a present end value must be text.
    auto read = [&](std::initializer_list<const char*> path) -> Result<std::optional<std::string>> {
        const Json* at = &document;
        for (const char* step : path) {
            if (!at->is_object() || !at->contains(step))
                return std::optional<std::string>();
            at = &(*at)[step];
        }
        if (!at->is_string())
            return jsonError(std::string("not a text at ") + *std::prev(path.end()));
        return std::optional<std::string>(at->get<std::string>());
    };
    LocalAffiliateCTADTO c;
    struct Field {
        std::initializer_list<const char*> path;
        std::optional<QUrl> LocalAffiliateCTADTO::*url;
    };
    auto text = read({"text"});
    if (!text.ok())
        return text.error();
    c.text = text.value();
    for (const Field& f : {Field{{"web_link"}, &LocalAffiliateCTADTO::webLink},
                           Field{{"images", "phone_retina"}, &LocalAffiliateCTADTO::imagePhoneRetina},
                           Field{{"images", "tablet_retina"}, &LocalAffiliateCTADTO::imageTabletRetina},
                           Field{{"store_link", "iphone"}, &LocalAffiliateCTADTO::storeLinkiPhone},
                           Field{{"store_link", "ipad"}, &LocalAffiliateCTADTO::storeLinkiPad},
                           Field{{"store_link", "ios"}, &LocalAffiliateCTADTO::storeLinkiOS},
                           Field{{"app_link", "iphone"}, &LocalAffiliateCTADTO::appLinkiPhone},
                           Field{{"app_link", "ipad"}, &LocalAffiliateCTADTO::appLinkiPad}}) {
        auto value = read(f.path);
        if (!value.ok())
            return value.error();
        const bool app =
            f.url == &LocalAffiliateCTADTO::appLinkiPhone || f.url == &LocalAffiliateCTADTO::appLinkiPad;
        const bool store = f.url == &LocalAffiliateCTADTO::storeLinkiPhone ||
                           f.url == &LocalAffiliateCTADTO::storeLinkiPad ||
                           f.url == &LocalAffiliateCTADTO::storeLinkiOS;
        if (value.value())
            c.*f.url = app     ? appUrl(*value.value())
                       : store ? storeUrl(*value.value())
                               : webUrl(*value.value());
    }
    return c;
}

std::optional<QUrl> storeLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return std::nullopt;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    if (scheme == QLatin1String("itms-apps") || scheme == QLatin1String("itms") ||
        scheme == QLatin1String("market"))
        return url;
    return std::nullopt;
}

std::string LocalAffiliateCTADTO::description() const {
    return "LocalAffiliateCTADTO(text: " + optText(text) + ", webLink: " + urlText(webLink) +
           ", imagePhoneRetina: " + urlText(imagePhoneRetina) +
           ", imageTabletRetina: " + urlText(imageTabletRetina) +
           ", storeLinkiPhone: " + urlText(storeLinkiPhone) + ", storeLinkiPad: " + urlText(storeLinkiPad) +
           ", storeLinkiOS: " + urlText(storeLinkiOS) + ", appLinkiPhone: " + urlText(appLinkiPhone) +
           ", appLinkiPad: " + urlText(appLinkiPad) + ")";
}

} // namespace ostrel
