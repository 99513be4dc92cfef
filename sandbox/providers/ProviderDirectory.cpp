#include "providers/ProviderDirectory.h"

#include "core/Clock.h"
#include "core/StateFile.h"

#include <chrono>
#include <fstream>

namespace sandbox::providers {

namespace {
using nlohmann::json;
std::string key(const std::string& requestor, const std::string& device) {
    return requestor + "|" + device;
}
} // namespace

const std::vector<Provider>& ProviderDirectory::providers() {
    static const std::vector<Provider> all = {
        {"lumencable", "Lumen Cable", "PICKER", "1", {"*"}},
        {"northwire", "Northwire TV", "SSO", "1", {"*"}},
        {"Hollin_SSO", "Hollin", "SSO", "2", {"*"}, true},
        {"skylark", "Skylark Fiber", "PICKER", "2", {"*"}},
        {"blockedtv", "Brightline Satellite", "PICKER", "3", {"*"}},
        {kPreviewProvider, "Preview Pass", "PREVIEW", "9", {"*"}},
    };
    return all;
}

const Provider* ProviderDirectory::provider(const std::string& id) {
    for (const Provider& p : providers())
        if (p.id == id)
            return &p;
    return nullptr;
}

const std::vector<Account>& ProviderDirectory::accounts() {
    // The viewers who may watch live live where the app's simulated device starts, in Valley
    // Falls: a viewer's home station (the one of the service ZIP) is then the station of the place,
    // as it is for a viewer at home, and the live player names one station with its own logo.
    // Skylark's and Brightline's viewers live elsewhere, for the refusals of their markets.
    static const std::vector<Account> all = {
        {"lumencable", "viewer@lumen.test", "ostrel", "lumen-1001", "10001", "TV-MA", ""},
        {"lumencable", "kids@lumen.test", "ostrel", "lumen-1002", "10001", "TV-PG", ""},
        {"northwire", "viewer@northwire.test", "ostrel", "north-2001", "10001", "TV-MA",
         "northwire-device-token"},
        {"Hollin_SSO", "viewer@hollin.test", "ostrel", "hollin-3001", "10001", "TV-MA",
         "hollin-device-token"},
        {"skylark", "viewer@skylark.test", "ostrel", "sky-4001", "80202", "TV-MA", ""},
        {"blockedtv", "viewer@brightline.test", "ostrel", "bright-5001", "60601", "TV-MA", ""},
    };
    return all;
}

bool ProviderDirectory::knownRequestor(const std::string& requestor, const std::string& signedRequestor) {
    if (requestor.empty() ||
        requestor.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
        return false;
    return signedRequestor == requestor + "-signed";
}

ProviderDirectory::ProviderDirectory(std::string stateFile)
    : m_file(std::move(stateFile)) {
    std::ifstream in(m_file);
    if (!in)
        return;
    json state = json::parse(in, nullptr, false);
    if (state.is_discarded() || !state.is_object())
        return;
    const json sessions = state.value("sessions", json::object());
    const json passes = state.value("passes", json::object());
    for (auto& [k, s] : sessions.items())
        m_sessions[k] = {s.value("providerId", ""),  s.value("userId", ""),
                         s.value("zip", ""),         s.value("maxRating", ""),
                         s.value("tokenSource", ""), s.value("expires", int64_t(0)),
                         s.value("email", "")};
    for (auto& [k, p] : passes.items())
        m_passes[k] = {p.value("used", std::vector<std::string>{}), p.value("expires", int64_t(0))};
    const json tokens = state.value("tokens", json::object());
    // Only kept on record: a token an earlier run issued is not valid in this one.
    for (auto& [token, resource] : tokens.items())
        if (resource.is_string())
            m_issued[token] = resource.get<std::string>();
}

void ProviderDirectory::save() {
    if (m_file.empty())
        return;
    json sessions = json::object();
    for (const auto& [k, s] : m_sessions)
        sessions[k] = {{"providerId", s.providerId},
                       {"userId", s.userId},
                       {"zip", s.zip},
                       {"maxRating", s.maxRating},
                       {"tokenSource", s.tokenSource},
                       {"expires", s.expires},
                       {"email", s.email}};
    json passes = json::object();
    for (const auto& [k, p] : m_passes)
        passes[k] = {{"used", p.used}, {"expires", p.expires}};
    // The media tokens are kept whole here, and only here: the journal masks them. Tests read the
    // file while the sandbox runs, so it is replaced whole, never seen half written.
    writeStateFile(m_file, {{"sessions", sessions}, {"passes", passes}, {"tokens", m_issued}});
}

std::optional<Session> ProviderDirectory::session(const std::string& requestor, const std::string& device,
                                                  int64_t now) {
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(key(requestor, device));
    if (it == m_sessions.end() || it->second.expires < now)
        return std::nullopt;
    return it->second;
}

bool ProviderDirectory::sessionExpired(const std::string& requestor, const std::string& device, int64_t now) {
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(key(requestor, device));
    return it != m_sessions.end() && it->second.expires < now;
}

void ProviderDirectory::signIn(const std::string& requestor, const std::string& device, Session session) {
    std::lock_guard lock(m_mutex);
    m_sessions[key(requestor, device)] = std::move(session);
    save();
}

void ProviderDirectory::signOut(const std::string& requestor, const std::string& device) {
    std::lock_guard lock(m_mutex);
    m_sessions.erase(key(requestor, device));
    save();
}

int ProviderDirectory::previewRemaining(const std::string& email) {
    std::lock_guard lock(m_mutex);
    auto it = m_passes.find(email);
    const int used = it == m_passes.end() ? 0 : static_cast<int>(it->second.used.size());
    return std::max(0, kPreviewEpisodes - used);
}

std::vector<std::string> ProviderDirectory::previewUsed(const std::string& email) {
    std::lock_guard lock(m_mutex);
    auto it = m_passes.find(email);
    return it == m_passes.end() ? std::vector<std::string>{} : it->second.used;
}

bool ProviderDirectory::spendPreview(const std::string& email, const std::string& asset) {
    std::lock_guard lock(m_mutex);
    Pass& pass = m_passes[email];
    if (pass.expires == 0)
        pass.expires = nowSecs() + 30 * 24 * 3600;
    for (const std::string& a : pass.used)
        if (a == asset)
            return true; // the same episode again costs nothing
    if (static_cast<int>(pass.used.size()) >= kPreviewEpisodes)
        return false;
    pass.used.push_back(asset);
    save();
    return true;
}

int64_t ProviderDirectory::previewExpiry(const std::string& email) {
    std::lock_guard lock(m_mutex);
    auto it = m_passes.find(email);
    return it == m_passes.end() || it->second.expires == 0 ? nowSecs() + 30 * 24 * 3600 : it->second.expires;
}

void ProviderDirectory::rememberToken(const std::string& token, const std::string& resource) {
    std::lock_guard lock(m_mutex);
    m_tokens[token] = resource;
    m_issued[token] = resource;
    save();
}

std::optional<std::string> ProviderDirectory::resourceOfToken(const std::string& token) {
    std::lock_guard lock(m_mutex);
    auto it = m_tokens.find(token);
    if (it == m_tokens.end())
        return std::nullopt;
    return it->second;
}

} // namespace sandbox::providers
