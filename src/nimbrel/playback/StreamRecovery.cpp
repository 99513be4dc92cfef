#include "nimbrel/playback/StreamRecovery.h"

#include "foundation/Log.h"
#include "nimbrel/playback/LoadRequests.h"
#include "platform/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace ostrel {

const char* playbackFailureCode(PlaybackFailure failure) {
    // The library files a player's code under a failure category, which picks the viewer's message:
    // -101 to -103 are a TV provider's refusals (sign-in, authorisation, parental control) and -999 a
    // network failure. Only a stream the media service refused lacks its authorisation; a network or
    // server that gave up is a network failure; what is wrong with the stream itself is none of them.
    switch (failure) {
    case PlaybackFailure::refused:
        return "-102";
    case PlaybackFailure::network:
    case PlaybackFailure::stalled:
        return "-999";
    case PlaybackFailure::unsupportedAddress:
        return "-110";
    case PlaybackFailure::notFound:
        return "-111";
    case PlaybackFailure::undecodable:
        return "-112";
    }
    return "-100";
}

StreamRecovery::StreamRecovery(QNetworkAccessManager& network, LoadRequests& requests, Clock& clock,
                               QObject& context, Host host)
    : m_network(network)
    , m_requests(requests)
    , m_clock(clock)
    , m_context(context)
    , m_host(std::move(host)) {}

StreamRecovery::~StreamRecovery() = default;

void StreamRecovery::reset() {
    stopWaiting(true);
    m_recoveries = m_renewals = 0;
}

void StreamRecovery::stopWaiting(bool forgetAsked) {
    m_renewalTimer.reset();
    if (forgetAsked)
        m_renewalAsked = false;
}

void StreamRecovery::recover(PlaybackFailure failure, const QString& message, const QUrl& url, bool live) {
    if (failure == PlaybackFailure::refused)
        return refuse(message, live);
    if (failure == PlaybackFailure::unsupportedAddress || ++m_recoveries > m_tuning.maxRecoveries) {
        m_host.fail(failure, message);
        return;
    }
    // The demuxer does not say why a download failed; ask the media service, which refuses a stream
    // whose token ran out on every request.
    m_host.hold();
    QNetworkRequest probe(url);
    probe.setTransferTimeout(m_tuning.probeMsec);
    m_requests.answer(m_network.head(probe), [this, failure, message, live](QNetworkReply* reply) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 401 || status == 403)
            refuse(QStringLiteral("the media service refused the stream (%1)").arg(status), live);
        else
            m_host.reopen(failure, message);
    });
}

void StreamRecovery::refuse(const QString& message, bool live) {
    if (!live || m_renewalAsked || m_renewals >= m_tuning.maxRenewals) {
        m_host.fail(PlaybackFailure::refused, message);
        return;
    }
    LOG_INFO("playback: the live stream was refused; asking for a fresh authorisation");
    m_renewalAsked = true;
    ++m_renewals;
    m_refusal = message;
    m_renewalTimer = m_clock.after(m_tuning.renewalMsec, &m_context, [this, load = m_requests.load()] {
        // Out of the timer's own call, which giving up deletes.
        QMetaObject::invokeMethod(
            &m_context,
            [this, load] {
                if (load == m_requests.load())
                    addressCame(false);
            },
            Qt::QueuedConnection);
    });
    m_host.awaitAddress();
}

void StreamRecovery::addressCame(bool fresh) {
    if (!m_renewalTimer)
        return;
    m_renewalTimer.reset();
    if (!fresh) {
        m_renewalAsked = true;
        m_host.fail(PlaybackFailure::refused, m_refusal);
        return;
    }
    m_recoveries = 0;
    m_host.reopenAtLiveEdge();
}

} // namespace ostrel
