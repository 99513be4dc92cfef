#pragma once

#include "station/LocalAffiliate.h"

#include <QObject>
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

/// The live stream's local station over the picture: its logo, its website call to action and the
/// programme's event banner, shown for ten seconds. Answers that arrive after the station changed
/// are ignored, so a slow answer never clears or replaces the current station's.
class StationPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player")
    Q_PROPERTY(QString callsign READ callsign NOTIFY changed)
    Q_PROPERTY(QUrl logo READ logo NOTIFY changed)
    Q_PROPERTY(QString websiteText READ websiteText NOTIFY changed)
    Q_PROPERTY(bool hasWebsite READ hasWebsite NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)

public:
    static constexpr int kBannerMsec = 10000;

    StationPresenter(LocalAffiliateService* service, Clock& clock, bool tablet, QObject* parent = nullptr);
    ~StationPresenter() override;

    /// Hands a link to the system (web pages, store and app links only).
    std::function<void(const QUrl&)> openLink;
    /// Told before a link opens, so the player can pause.
    std::function<void()> willOpenLink;

    void setStation(const std::optional<LocalAffiliateDTO>& station);
    const std::optional<LocalAffiliateDTO>& station() const { return m_station; }

    QString callsign() const;
    QUrl logo() const { return m_logo; }
    QString websiteText() const { return m_websiteText; }
    bool hasWebsite() const { return m_website.has_value(); }
    QString bannerText() const { return m_bannerText; }
    bool bannerShown() const { return m_bannerShown; }

    Q_INVOKABLE void openWebsite();
    Q_INVOKABLE void openBanner();
    Q_INVOKABLE void hideBanner();

signals:
    void changed();

private:
    bool isCurrent(const std::string& callsign) const;
    void fetchLogo(const LocalAffiliateDTO& station);
    void fetchWebsite(const LocalAffiliateDTO& station);
    void fetchBanner(const LocalAffiliateDTO& station);
    void open(const std::optional<QUrl>& link);

    LocalAffiliateService* m_service;
    Clock& m_clock;
    bool m_tablet;
    std::optional<LocalAffiliateDTO> m_station;
    QUrl m_logo;
    QString m_websiteText;
    std::optional<QUrl> m_website;
    QString m_bannerText;
    std::optional<QUrl> m_bannerLink;
    bool m_bannerShown = false;
    std::unique_ptr<TimerHandle> m_bannerTimer;
};

} // namespace ostrel
