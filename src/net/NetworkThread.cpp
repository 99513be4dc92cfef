/*
 * Sends requests on one of two long-lived threads and turns each reply into an HttpExchange.
 * sendOnNetworkThread starts the clock on the caller's thread and posts a task to the lane's
 * thread; there the task builds the Qt request, sends it and connects the reply's signals. A reply
 * that grows too large is aborted, and finish then sorts the outcome and calls done. What belongs
 * to one request travels in a shared InFlight, which after the post is read and written only on
 * the lane's thread.
 */
#include "net/NetworkThread.h"

#include "foundation/Handover.h"
#include "net/Inflate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include <memory>
#include <mutex>

namespace ostrel {
namespace {

// Pairs a thread with the access manager that lives on it. m_context is moved there to be the
// target for posted tasks.
class NetworkThread {
public:
    explicit NetworkThread(const QString& name) {
        m_thread.setObjectName(name);
        m_context.moveToThread(&m_thread);
        // The manager goes on its own thread as the thread ends. The lock, taken there after it
        // and here after `wait()`, shows the sanitizer that it went before the rest of the
        // teardown, which a blocking queued call would hand back behind Qt's own locks.
        QObject::connect(
            &m_thread, &QThread::finished, &m_context,
            [this] {
                m_nam.reset();
                std::lock_guard ended(m_ended);
            },
            Qt::DirectConnection);
        m_thread.start();
    }
    ~NetworkThread() {
        // Quitting only ends the event loop; the wait makes sure that the finished handler, which
        // uses m_nam and m_ended, has run before the members go.
        m_thread.quit();
        m_thread.wait();
        std::lock_guard ended(m_ended);
    }

    void post(std::function<void()> task) { handover::post(&m_context, std::move(task)); }

    // Call only on this object's thread: the manager belongs to the thread that first asks for it,
    // and the unguarded check relies on a single calling thread.
    QNetworkAccessManager& nam() {
        if (!m_nam) {
            m_nam = std::make_unique<QNetworkAccessManager>();
            m_nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return *m_nam;
    }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::mutex m_ended;
};

template <NetworkLane lane> NetworkThread& laneThread() {
    // Each lane instantiates its own static, so a thread starts at the lane's first request and
    // later calls return the same one. Requests must stop before the application's post routines
    // run, as no new thread is made after the delete.
    static NetworkThread* instance = [] {
        auto* thread = new NetworkThread(lane == NetworkLane::pictures ? QStringLiteral("ostrel.pictures")
                                                                       : QStringLiteral("ostrel.network"));
        // Stop the thread before the application object goes, while event dispatch still works.
        qAddPostRoutine([] { delete &laneThread<lane>(); });
        return thread;
    }();
    return *instance;
}

QNetworkRequest toQtRequest(const HttpRequest& request, const SessionConfiguration& session) {
    QNetworkRequest qt(request.url);
    // The request's own headers go in first, so addMissing leaves them as they are; the
    // Accept-Encoding default comes last and yields to both.
    HttpHeaders headers = request.headers;
    headers.addMissing(session.additionalHeaders);
    // Qt inflates only what it asked for itself; asking ourselves keeps one path for every answer.
    if (!headers.contains("Accept-Encoding"))
        headers.set("Accept-Encoding", "gzip, deflate");
    for (const auto& [name, value] : headers.lines())
        qt.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    qt.setTransferTimeout(session.timeoutMsecs);
    if (!session.cachingAndCookies) {
        qt.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        qt.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        qt.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        qt.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }
    return qt;
}

// State of one request, shared by the posted task and the reply's two signal handlers; it lives
// until the last of them is gone.
struct InFlight {
    HttpExchange exchange;
    QElapsedTimer timer;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    std::function<void(HttpExchange)> done;
};

// Failures before any connection stood: nothing of the request reached the server.
bool neverLeft(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProtocolUnknownError:
        return true;
    // An error not listed counts as possibly sent, so a time-out or a broken connection leaves
    // unsent false.
    default:
        return false;
    }
}

HttpFailure timedOut() {
    return {HttpFailure::Kind::timedOut, "The request timed out."};
}

void finish(QNetworkReply* reply, const std::shared_ptr<InFlight>& flight) {
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    HttpExchange& ex = flight->exchange;
    ex.elapsedMsecs = flight->timer.elapsed();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested first, because the abort for size also ends as OperationCanceledError and would
    // otherwise read as a time-out.
    if (flight->tooLarge) {
        ex.error = HttpFailure{HttpFailure::Kind::tooLarge,
                               "The response exceeded " + std::to_string(flight->maxBytes) + " bytes."};
    } else if (!status.isValid()) {
        // No status means that no response head arrived. With the size case handled above, a
        // cancelled operation here comes from the transfer time-out.
        ex.error = reply->error() == QNetworkReply::OperationCanceledError
                       ? timedOut()
                       : HttpFailure{HttpFailure::Kind::transport, reply->errorString().toStdString()};
        ex.unsent = neverLeft(reply->error());
    } else {
        HttpResponseHead head;
        head.status = status.toInt();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            head.headers.set(name.toStdString(), value.toStdString());
        const QByteArray raw = reply->readAll();
        const std::string encoding = head.headers.value("Content-Encoding").value_or("");
        if (auto body = inflateBody(raw, encoding, flight->maxBytes))
            ex.data = std::move(*body);
        else
            ex.error = HttpFailure{HttpFailure::Kind::undecodable,
                                   "The response body could not be decoded (Content-Encoding \"" + encoding +
                                       "\", " + std::to_string(raw.size()) + " bytes)."};
        // The time-out may strike after the head arrived; the exchange then has a response as well
        // as an error. A decoding failure already noted is kept.
        if (reply->error() == QNetworkReply::OperationCanceledError && !ex.error)
            ex.error = timedOut();
        ex.response = std::move(head);
    }
    auto done = std::move(flight->done);
    done(std::move(ex));
}

} // namespace

void sendOnNetworkThread(HttpRequest request, SessionConfiguration session,
                         std::function<void(HttpExchange)> done, NetworkLane lane) {
    auto flight = std::make_shared<InFlight>();
    flight->exchange.request = std::move(request);
    flight->exchange.createdTimestamp = QDateTime::currentDateTimeUtc();
    flight->maxBytes = session.maxBodyBytes;
    flight->done = std::move(done);
    flight->timer.start();
    NetworkThread& thread = lane == NetworkLane::pictures ? laneThread<NetworkLane::pictures>()
                                                          : laneThread<NetworkLane::content>();
    thread.post([&thread, flight, session = std::move(session)] {
        const HttpRequest& request = flight->exchange.request;
        const QNetworkRequest qt = toQtRequest(request, session);
        // methodName returns views of string literals, so data() is null-terminated, as this
        // QByteArray constructor needs.
        QNetworkReply* reply =
            thread.nam().sendCustomRequest(qt, QByteArray(methodName(request.method).data()), request.body);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, flight](qint64 received, qint64) {
                             if (received > flight->maxBytes && !flight->tooLarge) {
                                 // Set before the abort, which can emit finished at once, and
                                 // finish reads the flag. The received count is of bytes before
                                 // inflating; inflateBody applies the limit again to its output.
                                 flight->tooLarge = true;
                                 reply->abort();
                             }
                         });
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, flight] { finish(reply, flight); });
    });
}

} // namespace ostrel
