#pragma once

#include "platform/UserDefaults.h"
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// How the content API user id last changed. A change between two known ids is also
/// `UnknownToKnown`; migration relies on that.
enum class UserIdChangeType { UnknownToUnknown, UnknownToKnown, KnownToUnknown };
std::string_view rawValue(UserIdChangeType type);
std::optional<UserIdChangeType> userIdChangeTypeFromRaw(std::string_view raw);

/// The user id in force, the one it replaced and how it changed.
struct UserIdState {
    std::string currentID;
    std::optional<std::string> previousID;
    std::optional<UserIdChangeType> changeType;
    bool operator==(const UserIdState&) const = default;
    /// Whether the previous id may be used to carry data over to the current one.
    bool hasUsablePreviousID() const { return previousID && changeType != UserIdChangeType::KnownToUnknown; }
};

/// Decides the user id under which the content API keeps favourites and watches: the
/// analytics identity once one is reported, otherwise a pseudonymous id of this install.
class UserIdManager {
public:
    using ChangeHandler = std::function<void(const std::optional<UserIdState>&)>;

    /// `installIdentifier` is the per-install identifier in its standard upper-case form,
    /// or none when the device gives none.
    explicit UserIdManager(std::optional<std::string> installIdentifier);

    std::optional<UserIdState> currentUserIDState() const;
    /// Calls the handler at once with the current state, then on every change, for as long
    /// as `receiver` lives.
    void registerChangeHandler(QObject* receiver, ChangeHandler handler);
    /// The analytics identity changed.
    void mParticleIdDidChange(const std::optional<std::string>& id, bool isKnown);

    const std::optional<std::string>& fallbackID() const { return m_fallbackID; }

    /// The per-install identifier kept in the user defaults, made on first use.
    static std::string installIdentifier(UserDefaults& defaults);

private:
    void notifyChangeHandlers();
    static void logChange(const std::optional<UserIdState>& state);

    struct Registration {
        QPointer<QObject> receiver;
        ChangeHandler handler;
    };
    std::vector<Registration> m_handlers;
    std::optional<std::string> m_fallbackID;
    std::optional<std::string> m_mParticleID;
    std::optional<std::string> m_previousUserID;
    std::optional<UserIdChangeType> m_lastChangeType;
};

} // namespace ostrel
