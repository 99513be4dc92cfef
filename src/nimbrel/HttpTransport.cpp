/*
 * Sends the library's requests through a Qt network manager and turns each finished reply into a
 * plain response value. An address that cannot be sent takes the same asynchronous route as a real
 * answer, so callers handle one kind of result. A response with a status of 0 stands for a
 * transport failure, while an HTTP error such as 404 is an ordinary answer with its status,
 * headers and body.
 */
#include "nimbrel/HttpTransport.h"

#include "net/ReplyFinished.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace ostrel {

QByteArray NimbrelHttpResponse::header(const QByteArray& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? QByteArray() : it->second;
}

// Without a manager passed in, one is created and deleted with this object; a manager that is
// passed in stays the caller's and must remain alive while requests are sent.
QtNimbrelHttp::QtNimbrelHttp(QNetworkAccessManager* manager, std::optional<int> longestWaitMsec)
    : m_manager(manager ? manager : new QNetworkAccessManager)
    , m_ownsManager(manager == nullptr)
    , m_longestWaitMsec(longestWaitMsec) {}

QtNimbrelHttp::~QtNimbrelHttp() {
    if (m_ownsManager)
        delete m_manager;
}

void QtNimbrelHttp::send(NimbrelHttpRequest request, QObject* context,
                         std::function<void(NimbrelHttpResponse)> done) {
    // Watches the context for the life of the request. A null context counts as gone, so its
    // answer would be dropped too.
    QPointer<QObject> guard(context);
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || (scheme != "http" && scheme != "https")) {
        // Deferred so that the completion does not run inside send; the timer is tied to the
        // context and lapses with it.
        QTimer::singleShot(0, context, [done, url = request.url] {
            NimbrelHttpResponse r;
            r.transportErrorCode = QNetworkReply::ProtocolUnknownError;
            r.transportError = "unsupported address";
            r.finalUrl = url;
            done(std::move(r));
        });
        return;
    }
    QNetworkRequest req(request.url);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(name, value);
    // The shorter limit wins: with a cap of 10000, a request asking for 30000 gets 10000 and one
    // asking for 5000 keeps 5000.
    req.setTransferTimeout(m_longestWaitMsec ? std::min(request.timeoutMsec, *m_longestWaitMsec)
                                             : request.timeoutMsec);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, request.followRedirects
                                                                   ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                   : QNetworkRequest::ManualRedirectPolicy);
    // Bypasses any cache set on the manager, so answers come from the network.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = m_manager->sendCustomRequest(req, request.method, request.body);
    whenFinished(reply, reply, [reply, guard, done] {
        // Scheduled before the guard is tested, so the reply is freed even when nobody is left to
        // hear it.
        reply->deleteLater();
        if (!guard)
            return;
        NimbrelHttpResponse r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            r.headers[name.toLower()] = value;
        // A reply that timed out or was aborted is closed and holds no body.
        if (reply->isOpen())
            r.body = reply->readAll();
        r.finalUrl = reply->url();
        // Qt also reports an error for statuses such as 404. Testing for status 0 keeps those
        // apart from requests that got no HTTP response.
        if (reply->error() != QNetworkReply::NoError && r.status == 0) {
            r.transportErrorCode = reply->error();
            r.transportError = reply->errorString();
        }
        done(std::move(r));
    });
}

QString httpStatusText(int status) {
    switch (status) {
    case 400:
        return "bad request";
    case 401:
        return "unauthorized";
    case 403:
        return "forbidden";
    case 404:
        return "not found";
    case 408:
        return "request timed out";
    case 429:
        return "too many requests";
    case 500:
        return "internal server error";
    case 502:
        return "bad gateway";
    case 503:
        return "service unavailable";
    case 504:
        return "gateway timed out";
    default:
        // Codes without their own text fall into ranges: 507 gives "server error", 418 "client
        // error", and 200 or 0 "no error".
        return status >= 500 ? "server error" : status >= 400 ? "client error" : "no error";
    }
}

} // namespace ostrel
