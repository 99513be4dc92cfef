/*
 * Requests a station's logo and web link and passes the answers to the navigation header. show
 * runs for a station already known at construction and again for availability updates.
 */
#include "app/HeaderStationLogo.h"

#include "foundation/Log.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateService.h"
#include "ui/navigation/NavigationHeader.h"

#include <QPointer>

namespace ostrel {

HeaderStationLogo::HeaderStationLogo(NavigationHeader& header, LocalAffiliateService& stations,
                                     LiveVideoAvailabilityManager& availability, bool tablet)
    : QObject(&header)
    , m_header(header)
    , m_stations(stations)
    , m_tablet(tablet) {
    availability.liveVideoAvailabilityUpdate.addHandler(this, &HeaderStationLogo::show);
    if (const auto& station = availability.localAffiliateDTO())
        show(*station);
}

void HeaderStationLogo::show(const LocalAffiliateDTO& station) {
    // An answer may come after the header has gone; the guarded pointer is null by then and the
    // answer is dropped. The tablet flag is copied into the callback because this object is the
    // header's child and dies with it.
    QPointer<NavigationHeader> target(&m_header);
    if (station.logoURL)
        m_stations.getLogo(
            station.callsign, *station.logoURL,
            [target, tablet = m_tablet](LocalAffiliateLogoDTO logo) {
                if (target)
                    target->updateAffiliateLogoButton(tablet ? logo.iPad198x66WhiteURL
                                                             : logo.iPhone88x44WhiteURL);
            },
            [](const AppError& error) { LOG_ERROR(error.description()); });
    else
        m_header.updateAffiliateLogoButton(std::nullopt);
    // Independent of the logo: a station with a logo but no website has its logo requested and its
    // link cleared at once.
    if (station.websiteC2AURL)
        m_stations.getCTA(
            *station.websiteC2AURL,
            [target](LocalAffiliateCTADTO cta) {
                if (target)
                    target->updateLocalAffiliateWebLink(cta.webLink);
            },
            [](const AppError& error) { LOG_ERROR(error.description()); });
    else
        m_header.updateLocalAffiliateWebLink(std::nullopt);
}

} // namespace ostrel
