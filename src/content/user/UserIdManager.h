#pragma once

#include "platform/Clock.h"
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

    /// How long work waits for an identity asked for: its answer, with two retries of the request.
    static constexpr int kChangeWaitMsecs = 5000;

    /// `installIdentifier` is the per-install identifier in its standard upper-case form,
    /// or none when the device gives none.
    UserIdManager(std::optional<std::string> installIdentifier, Clock& clock);

    std::optional<UserIdState> currentUserIDState() const;
    /// Calls the handler at once with the current state, then on every change, for as long
    /// as `receiver` lives.
    void registerChangeHandler(QObject* receiver, ChangeHandler handler);
    /// The analytics identity changed, or was answered unchanged. A known identity names the
    /// profile it signs in by its `customerId`, when that is known.
    void mParticleIdDidChange(const std::optional<std::string>& id, bool isKnown,
                              const std::optional<std::string>& customerId = std::nullopt);
    /// The analytics identity has been asked to let a known viewer go (a profile signs out): the
    /// user id follows its answer, a round trip later. Without an answer within
    /// `kChangeWaitMsecs`, a known id gives way to the install's id, as if the identity had
    /// been reported absent, unless it signs in a profile asked for since.
    void expectUnknownIdentity();
    /// The analytics identity has been asked to sign in the profile of `customerId`. Nothing waits
    /// for it; during a sign-out's wait, a known id naming that profile is the next viewer's and
    /// stays when the wait ends.
    void expectKnownIdentity(const std::string& customerId);
    /// Runs `work` with the user id in force once none is on its way: at once, or after the
    /// change has been told to the change handlers, or once `kChangeWaitMsecs` have passed
    /// without an answer. What the viewer marks meanwhile belongs to the viewer who follows,
    /// not to the profile that is leaving. Dropped when `receiver` goes first.
    void whenSettled(QObject* receiver, ChangeHandler work);

    const std::optional<std::string>& fallbackID() const { return m_fallbackID; }

    /// The per-install identifier kept in the user defaults, made on first use.
    static std::string installIdentifier(UserDefaults& defaults);

private:
    /// Takes the reported identity as the one in force, telling the handlers when the id changed.
    void adopt(const std::optional<std::string>& id, bool isKnown,
               const std::optional<std::string>& customerId);
    /// Whether the known identity in force signs in a profile asked for since the latest sign-out.
    bool signsInAProfileAskedForSinceTheSignOut() const;
    void notifyChangeHandlers();
    void settle();
    static void logChange(const std::optional<UserIdState>& state);

    struct Registration {
        QPointer<QObject> receiver;
        ChangeHandler handler;
    };
    std::vector<Registration> m_handlers;
    std::optional<std::string> m_fallbackID;
    std::optional<std::string> m_mParticleID;
    bool m_mParticleIDIsKnown = false;
    /// The profile the known identity in force signs in, when it is known.
    std::optional<std::string> m_customerID;
    /// The profiles whose logins have been asked for since the latest sign-out.
    std::vector<std::string> m_signInsSinceSignOut;
    std::optional<std::string> m_previousUserID;
    std::optional<UserIdChangeType> m_lastChangeType;
    Clock& m_clock;
    /// Unknown identities asked for and not yet answered.
    int m_expectedUnknown = 0;
    std::unique_ptr<TimerHandle> m_changeWait;
    std::vector<Registration> m_held;
};

} // namespace ostrel
