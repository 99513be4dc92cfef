#pragma once

#include "analytics/Backends.h"
#include "analytics/EventNames.h"
#include "analytics/MixpanelVocabulary.h"
#include "analytics/PlaybackVocabulary.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class Clock;
class UserDefaults;

namespace analytics {

/// Hears the mParticle id whenever it changes (and at once when one is stored).
class MParticleIdChangeHandler {
public:
    virtual ~MParticleIdChangeHandler() = default;
    virtual void mParticleIdDidChange(const QString& id, bool isKnown) = 0;
};

/// The device's identifiers as analytics sends them. Linux has no advertising identifier:
/// "NA", with tracking off; the vendor identifier is a UUID made once per installation.
struct DeviceIdentifiers {
    QString vendorId = QStringLiteral("NA");
    QString advertisingId = QStringLiteral("NA");
    bool advertisingTrackingEnabled = false;
    /// None where the notification settings cannot be read.
    std::optional<bool> notificationsOff;

    /// The installation's identifiers, making the vendor UUID on first use.
    static DeviceIdentifiers forInstallation(UserDefaults& defaults);
};

/// The backends the tracker fans out to; any may be absent.
struct AnalyticsBackends {
    std::unique_ptr<MixpanelBackend> mixpanel;
    std::unique_ptr<MParticleBackend> mParticle;
    std::unique_ptr<OmnitureBackend> omniture;
    std::unique_ptr<KochavaBackend> kochava;
    std::unique_ptr<AnswersBackend> answers;
};

/// The one entry point for analytics. Keeps the analytics session (its id, the last video and
/// page, per-session counters) and forwards every event to the backends it was given. Without a
/// backend an operation sends nothing and answers a neutral value. It never queues or retries:
/// delivery is the backends'. GUI thread only.
class AnalyticsTracker : public QObject, public MParticleDelegate, public KochavaDelegate {
public:
    static constexpr const char* kMParticleInitializedKey = "mParticleInitialized";

    AnalyticsTracker(const Clock& clock, UserDefaults& defaults, DeviceIdentifiers device,
                     QObject* parent = nullptr);
    ~AnalyticsTracker() override;

    /// The tracker the app installed, or a process-wide one without backends.
    static AnalyticsTracker& shared();
    /// Installs `tracker` (not owned) as the shared one; null goes back to the backendless one.
    static void setShared(AnalyticsTracker* tracker);

    /// Replaces every backend that `backends` holds; the absent ones stay as they were.
    void setBackends(AnalyticsBackends backends);
    bool hasMixpanel() const { return m_mixpanel != nullptr; }
    MixpanelBackend* mixpanel() const { return m_mixpanel.get(); }
    MParticleBackend* mParticle() const { return m_mParticle.get(); }

    /// Upper-case UUID, fixed for the life of the process.
    const QString& sessionId() const { return m_sessionId; }

    /// Where the screen's orientation and the user's TV-provider sign-in come from.
    void setOrientationSource(std::function<ScreenOrientationType()> source);
    /// None without a TV-provider sign-in; otherwise whether it came from single sign-on.
    void setProviderSignInSource(std::function<std::optional<bool>()> source);
    /// The signed-in profile user, when there is one.
    void setUserSource(std::function<std::optional<AnalyticsUser>()> source);
    /// The app's display name followed by " App": the "Product" property.
    void setProductName(QString name) { m_productName = std::move(name); }
    const QString& productName() const { return m_productName; }
    const DeviceIdentifiers& device() const { return m_device; }
    ScreenOrientationType currentOrientation() const;
    /// The orientation as the encodable nearly every event carries first.
    Properties orientationAttributes() const;

    // Mixpanel, forwarded.
    QString analyticsId() const;
    std::optional<QString> initialDistinctId() const;
    Properties superProperties() const;
    void updateSuperProperties(const Properties& properties);
    void updateSuperPropertiesOnce(const Properties& properties);
    void removeSuperProperty(const QString& name);
    QVariantList unionSuperProperty(const QString& name, const QVariant& value);
    /// Runs `change` only with a Mixpanel backend.
    void updatePeople(const std::function<void(MixpanelPeople&)>& change);
    void createAlias(const QString& alias, const QString& distinctId);
    void identify(const QString& distinctId);
    void trackAuthFunnelPage(const QString& page, const std::optional<QString>& show = {},
                             const std::optional<QString>& season = {}, const Encodables& encodables = {},
                             const std::optional<Properties>& properties = {});
    /// Records the page as the last one, then sends it.
    void trackPageView(const QString& page, const Encodables& encodables = {},
                       const std::optional<Properties>& properties = {});
    void trackMixpanelEvent(const QString& event, const Encodables& encodables = {},
                            const std::optional<Properties>& properties = {});
    void trackPushDeviceToken(const QByteArray& token);
    void trackPushNotificationReceipt(const Properties& payload);
    void trackPushPermissionsChange(bool optedOut);
    void startTimedEvent(const QString& event);
    void showNotificationIfNeeded();
    void flushMixpanel();
    /// Always calls back once, on the GUI thread: at once without a backend, else when the
    /// backend answers or gives up.
    void joinExperiments(std::function<void()> done);

    // Adobe Analytics, forwarded.
    QString distinctId() const;
    void trackOmnitureState(const QString& name, OmnitureContextData options = OmnitureContextData::standard,
                            const Properties& data = {});
    void trackOmnitureAction(const QString& name, OmnitureContextData options = OmnitureContextData::standard,
                             const Properties& data = {});

    /// The mParticle id while it is set, else the Mixpanel analytics id, else none.
    std::optional<QString> mixpanelDistinctId() const;
    /// Not owned; must outlive the tracker or never be called after it is gone.
    void addMParticleIdChangeHandler(MParticleIdChangeHandler* handler);

    /// Adds 1 to a people property, on the record handed to an `updatePeople` closure.
    static void incrementPeopleCounter(MixpanelProperty property, MixpanelPeople& people);
    /// The super property as an integer (0 when absent or of another kind), plus one.
    Properties advancedSuperCounter(MixpanelProperty property, Properties into = {}) const;

    // Playback (the player passes its property dictionary keyed by `PlayerViewProperty`).
    void trackVideoStart(const Properties& playback);
    void trackVideoEnd(const Properties& playback);
    /// "Previous Video", "Previous Video Type", "Time Since Last Video Finish".
    Properties lastVideoAttributes() const;

    // Session.
    void trackSessionEnded(const QDateTime& start, const QDateTime& end);
    /// Seconds of live video watched; a non-finite amount is ignored.
    void incrementLiveVideoPlayDuration(double seconds);
    /// How the app comes to the foreground this time: "Direct Open", "Push", "Custom Schema
    /// Deep-Link", "Universal Link" or "Force Touch". Each activation puts it back to "Direct Open".
    void setOpenType(QString openType) { m_openType = std::move(openType); }
    /// The app came to the foreground: one "Launch", and install attribution starts.
    void appDidBecomeActive();
    void trackAppOpen(const QString& openType);
    /// Keeps the campaign values of a launch link for the next app opens; sends nothing.
    void trackDeeplinkComponents(const QUrl& link);
    void trackMPWeb(const QString& value);
    /// Starts install attribution with the Mixpanel analytics id.
    void startAttribution();
    /// Clears the per-session group; the app shell calls it each time the app becomes active.
    void resetSessionProperties();

    /// A show favourited or un-favourited in this session.
    void recordFavoriteChange(const QString& showId, bool favorited);
    void recordScheduleView() { ++m_sessionScheduleViewCount; }
    void setGoogleCastEnabled() { m_sessionGoogleCastEnabled = true; }

    // Session state, readable for the events of other topics.
    const std::optional<QString>& lastTrackedPageName() const { return m_lastTrackedPageName; }
    const std::optional<QString>& lastTrackedPageType() const { return m_lastTrackedPageType; }
    int sessionVideoPlayCount() const { return m_sessionVideoPlayCount; }
    int sessionClipPlayCount() const { return m_sessionClipPlayCount; }
    double liveVideoDurationSeconds() const { return m_liveVideoDurationSeconds; }
    const std::optional<QString>& videoId() const { return m_videoId; }

    // Identity.
    std::optional<QString> mParticleId() const;
    std::optional<QString> mParticleUserEmail() const;
    std::optional<QString> mParticleCustomerId() const;
    void loginToMParticle(const QString& customerId, const QString& email, bool isRegisterEvent);
    void logoutOfMParticle();
    void migrateCommonMixpanelProperties(Properties people, const Properties& super);

    // MParticleDelegate, KochavaDelegate.
    void didInitializeMParticle(bool isAnonymousId) override;
    void didUpdateMParticleIdentity(bool isAnonymousId) override;
    void didReceiveAttribution(const QString& trackerName,
                               const std::optional<std::map<QString, QString>>& trackerProperties) override;

private:
    void updateStreamingPlayCounts(const StreamingStatus& status);
    void announceMParticleId(const QString& id, bool isKnown);

    void addRegistrationProperties(Properties& people);

    const Clock& m_clock;
    UserDefaults& m_defaults;
    DeviceIdentifiers m_device;
    QString m_sessionId;
    QString m_productName = QStringLiteral(" App");
    std::function<std::optional<AnalyticsUser>()> m_user;
    std::unique_ptr<MixpanelBackend> m_mixpanel;
    std::unique_ptr<MParticleBackend> m_mParticle;
    std::unique_ptr<OmnitureBackend> m_omniture;
    std::unique_ptr<KochavaBackend> m_kochava;
    std::unique_ptr<AnswersBackend> m_answers;
    std::function<ScreenOrientationType()> m_orientation;
    std::function<std::optional<bool>()> m_providerSignIn;
    std::vector<MParticleIdChangeHandler*> m_idHandlers;

    QString m_openType = QStringLiteral("Direct Open");
    std::map<QString, QString> m_deeplink;
    std::optional<QString> m_videoId, m_videoType;
    std::optional<QDateTime> m_videoFinishTime;
    std::optional<QString> m_lastTrackedPageName, m_lastTrackedPageType;
    std::map<QString, int> m_showToFavoriteCount, m_showToUnFavoriteCount;
    double m_liveVideoDurationSeconds = 0;
    int m_totalFavoriteUnFavoriteCount = 0;
    int m_sessionClipPlayCount = 0;
    int m_sessionVideoPlayCount = 0;
    int m_sessionScheduleViewCount = 0;
    bool m_sessionGoogleCastEnabled = false;
};

} // namespace analytics
} // namespace ostrel
