#pragma once

#include "account/IdentityRecords.h"
#include "foundation/Json.h"
#include "foundation/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Keychain;

enum class SignInType { email = 0, facebook = 1, ottDevice = 2 };

/// The signed-in profile user: the identity account, the session token of the sign-in and the
/// preview-pass balance. Equality looks at the name, e-mail, token, id and credit count only,
/// which is what the authentication manager's change detection rests on.
struct ProfileUser {
    std::string userName;
    std::string email;
    std::string accountStatus;
    std::int64_t episodeCount = 0;
    std::string token;
    std::string userId;
    std::vector<std::string> episodes;
    SignInType signInType = SignInType::email;

    static ProfileUser fromUserInfo(const IdentityUserInfoResponse& info, std::string token, SignInType type);
    /// A copy with the guid unlocked: one credit fewer (with no lower bound) the first time only.
    ProfileUser addingEpisode(const std::string& guid) const;
    /// The stored record, without the token.
    Json toJSON() const;
    static std::optional<ProfileUser> fromRecord(const Json& record, std::string token);

    friend bool operator==(const ProfileUser& a, const ProfileUser& b) {
        return a.userName == b.userName && a.email == b.email && a.token == b.token && a.userId == b.userId &&
               a.episodeCount == b.episodeCount;
    }
};

/// Keeps the one profile user in the keychain layer: the token and the record as two secrets
/// under the service "IDMUserService". Nothing of it goes to user defaults or the store.
/// Each save and remove takes several keychain steps; the last one asked for is what stays stored.
/// An earlier one still under way stops at its next step and answers success, for what it stood
/// for has been replaced (a sign-out right after a sign-in would otherwise be overwritten by the
/// sign-in's later steps, and the profile signed in again at the next launch).
class ProfileUserStore {
public:
    explicit ProfileUserStore(Keychain& keychain);

    void save(const ProfileUser& user, Completion<void> done);
    /// The stored user, or none when nothing (or nothing complete) is stored. Never fails.
    void load(std::function<void(std::optional<ProfileUser>)> done);
    void remove(Completion<void> done);

    static constexpr const char* tokenKey = "IDMUserService.token";
    static constexpr const char* recordKey = "IDMUserService.record";

private:
    /// Counts this save or remove among those asked for: the answer tells whether it is still the
    /// latest.
    std::function<bool()> isLatest();
    /// Counts the saves and removes asked for; a step goes on only while its own is the latest.
    struct Latest {
        std::uint64_t asked = 0;
    };
    Keychain& m_keychain;
    std::shared_ptr<Latest> m_latest = std::make_shared<Latest>();
};

} // namespace ostrel
