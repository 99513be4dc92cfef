#include "content/user/UserIdManager.h"

#include "foundation/Log.h"

#include "foundation/Text.h"

#include <QUuid>

#include <algorithm>
#include <utility>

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

UserIdManager::UserIdManager(std::optional<std::string> installIdentifier, Clock& clock)
    : m_clock(clock) {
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

void UserIdManager::mParticleIdDidChange(const std::optional<std::string>& id, bool isKnown,
                                         const std::optional<std::string>& customerId) {
    adopt(id, isKnown, customerId);
    // The answer ends the wait, also when it keeps the id; a login's answer is not the one awaited.
    if (!isKnown && m_expectedUnknown > 0 && --m_expectedUnknown == 0) {
        m_changeWait.reset();
        settle();
    }
}

void UserIdManager::adopt(const std::optional<std::string>& id, bool isKnown,
                          const std::optional<std::string>& customerId) {
    const auto oldID = m_mParticleID ? m_mParticleID : m_fallbackID;
    const auto candidate = isKnown         ? UserIdChangeType::UnknownToKnown
                           : m_mParticleID ? UserIdChangeType::KnownToUnknown
                                           : UserIdChangeType::UnknownToUnknown;
    m_mParticleID = id;
    m_mParticleIDIsKnown = id && isKnown;
    m_customerID = m_mParticleIDIsKnown ? customerId : std::nullopt;
    const auto newID = id ? id : m_fallbackID;
    if (oldID != newID) {
        m_lastChangeType = candidate;
        m_previousUserID = oldID;
        notifyChangeHandlers();
    }
}

void UserIdManager::expectKnownIdentity(const std::string& customerId) {
    if (m_expectedUnknown > 0)
        m_signInsSinceSignOut.push_back(customerId);
}

bool UserIdManager::signsInAProfileAskedForSinceTheSignOut() const {
    // Matched by profile, not by order: a login asked before the sign-out may still be answered
    // after a later one has been asked, and a request the identity drops is never answered. The
    // same profile asked for again names the same viewer, whichever login answered.
    return m_mParticleIDIsKnown && m_customerID &&
           std::find(m_signInsSinceSignOut.begin(), m_signInsSinceSignOut.end(), *m_customerID) !=
               m_signInsSinceSignOut.end();
}

void UserIdManager::expectUnknownIdentity() {
    ++m_expectedUnknown;
    m_signInsSinceSignOut.clear();
    // Identity requests are answered one after the other: the wait runs from the latest.
    m_changeWait = m_clock.after(kChangeWaitMsecs, nullptr, [this] {
        m_expectedUnknown = 0;
        // The viewer has signed out; the lists must not stay the profile's until the identity
        // answers, which may be never in this run. A late answer moves the guest on from here.
        // A viewer who has signed in again since keeps their own.
        const bool signedInAgain = signsInAProfileAskedForSinceTheSignOut();
        m_signInsSinceSignOut.clear();
        if (m_mParticleIDIsKnown && !signedInAgain) {
            LOG_INFO("UserIdManager: the analytics identity did not answer; the install's id stands in");
            adopt(std::nullopt, false, std::nullopt);
        } else {
            LOG_INFO("UserIdManager: the analytics identity did not answer; the user id stays");
        }
        settle();
    });
}

void UserIdManager::whenSettled(QObject* receiver, ChangeHandler work) {
    if (m_expectedUnknown == 0) {
        work(currentUserIDState());
        return;
    }
    m_held.push_back({receiver, std::move(work)});
}

void UserIdManager::settle() {
    const auto state = currentUserIDState();
    for (const auto& r : std::exchange(m_held, {}))
        if (r.receiver)
            r.handler(state);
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
