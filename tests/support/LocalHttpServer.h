#pragma once

#include <QUrl>

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ostrel::testing {

/// A loopback HTTP server for tests that need real sockets. Add routes on http() before
/// start().
class LocalHttpServer {
public:
    struct Seen {
        std::string method;
        std::string target; // path and query exactly as sent
        std::string body;
        httplib::Headers headers;
        std::string header(const std::string& name) const;
    };

    LocalHttpServer();
    ~LocalHttpServer();

    /// Adds a route whose requests are recorded before `handler` answers them.
    void route(const std::string& method, const std::string& pattern, httplib::Server::Handler handler);
    void get(const std::string& pattern, httplib::Server::Handler handler) {
        route("GET", pattern, std::move(handler));
    }
    void post(const std::string& pattern, httplib::Server::Handler handler) {
        route("POST", pattern, std::move(handler));
    }
    void del(const std::string& pattern, httplib::Server::Handler handler) {
        route("DELETE", pattern, std::move(handler));
    }
    httplib::Server& http() { return m_server; }
    void start();
    QUrl url(const std::string& pathAndQuery) const;
    std::string origin() const;
    std::vector<Seen> requests() const;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

} // namespace ostrel::testing
