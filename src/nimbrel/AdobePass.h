#pragma once

#include "nimbrel/NimbrelCompletions.h"
#include "nimbrel/ProviderClient.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class NimbrelEventBus;
class NimbrelHttp;

/// The TV-provider wrapper: turns the provider client's one-way requests and callbacks into operations
/// with completions. Requestor set-up and the sign-in checks form one explicit state machine (see
/// `RequestorState`, `CheckState` and `on`); each pending completion slot holds at most one caller.
class AdobePass : public QObject, private ProviderClientDelegate {
public:
    enum class RequestorState { NotSet, Set, Pending };
    enum class CheckState { Idle, Answered, Authenticated, CheckDeferred, AuthenticationDeferred };
    enum class Method {
        GetAuthentication = 0,
        SelectProvider = 1,
        GetAuthorization = 2,
        CheckAuthentication = 3
    };
    /// What drives the requestor and check states.
    enum class Event {
        SetUp,
        RequestorSet,
        RequestorRefused,
        SilentCheck,
        InteractiveAuthentication,
        AuthCallback,
        AuthSucceeded,
        SignedOut
    };
    /// What the machine asks the wrapper to do after a transition.
    enum class Action { None, SendCheck, SendAuthentication, AnswerNotSet };

    AdobePass(ProviderClient& client, NimbrelHttp& http, NimbrelEventBus& events, QObject* parent = nullptr);
    ~AdobePass() override;

    void setUpAdobePass(const Json& module, NimbrelRequestorCompletion completion);
    void checkAuthentication(NimbrelAuthenticationCompletion completion);
    void authenticationStatus(NimbrelAuthenticationCompletion completion);
    void setSelectedMVPD(std::optional<std::string> mvpdId, NimbrelLoginUrlCompletion completion);
    void getAuthenticationToken();
    std::optional<std::string> loginUrl() const { return m_loginUrl; }
    std::vector<NimbrelMVPD> mvpds() const { return m_mvpds; }
    std::optional<NimbrelMVPD> currentMVPD() const { return m_currentMvpd; }
    void setCurrentMVPD(std::optional<NimbrelMVPD> mvpd) { m_currentMvpd = std::move(mvpd); }
    /// The process-wide current provider (the shared holder).
    std::optional<NimbrelMVPD> sharedMVPD() const { return m_sharedMvpd; }
    Json adobeTrialResponse() const { return m_adobeTrialResponse; }
    void getAuthorization(const std::string& resource, NimbrelAuthorizationSuccess success,
                          NimbrelAuthorizationFailure failure);
    void getAuthorizationForZip(NimbrelZipCompletion completion);
    void serviceZip(NimbrelZipCompletion completion);
    void getTrialAuthenticationWithEmail(const std::string& email, NimbrelTrialCompletion completion);
    void getTrialAuthorizationWithEmail(const std::string& email, const std::string& assetId,
                                        NimbrelTrialCompletion completion);
    void getActivationCode(NimbrelCodeCompletion completion);
    void logout(NimbrelLogoutCompletion completion);
    void assignContainerViewController(QObject* presenter) { m_presenter = presenter; }
    void setContentType(std::string type) { m_contentType = std::move(type); }
    const std::string& contentType() const { return m_contentType; }

    RequestorState requestorState() const { return m_requestorState; }
    CheckState checkState() const { return m_checkState; }
    std::optional<std::string> tempPassMvpdID() const { return m_tempPassMvpdID; }
    bool tempPassMode() const { return m_tempPassMode; }

    /// The one transition function of the requestor and check states.
    Action on(Event event);

private:
    // Provider client callbacks.
    void setRequestorComplete(int status) override;
    void setAuthenticationStatus(int status, const std::string& errorCode) override;
    void displayProviderDialog(const std::vector<ProviderEntry>& providers) override;
    void selectedProvider(const ProviderEntry& provider) override;
    void navigateToUrl(const std::string& url) override;
    void setToken(const std::string& token, const std::string& resource) override;
    void tokenRequestFailed(const std::string& resource, const std::string& code,
                            const std::string& description) override;
    void setMetadataStatus(const Json& value, bool encrypted, int key, const Json& arguments) override;
    void sendTrackingData(const std::vector<std::string>& data, int eventType) override;
    void status(const Json& statusDictionary) override;

    void perform(Action action);
    /// Forgets the signed-in viewer as a logout is asked and again as it answers. The answers still
    /// to come to the checks asked so far tell of that sign-in, so the client drops them; says
    /// whether it did (a preview pass under way keeps its answers, for it signs out by itself).
    bool endSignIn();
    /// The logout has answered: what waited on the answers dropped is asked again, then the caller told.
    void logoutAnswered();
    std::string zipMetadataName() const;
    void fetchWhitelist(bool answerWaitingCaller);
    void requestUserMetadata(const std::string& name);
    /// Reads the signed-in viewer's record (time to live, rating ceiling, home-based status and the
    /// token's source) all at once, and answers the check once every read has come back.
    void readViewerRecord();
    void viewerRecordPartRead();
    /// Checks the pass's e-mail and enters pass mode with its hash; a refusal is told to `completion`.
    std::optional<std::string> startTrial(const std::string& email, bool authorization,
                                          const NimbrelTrialCompletion& completion);
    /// A pass request of the same kind still under way: the same request asked again shares its
    /// answer (true); one for another address or episode takes it over and starts anew (false), its
    /// completion moved to `replaced` for `refuseReplacedTrial` once the new request is stored.
    bool joinTrialUnderWay(bool authorization, const std::string& email, const std::string& assetId,
                           NimbrelTrialCompletion& completion, NimbrelTrialCompletion& replaced);
    void refuseReplacedTrial(NimbrelTrialCompletion replaced);
    void trialCompletion(bool authorization);
    void failTrial(bool authorization, NimbrelError error);
    /// The pass's sign-in and its episode's authorization, each sent once per pass request: the
    /// answer to another caller's check met on the way must not start either a second time.
    void sendPassSignIn();
    void sendPassAuthorization();
    /// A check still waiting while the pass takes the sign-in answers for itself, as an authorization
    /// starts or the pass ends, is told that no provider signed the viewer in (a pass is none), and
    /// its answer still on the way is dropped.
    void answerCheckLeftToThePass();
    /// The answer to another caller's check met while the pass's own step is under way: told to that
    /// caller as a check outside the pass tells it, with no provider signed in.
    void answerCheckBesideThePass();
    /// Signs the device out of the pass's sign-in, which the pass's authentication made before its
    /// authorization failed (refused, expired or spent); left in place, a later provider check would
    /// find the pass signed in as a TV provider. No provider callback named the pass, so the logout
    /// is told its id.
    void endTrialSignIn(NimbrelLogoutCompletion completion = nullptr);
    NimbrelError authError(std::int64_t type, std::string code, std::optional<std::string> description,
                           std::optional<std::string> mvpd, std::optional<std::string> maxRating,
                           std::optional<std::string> omniture, std::optional<std::string> sourceCode,
                           std::optional<std::string> sourceDescription, bool withContentType = true) const;
    void answerAuthentication(bool ok, std::optional<NimbrelMVPD> mvpd, std::optional<NimbrelError> error);
    /// Keeps the completion of a check just asked for.
    void awaitAuthentication(NimbrelAuthenticationCompletion completion);

    ProviderClient& m_client;
    NimbrelHttp& m_http;
    NimbrelEventBus& m_events;
    Json m_module = Json::object();
    std::string m_requestorId, m_signedRequestorId;
    RequestorState m_requestorState = RequestorState::NotSet;
    CheckState m_checkState = CheckState::Idle;
    Method m_method = Method::GetAuthentication;
    Action m_lastCheck = Action::SendCheck; // the kind of check last sent, to ask it again
    std::string m_contentType;
    QPointer<QObject> m_presenter;
    bool m_hasHiddenPage = false;

    bool m_userIsAuthenticated = false;
    bool m_tempPassMode = false;
    bool m_passSignInSent = false;        // the current pass request's sign-in has been asked
    bool m_passAuthorizationSent = false; // and its episode's authorization
    bool m_isAuthN = false;
    bool m_mvpdProviderDialogDisplayed = false;
    bool m_ssoPermissionDenied = false;

    NimbrelRequestorCompletion m_requestorCompletion;
    NimbrelAuthenticationCompletion m_authenticationCompletion;
    bool m_authenticationAnswered = false;
    NimbrelLoginUrlCompletion m_selectedProviderCompletion;
    NimbrelAuthorizationSuccess m_authorizationSuccess;
    NimbrelAuthorizationFailure m_authorizationFailure;
    NimbrelZipCompletion m_dummyAuthorizationCompletion;
    NimbrelZipCompletion m_serviceZipCompletion; // set while its read is under way
    NimbrelLogoutCompletion m_logoutCompletion;
    NimbrelTrialCompletion m_trialAuthenticationCompletion;
    NimbrelTrialCompletion m_trialAuthorizationCompletion;
    NimbrelCodeCompletion m_codeCompletion;

    std::vector<NimbrelMVPD> m_mvpds;
    std::vector<ProviderEntry> m_clientProviders;
    std::optional<std::string> m_loginUrl;
    std::optional<std::string> m_mvpdID, m_displayName, m_authNttl, m_userID, m_hbaStatus;
    std::optional<Json> m_maxRating;
    Json m_tokenSource;
    int m_viewerRecordReadsPending = 0;
    NimbrelMVPD m_logos; // the eight image keys, mvpd_url, tier and the error mapping of the selected entry
    std::optional<NimbrelMVPD> m_currentMvpd;
    std::optional<NimbrelMVPD> m_sharedMvpd;

    std::optional<std::string> m_tempPassMvpdID;
    std::string m_tempPassHashedEmail;
    std::string m_assetID;
    std::optional<std::string> m_remainingAssets, m_viewedAssets, m_trialExpiration;
    Json m_adobeTrialResponse = Json::object();
    std::uint64_t m_whitelistGeneration = 0;
};

} // namespace ostrel
