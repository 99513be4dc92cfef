#include "core/Journal.h"

#include "core/Text.h"

#include <algorithm>

namespace sandbox {
namespace {

// A password or a key is written as four stars; a token as four stars and its last four
// characters, the way the app's debug menu shows one, so that a reader can still tell two
// sessions (or two media tokens) apart without being able to use either. An API key is masked
// wholly: every brand's key ends alike, so its tail would tell nothing.
enum class Secret { none, password, token };

Secret secretNamed(const std::string& name) {
    const std::string key = lower(name);
    if (key == "password" || key == "x-openam-password" || key == "x-openidm-password" || key == "api_key" ||
        key == "x-search-key")
        return Secret::password;
    // "token" is the media token of a stream's addresses (and the analytics project token);
    // "mediatoken" the same, encoded, that a provider is asked to validate; "accounttoken" the
    // device's own provider account.
    if (key == "session_token" || key == "iplanetdirectorypro" || key == "tokenid" || key == "access_token" ||
        key == "authorization" || key == "token" || key == "mediatoken" || key == "accounttoken")
        return Secret::token;
    return Secret::none;
}

std::string masked(Secret secret, const std::string& value) {
    static const std::string stars = "****";
    if (secret == Secret::none)
        return value;
    if (secret == Secret::password || value.size() <= 4)
        return stars;
    return stars + value.substr(value.size() - 4);
}

// Masks secret members at any depth; true when one was found.
bool maskMembers(nlohmann::json& value) {
    bool found = false;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const Secret secret = secretNamed(it.key());
            if (secret != Secret::none && it.value().is_string()) {
                it.value() = masked(secret, it.value().get<std::string>());
                found = true;
            } else {
                found = maskMembers(it.value()) || found;
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value)
            found = maskMembers(element) || found;
    }
    return found;
}

// Masks the values of secret fields of a form body ("a=1&b=2"), keeping every other byte.
std::string maskedForm(const std::string& body) {
    std::string out;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string item = body.substr(start, end - start);
        const size_t eq = item.find('=');
        const Secret secret = eq == std::string::npos
                                  ? Secret::none
                                  : secretNamed(httplib::detail::decode_url(item.substr(0, eq), true));
        if (secret != Secret::none)
            out += item.substr(0, eq + 1) +
                   masked(secret, httplib::detail::decode_url(item.substr(eq + 1), true));
        else
            out += item;
        if (end == body.size())
            break;
        out += '&';
        start = end + 1;
    }
    return out;
}

// A header that names an address has the secret items of its query masked: the media player sends
// the playlist it read, token and all, as the Referer of every request that follows.
std::string maskedAddress(const std::string& value) {
    const size_t query = value.find('?');
    if (query == std::string::npos)
        return value;
    const size_t end = std::min(value.find('#', query), value.size());
    return value.substr(0, query + 1) + maskedForm(value.substr(query + 1, end - query - 1)) +
           value.substr(end);
}

// The body as it came, with secret members or fields masked. A body with no secret in it stays
// byte for byte what it was.
std::string maskedBody(const httplib::Request& req) {
    if (req.body.empty())
        return req.body;
    nlohmann::json document = nlohmann::json::parse(req.body, nullptr, false);
    if (!document.is_discarded())
        return maskMembers(document) ? document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                     : req.body;
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        return maskedForm(req.body);
    return req.body;
}

} // namespace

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
        query[k] = masked(secretNamed(k), v);
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [k, v] : req.headers) {
        const Secret secret = secretNamed(k);
        headers[k] = secret == Secret::none ? maskedAddress(v) : masked(secret, v);
    }
    nlohmann::json line = {{"service", service}, {"method", req.method}, {"path", req.path},
                           {"query", query},     {"headers", headers},   {"body", maskedBody(req)},
                           {"status", status}};
    std::lock_guard lock(m_mutex);
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    m_out.flush();
}

} // namespace sandbox
