#include "nimbrel/AdobePass.h"

#include "nimbrel/NimbrelCrypto.h"

#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"

#include <QDateTime>
#include <QTimer>

#include <utility>

// The preview pass (sign-in and authorization by e-mail) and the status codes the client reports.

namespace ostrel {

void AdobePass::failTrial(bool authorization, NimbrelError error) {
    // A failed pass leaves no pass state behind: a later "N011" cannot spend an episode on an old asset.
    auto completion = authorization ? std::move(m_trialAuthorizationCompletion)
                                    : std::move(m_trialAuthenticationCompletion);
    m_trialAuthorizationCompletion = nullptr;
    m_trialAuthenticationCompletion = nullptr;
    m_tempPassMode = false;
    m_assetID.clear();
    m_currentMvpd.reset();
    answerCheckLeftToThePass();
    if (completion)
        completion(false, std::nullopt, std::move(error), std::nullopt);
}

void AdobePass::answerCheckLeftToThePass() {
    auto waiting = std::exchange(m_authenticationCompletion, nullptr);
    if (waiting && !std::exchange(m_authenticationAnswered, true)) {
        m_client.dropSignInAnswers();
        QTimer::singleShot(0, this, [waiting] { waiting(false, std::nullopt, std::nullopt); });
    } else {
        m_authenticationCompletion = std::move(waiting);
    }
}

void AdobePass::answerCheckBesideThePass() {
    if (!m_authenticationCompletion || m_authenticationAnswered)
        return;
    // Cleared as it is answered, as outside the pass: the pass's own failure is no answer to it.
    auto completion = std::exchange(m_authenticationCompletion, nullptr);
    m_authenticationAnswered = true;
    completion(false, std::nullopt, std::nullopt);
}

void AdobePass::sendPassSignIn() {
    m_passSignInSent = true;
    m_client.getAuthenticationWithData(true, Json{{"email", m_tempPassHashedEmail}},
                                       Json::array({"flexibleTempPass"}));
}

void AdobePass::sendPassAuthorization() {
    m_passAuthorizationSent = true;
    m_client.getAuthorizationWithData(m_assetID, Json{{"email", m_tempPassHashedEmail}});
}

void AdobePass::endTrialSignIn(NimbrelLogoutCompletion completion) {
    if (!m_mvpdID)
        m_mvpdID = m_tempPassMvpdID;
    logout(std::move(completion));
}

void AdobePass::trialCompletion(bool authorization) {
    bool ok = false;
    const qint64 ms = QString::fromStdString(m_trialExpiration.value_or("")).toLongLong(&ok);
    m_trialExpiration =
        QDateTime::fromMSecsSinceEpoch(ok ? ms : 0).toString("yyyy-MM-dd HH:mm:ss t").toStdString();
    NimbrelMVPD record;
    record.ID = m_tempPassMvpdID;
    record.remainingAssets = m_remainingAssets.value_or("3");
    if (authorization)
        record.viewedAssets = m_viewedAssets.value_or("");
    record.trialExpiration = m_trialExpiration;
    m_tempPassMode = false;
    m_client.setSelectedProvider(std::nullopt);
    m_currentMvpd = record;
    // A check asked meanwhile whose answer started the pass's next step is answered now; the
    // completion below may ask again.
    answerCheckLeftToThePass();
    auto completion = authorization ? std::move(m_trialAuthorizationCompletion)
                                    : std::move(m_trialAuthenticationCompletion);
    if (authorization)
        m_trialAuthorizationCompletion = nullptr;
    else
        m_trialAuthenticationCompletion = nullptr;
    if (completion)
        completion(true, m_tempPassHashedEmail, std::nullopt, record);
}

std::optional<std::string> AdobePass::startTrial(const std::string& email, bool authorization,
                                                 const NimbrelTrialCompletion& completion) {
    auto refuse = [&](NimbrelError e) -> std::optional<std::string> {
        m_currentMvpd.reset();
        if (completion)
            completion(false, std::nullopt, std::move(e), std::nullopt);
        return std::nullopt;
    };
    // A refused sign-in carries the omniture code of a failed check; a refused authorization none.
    const std::optional<std::string> maxRating =
        authorization ? std::nullopt : std::optional<std::string>("");
    const std::string omniture = authorization ? "" : "F1";
    if (!m_tempPassMvpdID)
        return refuse(authError(nimbrel_error_type::kGenericAuthentication, "E-104",
                                "Temp Pass MVPD-ID not available", std::nullopt, maxRating, omniture, "",
                                ""));
    if (email.empty())
        return refuse(authError(nimbrel_error_type::kGenericAuthentication, "E-103",
                                "Please enter the valid Email Id", std::nullopt, std::nullopt, "", "", ""));
    std::string hash = crypto::sha256Hex(email);
    if (hash.empty())
        return refuse(authError(nimbrel_error_type::kGenericAuthentication, "C-106",
                                "Not able to encrypt email", m_tempPassMvpdID, maxRating, omniture, "", ""));
    m_tempPassHashedEmail = hash;
    m_tempPassMode = true;
    m_passSignInSent = false;
    m_passAuthorizationSent = false;
    // The sign-in answers belong to the pass, so a check still waiting (asked before, or while the
    // pass signed the viewer in) would never be answered and its caller would wait for ever. Its
    // answer still on the way is dropped, or it would start the pass's sign-in a second time.
    answerCheckLeftToThePass();
    m_authenticationCompletion = nullptr;
    return hash;
}

bool AdobePass::joinTrialUnderWay(bool authorization, const std::string& email, const std::string& assetId,
                                  NimbrelTrialCompletion& completion, NimbrelTrialCompletion& replaced) {
    NimbrelTrialCompletion& underWay =
        authorization ? m_trialAuthorizationCompletion : m_trialAuthenticationCompletion;
    if (!underWay || !completion)
        return false;
    // The same request asked again (a second Watch Now) waits for the answer to the one under way:
    // started anew, it would leave the first caller unanswered and sign in a second time.
    if (m_tempPassMode && !email.empty() && crypto::sha256Hex(email) == m_tempPassHashedEmail &&
        (!authorization || assetId == m_assetID)) {
        underWay = answerBoth(std::move(underWay), std::move(completion));
        return true;
    }
    if (email.empty())
        return false; // refused by itself, it takes nothing over
    // Another address or episode takes the pass over: the request it replaces is handed back, to be
    // refused once the new one is under way.
    replaced = std::exchange(underWay, nullptr);
    return false;
}

void AdobePass::refuseReplacedTrial(NimbrelTrialCompletion replaced) {
    // Refused last, for its caller may ask again at once (a player retrying its episode): its new
    // request then meets the one that replaced it, not a pass half started.
    if (replaced)
        replaced(false, std::nullopt,
                 authError(nimbrel_error_type::kGenericAuthentication, "C-101",
                           "Temp Pass request superseded", m_tempPassMvpdID, std::nullopt, "", "", ""),
                 std::nullopt);
}

void AdobePass::getTrialAuthenticationWithEmail(const std::string& email, NimbrelTrialCompletion completion) {
    NimbrelTrialCompletion replaced;
    if (joinTrialUnderWay(false, email, "", completion, replaced))
        return;
    if (startTrial(email, false, completion)) {
        m_trialAuthenticationCompletion = std::move(completion);
        m_method = Method::GetAuthentication;
        sendPassSignIn();
    }
    refuseReplacedTrial(std::move(replaced));
}

void AdobePass::getTrialAuthorizationWithEmail(const std::string& email, const std::string& assetId,
                                               NimbrelTrialCompletion completion) {
    NimbrelTrialCompletion replaced;
    if (joinTrialUnderWay(true, email, assetId, completion, replaced))
        return;
    if (startTrial(email, true, completion)) {
        m_trialAuthorizationCompletion = std::move(completion);
        m_isAuthN = false; // this pass ends in the authorization completion
        m_method = Method::GetAuthorization;
        m_assetID = assetId;
        m_client.checkAuthentication();
    }
    refuseReplacedTrial(std::move(replaced));
}

void AdobePass::status(const Json& d) {
    LOG_DEBUG("EntitlementStatus:::" + d.dump());
    if (!d.is_object() || !d.contains("errorId") || !d["errorId"].is_string())
        return;
    const std::string c = d["errorId"].get<std::string>();
    bool loggedOutHere = false;
    if (c == "N011") {
        m_adobeTrialResponse = d;
        if (m_trialAuthorizationCompletion && !m_passAuthorizationSent)
            sendPassAuthorization();
        if (m_trialAuthenticationCompletion) {
            m_isAuthN = true;
            requestUserMetadata("remaining_resources");
        }
    } else if (c == "N111") {
        m_adobeTrialResponse = d;
        LOG_INFO("promo temp pass expired");
        if (m_trialAuthorizationCompletion) {
            auto error =
                authError(nimbrel_error_type::kUserNotAuthorized, "S-103", "Promotional Temp Pass expired",
                          m_tempPassMvpdID, std::nullopt, "", "", "");
            endTrialSignIn();
            failTrial(true, error);
        }
    } else if (c == "Z011") {
        m_adobeTrialResponse = d;
        m_isAuthN = false;
        requestUserMetadata("remaining_resources");
    } else if (c == "Z100") {
        m_adobeTrialResponse = d;
        if (m_trialAuthorizationCompletion) {
            const std::string text =
                "Authorization failed because the user has no subscription for the requested "
                "resource or because of other reasons originating from the MVPD";
            auto error = authError(nimbrel_error_type::kUserNotAuthorized, "S-102", text, m_tempPassMvpdID,
                                   std::nullopt, "", "S-102", text);
            endTrialSignIn([] { LOG_DEBUG("TempPass Logout"); });
            failTrial(true, error);
        }
    } else if (c == "N000") {
        m_adobeTrialResponse = d;
        m_currentMvpd.reset();
        m_sharedMvpd.reset();
        if (m_trialAuthenticationCompletion)
            m_trialAuthenticationCompletion(false, m_tempPassHashedEmail, std::nullopt, std::nullopt);
        if (m_logoutCompletion) {
            logoutAnswered();
            loggedOutHere = true;
        }
    } else if (c == "REGCODE") {
        if (m_codeCompletion) {
            auto completion = std::move(m_codeCompletion);
            m_codeCompletion = nullptr;
            completion(d.contains("message") ? d["message"] : Json());
        } else {
            answerAuthentication(false, std::nullopt, std::nullopt);
        }
    } else if (c == "VSA403") {
        m_ssoPermissionDenied = true;
    } else if (c == "VSA203") {
        m_sharedMvpd.reset();
    }
    if (!loggedOutHere)
        LOG_DEBUG("DoneEntitlementStatus");
}

} // namespace ostrel
