#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <memory>
#include <string>

namespace ostrel::testing {

/// The sandbox program with its media service in the test profile (tiny, quickly generated media,
/// cached in the build folder between runs). Started once per test program.
class MediaSandbox {
public:
    /// The running sandbox, started on first use; null when it cannot be started.
    static MediaSandbox* shared();
    /// Stops the shared sandbox (from the test program's tear-down).
    static void shutdown();

    QString origin() const { return m_origin; }
    QUrl url(const QString& path) const { return QUrl(m_origin + path); }
    /// A media token for "vod/<guid>" or "live/<channel>", signed with the sandbox's key.
    static std::string token(const std::string& resource, long long expiresUnix);
    static std::string token(const std::string& resource);

    /// Lays a fault on matching media requests ("missing", "corrupt", "stall", "forbidden").
    /// It starts after `after` matching requests and ends after `count` (-1: never).
    bool addFault(const QString& match, const QString& action, int count = -1, int seconds = 30,
                  int after = 0);
    bool clearFaults();
    /// A plain GET, answered with the status (0 on a transport failure).
    int get(const QString& path, QByteArray* body = nullptr);

private:
    std::unique_ptr<QProcess> m_process;
    QString m_origin;
};

} // namespace ostrel::testing
