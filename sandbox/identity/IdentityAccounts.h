#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace sandbox::identity {

/// The profile accounts and their sessions, keyed by the lower-cased address, kept in one JSON file so they
/// outlive a restart. Passwords are stored as salted SHA-256 digests; session tokens are random.
class IdentityAccounts {
public:
    explicit IdentityAccounts(std::string stateFile);

    enum class Registration { created, notUnique, badMail, shortPassword };
    Registration registerAccount(const std::string& email, const std::string& password);
    /// A new session token, or none when the address or the password does not match.
    std::optional<std::string> authenticate(const std::string& email, const std::string& password);
    /// A session for the account behind a verified Facebook identity; made on first use when
    /// `registration` is set.
    std::optional<std::string> facebookSession(const std::string& email, bool registration);
    /// The account's e-mail address while the session is open and unexpired.
    std::optional<std::string> sessionUser(const std::string& token);
    bool endSession(const std::string& token);
    bool exists(const std::string& email);
    /// The account may not sign in: the service refuses it whatever the password.
    bool locked(const std::string& email);
    /// "_id", "userName", "mail", "accountStatus", "episodeCount", "episodeArray".
    nlohmann::json userInfo(const std::string& email);
    /// Spends one of the account's pass episodes on a guid not spent before; none below zero.
    void recordEpisode(const std::string& email, const std::string& guid);
    /// Ends every session at once, as an expiry would.
    void expireSessions();
    /// Keeps a Facebook access token the log-in handed out, with its expiry, on record for the
    /// tests' secret check: the journal shows only its last characters. Validation never reads it.
    void recordFacebookToken(const std::string& token, int64_t expires);

    static constexpr const char* demoEmail = "viewer@ostrel.test";
    static constexpr const char* demoPassword = "ostrel-demo";
    /// An account that exists but is locked; its password is the demo one.
    static constexpr const char* lockedEmail = "locked@ostrel.test";
    static constexpr int64_t sessionSeconds = 7 * 24 * 3600;

private:
    void load();
    void save() const;
    std::string newSession(const std::string& email);
    /// The address as accounts are kept: lower-cased.
    static std::string key(const std::string& email);
    static std::string digest(const std::string& salt, const std::string& password);

    std::string m_file;
    mutable std::mutex m_mutex;
    nlohmann::json m_state;
};

} // namespace sandbox::identity
