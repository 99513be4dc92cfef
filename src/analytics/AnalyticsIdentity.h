#pragma once

#include "analytics/Backends.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace ostrel::analytics {

class AnalyticsTracker;

/// Hears the mParticle id whenever it changes (and at once when one is stored).
class MParticleIdChangeHandler {
public:
    virtual ~MParticleIdChangeHandler() = default;
    virtual void mParticleIdDidChange(const QString& id, bool isKnown) = 0;
    /// A login of that customer (a profile's user id) or, with none, a logout has been asked for;
    /// its answer, if one comes, follows as a change.
    virtual void mParticleIdWillChange(const std::optional<QString>& /*customerId*/) {}
};

/// Who the analytics user is: logs the profile's user in and out of mParticle, follows the ids it
/// answers with onto the Mixpanel profile, tells the id's listeners, and keeps install attribution
/// on the profile. The mParticle and Kochava backends' delegate.
class AnalyticsIdentity : public MParticleDelegate, public KochavaDelegate {
public:
    /// The user default that says the first anonymous id has been aliased to the old distinct id.
    static constexpr const char* kMParticleInitializedKey = "mParticleInitialized";

    explicit AnalyticsIdentity(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    std::optional<QString> mParticleId() const;
    std::optional<QString> mParticleUserEmail() const;
    std::optional<QString> mParticleCustomerId() const;
    /// The mParticle id while it is set, else the Mixpanel analytics id, else none.
    std::optional<QString> mixpanelDistinctId() const;
    /// Not owned; must outlive the tracker or never be called after it is gone.
    void addMParticleIdChangeHandler(MParticleIdChangeHandler* handler);

    void loginToMParticle(const QString& customerId, const QString& email, bool isRegisterEvent);
    void logoutOfMParticle();
    void migrateCommonMixpanelProperties(Properties people, const Properties& super);

    // MParticleDelegate, KochavaDelegate.
    void didInitializeMParticle(bool isAnonymousId) override;
    void didUpdateMParticleIdentity(bool isAnonymousId) override;
    void didReceiveAttribution(const QString& trackerName,
                               const std::optional<std::map<QString, QString>>& trackerProperties) override;

private:
    void announceMParticleId(const QString& id, bool isKnown);
    void announceMParticleIdRequest(const std::optional<QString>& customerId);
    void addRegistrationProperties(Properties& people);

    AnalyticsTracker& m_tracker;
    std::vector<MParticleIdChangeHandler*> m_idHandlers;
};

} // namespace ostrel::analytics
