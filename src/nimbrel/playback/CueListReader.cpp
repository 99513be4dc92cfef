/*
 * Fetches an ad cue list and ends in one of two callbacks, with a timeline or with the reason
 * there is none. Each answer is sorted into no ads, a readable list, or a failure that leads to
 * another attempt after a growing pause. The address, tuning and callbacks stay in members because
 * the later attempts need them.
 */
#include "nimbrel/playback/CueListReader.h"

#include "foundation/Log.h"
#include "nimbrel/playback/LoadRequests.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <optional>
#include <utility>

namespace ostrel {

CueListReader::CueListReader(QNetworkAccessManager& network, LoadRequests& requests, Clock& clock,
                             QObject& context)
    : m_network(network)
    , m_requests(requests)
    , m_clock(clock)
    , m_context(context) {}

// Defined here because the header only declares TimerHandle, and unique_ptr needs the whole type
// to delete it.
CueListReader::~CueListReader() = default;

void CueListReader::read(const QUrl& url, const Tuning& tuning, Read read, Unread unread) {
    m_url = url;
    m_tuning = tuning;
    m_read = std::move(read);
    m_unread = std::move(unread);
    ask(1);
}

// Drops the waiting retry; a request already sent is not ended here.
void CueListReader::stop() {
    m_retry.reset();
}

void CueListReader::ask(int attempt) {
    QNetworkRequest req(m_url);
    req.setTransferTimeout(m_tuning.msec);
    m_requests.answer(m_network.get(req), [this, attempt](QNetworkReply* reply) {
        std::optional<AdTimeline> timeline;
        QString why;
        // A list that came but cannot be read is as wrong as an undecodable stream; one that did
        // not come is the network's failure.
        PlaybackFailure failure = PlaybackFailure::network;
        // A client error that may pass (408, 429) is asked again like any failure to answer.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // This test comes before the one for errors because Qt reports a 404 as an error as well.
        // Without an HTTP answer the status is 0 and falls through to that next branch.
        if (status >= 400 && status < 500 && status != 408 && status != 429) {
            timeline = AdTimeline();
        } else if (reply->error() != QNetworkReply::NoError) {
            why = reply->errorString();
        } else if (auto read =
                       AdTimeline::fromCueList(Json::parse(reply->readAll().toStdString(), nullptr, false));
                   read.ok()) {
            timeline = std::move(read.value());
        } else {
            // Malformed JSON ends here too: parsing without exceptions yields a discarded value,
            // which fromCueList refuses because it is not an object.
            why = QString::fromStdString(read.error().description());
            failure = PlaybackFailure::undecodable;
        }
        if (timeline)
            m_read(std::move(*timeline));
        else
            unread(attempt, failure, why);
    });
}

void CueListReader::unread(int attempt, PlaybackFailure failure, const QString& why) {
    LOG_WARNING("playback: ad cue list unread (attempt " + std::to_string(attempt) +
                "): " + why.toStdString());
    // With the default tuning the second attempt follows after 1000 ms and the third after 2000
    // ms; the third failure is final and reaches the caller with its own reason.
    if (attempt < m_tuning.attempts) {
        m_retry =
            m_clock.after(m_tuning.retryMsec * attempt, &m_context, [this, attempt] { ask(attempt + 1); });
        return;
    }
    m_unread(failure, why);
}

} // namespace ostrel
