#pragma once

#include "analytics/AnalyticsTracker.h"
#include "analytics/Backends.h"
#include "foundation/Json.h"

#include <QObject>

#include <functional>
#include <map>

namespace ostrel {

class Clock;
class UserDefaults;

namespace analytics {

class AnalyticsSender;

/// Our own Mixpanel client. Keeps the distinct id and the super properties in the user
/// defaults, so they survive a restart; events and profile updates go out through the shared
/// sender ("/mixpanel/track", "/mixpanel/engage"). At construction it registers the launch
/// properties (first visit, product, platform, session, identifiers).
class MixpanelClient final : public QObject, public MixpanelBackend {
public:
    struct Options {
        QString token;
        /// Seconds; 60 when absent.
        std::optional<qint64> flushInterval;
        bool recordsInitialDistinctId = false;
        QString sessionId;
        QString productName;
        DeviceIdentifiers device;
        /// Waits this long for experiments before calling back regardless.
        int experimentsTimeoutMsecs = 3000;
    };

    MixpanelClient(Options options, AnalyticsSender& sender, UserDefaults& defaults, const Clock& clock,
                   QObject* parent = nullptr);
    ~MixpanelClient() override;

    /// The id every profile change re-identifies with (the tracker's `mixpanelDistinctId`).
    void setReidentifySource(std::function<std::optional<QString>()> source);

    QString analyticsId() const override { return m_distinctId; }
    std::optional<QString> initialDistinctId() const override { return m_initialDistinctId; }
    Properties superProperties() const override { return m_super; }
    void updateSuperProperties(const Properties& properties) override;
    void updateSuperPropertiesOnce(const Properties& properties) override;
    void removeSuperProperty(const QString& name) override;
    QVariantList unionSuperProperty(const QString& name, const QVariant& value) const override;
    void updatePeople(const std::function<void(MixpanelPeople&)>& change) override;
    void createAlias(const QString& alias, const QString& distinctId) override;
    void identify(const QString& distinctId) override;
    void trackAuthFunnelPage(const QString& page, const std::optional<QString>& show,
                             const std::optional<QString>& season, const Encodables& encodables,
                             const std::optional<Properties>& properties) override;
    void trackPageView(const QString& page, const Encodables& encodables,
                       const std::optional<Properties>& properties) override;
    void trackEvent(const QString& event, const Encodables& encodables,
                    const std::optional<Properties>& properties) override;
    void trackPushDeviceToken(const QByteArray& token) override;
    void trackPushNotificationReceipt(const Properties& payload) override;
    void trackPushPermissionsChange(bool optedOut) override;
    void startTimedEvent(const QString& event) override;
    /// The service sends no in-app messages to this client, so there is never one to show.
    void showNotificationIfNeeded() override {}
    void flush() override;
    void joinExperiments(std::function<void()> done) override;

    /// "Event Time: ..." of a moment, in the device's zone.
    static Properties eventTimeProperties(const QDateTime& moment);

private:
    class People;
    void registerLaunchProperties();
    void migrateProperties();
    void saveSuperProperties();
    void engage(const char* operation, const Json& value);

    Options m_options;
    AnalyticsSender& m_sender;
    UserDefaults& m_defaults;
    const Clock& m_clock;
    QString m_distinctId;
    std::optional<QString> m_initialDistinctId;
    Properties m_super;
    std::map<QString, QDateTime> m_timedEvents;
    std::function<std::optional<QString>()> m_reidentify;
};

} // namespace analytics
} // namespace ostrel
