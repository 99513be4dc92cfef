#include "content/user/UserIdManager.h"

#include "foundation/Log.h"

#include "foundation/Text.h"

#include <QUuid>

namespace ostrel {

std::string_view rawValue(UserIdChangeType type) {
    switch (type) {
    case UserIdChangeType::UnknownToUnknown:
        return "UnknownToUnknown";
    case UserIdChangeType::UnknownToKnown:
        return "UnknownToKnown";
    case UserIdChangeType::KnownToUnknown:
        break;
    }
    return "KnownToUnknown";
}

std::optional<UserIdChangeType> userIdChangeTypeFromRaw(std::string_view raw) {
    for (auto t : {UserIdChangeType::UnknownToUnknown, UserIdChangeType::UnknownToKnown,
                   UserIdChangeType::KnownToUnknown})
        if (rawValue(t) == raw)
            return t;
    return std::nullopt;
}

UserIdManager::UserIdManager(std::optional<std::string> installIdentifier) {
    if (installIdentifier)
        if (auto hash = text::sha256(QString::fromStdString(*installIdentifier)))
            m_fallbackID = hash->toStdString();
}

std::string UserIdManager::installIdentifier(UserDefaults& defaults) {
    static const char* key = "InstallIdentifier";
    if (auto id = defaults.string(key); id && !id->empty())
        return *id;
    std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    defaults.setString(key, id);
    defaults.synchronize();
    return id;
}

std::optional<UserIdState> UserIdManager::currentUserIDState() const {
    const auto& current = m_mParticleID ? m_mParticleID : m_fallbackID;
    if (!current)
        return std::nullopt;
    if (m_previousUserID == current)
        return UserIdState{*current, std::nullopt, std::nullopt};
    return UserIdState{*current, m_previousUserID, m_lastChangeType};
}

void UserIdManager::registerChangeHandler(QObject* receiver, ChangeHandler handler) {
    const auto state = currentUserIDState();
    logChange(state);
    handler(state);
    m_handlers.push_back({receiver, std::move(handler)});
}

void UserIdManager::mParticleIdDidChange(const std::optional<std::string>& id, bool isKnown) {
    const auto oldID = m_mParticleID ? m_mParticleID : m_fallbackID;
    const auto candidate = isKnown         ? UserIdChangeType::UnknownToKnown
                           : m_mParticleID ? UserIdChangeType::KnownToUnknown
                                           : UserIdChangeType::UnknownToUnknown;
    m_mParticleID = id;
    const auto newID = id ? id : m_fallbackID;
    if (oldID == newID)
        return;
    m_lastChangeType = candidate;
    m_previousUserID = oldID;
    notifyChangeHandlers();
}

void UserIdManager::notifyChangeHandlers() {
    const auto state = currentUserIDState();
    logChange(state);
    for (const auto& r : std::vector<Registration>(m_handlers))
        if (r.receiver)
            r.handler(state);
}

void UserIdManager::logChange(const std::optional<UserIdState>& state) {
    LOG_DEBUG("UserIdManager: userID changed from " +
              (state ? state->previousID.value_or("") : std::string()) + " to " +
              (state ? state->currentID : std::string()) + ": " +
              std::string(state && state->changeType ? rawValue(*state->changeType) : "n/a"));
}

} // namespace ostrel
