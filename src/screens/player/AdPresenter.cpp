#include "screens/player/AdPresenter.h"

#include "foundation/Log.h"
#include "screens/player/PlayerLinks.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace ostrel {

AdPresenter::AdPresenter(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_network(network) {}

void AdPresenter::breakStarted() {
    m_inAd = true;
    emit changed();
}

void AdPresenter::adStarted(const std::optional<std::string>& clickThrough,
                            const std::optional<std::string>& clickTracking) {
    m_inAd = true;
    m_clickThrough = clickThrough ? webLink(QString::fromStdString(*clickThrough)) : std::nullopt;
    m_clickTracking = clickTracking ? webLink(QString::fromStdString(*clickTracking)) : std::nullopt;
    emit changed();
}

void AdPresenter::breakEnded() {
    m_inAd = false;
    m_clickThrough.reset();
    m_clickTracking.reset();
    emit changed();
}

void AdPresenter::setAdPoints(const std::vector<double>& percentages) {
    m_points.clear();
    for (double p : percentages)
        m_points.append(p);
    emit changed();
}

void AdPresenter::visitAdvertiser() {
    if (!canVisitAdvertiser())
        return;
    if (pausePlayback)
        pausePlayback();
    const QUrl page = *m_clickThrough;
    const auto tracking = m_clickTracking;
    QPointer<AdPresenter> self(this);
    auto go = [self, page, tracking](bool accepted) {
        if (!self)
            return;
        if (!accepted) {
            if (self->resumePlayback)
                self->resumePlayback();
            return;
        }
        LOG_DEBUG("Visit advertiser: " + page.toString().toStdString());
        if (!self->openPage || !self->openPage(page))
            return;
        if (!tracking || !self->m_network)
            return;
        QNetworkReply* reply = self->m_network->get(QNetworkRequest(*tracking));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
            if (reply->error() != QNetworkReply::NoError)
                LOG_DEBUG("Ad tracking URL request failed, with error:" + reply->errorString().toStdString());
            else
                LOG_DEBUG("Ad tracking URL request successful");
            reply->deleteLater();
        });
    };
    if (confirmVisit)
        confirmVisit(go);
    else
        go(true);
}

} // namespace ostrel
