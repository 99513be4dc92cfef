#include "screens/player/StationPresenter.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "screens/player/PlayerLinks.h"
#include "station/LocalAffiliateService.h"

#include <QPointer>

namespace ostrel {

StationPresenter::StationPresenter(LocalAffiliateService* service, Clock& clock, bool tablet, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_clock(clock)
    , m_tablet(tablet) {}
StationPresenter::~StationPresenter() = default;

QString StationPresenter::callsign() const {
    return m_station ? QString::fromStdString(m_station->callsign) : QString();
}

bool StationPresenter::isCurrent(const std::string& callsign) const {
    return m_station && m_station->callsign == callsign;
}

void StationPresenter::setStation(const std::optional<LocalAffiliateDTO>& station) {
    const bool sameStation = station && m_station && station->callsign == m_station->callsign;
    const bool sameEvent = sameStation && station->currentEvent == m_station->currentEvent;
    m_station = station;
    if (!sameStation) {
        m_logo = QUrl();
        m_website.reset();
        m_websiteText.clear();
        hideBanner();
    }
    emit changed();
    if (!station || !m_service)
        return;
    if (!sameStation) {
        fetchLogo(*station);
        fetchWebsite(*station);
    }
    if (!sameEvent)
        fetchBanner(*station);
}

void StationPresenter::fetchLogo(const LocalAffiliateDTO& station) {
    if (!station.logoURL || !webLink(*station.logoURL))
        return;
    QPointer<StationPresenter> self(this);
    const std::string callsign = station.callsign;
    m_service->getLogo(
        callsign, *station.logoURL,
        [self, callsign](LocalAffiliateLogoDTO logo) {
            if (!self || !self->isCurrent(callsign))
                return;
            const QUrl url = self->m_tablet ? logo.iPad198x66WhiteURL : logo.iPhone88x44WhiteURL;
            self->m_logo = webLink(url).value_or(QUrl());
            emit self->changed();
        },
        [self, callsign](const AppError&) {
            if (!self || !self->isCurrent(callsign))
                return;
            self->m_logo = QUrl();
            emit self->changed();
        });
}

void StationPresenter::fetchWebsite(const LocalAffiliateDTO& station) {
    if (!station.websiteC2AURL || !webLink(*station.websiteC2AURL))
        return;
    QPointer<StationPresenter> self(this);
    const std::string callsign = station.callsign;
    m_service->getCTA(
        *station.websiteC2AURL,
        [self, callsign](LocalAffiliateCTADTO cta) {
            if (!self || !self->isCurrent(callsign))
                return;
            self->m_website = cta.webLink ? webLink(*cta.webLink) : std::nullopt;
            self->m_websiteText = QString::fromStdString(cta.text.value_or(""));
            emit self->changed();
        },
        [](const AppError&) {});
}

void StationPresenter::fetchBanner(const LocalAffiliateDTO& station) {
    if (!station.currentEvent || !station.currentEvent->displayC2AUrlString)
        return;
    const auto link = webLink(QString::fromStdString(*station.currentEvent->displayC2AUrlString));
    if (!link)
        return;
    QPointer<StationPresenter> self(this);
    const std::string callsign = station.callsign;
    const auto event = station.currentEvent;
    m_service->getCTA(
        *link,
        [self, callsign, event](LocalAffiliateCTADTO cta) {
            if (!self || !self->isCurrent(callsign) || self->m_station->currentEvent != event || !cta.text)
                return;
            self->m_bannerText = QString::fromStdString(*cta.text);
            self->m_bannerLink = cta.webLink ? webLink(*cta.webLink) : std::nullopt;
            self->m_bannerShown = true;
            self->m_bannerTimer = self->m_clock.after(kBannerMsec, self, [self] { self->hideBanner(); });
            emit self->changed();
        },
        [](const AppError&) {});
}

void StationPresenter::hideBanner() {
    m_bannerTimer.reset();
    if (!m_bannerShown)
        return;
    m_bannerShown = false;
    emit changed();
}

void StationPresenter::open(const std::optional<QUrl>& link) {
    const auto safe = link ? externalLink(*link) : std::nullopt;
    if (!safe) {
        LOG_DEBUG("StationPresenter: no usable link");
        return;
    }
    if (willOpenLink)
        willOpenLink();
    if (openLink)
        openLink(*safe);
}

void StationPresenter::openWebsite() {
    open(m_website);
}
void StationPresenter::openBanner() {
    open(m_bannerLink);
}

} // namespace ostrel
