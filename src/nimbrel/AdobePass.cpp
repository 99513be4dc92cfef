/*
 * Runs the sign-in conversation with a ProviderClient, whose delegate this object is. Each check a
 * caller asks for enters on() as an Event; on() moves the requestor and check states and returns
 * an Action, which perform() carries out. A check asked while the requestor is still being set is
 * held back until setRequestorComplete() settles it. The client answers through callbacks such as
 * setAuthenticationStatus(), displayProviderDialog() and navigateToUrl(), which settle the
 * completions kept in members. A completion may ask again while it runs, so the order of clearing,
 * marking and calling matters throughout.
 */
#include "nimbrel/AdobePass.h"

#include "net/UrlEncoding.h"
#include "nimbrel/EasyParsing.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/NimbrelEvents.h"

#include "foundation/FirstAnswer.h"
#include "foundation/Json.h"
#include "foundation/Log.h"

#include <QTimer>
#include <QUrl>

// Requestor set-up, the sign-in checks and the provider picker; authorization and the preview
// pass have files of their own.

namespace ostrel {

AdobePass::AdobePass(ProviderClient& client, NimbrelHttp& http, NimbrelEventBus& events, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_http(http)
    , m_events(events) {
    m_client.setDelegate(this);
}

// The client is held by reference and must outlive this object; taking the delegate back keeps
// later callbacks from reaching a destroyed one.
AdobePass::~AdobePass() {
    m_client.setDelegate(nullptr);
}

// Changes only the two states and leaves the sending to perform(). A silent check while Pending
// gives CheckDeferred and Action::None; the RequestorSet that follows gives Idle and SendCheck.
AdobePass::Action AdobePass::on(Event event) {
    using R = RequestorState;
    using C = CheckState;
    switch (event) {
    case Event::SetUp:
        // The check state is left alone, so a check already deferred goes on waiting for the new
        // set-up's answer.
        m_requestorState = R::Pending;
        return Action::None;
    case Event::RequestorSet:
    case Event::RequestorRefused: {
        m_requestorState = event == Event::RequestorSet ? R::Set : R::NotSet;
        // Read before the reset to Idle, for the kind of check that waited decides what is sent
        // now.
        const C deferred = m_checkState;
        if (deferred != C::CheckDeferred && deferred != C::AuthenticationDeferred)
            return Action::None;
        m_checkState = C::Idle;
        // The deferred caller has to hear something: with the requestor refused, its check will
        // not be sent.
        if (event == Event::RequestorRefused)
            return Action::AnswerNotSet;
        return deferred == C::AuthenticationDeferred ? Action::SendAuthentication : Action::SendCheck;
    }
    case Event::SilentCheck:
    case Event::InteractiveAuthentication:
        switch (m_requestorState) {
        case R::NotSet:
            return Action::AnswerNotSet;
        case R::Pending:
            // There is one slot: of two checks asked while pending, the later decides what is
            // sent, and awaitAuthentication() lets both callers share the answer.
            m_checkState = event == Event::SilentCheck ? C::CheckDeferred : C::AuthenticationDeferred;
            return Action::None;
        case R::Set:
            return event == Event::SilentCheck ? Action::SendCheck : Action::SendAuthentication;
        }
        return Action::None;
    case Event::AuthCallback:
        // Every status callback lowers the state to Answered first; only a real success raises it
        // to Authenticated right after, so a failure also ends an earlier sign-in.
        m_checkState = C::Answered;
        return Action::None;
    case Event::AuthSucceeded:
        m_checkState = C::Authenticated;
        return Action::None;
    case Event::SignedOut:
        // Only Authenticated steps back. A deferred check must survive a sign-out, or the
        // requestor's answer would find nothing to send.
        if (m_checkState == C::Authenticated)
            m_checkState = C::Answered;
        return Action::None;
    }
    return Action::None;
}

void AdobePass::perform(Action action) {
    switch (action) {
    case Action::None:
        return;
    case Action::SendCheck:
        // Both are noted before the client is called, so they are right even for an answer that
        // comes within the call. setAuthenticationStatus() reads m_method, and logoutAnswered()
        // repeats m_lastCheck.
        m_method = Method::CheckAuthentication;
        m_lastCheck = action;
        m_client.checkAuthentication();
        return;
    case Action::SendAuthentication:
        m_method = Method::GetAuthentication;
        m_lastCheck = action;
        m_client.getAuthentication();
        return;
    case Action::AnswerNotSet: {
        // Without a requestor nothing can be asked: the waiting caller hears "not authenticated".
        auto error = authError(nimbrel_error_type::kInternalAuthentication, "C-101", "Requestor Not Set",
                               m_mvpdID, "", "F1", "Requestor Not Set", "");
        // Goes through the event loop so that the caller's check returns before its completion
        // runs; with this object as context, the answer is dropped if the object goes first.
        QTimer::singleShot(0, this, [this, error] { answerAuthentication(false, std::nullopt, error); });
        return;
    }
    }
}

// An empty string and nullopt are different answers here: the first is a field present but blank,
// the second a field left out. The content type is filled in only on request.
NimbrelError AdobePass::authError(std::int64_t type, std::string code, std::optional<std::string> description,
                                  std::optional<std::string> mvpd, std::optional<std::string> maxRating,
                                  std::optional<std::string> omniture, std::optional<std::string> sourceCode,
                                  std::optional<std::string> sourceDescription, bool withContentType) const {
    return NimbrelError::make(type, std::move(code), std::move(description), std::move(mvpd),
                              std::move(maxRating), std::move(omniture), std::move(sourceCode),
                              std::move(sourceDescription), std::nullopt, std::nullopt,
                              withContentType ? std::optional<std::string>(m_contentType) : std::nullopt);
}

// The completion stays in place after its answer, merely marked as answered, so a later answer for
// the same check calls it again until awaitAuthentication() replaces it.
void AdobePass::answerAuthentication(bool ok, std::optional<NimbrelMVPD> mvpd,
                                     std::optional<NimbrelError> error) {
    // Set before the call: a completion that asks again clears the flag for its new check, and
    // setting it afterwards would mark that check as answered.
    m_authenticationAnswered = true;
    // A copy: the completion may ask again, which replaces the one kept here.
    if (auto completion = m_authenticationCompletion)
        completion(ok, std::move(mvpd), std::move(error));
}

// If A still waits when B asks, both are joined; if A has had its answer, B simply takes its
// place.
void AdobePass::awaitAuthentication(NimbrelAuthenticationCompletion completion) {
    // One completion is kept for the checks' answers. A check asked while another still waits for
    // its first answer shares that answer, so that neither caller waits for ever.
    // Each of them hears one answer, also when both checks' answers arrive.
    if (m_authenticationCompletion && !m_authenticationAnswered && completion)
        m_authenticationCompletion = answerBoth(std::move(m_authenticationCompletion), std::move(completion));
    else
        m_authenticationCompletion = std::move(completion);
    m_authenticationAnswered = false;
}

void AdobePass::setUpAdobePass(const Json& module, NimbrelRequestorCompletion completion) {
    // Anything but an object becomes an empty one, so that the lookups below find no keys and fall
    // to their defaults.
    m_module = module.is_object() ? module : Json::object();
    m_requestorId = m_module.value("requestorID", "");
    m_signedRequestorId = m_module.value("signedRequestorID", "");
    // Fetched ahead with nobody waiting: the response only fills m_mvpds for a later provider
    // dialog.
    if (m_module.value("MVPDlist", "") == "WEXA")
        fetchWhitelist(false);
    LOG_DEBUG("+[AdobePass setUpAdobePass:completionBlock:]");
    m_requestorCompletion = std::move(completion);
    // Must come before setRequestor(): the client's answer then finds Pending to move on from,
    // instead of being overwritten by it.
    on(Event::SetUp);
    if (m_module.contains("AdobeEnvironment")) {
        // Any value but exactly "STAGE" selects production; without the key the client is given no
        // endpoint at all.
        const bool stage = m_module["AdobeEnvironment"] == "STAGE";
        m_client.setRequestor(m_requestorId, m_signedRequestorId,
                              {stage ? m_client.endpoints().staging : m_client.endpoints().production});
    } else {
        m_client.setRequestor(m_requestorId, m_signedRequestorId);
    }
    // Cleared first, so that a pass from an earlier set-up does not linger when the new module
    // lacks one of the three conditions below.
    m_tempPassMvpdID.reset();
    m_hasHiddenPage = false;
    if (m_module.contains("RevisedPromotionalTempPass") &&
        m_module.contains("RevisedPromotionalTempPass-MVPDID") &&
        m_module["RevisedPromotionalTempPass"] == "enabled") {
        m_tempPassMvpdID = easy::asText(m_module["RevisedPromotionalTempPass-MVPDID"]);
        m_hasHiddenPage = true;
    }
}

// With answerWaitingCaller the response also answers the waiting check; without it, a failure
// passes silently and m_mvpds stays as it was.
void AdobePass::fetchWhitelist(bool answerWaitingCaller) {
    NimbrelHttpRequest request;
    request.url = parseUrlOr(m_module.value("WEXAUrl", ""));
    // Marks the newest fetch. If the set-up's fetch is 1 and the dialog's is 2, response 1
    // arriving after 2 was sent no longer touches m_mvpds.
    const std::uint64_t generation = ++m_whitelistGeneration;
    m_http.send(std::move(request), this,
                [this, answerWaitingCaller, generation](NimbrelHttpResponse response) {
                    bool ok = false;
                    if (response.status == 200) {
                        auto parsed = json::parse(response.body.toStdString());
                        if (parsed && parsed->is_object() && parsed->contains("mvpdWhitelist") &&
                            (*parsed)["mvpdWhitelist"].is_array()) {
                            // The list is replaced, never appended: each fetch brings the whole whitelist.
                            if (generation == m_whitelistGeneration) {
                                m_mvpds.clear();
                                for (const Json& entry : (*parsed)["mvpdWhitelist"])
                                    m_mvpds.push_back(NimbrelMVPD::fromWhitelistEntry(entry));
                            }
                            ok = true;
                        }
                    }
                    if (!answerWaitingCaller)
                        return;
                    // A loaded list is answered as in displayProviderDialog(): not signed in, with
                    // no error. The error is left for a list that could not be had.
                    if (ok)
                        answerAuthentication(false, std::nullopt, std::nullopt);
                    else
                        answerAuthentication(false, std::nullopt,
                                             authError(nimbrel_error_type::kInternalAuthentication, "C-101",
                                                       "Provider List Not Available", m_mvpdID, "", "F1",
                                                       std::to_string(response.status),
                                                       "Provider List Not Available"));
                });
}

void AdobePass::checkAuthentication(NimbrelAuthenticationCompletion completion) {
    LOG_DEBUG("+[AdobePass checkAuthentication:]");
    // The completion is stored before the check goes out, since the answer is delivered to
    // whichever completion is stored when it arrives.
    awaitAuthentication(std::move(completion));
    perform(on(Event::SilentCheck));
}

void AdobePass::authenticationStatus(NimbrelAuthenticationCompletion completion) {
    LOG_DEBUG("+[AdobePass authenticationStatus:]");
    awaitAuthentication(std::move(completion));
    // Both flags belong to the previous sign-in attempt and would colour this one's answers: they
    // decide whether an unselected provider or a shown picker counts as an error.
    m_mvpdProviderDialogDisplayed = false;
    m_ssoPermissionDenied = false;
    perform(on(Event::InteractiveAuthentication));
}

void AdobePass::setRequestorComplete(int status) {
    LOG_DEBUG("setRequestorComplete: " + std::to_string(status));
    // The state moves before the completion runs, and a deferred check goes out only after it, so
    // the caller hears of the set-up before that check is sent.
    const Action next = on(status == 1 ? Event::RequestorSet : Event::RequestorRefused);
    if (m_requestorCompletion)
        m_requestorCompletion(m_requestorState == RequestorState::Set);
    perform(next);
}

// Sorts the answer three ways: status 1, no provider selected, and any other failure. Each way
// also has to look after a pass under way, whose answers arrive through this same callback.
void AdobePass::setAuthenticationStatus(int status, const std::string& code) {
    LOG_DEBUG("SetAuthenticationStatus callback status: " + std::to_string(status) + " error: " + code);
    on(Event::AuthCallback);
    if (status == 1) {
        // Status 1 alone is no sign-in: it counts only with an empty code. Status 1 with a code is
        // answered below as kUserNotAuthenticated.
        m_userIsAuthenticated = code.empty();
        if (m_userIsAuthenticated) {
            on(Event::AuthSucceeded);
            if (m_tempPassMode && m_trialAuthorizationCompletion) {
                // The pass is signed in already: go straight on to the episode's authorization.
                if (m_passAuthorizationSent)
                    answerCheckBesideThePass();
                else
                    sendPassAuthorization();
                return;
            }
            // The caller is not answered yet: the provider is asked for first, and
            // selectedProvider() goes on to read the viewer record.
            if (m_authenticationCompletion)
                m_client.getSelectedProvider();
        } else if (m_authenticationCompletion) {
            auto error = authError(nimbrel_error_type::kUserNotAuthenticated, "C-101",
                                   "User Not Authenticated Error", m_mvpdID, "", "F1", code, "1");
            m_currentMvpd.reset();
            answerAuthentication(false, std::nullopt, error);
        } else {
            LOG_DEBUG("");
        }
        return;
    }
    if (code == "Provider Not Selected Error") {
        // For a pass, having no provider yet is the cue to send its own sign-in. Once that is
        // sent, the same answer must belong to another check and is settled as such.
        if (m_tempPassMode) {
            if (m_passSignInSent)
                answerCheckBesideThePass();
            else
                sendPassSignIn();
        } else {
            // Taken out and marked before the call, so that the completion may ask again and a
            // repeated answer finds nobody to call.
            auto completion = std::move(m_authenticationCompletion);
            m_authenticationCompletion = nullptr;
            m_authenticationAnswered = true;
            // After the picker has been shown, choosing nothing is an error; otherwise it is a
            // plain "not signed in" without one.
            if (m_mvpdProviderDialogDisplayed) {
                m_userIsAuthenticated = false;
                if (completion)
                    completion(false, std::nullopt,
                               authError(nimbrel_error_type::kProviderNotSelected, "C-101",
                                         "Provider Not Selected Error", m_mvpdID, "", "", code, ""));
            } else if (completion) {
                completion(false, std::nullopt, std::nullopt);
            }
        }
        return;
    }
    using namespace nimbrel_error_type;
    // The codes are matched as whole strings; any other text counts as kInternalAuthentication.
    const std::int64_t type = code == "User Not Authenticated Error"   ? kUserNotAuthenticated
                              : code == "Generic Authentication Error" ? kGenericAuthentication
                                                                       : kInternalAuthentication;
    // A failed web login (method 1) is answered too, so the caller is never left waiting.
    auto error = authError(type, "S-105", code, m_mvpdID, std::nullopt, "F1", code, code);
    m_userIsAuthenticated = false;
    // Clears the selection and drops a completion waiting for a login URL. setSelectedMVPD()
    // itself sets SelectProvider, so a second failure in a row does not clear it again.
    if (m_method != Method::SelectProvider)
        setSelectedMVPD(std::nullopt, nullptr);
    m_currentMvpd.reset();
    // The failure ends the check, as "Provider Not Selected Error" does: a second failure in a row
    // (the network down during a pass sign-in) must not answer it again. Cleared first, for the
    // completion may ask again.
    if (auto completion = std::exchange(m_authenticationCompletion, nullptr)) {
        m_authenticationAnswered = true;
        completion(false, std::nullopt, error);
    }
    // Names the pass's own provider, not the viewer's, and is built only in the branches that need
    // it.
    const auto trialError = [&] {
        return authError(type, "S-106", code, m_tempPassMvpdID, std::nullopt, "F1", code, code);
    };
    if (m_trialAuthenticationCompletion) {
        failTrial(false, trialError());
    } else if (m_tempPassMode && m_trialAuthorizationCompletion && !m_passAuthorizationSent) {
        // The pass could not sign the viewer in for the episode: nothing else would answer the
        // authorization. Once the episode's authorization is asked, its own answer ends the pass.
        // Only a sign-in the pass asked for is ended: a failed first check may hide a provider's.
        if (m_passSignInSent)
            endTrialSignIn();
        failTrial(true, trialError());
    }
}

void AdobePass::displayProviderDialog(const std::vector<ProviderEntry>& providers) {
    LOG_DEBUG("DisplayProviderDialog");
    std::optional<NimbrelError> x;
    // A denied single sign-on does not stop the picker: the error travels along with the answer.
    if (m_ssoPermissionDenied)
        x = authError(nimbrel_error_type::kSingleSignOnDenied, "C-101", "Provider Not Selected Error",
                      m_mvpdID, "", "", "", "SSO Permission Denied");
    if (m_module.value("MVPDlist", "") == "WEXA") {
        // A list already loaded answers at once; otherwise the caller is answered when the fetch
        // ends.
        if (!m_mvpds.empty())
            answerAuthentication(false, std::nullopt, x);
        else
            fetchWhitelist(true);
    } else {
        m_clientProviders = providers;
        m_mvpds.clear();
        for (const ProviderEntry& p : providers) {
            NimbrelMVPD m;
            m.ID = p.ID;
            m.displayName = p.displayName;
            m_mvpds.push_back(std::move(m));
        }
        m_currentMvpd.reset();
        if (m_authenticationCompletion) {
            if (m_ssoPermissionDenied)
                m_userIsAuthenticated = false;
            answerAuthentication(false, std::nullopt, x);
        }
    }
    if (m_tempPassMode && m_tempPassMvpdID) {
        // Cleared before selecting, so the pass is chosen once and a second dialog is the
        // viewer's. The client is called directly, not through setSelectedMVPD(), which would
        // replace a stored login URL completion.
        m_tempPassMode = false;
        m_method = Method::SelectProvider;
        m_client.setSelectedProvider(m_tempPassMvpdID);
    }
}

// The completion hears the login URL from navigateToUrl(). Passing nullptr drops one still
// waiting.
void AdobePass::setSelectedMVPD(std::optional<std::string> mvpdId, NimbrelLoginUrlCompletion completion) {
    m_selectedProviderCompletion = std::move(completion);
    m_method = Method::SelectProvider;
    m_client.setSelectedProvider(mvpdId);
}

void AdobePass::getAuthenticationToken() {
    m_client.getAuthenticationToken();
}

void AdobePass::navigateToUrl(const std::string& url) {
    m_loginUrl = url;
    // Checked first, or a logout page would be handed to a sign-in as its login URL. The match is
    // case-sensitive, and a URL without "logout" falls through even while a logout waits.
    if (m_logoutCompletion && url.find("logout") != std::string::npos) {
        logoutAnswered();
        return;
    }
    if (m_selectedProviderCompletion) {
        LOG_DEBUG("selectedProviderCompletionBlock");
        // Moved out before the call, for the completion may select another provider and store a
        // new one.
        auto completion = std::move(m_selectedProviderCompletion);
        m_selectedProviderCompletion = nullptr;
        completion(url);
        return;
    }
    LOG_DEBUG("No selectedProviderCompletionBlock");
    // Nobody waits for this page, so the client is asked which provider is selected; the page
    // itself is followed only when a pass is configured.
    m_client.getSelectedProvider();
    if (m_tempPassMvpdID && m_hasHiddenPage)
        m_client.followLoginPage(url);
}

void AdobePass::selectedProvider(const ProviderEntry& provider) {
    LOG_DEBUG("selectedProvider");
    if (m_module.value("MVPDlist", "") == "WEXA") {
        // Emptied first, so that a provider missing from the whitelist does not keep the logos of
        // the one before.
        m_logos = NimbrelMVPD{};
        for (const NimbrelMVPD& m : m_mvpds)
            if (m.ID == provider.ID) {
                m_logos = m;
                break;
            }
    }
    m_mvpdID = provider.ID;
    m_displayName = provider.displayName;
    LOG_DEBUG("Boarding Status : " + provider.boardingStatus);
    if (provider.boardingStatus == "PICKER" && m_checkState != CheckState::Authenticated) {
        // The callback runs after this method may have returned, so it needs its own copy of the
        // referenced entry.
        const ProviderEntry entry = provider;
        setSelectedMVPD(provider.ID, [this, entry](std::string loginUrl) {
            NimbrelMVPD record;
            record.loginUrl = loginUrl;
            record.ID = entry.ID;
            record.displayName = entry.displayName;
            NimbrelError error;
            error.errorType = 15;
            error.errorCode = "Unsupported";
            answerAuthentication(false, record, error);
        });
    }
    readViewerRecord();
}

void AdobePass::getActivationCode(NimbrelCodeCompletion completion) {
    m_codeCompletion = std::move(completion);
    m_client.setSelectedProvider(std::string("Suddenlink"));
}

void AdobePass::logout(NimbrelLogoutCompletion completion) {
    LOG_DEBUG("AdobePass logging out");
    if (!m_mvpdID) {
        // Nobody is signed in: there is nothing to wait for.
        m_currentMvpd.reset();
        if (completion)
            completion();
        return;
    }
    // Kept also without a caller: the logout's answer is then still told from a login page.
    m_logoutCompletion = completion ? std::move(completion) : [] {};
    endSignIn();
    m_client.logout();
}

// Called both when a logout starts and when it is answered. While a trial completion waits, the
// client's answers are kept, since dropping them would leave the trial without one; the local
// state is cleared either way. Returns whether answers were dropped.
bool AdobePass::endSignIn() {
    const bool dropped = !m_trialAuthenticationCompletion && !m_trialAuthorizationCompletion;
    if (dropped)
        m_client.dropSignInAnswers();
    m_userIsAuthenticated = false;
    m_viewerRecordReadsPending = 0;
    m_currentMvpd.reset();
    m_sharedMvpd.reset();
    on(Event::SignedOut);
    return dropped;
}

void AdobePass::logoutAnswered() {
    // A check asked while the logout was on its way may have met the sign-in still there.
    if (endSignIn()) {
        // A deferred check has not gone out, so it lost no answer; setRequestorComplete() will
        // send it.
        const bool checkSent = m_requestorState == RequestorState::Set &&
                               m_checkState != CheckState::CheckDeferred &&
                               m_checkState != CheckState::AuthenticationDeferred;
        // The check's answer was dropped with the old sign-in, so the same kind is sent again for
        // the caller still waiting.
        if (m_authenticationCompletion && !m_authenticationAnswered && checkSent)
            perform(m_lastCheck);
        // These two wait for metadata whose answer was dropped as well, so it is asked for anew.
        if (m_serviceZipCompletion || m_dummyAuthorizationCompletion)
            requestUserMetadata(zipMetadataName());
    }
    // Called without a test, as navigateToUrl() comes here only with a completion set. It is taken
    // out first, so that it may start another logout.
    auto completion = std::move(m_logoutCompletion);
    m_logoutCompletion = nullptr;
    completion();
}

void AdobePass::sendTrackingData(const std::vector<std::string>& data, int eventType) {
    LOG_DEBUG("-[AdobePass sendTrackingData:forEventType:]" + std::to_string(eventType));
    // The third entry is the user ID, so at least three are needed; a shorter list or another
    // event type leaves the known ID as it is.
    if (eventType == 0 && data.size() > 2)
        m_userID = data[2];
}

} // namespace ostrel
