/*
 * Posts each beacon to the base address with the client's name added to its path, and does nothing
 * while the base is empty. The reply cleans up after itself, so callers have nothing to wait for.
 */
#include "nimbrel/playback/MeasurementSender.h"

#include "foundation/Log.h"
#include "net/ReplyFinished.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace ostrel {

MeasurementSender::MeasurementSender(QNetworkAccessManager& network, QObject* parent)
    : QObject(parent)
    , m_network(network) {}

void MeasurementSender::setBaseUrl(const QUrl& base) {
    const QString scheme = base.scheme().toLower();
    // An address that fails the test clears the base, so sending stops even if an earlier one was
    // accepted.
    m_base = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !base.host().isEmpty()
                 ? base
                 : QUrl();
}

void MeasurementSender::send(const std::string& client, const std::string& event) {
    send(client, event, Json::object());
}

void MeasurementSender::send(const std::string& client, const std::string& event, Json fields) {
    if (m_base.isEmpty())
        return;
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    QUrl url = m_base;
    // A base path of /m// and the client audience give /m/audience; an empty path gives /audience.
    url.setPath(url.path().replace(trailingSlashes, QString()) + QLatin1Char('/') +
                QString::fromStdString(client));
    // Replaces any event among the caller's fields, which must be an object or null to take a key.
    fields["event"] = event;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(10000);
    QNetworkReply* reply = m_network.post(request, QByteArray::fromStdString(fields.dump()));
    // Replies still under way are deleted with the sender.
    reply->setParent(this);
    whenFinished(reply, reply, [reply, client] {
        if (reply->error() != QNetworkReply::NoError)
            LOG_DEBUG("measurement: " + client + " beacon failed: " + reply->errorString().toStdString());
        reply->deleteLater();
    });
}

} // namespace ostrel
