#include "account/ProfileUser.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "platform/Keychain.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace ostrel {

ProfileUser ProfileUser::fromUserInfo(const IdentityUserInfoResponse& info, std::string token,
                                      SignInType type) {
    return ProfileUser{info.userName,    info.email,  info.accountStatus, info.episodeCount,
                       std::move(token), info.userId, info.episodeArray,  type};
}

ProfileUser ProfileUser::addingEpisode(const std::string& guid) const {
    ProfileUser copy = *this;
    if (std::find(episodes.begin(), episodes.end(), guid) == episodes.end()) {
        copy.episodeCount -= 1;
        copy.episodes.push_back(guid);
    }
    return copy;
}

Json ProfileUser::toJSON() const {
    return Json{{"username", userName},
                {"email", email},
                {"account_status", accountStatus},
                {"episode_count", episodeCount},
                {"user_id", userId},
                {"episodes", episodes},
                {"signin_type", static_cast<int>(signInType)}};
}

std::optional<ProfileUser> ProfileUser::fromRecord(const Json& record, std::string token) {
    auto name = json::string(record, "username");
    auto mail = json::string(record, "email");
    auto status = json::string(record, "account_status");
    auto count = json::integer(record, "episode_count");
    auto id = json::string(record, "user_id");
    const Json* list = json::array(record, "episodes");
    auto type = json::integer(record, "signin_type");
    if (!name || !mail || !status || !count || !id || !list || !type || *type < 0 || *type > 2)
        return std::nullopt;
    auto episodes = textList(*list);
    if (!episodes)
        return std::nullopt;
    return ProfileUser{*name,
                       *mail,
                       *status,
                       *count,
                       std::move(token),
                       *id,
                       std::move(*episodes),
                       static_cast<SignInType>(*type)};
}

ProfileUserStore::ProfileUserStore(Keychain& keychain)
    : m_keychain(keychain) {}

namespace {

bool isUtf8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

void ProfileUserStore::save(const ProfileUser& user, Completion<void> done) {
    const QByteArray record = QByteArray::fromStdString(json::dump(user.toJSON()));
    const QByteArray token = QByteArray::fromStdString(user.token);
    Keychain* keychain = &m_keychain;
    const auto latest = isLatest();
    auto write = [keychain, record, token, done, latest](bool replacing) {
        if (!latest()) {
            done(Result<void>());
            return;
        }
        keychain->write(tokenKey, token, [keychain, record, done, replacing, latest](Result<void> written) {
            if (!written.ok()) {
                LOG_ERROR(std::string(replacing ? "Error updating keychain item: "
                                                : "Error creating keychain item: ") +
                          written.error().summary());
                done(written);
                return;
            }
            if (!latest()) {
                done(Result<void>());
                return;
            }
            keychain->write(recordKey, record, done);
        });
    };
    // An unreadable stored token is removed first; the new user is then added, so a good sign-in
    // survives the next launch.
    keychain->read(tokenKey, [keychain, write, done](Result<std::optional<QByteArray>> probe) {
        if (!probe.ok()) {
            LOG_ERROR("Unknown Error writing to keychain: " + probe.error().summary());
            done(probe.error());
            return;
        }
        if (*probe && !isUtf8(**probe)) {
            LOG_WARNING("Invalid keychain entry. Removing entry");
            keychain->remove(tokenKey, [write](Result<void>) { write(false); });
            return;
        }
        write(probe->has_value());
    });
}

void ProfileUserStore::load(std::function<void(std::optional<ProfileUser>)> done) {
    Keychain* keychain = &m_keychain;
    keychain->read(tokenKey, [keychain, done](Result<std::optional<QByteArray>> token) {
        if (!token.ok() || !*token || !isUtf8(**token)) {
            done(std::nullopt);
            return;
        }
        const std::string tokenText = (*token)->toStdString();
        keychain->read(recordKey, [tokenText, done](Result<std::optional<QByteArray>> record) {
            if (!record.ok() || !*record) {
                done(std::nullopt);
                return;
            }
            auto parsed = json::parse((*record)->toStdString());
            done(parsed.ok() ? ProfileUser::fromRecord(*parsed, tokenText) : std::nullopt);
        });
    });
}

void ProfileUserStore::remove(Completion<void> done) {
    Keychain* keychain = &m_keychain;
    const auto latest = isLatest();
    keychain->remove(tokenKey, [keychain, done, latest](Result<void> removed) {
        if (!removed.ok()) {
            LOG_ERROR("Unknown error deleting user keychain item");
            done(removed);
            return;
        }
        if (!latest()) {
            done(Result<void>());
            return;
        }
        keychain->remove(recordKey, done);
    });
}

std::function<bool()> ProfileUserStore::isLatest() {
    const std::uint64_t mine = ++m_latest->asked;
    return [latest = m_latest, mine] { return latest->asked == mine; };
}

} // namespace ostrel
