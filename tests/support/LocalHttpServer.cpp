#include "support/LocalHttpServer.h"

namespace ostrel::testing {

std::string LocalHttpServer::Seen::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

LocalHttpServer::LocalHttpServer() {
    // One request per connection, so that stopping never waits for an idle keep-alive.
    m_server.set_keep_alive_max_count(1);
}

void LocalHttpServer::route(const std::string& method, const std::string& pattern,
                            httplib::Server::Handler handler) {
    auto recording = [this, handler = std::move(handler)](const httplib::Request& req,
                                                          httplib::Response& res) {
        {
            std::lock_guard lock(m_mutex);
            m_seen.push_back({req.method, req.target, req.body, req.headers});
        }
        handler(req, res);
    };
    if (method == "GET")
        m_server.Get(pattern, recording);
    else if (method == "POST")
        m_server.Post(pattern, recording);
    else if (method == "PUT")
        m_server.Put(pattern, recording);
    else if (method == "DELETE")
        m_server.Delete(pattern, recording);
    else if (method == "PATCH")
        m_server.Patch(pattern, recording);
}

LocalHttpServer::~LocalHttpServer() {
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

void LocalHttpServer::start() {
    m_port = m_server.bind_to_any_port("127.0.0.1");
    // The socket listens once bound, so early requests wait in its backlog.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Stopping before the loop runs would be lost, and the join would wait for ever.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LocalHttpServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

QUrl LocalHttpServer::url(const std::string& pathAndQuery) const {
    return QUrl(QString::fromStdString(origin() + pathAndQuery), QUrl::StrictMode);
}

std::vector<LocalHttpServer::Seen> LocalHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_seen;
}

} // namespace ostrel::testing
