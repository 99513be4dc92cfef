#pragma once

#include "nimbrel/NimbrelJson.h"

#include <QObject>

#include <cstdint>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class NimbrelHttp;

/// A provider as the TV-provider service lists it. "PICKER" providers sign in on their web page;
/// others can use the device's single-sign-on account.
struct ProviderEntry {
    std::string ID;
    std::string displayName;
    std::string boardingStatus;
};

/// Where the client's answers go: one callback per request kind, as the wrapper expects them.
class ProviderClientDelegate {
public:
    virtual ~ProviderClientDelegate() = default;
    virtual void setRequestorComplete(int status) = 0;
    virtual void setAuthenticationStatus(int status, const std::string& errorCode) = 0;
    virtual void displayProviderDialog(const std::vector<ProviderEntry>& providers) = 0;
    virtual void selectedProvider(const ProviderEntry& provider) = 0;
    virtual void navigateToUrl(const std::string& url) = 0;
    virtual void setToken(const std::string& token, const std::string& resource) = 0;
    virtual void tokenRequestFailed(const std::string& resource, const std::string& code,
                                    const std::string& description) = 0;
    virtual void setMetadataStatus(const Json& value, bool encrypted, int key, const Json& arguments) = 0;
    virtual void sendTrackingData(const std::vector<std::string>& data, int eventType) = 0;
    virtual void status(const Json& statusDictionary) = 0;
};

/// Our client of the TV-provider authentication service (see docs/sandbox.md for the protocol). Sign-in
/// state lives on the service, keyed by requestor and this device's id; every request is answered
/// through the delegate exactly once, also when the service cannot be reached, except where the
/// delegate has dropped the answers to its questions about the sign-in (`dropSignInAnswers`).
class ProviderClient : public QObject {
public:
    struct Endpoints {
        std::string production; // also the client's default
        std::string staging;
    };
    /// `deviceId` identifies this installation; `deviceAccountFile` holds the device's
    /// single-sign-on account, if any.
    ProviderClient(NimbrelHttp& http, Endpoints endpoints, std::string deviceId,
                   std::string deviceAccountFile, QObject* parent = nullptr);

    void setDelegate(ProviderClientDelegate* delegate) { m_delegate = delegate; }
    /// `serviceProviders` names the service endpoint ("host/adobe-services"); empty uses the default.
    void setRequestor(const std::string& requestorId, const std::string& signedRequestorId,
                      const std::vector<std::string>& serviceProviders = {});
    void checkAuthentication();
    void getAuthentication();
    /// The e-mail preview pass: `data` {"email": hashed e-mail}, filter ["flexibleTempPass"].
    void getAuthenticationWithData(bool forceAuthn, const Json& data, const Json& filter);
    void setSelectedProvider(const std::optional<std::string>& providerId);
    void getSelectedProvider();
    void getAuthenticationToken();
    void getAuthorization(const std::string& resource);
    /// The stream the next authorizations open ("live/<channel>" or "vod/<asset>"); the service binds
    /// the media token it issues to it.
    void setStreamHint(std::string stream) { m_streamHint = std::move(stream); }
    void getAuthorizationWithData(const std::string& resource, const Json& data);
    void getMetadata(const Json& request);
    void logout();
    /// The questions about the sign-in asked so far (checks, the selected provider, reads of the
    /// viewer's metadata) go unanswered: their answers would tell of a sign-in that has ended.
    void dropSignInAnswers() { ++m_signInGeneration; }

    /// The hidden page of the preview pass: follows redirects until the custom scheme, then finishes
    /// the sign-in with `getAuthenticationToken`. Other outcomes end the follow silently.
    void followLoginPage(const std::string& url);

    const std::string& serviceBase() const { return m_base; }
    const Endpoints& endpoints() const { return m_endpoints; }
    const std::string& deviceId() const { return m_deviceId; }
    static constexpr const char* kRedirectUrl = "adobepass://ios.app";

private:
    using JsonAnswer = std::function<void(int status, std::optional<Json> body)>;
    void call(const QByteArray& method, const std::string& path, const Json& params, JsonAnswer answer);
    /// A `call` about the current sign-in, whose answer `dropSignInAnswers` can drop.
    void askAboutSignIn(const QByteArray& method, const std::string& path, const Json& params,
                        JsonAnswer answer);
    void follow(const std::string& url, int hopsLeft);
    /// Tells the delegate an authorisation was refused: the service's code and words, or the
    /// network's failure when no answer came.
    void refuseAuthorization(const std::string& resource, int status, const Json& answer);
    std::optional<Json> deviceAccount() const;
    Json identity() const;

    NimbrelHttp& m_http;
    Endpoints m_endpoints;
    std::string m_base;
    std::string m_deviceId;
    std::string m_deviceAccountFile;
    std::string m_requestor;
    std::string m_signedRequestor;
    std::optional<std::string> m_selectedProvider;
    std::string m_streamHint;
    ProviderClientDelegate* m_delegate = nullptr;
    std::uint64_t m_signInGeneration = 0;
};

/// "http://" or "https://" in front of an endpoint written without a scheme.
std::string endpointWithScheme(const std::string& endpoint);

} // namespace ostrel
