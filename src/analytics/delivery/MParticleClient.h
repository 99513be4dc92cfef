#pragma once

#include "analytics/Backends.h"
#include "foundation/Json.h"

#include <nlohmann/json.hpp>

#include <QObject>

#include <deque>
#include <functional>
#include <memory>

namespace ostrel {

class Clock;
class TimerHandle;
class UserDefaults;

namespace analytics {

class AnalyticsSender;

/// Our own mParticle identity client. At start it identifies the device (and the signed-in
/// profile, when there is one); a failed start is identified again a second later. Identity
/// requests run one at a time, the start's identify first, and one that fails is tried again after
/// 1, 3, 7, ... units (2^n - 1 after n attempts), ten attempts at most; one refused with the code 1
/// (another identity request is in progress) is dropped without another attempt. The delegate hears
/// only of successes, always on the GUI thread.
class MParticleClient final : public QObject, public MParticleBackend {
public:
    struct Options {
        QString key;
        QString appId;
        /// "development", "production" or "auto".
        QString environment;
        QString deviceId;
        std::optional<QString> idmUserId;
        std::optional<QString> email;
        int maxAttempts = 10;
        /// The unit of the back-off between attempts.
        int retryUnitMsecs = 1000;
        /// The wait before a failed start is identified again.
        int restartMsecs = 1000;
    };

    static constexpr const char* kRegisterEventKey = "mParticleIsRegisterEvent";
    static constexpr const char* kUserIdKey = "mParticleUserID";
    static constexpr const char* kUserIdIsKnownKey = "mParticleUserIDIsKnown";

    MParticleClient(Options options, AnalyticsSender& sender, UserDefaults& defaults, Clock& clock,
                    QObject* parent = nullptr);
    ~MParticleClient() override;

    /// Sends the start-up identify; its answer tells the delegate. What is asked before it waits
    /// for it.
    void start();
    /// As `start`, naming the profile signed in at launch, when it is known only after construction.
    void start(const std::optional<QString>& idmUserId, const std::optional<QString>& email);

    void setDelegate(MParticleDelegate* delegate) override { m_delegate = delegate; }
    std::optional<QString> mParticleId() const override;
    std::optional<QString> userEmail() const override;
    std::optional<bool> isKnownUser() const override;
    std::optional<QString> customerId() const override;
    bool isRegisterEvent() const override;
    void setRegisterEvent(bool value) override;
    std::optional<QString> storedUserId() const override;
    void setStoredUserId(const std::optional<QString>& id) override;
    std::optional<bool> storedUserIdIsKnown() const override;
    void setStoredUserIdIsKnown(const std::optional<bool>& known) override;
    void login(const QString& customerId, const QString& email, bool isRegisterEvent) override;
    void logout() override;
    LatestLogin latestLogin(const QString& customerId, const QString& email) const override;

private:
    struct User {
        QString id;
        std::optional<QString> customerId;
        std::optional<QString> email;
    };
    struct Request;
    void runNext();
    void attempt(std::shared_ptr<Request> request);
    void retry(std::shared_ptr<Request> request);
    /// Drops a request refused as in progress once another has been asked behind it; whether it did.
    void finish();
    void identified(const QString& id, bool known);
    void forgetUser();

    Options m_options;
    AnalyticsSender& m_sender;
    UserDefaults& m_defaults;
    Clock& m_clock;
    MParticleDelegate* m_delegate = nullptr;
    std::optional<User> m_user;
    std::deque<std::shared_ptr<Request>> m_queue;
    std::shared_ptr<Request> m_underWay;
    /// The latest login or logout asked for, until it is given up.
    std::shared_ptr<Request> m_latest;
    std::unique_ptr<TimerHandle> m_retry, m_restart;
    Json m_identify;
    bool m_started = false;
};

/// Our own install-attribution client: reports the install once per process with the
/// internal user id and passes the attribution it answers to the delegate.
class KochavaClient final : public QObject, public KochavaBackend {
public:
    static constexpr const char* kTrackerNameKey = "KochavaTrackerName";

    KochavaClient(QString appId, QString deviceId, bool limitAdTracking, AnalyticsSender& sender,
                  UserDefaults& defaults, QObject* parent = nullptr);

    void setDelegate(KochavaDelegate* delegate) override { m_delegate = delegate; }
    void startTracking(const QString& internalUserId) override;
    /// Turns the service's attribution data into the tracker name and its Mixpanel properties.
    void receiveAttribution(const QVariantMap& attribution);

private:
    QString m_appId, m_deviceId;
    bool m_limitAdTracking;
    AnalyticsSender& m_sender;
    UserDefaults& m_defaults;
    KochavaDelegate* m_delegate = nullptr;
    bool m_started = false;
};

/// Our own Answers client: content views and custom events, batched.
class AnswersClient final : public AnswersBackend {
public:
    explicit AnswersClient(AnalyticsSender& sender);
    void trackContentView(const AnalyticsContent& content, const Properties& attributes) override;
    void trackCustomEvent(const QString& name, const Encodables& encodables,
                          const Properties& attributes) override;

private:
    AnalyticsSender& m_sender;
};

/// Our own Adobe Analytics client: states and actions with their context data, batched to
/// the report suite of the brand's analytics document.
class OmnitureClient final : public OmnitureBackend {
public:
    struct Options {
        QString reportSuite;
        /// "tve.app" and "tve.network".
        QString appName;
        QString networkName;
        bool advertisingTrackingEnabled = false;
        QString advertisingId;
    };

    OmnitureClient(Options options, AnalyticsSender& sender, const Clock& clock);

    QString distinctId() const override { return m_distinctId; }
    void trackState(const QString& name, OmnitureContextData options, const Properties& data) override;
    void trackAction(const QString& name, OmnitureContextData options, const Properties& data) override;
    /// The context data of one call: app data, then the chosen options, then the caller's.
    Properties contextData(OmnitureContextData options, const Properties& data) const;

private:
    void send(const char* type, const QString& name, OmnitureContextData options, const Properties& data);

    Options m_options;
    AnalyticsSender& m_sender;
    const Clock& m_clock;
    QString m_distinctId;
};

} // namespace analytics
} // namespace ostrel
