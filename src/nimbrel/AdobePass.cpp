#include "nimbrel/AdobePass.h"

#include "nimbrel/HttpTransport.h"
#include "nimbrel/NimbrelEvents.h"
#include "nimbrel/NimbrelShared.h"

#include "foundation/Json.h"
#include "foundation/Log.h"

#include <QDateTime>
#include <QTimer>
#include <QUrl>

namespace ostrel {

namespace {
std::optional<std::string> text(const Json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return std::nullopt;
    return v.dump();
}
std::string unescaped(const Json& v) {
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(text(v).value_or(""))).toStdString();
}
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

AdobePass::AdobePass(ProviderClient& client, NimbrelHttp& http, NimbrelEventBus& events, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_http(http)
    , m_events(events) {
    m_client.setDelegate(this);
}

AdobePass::~AdobePass() {
    m_client.setDelegate(nullptr);
}

AdobePass::Action AdobePass::on(Event event) {
    using R = RequestorState;
    using C = CheckState;
    switch (event) {
    case Event::SetUp:
        m_requestorState = R::Pending;
        return Action::None;
    case Event::RequestorSet:
    case Event::RequestorRefused: {
        m_requestorState = event == Event::RequestorSet ? R::Set : R::NotSet;
        const C deferred = m_checkState;
        if (deferred != C::CheckDeferred && deferred != C::AuthenticationDeferred)
            return Action::None;
        m_checkState = C::Idle;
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
            m_checkState = event == Event::SilentCheck ? C::CheckDeferred : C::AuthenticationDeferred;
            return Action::None;
        case R::Set:
            return event == Event::SilentCheck ? Action::SendCheck : Action::SendAuthentication;
        }
        return Action::None;
    case Event::AuthCallback:
        m_checkState = C::Answered;
        return Action::None;
    case Event::AuthSucceeded:
        m_checkState = C::Authenticated;
        return Action::None;
    }
    return Action::None;
}

void AdobePass::perform(Action action) {
    switch (action) {
    case Action::None:
        return;
    case Action::SendCheck:
        m_method = Method::CheckAuthentication;
        m_client.checkAuthentication();
        return;
    case Action::SendAuthentication:
        m_method = Method::GetAuthentication;
        m_client.getAuthentication();
        return;
    case Action::AnswerNotSet: {
        // Without a requestor nothing can be asked: the waiting caller hears "not authenticated".
        auto error = authError(1, "C-101", "Requestor Not Set", m_mvpdID, "", "F1", "Requestor Not Set", "");
        QTimer::singleShot(0, this, [this, error] { answerAuthentication(false, std::nullopt, error); });
        return;
    }
    }
}

NimbrelError AdobePass::authError(std::int64_t type, std::string code, std::optional<std::string> description,
                                  std::optional<std::string> mvpd, std::optional<std::string> maxRating,
                                  std::optional<std::string> omniture, std::optional<std::string> sourceCode,
                                  std::optional<std::string> sourceDescription, bool withContentType) const {
    return NimbrelError::make(type, std::move(code), std::move(description), std::move(mvpd),
                              std::move(maxRating), std::move(omniture), std::move(sourceCode),
                              std::move(sourceDescription), std::nullopt, std::nullopt,
                              withContentType ? std::optional<std::string>(m_contentType) : std::nullopt);
}

void AdobePass::answerAuthentication(bool ok, std::optional<NimbrelMVPD> mvpd,
                                     std::optional<NimbrelError> error) {
    if (m_authenticationCompletion)
        m_authenticationCompletion(ok, std::move(mvpd), std::move(error));
}

void AdobePass::setUpAdobePass(const Json& module, NimbrelRequestorCompletion completion) {
    m_module = module.is_object() ? module : Json::object();
    m_requestorId = m_module.value("requestorID", "");
    m_signedRequestorId = m_module.value("signedRequestorID", "");
    if (m_module.value("MVPDlist", "") == "WEXA")
        fetchWhitelist(false);
    LOG_DEBUG("+[AdobePass setUpAdobePass:completionBlock:]");
    m_requestorCompletion = std::move(completion);
    on(Event::SetUp);
    if (m_module.contains("AdobeEnvironment")) {
        const bool stage = m_module["AdobeEnvironment"] == "STAGE";
        m_client.setRequestor(m_requestorId, m_signedRequestorId,
                              {stage ? m_client.endpoints().staging : m_client.endpoints().production});
    } else {
        m_client.setRequestor(m_requestorId, m_signedRequestorId);
    }
    m_tempPassMvpdID.reset();
    m_hasHiddenPage = false;
    if (m_module.contains("RevisedPromotionalTempPass") &&
        m_module.contains("RevisedPromotionalTempPass-MVPDID") &&
        m_module["RevisedPromotionalTempPass"] == "enabled") {
        m_tempPassMvpdID = text(m_module["RevisedPromotionalTempPass-MVPDID"]);
        m_hasHiddenPage = true;
    }
}

void AdobePass::fetchWhitelist(bool answerWaitingCaller) {
    NimbrelHttpRequest request;
    request.url = QUrl(QString::fromStdString(m_module.value("WEXAUrl", "")));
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
                    if (ok)
                        answerAuthentication(false, std::nullopt, std::nullopt);
                    else
                        answerAuthentication(false, std::nullopt,
                                             authError(1, "C-101", "Provider List Not Available", m_mvpdID,
                                                       "", "F1", std::to_string(response.status),
                                                       "Provider List Not Available"));
                });
}

void AdobePass::checkAuthentication(NimbrelAuthenticationCompletion completion) {
    LOG_DEBUG("+[AdobePass checkAuthentication:]");
    m_authenticationCompletion = std::move(completion);
    perform(on(Event::SilentCheck));
}

void AdobePass::authenticationStatus(NimbrelAuthenticationCompletion completion) {
    LOG_DEBUG("+[AdobePass authenticationStatus:]");
    m_authenticationCompletion = std::move(completion);
    m_mvpdProviderDialogDisplayed = false;
    m_ssoPermissionDenied = false;
    perform(on(Event::InteractiveAuthentication));
}

void AdobePass::setRequestorComplete(int status) {
    LOG_DEBUG("setRequestorComplete: " + std::to_string(status));
    const Action next = on(status == 1 ? Event::RequestorSet : Event::RequestorRefused);
    if (m_requestorCompletion)
        m_requestorCompletion(m_requestorState == RequestorState::Set);
    perform(next);
}

void AdobePass::setAuthenticationStatus(int status, const std::string& code) {
    LOG_DEBUG("SetAuthenticationStatus callback status: " + std::to_string(status) + " error: " + code);
    on(Event::AuthCallback);
    if (status == 1) {
        m_userIsAuthenticated = code.empty();
        if (m_userIsAuthenticated) {
            on(Event::AuthSucceeded);
            if (m_tempPassMode && m_trialAuthorizationCompletion) {
                // The pass is signed in already: go straight on to the episode's authorization.
                m_client.getAuthorizationWithData(m_assetID, Json{{"email", m_tempPassHashedEmail}});
                return;
            }
            if (m_authenticationCompletion) {
                m_userLoggedOut = false;
                m_client.getSelectedProvider();
            }
        } else if (m_authenticationCompletion) {
            auto error = authError(2, "C-101", "User Not Authenticated Error", m_mvpdID, "", "F1", code, "1");
            m_currentMvpd.reset();
            answerAuthentication(false, std::nullopt, error);
        } else {
            LOG_DEBUG("");
        }
        return;
    }
    if (code == "Provider Not Selected Error") {
        if (m_tempPassMode) {
            m_client.getAuthenticationWithData(true, Json{{"email", m_tempPassHashedEmail}},
                                               Json::array({"flexibleTempPass"}));
        } else {
            auto completion = std::move(m_authenticationCompletion);
            m_authenticationCompletion = nullptr;
            if (m_mvpdProviderDialogDisplayed) {
                m_userIsAuthenticated = false;
                if (completion)
                    completion(
                        false, std::nullopt,
                        authError(13, "C-101", "Provider Not Selected Error", m_mvpdID, "", "", code, ""));
            } else if (completion) {
                completion(false, std::nullopt, std::nullopt);
            }
        }
        return;
    }
    const std::int64_t type = code == "User Not Authenticated Error"   ? 2
                              : code == "Generic Authentication Error" ? 0
                                                                       : 1;
    if (m_userLoggedOut && m_method != Method::SelectProvider) {
        m_userLoggedOut = false;
    } else {
        // A failed web login (method 1) is answered too, so the caller is never left waiting.
        auto error = authError(type, "S-105", code, m_mvpdID, std::nullopt, "F1", code, code);
        m_userIsAuthenticated = false;
        if (m_method != Method::SelectProvider)
            setSelectedMVPD(std::nullopt, nullptr);
        m_currentMvpd.reset();
        answerAuthentication(false, std::nullopt, error);
    }
    if (m_trialAuthenticationCompletion)
        failTrial(false, authError(type, "S-106", code, m_tempPassMvpdID, std::nullopt, "F1", code, code));
}

void AdobePass::failTrial(bool authorization, NimbrelError error) {
    // A failed pass leaves no pass state behind: a later "N011" cannot spend an episode on an old asset.
    auto completion = authorization ? std::move(m_trialAuthorizationCompletion)
                                    : std::move(m_trialAuthenticationCompletion);
    m_trialAuthorizationCompletion = nullptr;
    m_trialAuthenticationCompletion = nullptr;
    m_tempPassMode = false;
    m_assetID.clear();
    m_currentMvpd.reset();
    if (completion)
        completion(false, std::nullopt, std::move(error), std::nullopt);
}

void AdobePass::displayProviderDialog(const std::vector<ProviderEntry>& providers) {
    LOG_DEBUG("DisplayProviderDialog");
    std::optional<NimbrelError> x;
    if (m_ssoPermissionDenied)
        x = authError(14, "C-101", "Provider Not Selected Error", m_mvpdID, "", "", "",
                      "SSO Permission Denied");
    if (m_module.value("MVPDlist", "") == "WEXA") {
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
        m_tempPassMode = false;
        m_method = Method::SelectProvider;
        m_client.setSelectedProvider(m_tempPassMvpdID);
    }
}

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
    if (m_logoutCompletion && url.find("logout") != std::string::npos) {
        auto completion = std::move(m_logoutCompletion);
        m_logoutCompletion = nullptr;
        m_userLoggedOut = true;
        completion();
        return;
    }
    if (m_selectedProviderCompletion) {
        LOG_DEBUG("selectedProviderCompletionBlock");
        auto completion = std::move(m_selectedProviderCompletion);
        m_selectedProviderCompletion = nullptr;
        completion(url);
        return;
    }
    LOG_DEBUG("No selectedProviderCompletionBlock");
    m_client.getSelectedProvider();
    if (m_tempPassMvpdID && m_hasHiddenPage)
        m_client.followLoginPage(url);
}

void AdobePass::selectedProvider(const ProviderEntry& provider) {
    LOG_DEBUG("selectedProvider");
    if (m_module.value("MVPDlist", "") == "WEXA") {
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
    m_client.getMetadata(Json{{"opCode", 0}});
}

void AdobePass::getAuthorization(const std::string& resource, NimbrelAuthorizationSuccess success,
                                 NimbrelAuthorizationFailure failure) {
    m_authorizationSuccess = std::move(success);
    m_authorizationFailure = std::move(failure);
    m_method = Method::GetAuthorization;
    m_client.getAuthorization(resource);
}

void AdobePass::getAuthorizationForZip(NimbrelZipCompletion completion) {
    m_dummyAuthorizationCompletion = std::move(completion);
    m_client.getAuthorization(m_requestorId);
}

void AdobePass::serviceZip(NimbrelZipCompletion completion) {
    m_serviceZipCompletion = std::move(completion);
    requestUserMetadata(m_mvpdID == "Hollin_SSO" ? "encryptedZip" : "zip");
}

void AdobePass::requestUserMetadata(const std::string& name) {
    m_client.getMetadata(Json{{"opCode", 3}, {"user_metadata_name", name}});
}

void AdobePass::setToken(const std::string& token, const std::string& resource) {
    // The token itself stays out of the log.
    LOG_DEBUG("setToken for " + resource);
    if (m_authorizationSuccess) {
        auto success = std::move(m_authorizationSuccess);
        m_authorizationSuccess = nullptr;
        m_authorizationFailure = nullptr;
        success(token, resource);
    }
    if (m_dummyAuthorizationCompletion) {
        LOG_DEBUG("WWWW:::We're doing the dummy authorization...");
        requestUserMetadata(m_mvpdID == "Hollin_SSO" ? "encryptedZip" : "zip");
    }
    if (m_tempPassMode)
        requestUserMetadata("remaining_resources");
}

void AdobePass::tokenRequestFailed(const std::string& resource, const std::string& code,
                                   const std::string& description) {
    LOG_DEBUG("tokenRequestFailed " + resource + " " + code);
    auto error =
        authError(4, "", "Token Request Failed", m_mvpdID, m_maxRating ? text(*m_maxRating) : std::nullopt,
                  lower(description).find("parental") != std::string::npos ? "F2" : "F1", code, description);
    if (m_authorizationFailure)
        m_authorizationFailure(resource, error);
    if (m_dummyAuthorizationCompletion) {
        // The second ZIP attempt was refused: it has no ZIP to give.
        auto zip = std::move(m_dummyAuthorizationCompletion);
        m_dummyAuthorizationCompletion = nullptr;
        m_serviceZipCompletion = nullptr;
        zip(std::nullopt);
    }
    if (m_tempPassMode && m_trialAuthorizationCompletion)
        failTrial(true, error);
}

void AdobePass::setMetadataStatus(const Json& value, bool, int key, const Json& arguments) {
    LOG_DEBUG("setMetadataStatus: " + std::to_string(key));
    if (key == 0) {
        m_authNttl = unescaped(value);
        requestUserMetadata("maxRating");
        return;
    }
    if (key != 3)
        return;
    const std::string name = arguments.is_object() ? arguments.value("user_metadata_name", "") : "";
    LOG_DEBUG("AP_METADATA: " + name);
    if (name == "maxRating") {
        m_maxRating = value;
        requestUserMetadata("hba_status");
    } else if (name == "hba_status") {
        m_hbaStatus = text(value);
        requestUserMetadata("tokenSource");
    } else if (name == "tokenSource") {
        NimbrelMVPD record = m_logos;
        record.ID = m_mvpdID;
        record.displayName = m_displayName;
        record.authNttl = m_authNttl;
        record.userID = m_userID;
        record.maxRating = m_maxRating;
        record.hbaStatus = m_hbaStatus;
        record.isTokenFromSSO = value.is_string() && value.get<std::string>() == "Apple";
        record.wasProviderDialogDisplayed = m_mvpdProviderDialogDisplayed;
        m_sharedMvpd = record;
        m_currentMvpd = record;
        answerAuthentication(m_userIsAuthenticated, record, std::nullopt);
    } else if (name == "remaining_resources") {
        m_remainingAssets = text(value);
        requestUserMetadata("expiration_date");
    } else if (name == "expiration_date") {
        m_trialExpiration = text(value);
        if (m_isAuthN)
            trialCompletion(false);
        else
            requestUserMetadata("used_assets");
    } else if (name == "used_assets") {
        m_viewedAssets = text(value);
        if (m_trialAuthorizationCompletion)
            trialCompletion(true);
    } else {
        LOG_DEBUG("metadataElement: " + name);
        std::optional<std::string> zip;
        if (!value.is_null())
            zip = unescaped(value);
        if (m_dummyAuthorizationCompletion) {
            auto completion = std::move(m_dummyAuthorizationCompletion);
            m_dummyAuthorizationCompletion = nullptr;
            m_serviceZipCompletion = nullptr;
            completion(zip);
        }
        if (m_serviceZipCompletion) {
            LOG_DEBUG("WWWW:::Firing service zip completion block");
            m_serviceZipCompletion(zip);
        }
    }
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
    auto completion = authorization ? std::move(m_trialAuthorizationCompletion)
                                    : std::move(m_trialAuthenticationCompletion);
    if (authorization)
        m_trialAuthorizationCompletion = nullptr;
    else
        m_trialAuthenticationCompletion = nullptr;
    if (completion)
        completion(true, m_tempPassHashedEmail, std::nullopt, record);
}

void AdobePass::getTrialAuthenticationWithEmail(const std::string& email, NimbrelTrialCompletion completion) {
    auto refuse = [&](NimbrelError e) {
        m_currentMvpd.reset();
        if (completion)
            completion(false, std::nullopt, std::move(e), std::nullopt);
    };
    if (!m_tempPassMvpdID)
        return refuse(
            authError(0, "E-104", "Temp Pass MVPD-ID not available", std::nullopt, "", "F1", "", ""));
    if (email.empty())
        return refuse(
            authError(0, "E-103", "Please enter the valid Email Id", std::nullopt, std::nullopt, "", "", ""));
    const std::string hash = shared::sha256Hex(email);
    if (hash.empty())
        return refuse(authError(0, "C-106", "Not able to encrypt email", m_tempPassMvpdID, "", "F1", "", ""));
    m_tempPassHashedEmail = hash;
    m_trialAuthenticationCompletion = std::move(completion);
    m_method = Method::GetAuthentication;
    m_tempPassMode = true;
    m_authenticationCompletion = nullptr;
    m_client.getAuthenticationWithData(true, Json{{"email", hash}}, Json::array({"flexibleTempPass"}));
}

void AdobePass::getTrialAuthorizationWithEmail(const std::string& email, const std::string& assetId,
                                               NimbrelTrialCompletion completion) {
    auto refuse = [&](NimbrelError e) {
        m_currentMvpd.reset();
        if (completion)
            completion(false, std::nullopt, std::move(e), std::nullopt);
    };
    if (!m_tempPassMvpdID)
        return refuse(
            authError(0, "E-104", "Temp Pass MVPD-ID not available", std::nullopt, std::nullopt, "", "", ""));
    if (email.empty())
        return refuse(
            authError(0, "E-103", "Please enter the valid Email Id", std::nullopt, std::nullopt, "", "", ""));
    const std::string hash = shared::sha256Hex(email);
    if (hash.empty())
        return refuse(
            authError(0, "C-106", "Not able to encrypt email", m_tempPassMvpdID, std::nullopt, "", "", ""));
    m_tempPassHashedEmail = hash;
    m_trialAuthorizationCompletion = std::move(completion);
    m_isAuthN = false; // this pass ends in the authorization completion
    m_method = Method::GetAuthorization;
    m_tempPassMode = true;
    m_authenticationCompletion = nullptr;
    m_assetID = assetId;
    m_client.checkAuthentication();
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
    m_logoutCompletion = std::move(completion);
    m_client.logout();
}

void AdobePass::sendTrackingData(const std::vector<std::string>& data, int eventType) {
    LOG_DEBUG("-[AdobePass sendTrackingData:forEventType:]" + std::to_string(eventType));
    if (eventType == 0 && data.size() > 2)
        m_userID = data[2];
}

void AdobePass::status(const Json& d) {
    LOG_DEBUG("EntitlementStatus:::" + d.dump());
    if (!d.is_object() || !d.contains("errorId") || !d["errorId"].is_string())
        return;
    const std::string c = d["errorId"].get<std::string>();
    bool loggedOutHere = false;
    if (c == "N011") {
        m_adobeTrialResponse = d;
        if (m_trialAuthorizationCompletion)
            m_client.getAuthorizationWithData(m_assetID, Json{{"email", m_tempPassHashedEmail}});
        if (m_trialAuthenticationCompletion) {
            m_isAuthN = true;
            requestUserMetadata("remaining_resources");
        }
    } else if (c == "N111") {
        m_adobeTrialResponse = d;
        LOG_INFO("promo temp pass expired");
        if (m_trialAuthorizationCompletion) {
            auto error = authError(4, "S-103", "Promotional Temp Pass expired", m_tempPassMvpdID,
                                   std::nullopt, "", "", "");
            logout(nullptr);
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
            auto error = authError(4, "S-102", text, m_tempPassMvpdID, std::nullopt, "", "S-102", text);
            logout([] { LOG_DEBUG("TempPass Logout"); });
            failTrial(true, error);
        }
    } else if (c == "N000") {
        m_adobeTrialResponse = d;
        m_currentMvpd.reset();
        m_sharedMvpd.reset();
        if (m_trialAuthenticationCompletion)
            m_trialAuthenticationCompletion(false, m_tempPassHashedEmail, std::nullopt, std::nullopt);
        if (m_logoutCompletion) {
            auto completion = std::move(m_logoutCompletion);
            m_logoutCompletion = nullptr;
            m_userLoggedOut = true;
            completion();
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
