#include "identity/IdentityAccounts.h"
#include "core/Text.h"
#include "identity/Digests.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>

namespace sandbox::identity {
namespace {

using nlohmann::json;

std::string randomHex(size_t bytes) {
    unsigned char buffer[32];
    RAND_bytes(buffer, static_cast<int>(bytes));
    return hex(buffer, bytes);
}

} // namespace

std::string IdentityAccounts::key(const std::string& email) {
    // Addresses match without regard to case, as mail servers treat them.
    return lower(email);
}

IdentityAccounts::IdentityAccounts(std::string stateFile)
    : m_file(std::move(stateFile)) {
    load();
    if (!m_state["accounts"].contains(demoEmail))
        registerAccount(demoEmail, demoPassword);
    if (!m_state["accounts"].contains(lockedEmail)) {
        registerAccount(lockedEmail, demoPassword);
        std::lock_guard lock(m_mutex);
        m_state["accounts"][lockedEmail]["status"] = "locked";
        save();
    }
}

std::string IdentityAccounts::digest(const std::string& salt, const std::string& password) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    const std::string input = salt + ":" + password;
    EVP_Digest(input.data(), input.size(), out, &n, EVP_sha256(), nullptr);
    return hex(out, n);
}

void IdentityAccounts::load() {
    m_state = json::object();
    if (!m_file.empty()) {
        std::ifstream in(m_file);
        if (in) {
            json stored = json::parse(in, nullptr, false);
            if (stored.is_object())
                m_state = std::move(stored);
        }
    }
    if (!m_state["accounts"].is_object())
        m_state["accounts"] = json::object();
    if (!m_state["sessions"].is_object())
        m_state["sessions"] = json::object();
    if (!m_state["facebookTokens"].is_object())
        m_state["facebookTokens"] = json::object();
}

void IdentityAccounts::recordFacebookToken(const std::string& token, int64_t expires) {
    std::lock_guard lock(m_mutex);
    m_state["facebookTokens"][token] = expires;
    save();
}

void IdentityAccounts::save() const {
    if (m_file.empty())
        return;
    std::ofstream out(m_file + ".tmp", std::ios::trunc);
    out << m_state.dump();
    out.close();
    std::rename((m_file + ".tmp").c_str(), m_file.c_str());
}

IdentityAccounts::Registration IdentityAccounts::registerAccount(const std::string& typed,
                                                                 const std::string& password) {
    const std::string email = key(typed);
    static const std::regex mail(R"(^[^@\s]+@[^@\s]+\.[A-Za-z]{2,}$)");
    if (!std::regex_match(email, mail))
        return Registration::badMail;
    if (password.size() < 5)
        return Registration::shortPassword;
    std::lock_guard lock(m_mutex);
    if (m_state["accounts"].contains(email))
        return Registration::notUnique;
    const std::string salt = randomHex(8);
    m_state["accounts"][email] = {
        {"id", randomHex(12)}, {"salt", salt},      {"password", digest(salt, password)},
        {"status", "active"},  {"episodeCount", 3}, {"episodes", json::array()}};
    save();
    return Registration::created;
}

std::string IdentityAccounts::newSession(const std::string& email) {
    std::string token = randomHex(24);
    m_state["sessions"][token] = {{"email", email}, {"expires", nowSecs() + sessionSeconds}};
    save();
    return token;
}

std::optional<std::string> IdentityAccounts::authenticate(const std::string& typed,
                                                          const std::string& password) {
    const std::string email = key(typed);
    std::lock_guard lock(m_mutex);
    const json& accounts = m_state["accounts"];
    if (!accounts.contains(email))
        return std::nullopt;
    const json& account = accounts[email];
    if (digest(account.value("salt", ""), password) != account.value("password", ""))
        return std::nullopt;
    return newSession(email);
}

std::optional<std::string> IdentityAccounts::facebookSession(const std::string& typed, bool registration) {
    const std::string email = key(typed);
    std::lock_guard lock(m_mutex);
    if (!m_state["accounts"].contains(email)) {
        if (!registration)
            return std::nullopt;
        m_state["accounts"][email] = {{"id", randomHex(12)}, {"salt", ""},
                                      {"password", ""},      {"status", "active"},
                                      {"episodeCount", 3},   {"episodes", json::array()}};
    }
    return newSession(email);
}

std::optional<std::string> IdentityAccounts::sessionUser(const std::string& token) {
    std::lock_guard lock(m_mutex);
    const json& sessions = m_state["sessions"];
    if (!sessions.contains(token))
        return std::nullopt;
    const json& session = sessions[token];
    if (session.value("expires", int64_t{0}) <= nowSecs())
        return std::nullopt;
    return session.value("email", "");
}

bool IdentityAccounts::exists(const std::string& email) {
    std::lock_guard lock(m_mutex);
    return m_state["accounts"].contains(key(email));
}

bool IdentityAccounts::locked(const std::string& email) {
    std::lock_guard lock(m_mutex);
    const json& accounts = m_state["accounts"];
    const std::string k = key(email);
    return accounts.contains(k) && accounts[k].value("status", "active") == "locked";
}

bool IdentityAccounts::endSession(const std::string& token) {
    std::lock_guard lock(m_mutex);
    // An ended session stays in the state, expired, so that the walks can still tell its token
    // when they look for it where it must not be; the journal keeps only its last characters.
    json& sessions = m_state["sessions"];
    if (!sessions.contains(token) || sessions[token].value("ended", false))
        return false;
    sessions[token]["expires"] = 0;
    sessions[token]["ended"] = true;
    save();
    return true;
}

void IdentityAccounts::expireSessions() {
    std::lock_guard lock(m_mutex);
    for (auto& session : m_state["sessions"]) {
        session["expires"] = 0;
        session["ended"] = true;
    }
    save();
}

void IdentityAccounts::recordEpisode(const std::string& typed, const std::string& guid) {
    const std::string email = key(typed);
    std::lock_guard lock(m_mutex);
    json& account = m_state["accounts"][email];
    json& episodes = account["episodes"];
    if (!episodes.is_array())
        episodes = json::array();
    const int left = account.value("episodeCount", 0);
    if (left <= 0 || std::find(episodes.begin(), episodes.end(), guid) != episodes.end())
        return;
    episodes.push_back(guid);
    account["episodeCount"] = left - 1;
    save();
}

json IdentityAccounts::userInfo(const std::string& typed) {
    const std::string email = key(typed);
    std::lock_guard lock(m_mutex);
    const json& account = m_state["accounts"][email];
    return {{"_id", account.value("id", "")},
            {"userName", email},
            {"mail", email},
            {"accountStatus", account.value("status", "active")},
            {"episodeCount", account.value("episodeCount", 0)},
            {"episodeArray", account.value("episodes", json::array())}};
}

} // namespace sandbox::identity
