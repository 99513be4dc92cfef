#include "ui/navigation/NavigationHeader.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/ErrorReporter.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace ostrel {

NavigationHeader::NavigationHeader(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts)) {
    if (m_parts.observeCast)
        m_parts.observeCast(this,
                            [this](std::optional<unsigned> subtype) { googleCastStatusDidChange(subtype); });
    updateGoogleCastButton();
}

NavigationHeader::~NavigationHeader() = default;

void NavigationHeader::updateGoogleCastButton() {
    const auto names = m_parts.castDeviceNames ? m_parts.castDeviceNames() : std::nullopt;
    const bool enabled = m_parts.castEnabled && m_parts.castEnabled();
    showGoogleCastButton(enabled && names && !names->empty());
}

void NavigationHeader::googleCastStatusDidChange(std::optional<unsigned> subtype) {
    if (!subtype)
        return;
    LOG_DEBUG("#### ZRK: GoogleCastStatus: " + std::to_string(*subtype));
    switch (*subtype) {
    case 1: // a device came online, went offline, or the list changed
    case 2:
    case 9:
        updateGoogleCastButton();
        return;
    case 3: // the session failed, ended or was suspended
    case 5:
    case 6:
    case 8:
        m_castConnecting = false;
        m_castSession = false;
        emit changed();
        return;
    case 4: // the session started or resumed
    case 7:
        m_castConnecting = false;
        m_castSession = true;
        emit changed();
        return;
    default:
        return;
    }
}

int NavigationHeader::castState() const {
    if (m_castConnecting)
        return CastConnecting;
    const bool connected = m_parts.castConnected ? m_parts.castConnected() : m_castSession.value_or(false);
    return connected ? CastConnected : CastDisconnected;
}

void NavigationHeader::didTapGoogleCastButton() {
    if (!m_parts.presentCastMenu)
        return;
    QPointer<NavigationHeader> self(this);
    m_parts.presentCastMenu([self] {
        if (self)
            self->willConnectToGoogleCastDevice();
    });
}

void NavigationHeader::willConnectToGoogleCastDevice() {
    m_castConnecting = true;
    emit changed();
}

void NavigationHeader::showGoogleCastButton(bool show) {
    if (!show) {
        m_castShown = false;
        // A scheduled presentation then finds nothing to show.
        m_introPrepared = false;
        m_introShown = false;
        emit changed();
        return;
    }
    m_castShown = true;
    emit changed();
    if (m_parts.defaults.boolean(kHasSeenGoogleCastIntroKey).value_or(false))
        return;
    if (m_parts.isOnModal && m_parts.isOnModal())
        return;
    // Counted from when the button first showed: later changes to the list do not put it off.
    if (m_introPrepared)
        return;
    m_introPrepared = true;
    m_introTimer =
        m_parts.clock.after(kGoogleCastIntroViewDelayMsec, this, [this] { presentGoogleCastIntroView(); });
}

void NavigationHeader::presentGoogleCastIntroView() {
    // Only over the root screen; otherwise another time.
    if (m_parts.isOnModal && m_parts.isOnModal())
        return;
    if (!m_introPrepared)
        return;
    m_introShown = true;
    m_parts.defaults.setBoolean(kHasSeenGoogleCastIntroKey, true);
    emit changed();
}

void NavigationHeader::didCloseGoogleCastIntroView() {
    m_introPrepared = false;
    m_introShown = false;
    emit changed();
}

void NavigationHeader::updateAffiliateLogoButton(const std::optional<QUrl>& logo) {
    if (!logo) {
        m_logo.clear();
        m_logoShown = false;
    } else {
        // Shown once it has loaded.
        m_logo = *logo;
    }
    emit changed();
}

void NavigationHeader::affiliateLogoLoaded(bool ok) {
    if (ok) {
        if (m_logoShown)
            return;
        m_logoShown = true;
        // Told from inside the image's own change of source (a picture in the cache is ready at
        // once): the bindings hear of it after this turn, not in the middle of that change.
        QMetaObject::invokeMethod(this, &NavigationHeader::changed, Qt::QueuedConnection);
        return;
    }
    m_parts.errorReporter.report(AllErrorDefinitions::affiliateLogoLoadError.makeError(
        "Failed to load affiliate logo image", "URL: " + mask::url(m_logo)));
}

void NavigationHeader::updateLocalAffiliateAppLink(const std::optional<QUrl>& link) {
    m_appLink = link;
    m_logoEnabled = true;
    emit changed();
}

void NavigationHeader::updateLocalAffiliateWebLink(const std::optional<QUrl>& link) {
    m_webLink = link;
    m_logoEnabled = true;
    emit changed();
}

void NavigationHeader::didTapOnAffiliateLogoButton() {
    if (m_appLink) {
        if (willNavigateToLocalAffiliateLink)
            willNavigateToLocalAffiliateLink();
        // Only web addresses leave the app; anything else from the station's record is refused.
        if (auto opened = m_parts.urlOpener.open(*m_appLink); !opened)
            Log::error(opened.error());
        return;
    }
    if (!m_webLink)
        return;
    if (!UrlOpener::check(*m_webLink) || !m_parts.presentWebPage) {
        LOG_ERROR("Failed to init MVPDWebViewController");
        return;
    }
    if (willNavigateToLocalAffiliateLink)
        willNavigateToLocalAffiliateLink();
    if (!m_parts.presentWebPage(*m_webLink))
        LOG_ERROR("Failed to init MVPDWebViewController");
}

} // namespace ostrel
