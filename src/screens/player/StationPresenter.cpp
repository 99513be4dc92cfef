/*
 * Holds the current local station and derives from it the texts, logo, website link and programme
 * banner that the player shows. A new record goes through setStation(), which announces it and
 * queues loadAssets() to request the rest from the service. Replies may arrive after the station
 * has changed, so each is checked against the current callsign before it is stored, and the
 * banner's against the programme too. Links pass through webLink() or externalLink() before they
 * are opened, and willOpenLink runs ahead of the opening.
 */
#include "screens/player/StationPresenter.h"

#include "foundation/Log.h"
#include "nimbrel/NimbrelEvents.h"
#include "platform/Clock.h"
#include "screens/player/PlayerLinks.h"
#include "station/LocalAffiliateService.h"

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

QString StationPresenter::programmeTitle() const {
    return m_station && m_station->currentEvent ? QString::fromStdString(m_station->currentEvent->title)
                                                : QString();
}

QString StationPresenter::programmeDescription() const {
    if (!m_station || !m_station->currentEvent)
        return {};
    return QString::fromStdString(m_station->currentEvent->episodeLongDescription.value_or(""));
}

// The two numbers are independent: season 3 and episode 7 give "S3 E7", season 3 with episode "0"
// gives "S3", and an episode alone gives " E7" with its leading space. The test compares text, so
// only exactly "0" counts as no number.
QString StationPresenter::seasonEpisode() const {
    QString line;
    if (!m_station || !m_station->currentEvent)
        return line;
    const EventDTO& event = *m_station->currentEvent;
    // The platform gives 0 for a programme without one (the news, a film): no number to show.
    const auto given = [](const std::optional<std::string>& number) { return number && *number != "0"; };
    if (given(event.seasonNumber))
        line += QStringLiteral("S") + QString::fromStdString(*event.seasonNumber);
    if (given(event.episodeNumber))
        line += QStringLiteral(" E") + QString::fromStdString(*event.episodeNumber);
    return line;
}

QUrl StationPresenter::logo() const {
    if (!m_logos)
        return {};
    // An address that webLink() refuses becomes an empty URL, the same result as having no logos
    // at all.
    return webLink(largeLogo() ? m_logos->iPad198x66WhiteURL : m_logos->iPhone88x44WhiteURL).value_or(QUrl());
}

void StationPresenter::setSizeClass(int sizeClass) {
    if (sizeClass == m_sizeClass)
        return;
    m_sizeClass = sizeClass;
    emit changed();
}

QString StationPresenter::websiteText() const {
    return m_website ? QString::fromStdString(m_website->text.value_or("")) : QString();
}

// With no station set this is false for every callsign, so a caller that gets true may read
// m_station.
bool StationPresenter::isCurrent(const std::string& callsign) const {
    return m_station && m_station->callsign == callsign;
}

bool StationPresenter::setStation(const std::optional<LocalAffiliateDTO>& station) {
    if (!station)
        return false;
    // The whole record is compared, not just the callsign. The same station with a new programme
    // therefore counts as a change and reloads the assets, while a repeated identical record does
    // not.
    if (m_station == station) {
        LOG_ERROR("No change detected in LocalAffiliateDTO for callsign " + station->callsign);
        return false;
    }
    LOG_ERROR("Using new LocalAffiliateDTO for callsign " + station->callsign);
    m_station = station;
    emit changed();
    // The logo and calls to action load after this turn, with the record just applied.
    QMetaObject::invokeMethod(
        this, [this, applied = *station] { loadAssets(applied); }, Qt::QueuedConnection);
    return true;
}

// True means the station record changed. Incomplete information, a record that cannot be parsed
// and an unchanged record all give false and leave the current station in place.
bool StationPresenter::programmeChecked(const NimbrelEventInfo& info) {
    if (!info.programMetadata || !info.userEntitlement)
        return false;
    LOG_INFO("ruvDidComplete");
    auto station = LocalAffiliateDTO::create(*info.programMetadata, *info.userEntitlement);
    if (!station) {
        LOG_ERROR("Unable to parse RUV metadata: Error parsing the ZRK RUV service response: " +
                  info.programMetadata->description() + ": " + station.error().description());
        return false;
    }
    return setStation(station.value());
}

void StationPresenter::loadAssets(const LocalAffiliateDTO& station) {
    if (!m_service)
        return;
    loadLogo(station);
    loadWebsite(station);
    loadBanner(station);
}

void StationPresenter::loadLogo(const LocalAffiliateDTO& station) {
    // Without a usable address no request is made, so the logos of the station before have to be
    // cleared here.
    if (!station.logoURL || !webLink(*station.logoURL)) {
        m_logos.reset();
        emit changed();
        return;
    }
    const std::string callsign = station.callsign;
    m_service->getLogo(callsign, *station.logoURL,
                       m_lifetime.bind([this, callsign](LocalAffiliateLogoDTO logo) {
                           // If the viewer's station goes from A to B while A's request is
                           // running, A's reply carries callsign A, fails this test and cannot
                           // overwrite B's logo.
                           if (!isCurrent(callsign)) {
                               LOG_DEBUG("Discarding logo response due to changed callsign");
                               return;
                           }
                           m_logos = std::move(logo);
                           emit changed();
                       }),
                       [this, alive = m_lifetime.token(), callsign](const AppError& error) {
                           LOG_ERROR(error.description());
                           // The error is logged even when the presenter is gone, which is why
                           // this callback checks the token itself. The token must be tested
                           // first, since isCurrent() reads a member.
                           if (!alive.alive() || !isCurrent(callsign))
                               return;
                           m_logos.reset();
                           emit changed();
                       });
}

void StationPresenter::loadWebsite(const LocalAffiliateDTO& station) {
    // The website follows the same course as the logo: no usable address clears it, a late reply
    // is dropped, and a failed request for the current station clears it.
    if (!station.websiteC2AURL || !webLink(*station.websiteC2AURL)) {
        LOG_DEBUG("Local affiliate does not have a website CTA");
        m_website.reset();
        emit changed();
        return;
    }
    const std::string callsign = station.callsign;
    m_service->getCTA(*station.websiteC2AURL, m_lifetime.bind([this, callsign](LocalAffiliateCTADTO cta) {
        if (!isCurrent(callsign)) {
            LOG_DEBUG("Discarding website cta response due to changed callsign");
            return;
        }
        LOG_DEBUG("website cta: " + cta.description());
        m_website = std::move(cta);
        if (hasWebsite())
            LOG_DEBUG("enabling affiliate logo button");
        emit changed();
    }),
                      [this, alive = m_lifetime.token(), callsign](const AppError& error) {
                          LOG_ERROR(error.description());
                          if (!alive.alive() || !isCurrent(callsign))
                              return;
                          m_website.reset();
                          emit changed();
                      });
}

void StationPresenter::loadBanner(const LocalAffiliateDTO& station) {
    const auto link = station.currentEvent && station.currentEvent->displayC2AUrlString
                          ? webLink(QString::fromStdString(*station.currentEvent->displayC2AUrlString))
                          : std::nullopt;
    if (!link) {
        LOG_DEBUG("Local affiliate does not have an event CTA");
        showBanner(std::nullopt);
        return;
    }
    const std::string callsign = station.callsign;
    // A copy of the programme as it was when the request was made. The callsign alone would not
    // do, because one station can move on to its next programme before the reply arrives.
    const auto event = station.currentEvent;
    // Only the programme on air now may show its banner.
    auto current = [this, alive = m_lifetime.token(), callsign, event] {
        // The order matters: the token guards the members, and isCurrent() proves that m_station
        // holds a value before it is dereferenced.
        return alive.alive() && isCurrent(callsign) && m_station->currentEvent == event;
    };
    m_service->getCTA(
        *link,
        [this, current](LocalAffiliateCTADTO cta) {
            if (current())
                showBanner(cta);
        },
        [this, current](const AppError& error) {
            LOG_ERROR(error.description());
            if (current())
                showBanner(std::nullopt);
        });
}

void StationPresenter::showBanner(const std::optional<LocalAffiliateCTADTO>& cta) {
    // A call to action without text has nothing to show, so it is treated like none at all: the
    // link is cleared and a banner already up is taken down.
    if (!cta || !cta->text) {
        m_bannerLink.reset();
        hideBanner();
        return;
    }
    m_bannerText = QString::fromStdString(*cta->text);
    // A banner whose link is missing or refused is still shown; opening it then does nothing.
    m_bannerLink = cta->webLink ? webLink(*cta->webLink) : std::nullopt;
    m_bannerShown = true;
    // The slide's time is added, so the banner keeps its full kBannerMsec on top of the slide.
    // Storing the new timer replaces that of an earlier banner, which would otherwise hide this
    // one too soon.
    m_bannerTimer = m_clock.after(kBannerSlideMsec + kBannerMsec, this, [this] { hideBanner(); });
    emit changed();
}

void StationPresenter::hideBanner() {
    m_bannerTimer.reset();
    // Listeners hear of a change only when a banner was really up, so calling this repeatedly is
    // harmless.
    if (!m_bannerShown)
        return;
    m_bannerShown = false;
    emit changed();
}

std::optional<QUrl> StationPresenter::affiliateAppLink(const std::optional<LocalAffiliateCTADTO>& cta) const {
    // A link counts only when externalLink() accepts it and canOpen says yes. With no canOpen set,
    // no store link is usable.
    auto usable = [this](const std::optional<QUrl>& link) -> std::optional<QUrl> {
        const auto safe = link ? externalLink(*link) : std::nullopt;
        return safe && canOpen && canOpen(*safe) ? safe : std::nullopt;
    };
    if (cta) {
        // The link for this kind of device is tried first, then the general one. On a tablet whose
        // storeLinkiPad cannot be opened, storeLinkiOS is next; storeLinkiPhone is not tried.
        if (auto link = usable(m_tablet ? cta->storeLinkiPad : cta->storeLinkiPhone))
            return link;
        if (auto link = usable(cta->storeLinkiOS))
            return link;
    }
    LOG_DEBUG("There is no usable affiliate store link");
    return std::nullopt;
}

// Tests the same two links as openWebsite(), so a change to the choice there has to be made here
// as well.
bool StationPresenter::canOpenCTA(const std::optional<LocalAffiliateCTADTO>& cta) const {
    return affiliateAppLink(cta) || (cta && cta->webLink && webLink(*cta->webLink));
}

void StationPresenter::openOutside(const QUrl& link) {
    const auto safe = externalLink(link);
    if (!safe) {
        LOG_DEBUG("StationPresenter: no usable link");
        return;
    }
    // Runs only after the link has been accepted, so a refused link leaves playback alone.
    if (willOpenLink)
        willOpenLink();
    if (openLink)
        openLink(*safe);
}

void StationPresenter::openInside(const QUrl& page) {
    // Checked before willOpenLink, because without a way to show the page playback would be paused
    // for nothing.
    if (!openPage)
        return;
    // Playback pauses under the page; it resumes when the viewer closes it.
    if (willOpenLink)
        willOpenLink();
    if (!openPage(page))
        LOG_ERROR("Failed to init MVPDWebViewController");
}

void StationPresenter::openWebsite() {
    if (!m_website)
        return;
    // A store link leaves the app; the station's web page opens inside it.
    if (const auto app = affiliateAppLink(m_website)) {
        LOG_DEBUG("navigating to affiliate applink >" + app->toString().toStdString() + "<");
        return openOutside(*app);
    }
    if (const auto web = m_website->webLink ? webLink(*m_website->webLink) : std::nullopt) {
        LOG_DEBUG("navigating to affiliate weblink >" + web->toString().toStdString() + "<");
        return openInside(*web);
    }
    // Neither link can be used, so the request ends here with playback untouched.
    LOG_DEBUG("No usable app store or web link.  CTA=" + m_website->description());
}

// m_bannerLink was checked by webLink() when the banner was set up, so it goes straight to
// openInside().
void StationPresenter::openBanner() {
    // The banner leads only to its web page; its store and app links are not used.
    if (m_bannerLink)
        openInside(*m_bannerLink);
}

} // namespace ostrel
