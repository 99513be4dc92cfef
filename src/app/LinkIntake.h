#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;

namespace ostrel {

/// Links opened from outside: the one on the command line, and those a second invocation
/// hands over through a local socket under the data folder (one running app per folder).
/// A link that arrives before the app is ready to route waits; only the latest is kept.
class LinkIntake : public QObject {
    Q_OBJECT
public:
    LinkIntake(QString socketPath, std::function<void(const QUrl&)> route, QObject* parent = nullptr);
    ~LinkIntake() override;

    /// Hands `link` to an app already running on this folder; true when one took it.
    static bool handToRunningApp(const QString& socketPath, const QString& link);
    /// Starts listening; false when the socket cannot be made.
    bool listen();

    void enqueueOrRoute(const QUrl& url);
    /// The link a text names; none (the router's failure path) for text holding a control character.
    static QUrl linkFromText(const QString& text);
    /// Routes the waiting link, if any; from now on links are routed at once.
    void becomeReady();
    const std::optional<QUrl>& queued() const { return m_queued; }

    /// How the latest link arrived: a web address is a universal link, anything else a deep link.
    enum class LinkType { deeplink, universalLink };
    std::optional<LinkType> lastLinkType() const { return m_lastLinkType; }

private:
    QString m_socketPath;
    std::function<void(const QUrl&)> m_route;
    std::unique_ptr<QLocalServer> m_server;
    std::optional<QUrl> m_queued;
    bool m_ready = false;
    std::optional<LinkType> m_lastLinkType;
};

} // namespace ostrel
