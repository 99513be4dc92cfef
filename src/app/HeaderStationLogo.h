#pragma once

#include <QObject>

namespace ostrel {

class LiveVideoAvailabilityManager;
class LocalAffiliateService;
class NavigationHeader;
struct LocalAffiliateDTO;

/// The root header's station logo, a link to the station's web page, for the viewer's local
/// station as the live availability finds it. The station record names its logo document and its
/// website's call to action; the header shows the logo picture of this kind of device and links
/// to the call to action's page. A station without either clears it. Lives as long as the header.
class HeaderStationLogo : public QObject {
public:
    HeaderStationLogo(NavigationHeader& header, LocalAffiliateService& stations,
                      LiveVideoAvailabilityManager& availability, bool tablet);

    void show(const LocalAffiliateDTO& station);

private:
    NavigationHeader& m_header;
    LocalAffiliateService& m_stations;
    bool m_tablet;
};

} // namespace ostrel
