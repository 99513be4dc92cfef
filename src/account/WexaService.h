#pragma once

#include "foundation/LifetimeGuard.h"
#include "foundation/Result.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class ApiConnector;
class Clock;
class ValidEmail;

/// How a preview-pass registration ended.
enum class WexaResponseCode { newEmailRegistered = 100, emailAlreadyRegistered = 101 };
std::optional<WexaResponseCode> wexaResponseCodeFromRaw(std::int64_t raw);

/// An address's preview pass as the service reports it beside a registration or a check.
struct WexaPass {
    enum class State { pending, active, spent, expired };
    State state = State::pending;
    std::int64_t credits = 0;
};

/// A registration's answer: new or known, and the pass the address holds when the service says.
struct WexaRegistration {
    WexaResponseCode code = WexaResponseCode::newEmailRegistered;
    std::optional<WexaPass> pass;
};

/// The issuing service's verdict on an activation link.
enum class WexaActivationVerdict { valid, alreadyActivated, expired, forged, profileSignInNeeded };

/// Where the WEXA service lives and how requests are signed; read anew for every request.
struct WexaSettings {
    QUrl url;                        // wexa_url
    QString apiKey;                  // wexa_api_key
    QString secret;                  // wexa_secret: only its digest travels
    QString referrer;                // wexa_referrer_iphone or wexa_referrer_ipad, by the device
    double timeToleranceSeconds = 0; // wexa_time_tolerance_seconds
};

/// A failed request, and whether the server's clock lay at least the tolerance away from the
/// device's when it was sent (a stale signature is the likely cause then).
using WexaFailure = std::function<void(const AppError& error, bool isCausedByTimeMismatch)>;

/// The network's preview-pass service: registers an e-mail address, records episodes watched
/// under the pass and records a TV-provider sign-in for an address. Exactly one of the two
/// handlers runs, once, on the GUI thread.
class WexaService {
public:
    virtual ~WexaService() = default;
    virtual void registerUser(const ValidEmail& email, const std::optional<QString>& mpxGuid,
                              std::function<void(const WexaRegistration&)> onSuccess,
                              WexaFailure onFailure) = 0;
    virtual void addWatchForUser(const ValidEmail& email, const QString& mpxGuid, const QString& assetTitle,
                                 const QString& assetSeriesTitle, double elapsed, double duration,
                                 std::function<void()> onSuccess, WexaFailure onFailure) = 0;
    virtual void updateMvpdForUser(const ValidEmail& email, std::function<void()> onSuccess,
                                   WexaFailure onFailure) = 0;
    /// Asks the service that issued an activation link whether it holds: the link's address, its
    /// opaque signature and episode, and the signed-in profile user's address (empty for none).
    virtual void checkActivation(const ValidEmail& email, const QString& linkSignature,
                                 const std::optional<QString>& assetId, const QString& profileEmail,
                                 std::function<void(WexaActivationVerdict)> onSuccess,
                                 WexaFailure onFailure) = 0;
};

/// The WEXA client over its own connector. Every request is a GET whose query carries the
/// address, the API key, the referrer and "sig", the SHA-256 of key, secret and the device's
/// whole seconds since 1970. It keeps no state between calls, and its log lines mask the key,
/// the signature and the address.
class WexaAdapter final : public WexaService {
public:
    using SettingsSource = std::function<WexaSettings()>;
    WexaAdapter(SettingsSource settings, const Clock& clock);
    WexaAdapter(SettingsSource settings, const Clock& clock, std::unique_ptr<ApiConnector> connector);
    ~WexaAdapter() override;

    void registerUser(const ValidEmail& email, const std::optional<QString>& mpxGuid,
                      std::function<void(const WexaRegistration&)> onSuccess, WexaFailure onFailure) override;
    void addWatchForUser(const ValidEmail& email, const QString& mpxGuid, const QString& assetTitle,
                         const QString& assetSeriesTitle, double elapsed, double duration,
                         std::function<void()> onSuccess, WexaFailure onFailure) override;
    void updateMvpdForUser(const ValidEmail& email, std::function<void()> onSuccess,
                           WexaFailure onFailure) override;
    void checkActivation(const ValidEmail& email, const QString& linkSignature,
                         const std::optional<QString>& assetId, const QString& profileEmail,
                         std::function<void(WexaActivationVerdict)> onSuccess,
                         WexaFailure onFailure) override;

    /// The request signature for a moment: the fraction of a second is cut, not rounded.
    static QString signature(const QString& apiKey, const QString& secret, std::int64_t secondsSince1970);

private:
    struct Request;
    void send(Request request, std::function<Result<void>(const QByteArray&)> onBody, WexaFailure onFailure);

    SettingsSource m_settings;
    const Clock& m_clock;
    std::unique_ptr<ApiConnector> m_connector;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
