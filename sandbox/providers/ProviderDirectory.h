#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox::providers {

/// One invented TV provider and its subscribers.
struct Provider {
    std::string id;
    std::string displayName;
    std::string boardingStatus; // "PICKER": web login only; "SSO": also the device's account
    std::string tier;
    /// Channels it carries; a resource naming another channel is refused.
    std::vector<std::string> carries;
    bool encryptedZip = false;
};

struct Account {
    std::string providerId;
    std::string username;
    std::string password;
    std::string userId;
    std::string zip;
    std::string maxRating;   // "TV-MA" allows everything
    std::string deviceToken; // the single-sign-on account token of a device signed in to it
};

/// A signed-in device: who, with which provider, until when, and how the token came.
struct Session {
    std::string providerId;
    std::string userId;
    std::string zip;
    std::string maxRating;
    std::string tokenSource;
    int64_t expires = 0;
    std::string email; // preview pass
};

/// The provider service's state: providers, accounts, sessions by requestor and device, preview
/// passes by hashed e-mail and the media tokens it issued. All of it persists in the data folder.
class ProviderDirectory {
public:
    explicit ProviderDirectory(std::string stateFile);

    static const std::vector<Provider>& providers();
    static const Provider* provider(const std::string& id);
    static const std::vector<Account>& accounts();
    static bool knownRequestor(const std::string& requestor, const std::string& signedRequestor);
    static constexpr const char* kPreviewProvider = "ostrel-preview";
    static constexpr int kPreviewEpisodes = 3;

    std::optional<Session> session(const std::string& requestor, const std::string& device, int64_t now);
    bool sessionExpired(const std::string& requestor, const std::string& device, int64_t now);
    void signIn(const std::string& requestor, const std::string& device, Session session);
    void signOut(const std::string& requestor, const std::string& device);

    /// Preview pass: episodes left and the assets used, by hashed e-mail.
    int previewRemaining(const std::string& email);
    std::vector<std::string> previewUsed(const std::string& email);
    /// Spends an episode for a new asset; false when none are left.
    bool spendPreview(const std::string& email, const std::string& asset);
    int64_t previewExpiry(const std::string& email);

    void rememberToken(const std::string& token, const std::string& resource);
    std::optional<std::string> resourceOfToken(const std::string& token);

private:
    void save();
    std::string m_file;
    std::mutex m_mutex;
    std::map<std::string, Session> m_sessions;
    struct Pass {
        std::vector<std::string> used;
        int64_t expires = 0;
    };
    std::map<std::string, Pass> m_passes;
    std::map<std::string, std::string> m_tokens; // issued by this run: those it validates
    std::map<std::string, std::string> m_issued; // every run's, kept in the state file
};

} // namespace sandbox::providers
