#pragma once

#include <httplib.h>

#include <atomic>
#include <string>

namespace sandbox {

class Journal;

/// Refuses every connection for a while, as a server that is down does: the listening socket is
/// closed, so that connecting to the port fails at once, and it is opened again on the same port
/// when the sandbox receives SIGUSR1, or after the time given. Every service lies behind the one
/// port, so all of them are refused together; connections already open end once their current
/// request has been answered. Tests ask for it over HTTP:
///   POST /sandbox/refuse?ms=N      refuse from now on, for at most N ms (default and ceiling 300000)
class Refusal {
public:
    void install(httplib::Server& http, Journal& journal);
    /// Listens on the bound port until the server stops for good; after a refusal, waits for its
    /// end and listens on `host`:`port` again. False when the port cannot be bound again.
    bool serve(httplib::Server& http, const std::string& host, int port);

private:
    std::atomic<bool> m_requested = false;
    std::atomic<long long> m_untilMs = 0;
};

} // namespace sandbox
