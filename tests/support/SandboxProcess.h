#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace ostrel::testing {

/// The sandbox server as a child process on a free port, with its own data folder.
/// Tests that use it depend on the ostrel-sandbox target.
class SandboxProcess {
public:
    explicit SandboxProcess(int shows = 40);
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
    /// The journal so far, one JSON object a line: service, method, path, query, headers, body, status.
    std::vector<std::string> journal() const;
    /// The journal's whole lines written from byte `from` on; `from` moves past them, so that a test
    /// that looks again and again reads each line once.
    std::vector<std::string> journalSince(qint64& from) const;
    /// The sandbox's process, for a signal (SIGUSR1 ends a refusal of connections).
    qint64 processId() const { return m_process.processId(); }
    /// Sends a JSON body to the sandbox's own control paths ("/sandbox/faults"); true on 2xx.
    bool control(const std::string& method, const std::string& path, const std::string& body = {}) const;

private:
    void start();
    void stop();

    int m_shows;
    QTemporaryDir m_dataDir;
    QProcess m_process;
    std::string m_origin;
};

} // namespace ostrel::testing
