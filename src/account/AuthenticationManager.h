#pragma once

#include "account/AuthenticationType.h"
#include "account/Credentials.h"
#include "account/IdentityError.h"
#include "account/ProfileUser.h"
#include "account/ProviderSignInOutcome.h"
#include "account/WexaService.h"
#include "nimbrel/NimbrelError.h"
#include "nimbrel/NimbrelMVPD.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel {

class IdentityService;
class ProfileUserStore;
class ProviderLibrary;
class ProviderRequestQueue;
class WexaService;

enum class MvpdAuthenticationState { unknown, notAuthenticated, pendingAuthentication, authenticated };
enum class TrialStatus { Unknown, PreTrial, InTrial, PostTrial };

/// One episode watched under the preview pass, as the player reports it.
struct TrialWatch {
    std::string guid;
    std::string title;
    std::string seriesTitle;
    double elapsed = 0;
    double duration = 0;
    bool isFree = false;
};

/// The app's one holder of the TV-provider and profile sign-in state. Provider checks go through
/// the request queue; the profile user lives in the keychain layer. `statusChanged` fires when
/// the provider state really changes, `profileChanged` when the profile user does.
class AuthenticationManager : public QObject {
    Q_OBJECT
public:
    AuthenticationManager(ProviderLibrary& library, ProviderRequestQueue& queue, ProfileUserStore& profiles,
                          IdentityService* identity = nullptr, QObject* parent = nullptr);
    ~AuthenticationManager() override;

    // TV provider.
    MvpdAuthenticationState mvpdAuthenticationState() const { return m_state; }
    bool isAuthenticated() const { return m_state == MvpdAuthenticationState::authenticated; }
    /// The signed-in provider's record while authenticated.
    std::optional<NimbrelMVPD> mvpd() const;
    std::vector<NimbrelMVPD> providers() const;
    void refreshMvpdAuthenticationStatus();
    void markMvpdAuthenticationPending();
    /// Asks whether a provider is needed (single sign-on may sign the viewer in on the way).
    void startProviderSignIn(std::function<void(ProviderSignInOutcome, std::optional<NimbrelError>)> done);
    /// The provider's login page, for the web screen.
    void selectProvider(const std::string& providerId, std::function<void(std::string loginUrl)> done);
    /// The provider's page handed back: read the new sign-in.
    void completeProviderSignIn(std::function<void(ProviderSignInOutcome, std::optional<NimbrelError>)> done);
    void cancelProviderSignIn();
    void signOutOfProvider(std::function<void()> done = {});

    // Profile.
    /// The profile features' switch, asked each time, so that a new remote configuration takes effect
    /// at once; on until one is given.
    void setIdmSwitch(std::function<bool()> enabled) { m_idmSwitch = std::move(enabled); }
    bool isIDMEnabled() const { return !m_idmSwitch || m_idmSwitch(); }
    const std::optional<ProfileUser>& idmUser() const { return m_profile; }
    bool isProfileUserSignedIn() const { return isIDMEnabled() && m_profile.has_value(); }
    /// Restores the stored profile user; none stored means signed out.
    void refreshProfile(std::function<void()> done = {});
    /// Whether a read of the stored profile user is under way (the launch's restore).
    bool isRestoringProfile() const { return m_profileReads > 0; }
    /// Makes the user the signed-in profile user and saves it.
    void loginToIDM(const ProfileUser& user);
    void logoutOfIDM(bool userInitiated);
    /// Records a preview-pass episode on the profile user.
    void addTrialEpisode(const std::string& guid);
    /// The preview-pass credits left: the signed-in profile user's episode count while no TV
    /// provider is signed in or pending; 0 otherwise.
    std::int64_t remainingTrialCredits() const;

    // Preview pass.
    using TrialRegistered = std::function<void(bool alreadyActive, bool expired, std::int64_t credits)>;
    using TrialFailed = std::function<void(const AppError& error, bool isClockDifference)>;
    /// Sends the WEXA subscribe request for the address (and the episode it started from) and keeps
    /// the address as `trialEmail`. Exactly one handler runs, on the GUI thread: a new address, or
    /// one whose pass still waits for activation, succeeds as neither active nor expired (its link
    /// was mailed); an active pass with credits as active with its count; a spent pass as active
    /// with none; an expired one as expired. Any other answer fails.
    void registerForTrial(const ValidEmail& email, const std::optional<QString>& mpxGuid,
                          TrialRegistered onSuccess, TrialFailed onFailure);
    /// The address the preview pass was last requested for.
    const std::optional<ValidEmail>& trialEmail() const { return m_trialEmail; }
    /// Asks the service that issued an activation link for its verdict, for the signed-in profile
    /// user (none: the verdict says a sign-in is needed). The link's signature is passed on unread.
    void checkTrialActivation(const ValidEmail& email, const QString& linkSignature,
                              const std::optional<QString>& assetId,
                              std::function<void(Result<WexaActivationVerdict>)> done);
    bool isEpisodeTrialSignupEnabled() const { return false; }
    TrialStatus trialStatus() const { return TrialStatus::InTrial; }

    /// Reports an episode watched under the preview pass to the WEXA service: only for a paid
    /// episode, a signed-in profile user and no provider sign-in (pending included).
    void trackWatchInWexa(const TrialWatch& watch);
    /// The service that records preview-pass watches and provider sign-ins for the profile's address.
    void setWexaService(WexaService* service) { m_wexa = service; }

signals:
    void statusChanged();
    void profileChanged();
    /// A read of the stored profile user is over; told before `profileChanged` tells what it found.
    void profileRestored();
    void trialWatchTracked();
    /// An activation link is being checked (true) or its verdict has come (false): the pass's
    /// confirmation shows it is busy meanwhile.
    void trialStateUpdating(bool checking);

private:
    void recordNextEpisode();
    void setState(MvpdAuthenticationState state, std::optional<NimbrelMVPD> mvpd);
    void setProfile(std::optional<ProfileUser> user);
    void applyCheck(bool authenticated, std::optional<NimbrelMVPD> mvpd,
                    const std::optional<NimbrelError>& error);

    ProviderLibrary& m_library;
    ProviderRequestQueue& m_queue;
    ProfileUserStore& m_profiles;
    IdentityService* m_identity;
    void recordProviderSignInInWexa();

    WexaService* m_wexa = nullptr;
    MvpdAuthenticationState m_state = MvpdAuthenticationState::unknown;
    int m_profileReads = 0;
    std::optional<NimbrelMVPD> m_mvpd;
    std::optional<ProfileUser> m_profile;
    /// The pass episodes still to reach the account, with the profile token each was spent under;
    /// the first is on its way.
    std::deque<std::pair<std::string, std::string>> m_episodesToRecord;
    std::optional<ValidEmail> m_trialEmail;
    std::function<bool()> m_idmSwitch;
};

} // namespace ostrel
