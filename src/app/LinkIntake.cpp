#include "app/LinkIntake.h"

#include "foundation/Log.h"
#include "net/UrlEncoding.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>

namespace ostrel {
namespace {
constexpr int kMaxLinkBytes = 8192;
constexpr int kHandOverMsec = 2000;

bool holdsControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}
} // namespace

QUrl LinkIntake::linkFromText(const QString& text) {
    // A link is one line of printable text: one holding a control character (a line break makes
    // two links of one) is refused whole, and takes the router's failure path as no link.
    if (holdsControlCharacter(text))
        return {};
    return parseUrlOr(text.trimmed().toStdString());
}

LinkIntake::LinkIntake(QString socketPath, std::function<void(const QUrl&)> route, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_route(std::move(route)) {}

LinkIntake::~LinkIntake() = default;

bool LinkIntake::handToRunningApp(const QString& socketPath, const QString& link) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kHandOverMsec))
        return false;
    // One JSON string a line, so that no character of the link can end it early.
    socket.write(QJsonDocument(QJsonArray{link}).toJson(QJsonDocument::Compact) + '\n');
    socket.waitForBytesWritten(kHandOverMsec);
    socket.disconnectFromServer();
    return true;
}

bool LinkIntake::listen() {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered on the socket, so a file left there is from an app that is gone.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        LOG_WARNING("Links from other invocations cannot be received: " +
                    m_server->errorString().toStdString());
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() > kMaxLinkBytes) {
                    socket->abort();
                    return;
                }
                while (socket->canReadLine()) {
                    const QJsonDocument line = QJsonDocument::fromJson(socket->readLine());
                    const bool oneText =
                        line.isArray() && line.array().size() == 1 && line.array()[0].isString();
                    enqueueOrRoute(oneText ? linkFromText(line.array()[0].toString()) : QUrl());
                }
            });
        }
    });
    return true;
}

void LinkIntake::enqueueOrRoute(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    m_lastLinkType = scheme == QLatin1String("https") || scheme == QLatin1String("http")
                         ? LinkType::universalLink
                         : LinkType::deeplink;
    if (m_ready) {
        LOG_INFO("Routing URL request now.");
        m_route(url);
        return;
    }
    LOG_INFO("Enqueueing route request.");
    m_queued = url;
}

void LinkIntake::becomeReady() {
    m_ready = true;
    if (auto link = std::exchange(m_queued, std::nullopt))
        m_route(*link);
}

} // namespace ostrel
