#pragma once

#include "support/SandboxJournal.h"

#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace ostrel::testing {

/// The sandbox server as a child process on a free port, with its own data folder.
/// Tests that use it depend on the ostrel-sandbox target.
class SandboxProcess {
public:
    /// Tests see cast receivers only where they ask for them: a found receiver brings the cast
    /// button and its introduction into every header.
    explicit SandboxProcess(int shows = 40, int receivers = 0);
    ~SandboxProcess();

    /// One sandbox with the default catalogue for the whole test program: it is a server with
    /// state, and starting it costs time. Started on first use, stopped when the program ends.
    static SandboxProcess& shared();

    /// Stops the server and starts it again on the same data folder, as a restart of the machine
    /// would; true once it answers (on another port: read origin() again).
    bool restart();

    bool ok() const { return !m_origin.empty(); }
    /// "http://127.0.0.1:<port>"
    const std::string& origin() const { return m_origin; }
    std::string url(const std::string& path) const { return m_origin + path; }
    /// Every request answered so far, in order, across restarts. Each line of the journal is read
    /// once, however often a waiting test looks; the list holds until the next look.
    const std::vector<JournalEntry>& journal() const;
    /// The requests journaled from byte `from` on; `from` moves past them (see readJournal).
    std::vector<JournalEntry> journalSince(qint64& from) const;
    /// Every profile session token the identity service has issued, ended ones included, read from
    /// its state: the journal keeps only a token's last characters.
    std::vector<std::string> sessionTokens() const;
    /// Every media token the provider service has issued (for a stream authorisation or a preview
    /// pass), read from its state: the journal keeps only a token's last characters.
    std::vector<std::string> mediaTokens() const;
    /// Every Facebook access token the identity service's log-in has handed out, read from its
    /// state: the journal keeps only a token's last characters.
    std::vector<std::string> facebookTokens() const;
    /// The sandbox's process, for a signal (SIGUSR1 ends a refusal of connections).
    qint64 processId() const { return m_process.processId(); }
    /// Sends a JSON body to the sandbox's own control paths ("/sandbox/faults"); true on 2xx.
    bool control(const std::string& method, const std::string& path, const std::string& body = {}) const;

private:
    void start();
    void stop();

    int m_shows;
    int m_receivers;
    QTemporaryDir m_dataDir;
    QProcess m_process;
    std::string m_origin;
    mutable std::vector<JournalEntry> m_journal;
    mutable qint64 m_journalRead = 0;
};

} // namespace ostrel::testing
