#pragma once

#include "foundation/LifetimeGuard.h"
#include "station/LocalAffiliate.h"
#include "ui/theme/SizeClass.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class Clock;
class LocalAffiliateService;
class TimerHandle;
struct NimbrelEventInfo;

/// The live stream's local station and the programme on its air: the programme's titles for the
/// player, the station's logo, its website call to action behind the logo and the programme's
/// event banner, shown for ten seconds. A station record is applied only when it differs from the
/// one held; each applied record loads the logo and both calls to action again, and what is shown
/// stays until those answers come. Answers for a station that is no longer current are ignored, so
/// a slow answer never clears or replaces the current station's.
class StationPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player")
    Q_PROPERTY(QString callsign READ callsign NOTIFY changed FINAL)
    Q_PROPERTY(QString programmeTitle READ programmeTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString programmeDescription READ programmeDescription NOTIFY changed FINAL)
    Q_PROPERTY(QString seasonEpisode READ seasonEpisode NOTIFY changed FINAL)
    Q_PROPERTY(QUrl logo READ logo NOTIFY changed FINAL)
    Q_PROPERTY(bool largeLogo READ largeLogo NOTIFY changed FINAL)
    Q_PROPERTY(QSizeF logoSize READ logoSize NOTIFY changed FINAL)
    Q_PROPERTY(int sizeClass READ sizeClass WRITE setSizeClass NOTIFY changed FINAL)
    Q_PROPERTY(QString websiteText READ websiteText NOTIFY changed FINAL)
    Q_PROPERTY(bool hasWebsite READ hasWebsite NOTIFY changed FINAL)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed FINAL)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed FINAL)

public:
    /// The banner slides in (and out) in half a second, then stays ten seconds.
    static constexpr int kBannerSlideMsec = 500;
    static constexpr int kBannerMsec = 10000;

    /// `tablet` is the device kind, which chooses the store links; the window's size class, which
    /// chooses the logo, is set apart.
    StationPresenter(LocalAffiliateService* service, Clock& clock, bool tablet, QObject* parent = nullptr);
    ~StationPresenter() override;

    /// Hands a store or app link to the system (web, store and app addresses only).
    std::function<void(const QUrl&)> openLink;
    /// Opens a web page inside the app; false when no page could be made.
    std::function<bool(const QUrl&)> openPage;
    /// Whether the system can open a store or app link; links it cannot open are passed over.
    std::function<bool(const QUrl&)> canOpen;
    /// Told before a link opens, so the player can pause.
    std::function<void()> willOpenLink;

    /// Applies the record when it differs from the one held. Returns whether it did.
    bool setStation(const std::optional<LocalAffiliateDTO>& station);
    /// The library finished its station check for a new programme: applies the station record
    /// built from the check's programme and entitlement, when it brings both. Returns whether a
    /// changed record was applied.
    bool programmeChecked(const NimbrelEventInfo& info);
    const std::optional<LocalAffiliateDTO>& station() const { return m_station; }

    QString callsign() const;
    /// The programme on air, empty before a record or without a programme.
    QString programmeTitle() const;
    QString programmeDescription() const;
    /// "S44 E12", " E12" or "S44", from the programme's numbers; empty without them.
    QString seasonEpisode() const;
    /// The logo for the window's size class: the large one only where both directions are
    /// regular (a full-screen tablet), the small one elsewhere, a tablet's split view included.
    QUrl logo() const;
    bool largeLogo() const { return m_sizeClass == static_cast<int>(SizeClass::RxR); }
    /// The logo's frame in points: the small one's is 88 by 44, the large one's 99 by 33.
    QSizeF logoSize() const { return largeLogo() ? QSizeF(99, 33) : QSizeF(88, 44); }
    int sizeClass() const { return m_sizeClass; }
    void setSizeClass(int sizeClass);
    QString websiteText() const;
    bool hasWebsite() const { return canOpenCTA(m_website); }
    QString bannerText() const { return m_bannerText; }
    bool bannerShown() const { return m_bannerShown; }

    /// The store link of a call to action this device can open: the tablet's or the phone's, then
    /// the one for every device. Web, store and app addresses only, never a file.
    std::optional<QUrl> affiliateAppLink(const std::optional<LocalAffiliateCTADTO>& cta) const;
    /// Whether a call to action leads anywhere: a usable store link, or a web page.
    bool canOpenCTA(const std::optional<LocalAffiliateCTADTO>& cta) const;

    Q_INVOKABLE void openWebsite();
    Q_INVOKABLE void openBanner();
    Q_INVOKABLE void hideBanner();

signals:
    void changed();

private:
    bool isCurrent(const std::string& callsign) const;
    void loadAssets(const LocalAffiliateDTO& station);
    void loadLogo(const LocalAffiliateDTO& station);
    void loadWebsite(const LocalAffiliateDTO& station);
    void loadBanner(const LocalAffiliateDTO& station);
    void showBanner(const std::optional<LocalAffiliateCTADTO>& cta);
    void openOutside(const QUrl& link);
    void openInside(const QUrl& page);

    LocalAffiliateService* m_service;
    Clock& m_clock;
    bool m_tablet;
    std::optional<LocalAffiliateDTO> m_station;
    std::optional<LocalAffiliateLogoDTO> m_logos;
    int m_sizeClass = static_cast<int>(SizeClass::CxR);
    std::optional<LocalAffiliateCTADTO> m_website;
    QString m_bannerText;
    std::optional<QUrl> m_bannerLink;
    bool m_bannerShown = false;
    std::unique_ptr<TimerHandle> m_bannerTimer;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
