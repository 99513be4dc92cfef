// What the engine does when a stream goes wrong: reload past the bad spot, ask for a fresh
// address, or give up with a code.
#include "nimbrel/playback/PlaybackEngine.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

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

void PlaybackEngine::recover(PlaybackFailure failure, const QString& message) {
    if (m_load.outcome == Outcome::failed)
        return;
    if (failure == PlaybackFailure::refused)
        return refuse(message);
    if (failure == PlaybackFailure::unsupportedAddress || ++m_recoveries > m_tuning.maxRecoveries) {
        fail(failure, message);
        return;
    }
    // The demuxer does not say why a download failed; ask the media service, which refuses a stream
    // whose token ran out on every request.
    m_ticker.reset();
    QNetworkRequest probe(m_request.url);
    probe.setTransferTimeout(m_tuning.probeMsec);
    answerForThisLoad(m_network.head(probe), [this, failure, message](QNetworkReply* reply) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 401 || status == 403)
            refuse(QStringLiteral("the media service refused the stream (%1)").arg(status));
        else
            restart(failure, message);
    });
}

void PlaybackEngine::refuse(const QString& message) {
    if (!m_request.live || m_renewalAsked || m_renewals >= m_tuning.maxRenewals) {
        fail(PlaybackFailure::refused, message);
        return;
    }
    LOG_INFO("playback: the live stream was refused; asking for a fresh authorisation");
    m_renewalAsked = true;
    ++m_renewals;
    m_refusal = message;
    m_ticker.reset();
    m_pipeline->stop();
    const int generation = m_generation;
    m_renewalTimer = m_clock.after(m_tuning.renewalMsec, this, [this, generation] {
        // Out of the timer's own call, which giving up deletes.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    renewAddress(std::nullopt);
            },
            Qt::QueuedConnection);
    });
    emit liveStreamRefused();
}

void PlaybackEngine::renewAddress(const std::optional<QUrl>& url) {
    if (url && *url != m_request.url) {
        m_request.url = *url;
        m_renewalAsked = false; // the new address may be refused once more before the stream fails
    }
    if (!m_renewalTimer)
        return;
    m_renewalTimer.reset();
    if (!url) {
        m_renewalAsked = true;
        fail(PlaybackFailure::refused, m_refusal);
        return;
    }
    m_recoveries = 0;
    startPipeline(0);
}

void PlaybackEngine::fail(PlaybackFailure failure, const QString& message) {
    m_load.outcome = Outcome::failed;
    m_renewalTimer.reset();
    m_cueRetry.reset();
    m_ticker.reset();
    m_pipeline->stop();
    m_wantPlaying = false;
    clearCaption();
    LOG_WARNING("playback: failed (" + std::string(playbackFailureCode(failure)) +
                "): " + message.toStdString());
    setStatus(Status::stopped);
    emit failed(failure, message);
}

} // namespace ostrel
