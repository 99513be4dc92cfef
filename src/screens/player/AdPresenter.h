#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/player/WatchProgress.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace ostrel {

struct Alert;
struct NimbrelEventInfo;

/// The ad break as the viewer sees it: whether an ad plays, its break positions on the scrubber,
/// and the "visit advertiser" link, which pauses, asks, then opens the page and sends the click
/// beacon. Only web addresses are opened or requested.
class AdPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player")
    Q_PROPERTY(bool inAd READ inAd NOTIFY changed FINAL)
    Q_PROPERTY(bool canVisitAdvertiser READ canVisitAdvertiser NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList adPoints READ adPoints NOTIFY changed FINAL)

public:
    explicit AdPresenter(QNetworkAccessManager* network, QObject* parent = nullptr);

    std::function<void()> pausePlayback;
    std::function<void()> resumePlayback;
    /// Asks the viewer, answering true to go ahead.
    std::function<void(std::function<void(bool)>)> confirmVisit;
    /// One ad began (true) or ended, with what the library told of it.
    std::function<void(bool started, const PlaybackReporter::Ad& ad)> report;

    /// The library's ad event of that number.
    void handle(unsigned event, const std::optional<NimbrelEventInfo>& info);
    /// Shows the advertiser's page in the app; false when it could not.
    std::function<bool(const QUrl&)> openPage;

    void breakStarted();
    void adStarted(const std::optional<std::string>& clickThrough,
                   const std::optional<std::string>& clickTracking);
    void breakEnded();
    void setAdPoints(const std::vector<double>& percentages);

    /// Not while an ad left behind by a cast waits here.
    bool inAd() const { return m_inAd && !m_leftBehind; }
    /// Not while the ad plays on a cast device.
    bool canVisitAdvertiser() const { return inAd() && m_clickThrough.has_value() && !m_casting; }
    /// Casting during an ad leaves it behind, paused here: it is hidden until it plays here again.
    void setCasting(bool casting);
    /// This device plays the media again, after a cast: an ad left behind shows as it plays.
    void playsHere();
    QVariantList adPoints() const { return m_points; }

    Q_INVOKABLE void visitAdvertiser();
    /// The question before the advertiser's page opens; `answer` is true for "More Info".
    static Alert visitAlert(std::function<void(bool)> answer);

signals:
    void changed();

private:
    QNetworkAccessManager* m_network;
    bool m_inAd = false;
    bool m_casting = false;
    bool m_leftBehind = false;
    std::optional<QUrl> m_clickThrough;
    std::optional<QUrl> m_clickTracking;
    QVariantList m_points;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
