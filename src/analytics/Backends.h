#pragma once

#include "analytics/OmnitureVocabulary.h"
#include "analytics/PlaybackVocabulary.h"
#include "analytics/SignInVocabulary.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::analytics {

/// Property dictionaries: names to values. Values are checked by their exact kind
/// (`QVariant::typeId`), never converted, so "3" is not taken for an integer.
using Properties = QVariantMap;
/// Each value's own Mixpanel properties; merged into an event in list order.
using Encodables = std::vector<Properties>;

/// The Mixpanel profile of the current user, handed to an `updatePeople` closure.
class MixpanelPeople {
public:
    virtual ~MixpanelPeople() = default;
    virtual void set(const Properties& properties) = 0;
    virtual void setOnce(const Properties& properties) = 0;
    /// Adds each list's values to the list property of that name, without duplicates.
    virtual void unionValues(const Properties& lists) = 0;
    virtual void remove(const QString& name, const QVariant& value) = 0;
    virtual void increment(const QString& name, double by) = 0;
    virtual void trackCharge(double amount) = 0;
};

/// What the tracker hands the Mixpanel backend.
class MixpanelBackend {
public:
    virtual ~MixpanelBackend() = default;
    virtual QString analyticsId() const = 0;
    virtual std::optional<QString> initialDistinctId() const = 0;
    virtual Properties superProperties() const = 0;
    virtual void updateSuperProperties(const Properties& properties) = 0;
    virtual void updateSuperPropertiesOnce(const Properties& properties) = 0;
    virtual void removeSuperProperty(const QString& name) = 0;
    /// The list super property with `value` added, first occurrences kept; writes nothing.
    virtual QVariantList unionSuperProperty(const QString& name, const QVariant& value) const = 0;
    /// Runs `change` at once, then re-identifies the profile.
    virtual void updatePeople(const std::function<void(MixpanelPeople&)>& change) = 0;
    virtual void createAlias(const QString& alias, const QString& distinctId) = 0;
    virtual void identify(const QString& distinctId) = 0;
    virtual void trackAuthFunnelPage(const QString& page, const std::optional<QString>& show,
                                     const std::optional<QString>& season, const Encodables& encodables,
                                     const std::optional<Properties>& properties) = 0;
    virtual void trackPageView(const QString& page, const Encodables& encodables,
                               const std::optional<Properties>& properties) = 0;
    virtual void trackEvent(const QString& event, const Encodables& encodables,
                            const std::optional<Properties>& properties) = 0;
    virtual void trackPushDeviceToken(const QByteArray& token) = 0;
    virtual void trackPushNotificationReceipt(const Properties& payload) = 0;
    virtual void trackPushPermissionsChange(bool optedOut) = 0;
    virtual void startTimedEvent(const QString& event) = 0;
    virtual void showNotificationIfNeeded() = 0;
    virtual void flush() = 0;
    /// Always calls back exactly once, on the GUI thread, also when the service cannot be reached.
    virtual void joinExperiments(std::function<void()> done) = 0;
};

/// Told of the mParticle identity; always on the GUI thread.
class MParticleDelegate {
public:
    virtual ~MParticleDelegate() = default;
    virtual void didInitializeMParticle(bool isAnonymousId) = 0;
    virtual void didUpdateMParticleIdentity(bool isAnonymousId) = 0;
};

class MParticleBackend {
public:
    virtual ~MParticleBackend() = default;
    virtual void setDelegate(MParticleDelegate* delegate) = 0;
    virtual std::optional<QString> mParticleId() const = 0;
    virtual std::optional<QString> userEmail() const = 0;
    virtual std::optional<bool> isKnownUser() const = 0;
    virtual std::optional<QString> customerId() const = 0;
    virtual bool isRegisterEvent() const = 0;
    virtual void setRegisterEvent(bool value) = 0;
    virtual std::optional<QString> storedUserId() const = 0;
    virtual void setStoredUserId(const std::optional<QString>& id) = 0;
    virtual std::optional<bool> storedUserIdIsKnown() const = 0;
    virtual void setStoredUserIdIsKnown(const std::optional<bool>& known) = 0;
    virtual void login(const QString& customerId, const QString& email, bool isRegisterEvent) = 0;
    virtual void logout() = 0;
    /// Where the latest identity request asked for stands when it is a login with these identities:
    /// queued or under way, or answered with nothing asked since. A login given up is none.
    enum class LatestLogin { none, onItsWay, answered };
    virtual LatestLogin latestLogin(const QString& customerId, const QString& email) const = 0;
};

class OmnitureBackend {
public:
    virtual ~OmnitureBackend() = default;
    virtual QString distinctId() const = 0;
    virtual void trackState(const QString& name, OmnitureContextData options, const Properties& data) = 0;
    virtual void trackAction(const QString& name, OmnitureContextData options, const Properties& data) = 0;
};

/// Answers: a content view per video start, and custom events (the live stream's "Linear View").
class AnswersBackend {
public:
    virtual ~AnswersBackend() = default;
    /// The caller's attributes win over the content's own.
    virtual void trackContentView(const AnalyticsContent& content, const Properties& attributes) = 0;
    /// Each encodable's Answers attributes win over the caller's, a later one over an earlier one.
    virtual void trackCustomEvent(const QString& name, const Encodables& encodables,
                                  const Properties& attributes) = 0;
};

class KochavaDelegate {
public:
    virtual ~KochavaDelegate() = default;
    virtual void
    didReceiveAttribution(const QString& trackerName,
                          const std::optional<std::map<QString, QString>>& trackerProperties) = 0;
};

class KochavaBackend {
public:
    virtual ~KochavaBackend() = default;
    virtual void setDelegate(KochavaDelegate* delegate) = 0;
    /// An empty id does nothing.
    virtual void startTracking(const QString& internalUserId) = 0;
};

} // namespace ostrel::analytics
