#pragma once

#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::testing {

/// The sandbox with its media in the test profile (tiny media, made in about a second, live
/// programmes of 8 s), started once per test program and stopped by its tear-down.
class MediaSandbox {
public:
    /// The running sandbox, started on first use; null when it cannot be started.
    static MediaSandbox* shared();
    static void shutdown();

    QString origin() const { return QString::fromStdString(m_process->origin()); }
    QUrl url(const QString& path) const { return QUrl(origin() + path); }
    /// A media token for "vod/<guid>" or "live/<channel>", signed with the sandbox's key.
    static std::string token(const std::string& resource, long long expiresUnix);
    static std::string token(const std::string& resource);

    /// Lays a fault on matching media requests ("missing", "corrupt", "stall", "forbidden"). It starts
    /// after `after` matching requests and ends after `count` (-1: never).
    bool addFault(const QString& match, const QString& action, int count = -1, int seconds = 30,
                  int after = 0);
    bool clearFaults();
    /// Counts, from now until `clearFaults`, the requests whose path the regular expression finds,
    /// as they arrive (before any fault holds them up).
    bool countRequests(const QString& pathPattern);
    /// The requests counted so far; -1 when the sandbox does not say.
    int requestsCounted() const;
    /// Holds the next `times` requests whose path the regular expression finds for `ms` each,
    /// then answers them as usual.
    bool delayRequests(const QString& pathPattern, int ms, int times);
    /// Answers every request whose path the regular expression finds with 200 and `body`, until
    /// `clearFaults`.
    bool replaceAnswers(const QString& pathPattern, const QString& body);
    /// The media requests whose path contains `part` that the sandbox has answered.
    int answered(const QString& part) const;
    /// The requests the sandbox has answered so far (see SandboxProcess::journal).
    const std::vector<JournalEntry>& journal() const { return m_process->journal(); }
    /// A plain GET, answered with the status (0 on a transport failure).
    int get(const std::string& path) const;
    /// A plain GET: the status (0 on a transport failure) and the body.
    std::pair<int, std::string> getBody(const std::string& path) const;

private:
    std::unique_ptr<SandboxProcess> m_process;
};

/// Stops the shared sandbox when the test program ends.
class MediaSandboxEnvironment : public ::testing::Environment {
public:
    void TearDown() override { MediaSandbox::shutdown(); }
};

/// Registered once in every test program that plays media.
inline const ::testing::Environment* const kMediaSandboxEnvironment =
    ::testing::AddGlobalTestEnvironment(new MediaSandboxEnvironment);

} // namespace ostrel::testing
