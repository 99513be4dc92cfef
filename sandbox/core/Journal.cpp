#include "core/Journal.h"

namespace sandbox {

Journal::Journal(const std::string& path) {
    if (!path.empty()) {
        m_out.open(path, std::ios::app);
        m_usable = m_out.is_open();
    }
}

void Journal::record(const std::string& service, const httplib::Request& req, int status) {
    if (!m_out.is_open())
        return;
    nlohmann::json query = nlohmann::json::object();
    for (const auto& [k, v] : req.params)
        query[k] = v;
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [k, v] : req.headers)
        headers[k] = v;
    nlohmann::json line = {{"service", service}, {"method", req.method}, {"path", req.path}, {"query", query},
                           {"headers", headers}, {"body", req.body},     {"status", status}};
    std::lock_guard lock(m_mutex);
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    m_out.flush();
}

} // namespace sandbox
