#pragma once

#include "nimbrel/AdobePass.h"
#include "nimbrel/NimbrelCompletions.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Nimbrel;

/// The library's entry to TV-provider authentication: forwards to the wrapper, chains authorization
/// after an authentication, and validates media tokens with the provider service.
class NimbrelAuth : public QObject {
public:
    NimbrelAuth(Nimbrel& facade, ProviderClient& client, QObject* parent = nullptr);

    AdobePass& pass() { return m_pass; }

    void setUpNimbrelAuth(const Json& module, NimbrelRequestorCompletion completion);
    /// Both always hand the wrapper a completion of their own, so a successful check refreshes the
    /// current provider record even when the caller gave none.
    void checkAuthentication(NimbrelAuthenticationCompletion completion);
    void authenticationStatus(NimbrelAuthenticationCompletion completion);
    Json adobeTrialResponse() const { return m_pass.adobeTrialResponse(); }
    std::vector<NimbrelMVPD> mvpds() const { return m_pass.mvpds(); }
    std::optional<NimbrelMVPD> currentMVPD() const { return m_pass.currentMVPD(); }
    void completeAuthentication() { m_pass.getAuthenticationToken(); }
    void setSelectedMVPD(std::optional<std::string> mvpdId, NimbrelLoginUrlCompletion completion) {
        m_pass.setSelectedMVPD(std::move(mvpdId), std::move(completion));
    }
    std::optional<std::string> loginUrl() const { return m_pass.loginUrl(); }
    void logout(NimbrelLogoutCompletion completion) { m_pass.logout(std::move(completion)); }
    void getAuthorization(const std::string& resource, NimbrelAuthorizationSuccess success,
                          NimbrelAuthorizationFailure failure);
    /// With `checkAuthentication`, authenticates first and authorizes only an authenticated user.
    void getAuthorization(const std::string& resource, bool checkAuthentication,
                          NimbrelAuthenticationCompletion authenticationCompletion,
                          NimbrelAuthorizationSuccess success, NimbrelAuthorizationFailure failure);
    void serviceZip(NimbrelZipCompletion completion) { m_pass.serviceZip(std::move(completion)); }
    /// The second way to the service ZIP: authorizes the requestor, then reads the ZIP again.
    void getAuthorizationForZip(NimbrelZipCompletion completion) {
        m_pass.getAuthorizationForZip(std::move(completion));
    }
    void getTrialAuthenticationWithEmail(const std::string& email, NimbrelTrialCompletion completion) {
        m_pass.getTrialAuthenticationWithEmail(email, std::move(completion));
    }
    void getTrialAuthorizationWithEmail(const std::string& email, const std::string& assetId,
                                        NimbrelTrialCompletion completion) {
        m_pass.getTrialAuthorizationWithEmail(email, assetId, std::move(completion));
    }
    void getActivationCode(NimbrelCodeCompletion completion) {
        m_pass.getActivationCode(std::move(completion));
    }
    void assignContainerViewController(QObject* presenter) {
        m_pass.assignContainerViewController(presenter);
    }
    void setContentType(std::string type) { m_pass.setContentType(std::move(type)); }
    void setStreamHint(std::string stream) { m_client.setStreamHint(std::move(stream)); }

    /// Asks the provider service whether `token` is valid for `resource`; posts the verdict as content
    /// load events and stops playback when it is not. The completion always gets a detail error.
    void validateAdobeMediaToken(const std::string& token, const std::string& resource,
                                 NimbrelTokenValidationCompletion completion);
    std::string validationEndpoint() const;

private:
    Nimbrel& m_facade;
    ProviderClient& m_client;
    AdobePass m_pass;
};

} // namespace ostrel
