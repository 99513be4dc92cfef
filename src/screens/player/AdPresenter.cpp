/*
 * Turns the player library's numbered ad events into the state the viewer's controls read, and
 * runs the visit to an advertiser's page. handle() unpacks an event and passes it to the break, ad
 * or ad-point method, which updates its members and emits the one changed() signal the properties
 * share. setCasting() and playsHere() hide and bring back an ad that stayed in its break during a
 * cast. visitAdvertiser() pauses, asks through an injected callback, and sends the tracking
 * request only after the page has opened.
 */
#include "screens/player/AdPresenter.h"

#include "foundation/Log.h"
#include "nimbrel/NimbrelEvents.h"
#include "screens/player/PlayerLinks.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

#include <nlohmann/json.hpp>

namespace ostrel {

namespace {

// A missing key, a value that is not a string and an empty string all give none. The key is tested
// first because the const operator[] must not be given an absent one.
std::optional<std::string> jsonText(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        return std::nullopt;
    std::string text = object[key].get<std::string>();
    if (text.empty())
        return std::nullopt;
    return text;
}

PlaybackReporter::Ad reportedAd(const Json& extra) {
    PlaybackReporter::Ad ad;
    ad.id = QString::fromStdString(jsonText(extra, "adId").value_or(""));
    ad.breakType = QString::fromStdString(jsonText(extra, "adBreakType").value_or(""));
    if (extra.is_object() && extra.contains("adDuration") && extra["adDuration"].is_number())
        ad.duration = extra["adDuration"].get<double>();
    return ad;
}

} // namespace

AdPresenter::AdPresenter(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_network(network) {}

void AdPresenter::handle(unsigned event, const std::optional<NimbrelEventInfo>& info) {
    // An event without info reads as an empty object, so the lookups below find nothing and need
    // no test of their own.
    const Json extra = info ? info->extra : Json::object();
    switch (static_cast<ZRAdObserver>(event)) {
    case ZRAdObserver::AdBreak:
        breakStarted();
        break;
    case ZRAdObserver::AdBreakInstance:
        // The state changes before the report goes out, so a listener that asks inAd() already
        // sees the new ad.
        adStarted(jsonText(extra, "clickThroughURL"), jsonText(extra, "trackingURL"));
        if (report)
            report(true, reportedAd(extra));
        break;
    // One ad's end does not end the break: m_inAd holds until AdBreakEnded, with more ads possibly
    // to come.
    case ZRAdObserver::AdBreakInstanceEnded:
        if (report)
            report(false, reportedAd(extra));
        break;
    case ZRAdObserver::AdBreakEnded:
        breakEnded();
        break;
    // An event without positions keeps the old marks; an empty list of them clears the scrubber.
    case ZRAdObserver::AdPoints:
        if (info && info->adPositions)
            setAdPoints(*info->adPositions);
        break;
    default:
        break;
    }
}

void AdPresenter::breakStarted() {
    m_inAd = true;
    m_leftBehind = false;
    emit changed();
}

void AdPresenter::adStarted(const std::optional<std::string>& clickThrough,
                            const std::optional<std::string>& clickTracking) {
    // Set here as well as in breakStarted(), so an ad counts even if no break was announced before
    // it.
    m_inAd = true;
    m_leftBehind = false;
    // Both links are replaced for each ad, by none if need be, so an ad never inherits the link of
    // the one before.
    m_clickThrough = clickThrough ? webLink(QString::fromStdString(*clickThrough)) : std::nullopt;
    m_clickTracking = clickTracking ? webLink(QString::fromStdString(*clickTracking)) : std::nullopt;
    emit changed();
}

// The end of a cast does not clear m_leftBehind: the ad stays hidden until playsHere(), a new ad,
// or a break's start or end.
void AdPresenter::setCasting(bool casting) {
    m_casting = casting;
    // The receiver plays the episode from its own stream, and the ad that played here stays behind,
    // paused, still in its break. The media that comes back here plays on in that break, with no
    // new word of it from the library.
    if (casting && m_inAd)
        m_leftBehind = true;
    emit changed();
}

void AdPresenter::playsHere() {
    // The order matters: while casting, the test stops at m_casting and the exchange does not run,
    // so the left-behind mark survives an early call.
    if (m_casting || !std::exchange(m_leftBehind, false))
        return;
    emit changed();
}

void AdPresenter::breakEnded() {
    m_inAd = false;
    m_leftBehind = false;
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
    // This also guarantees that m_clickThrough holds a value for the dereference below.
    if (!canVisitAdvertiser())
        return;
    if (pausePlayback)
        pausePlayback();
    // Copied now, because the break may end while the viewer decides, and breakEnded() resets both
    // members.
    const QUrl page = *m_clickThrough;
    const auto tracking = m_clickTracking;
    auto go = m_lifetime.bind([this, page, tracking](bool accepted) {
        if (!accepted) {
            if (resumePlayback)
                resumePlayback();
            return;
        }
        LOG_DEBUG("Visit advertiser: " + page.toString().toStdString());
        if (!openPage || !openPage(page))
            return;
        if (!tracking || !m_network)
            return;
        QNetworkReply* reply = m_network->get(QNetworkRequest(*tracking));
        // The handler captures only the reply, so it does not need the presenter. The reply is
        // ours to free, and deleteLater() is needed because it is still emitting its own signal
        // here.
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
            if (reply->error() != QNetworkReply::NoError)
                LOG_DEBUG("Ad tracking URL request failed, with error:" + reply->errorString().toStdString());
            else
                LOG_DEBUG("Ad tracking URL request successful");
            reply->deleteLater();
        });
    });
    if (confirmVisit)
        confirmVisit(go);
    else
        go(true);
}

Alert AdPresenter::visitAlert(std::function<void(bool)> answer) {
    return {Strings::text(QStringLiteral("Video-Player-Advertisement-Alert-Title-Text")),
            QString(),
            {{Strings::text(QStringLiteral("Video-Player-Advertisement-Alert-Cancel-Text")),
              AlertAction::Role::cancel, [answer] { answer(false); }},
             {Strings::text(QStringLiteral("Video-Player-Advertisement-Alert-More-Info-Text")),
              AlertAction::Role::normal, [answer] { answer(true); }}}};
}

} // namespace ostrel
