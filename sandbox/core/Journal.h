#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <string>

namespace sandbox {

/// One JSON object a line for every request answered: service, method, path, query, headers, body, status.
/// Passwords, keys and tokens (sessions, media, access) are masked wherever they stand (a header,
/// a query item, a JSON member or a form field): a password or key wholly, a token to "****" and
/// its last four characters.
class Journal {
public:
    explicit Journal(const std::string& path);
    /// False when a path was given that cannot be written.
    bool usable() const { return m_usable; }
    void record(const std::string& service, const httplib::Request& req, int status);

private:
    std::mutex m_mutex;
    std::ofstream m_out;
    bool m_usable = true;
};

} // namespace sandbox
