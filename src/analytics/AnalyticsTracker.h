#pragma once

#include "analytics/AccountProperties.h"
#include "analytics/AdEvents.h"
#include "analytics/AnalyticsIdentity.h"
#include "analytics/Backends.h"
#include "analytics/BrowseEvents.h"
#include "analytics/EndCardEvents.h"
#include "analytics/EngagementEvents.h"
#include "analytics/EventNames.h"
#include "analytics/LiveEvents.h"
#include "analytics/MixpanelVocabulary.h"
#include "analytics/PlaybackEvents.h"
#include "analytics/PlaybackVocabulary.h"
#include "analytics/PreviewPassEvents.h"
#include "analytics/ProfileEvents.h"
#include "analytics/ProviderSignInEvents.h"
#include "analytics/SearchEvents.h"
#include "analytics/SessionEvents.h"
#include "analytics/SignInVocabulary.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace ostrel {

class Clock;
class UserDefaults;

namespace analytics {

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

/// What the session's events add up for "Session End". Cleared each time the app becomes active.
struct SessionTally {
    /// The distinct shows favourited and unfavourited this session.
    std::set<QString> favoritedShows, unfavoritedShows;
    /// Favourites less unfavourites.
    int favoriteBalance = 0;
    double liveVideoSeconds = 0;
    int videoPlays = 0;
    int clipPlays = 0;
    int scheduleViews = 0;
    bool googleCastEnabled = false;
};

/// The last page and video the session saw, which later events report. Kept for the process.
struct LastSeen {
    std::optional<QString> pageName, pageType;
    std::optional<QString> videoId, videoType;
    std::optional<QDateTime> videoFinish;
};

/// The core of analytics: owns the backends and forwards to them, and keeps what every event
/// shares (the device, the session id, the orientation and the other sources, the session's
/// tally and the last page and video). The events of each area are sent by a collaborator
/// named for it, reachable from here: the mParticle identity (`identity()`), the account's
/// profile properties (`account()`), the app's sessions (`session()`), on-demand playback
/// (`playback()`), its ads (`ads()`), the live stream (`live()`), the end card (`endCard()`),
/// the browse screens and favourites (`browse()`), search (`search()`), stations and ratings
/// (`engagement()`), the TV-provider sign-in (`providerSignIn()`), the preview pass (`pass()`)
/// and the profile screens (`profile()`). Hand a caller that reports one area only that one.
/// Without a backend an operation sends nothing and answers a neutral value. It never queues or
/// retries: delivery is the backends'. GUI thread only.
class AnalyticsTracker : public QObject {
public:
    AnalyticsTracker(const Clock& clock, UserDefaults& defaults, DeviceIdentifiers device,
                     QObject* parent = nullptr);
    ~AnalyticsTracker() override;

    /// Replaces every backend that `backends` holds; the absent ones stay as they were.
    void setBackends(AnalyticsBackends backends);
    bool hasMixpanel() const { return m_mixpanel != nullptr; }
    MixpanelBackend* mixpanel() const { return m_mixpanel.get(); }
    MParticleBackend* mParticle() const { return m_mParticle.get(); }

    AnalyticsIdentity& identity() { return m_identity; }
    AccountProperties& account() { return m_account; }
    SessionEvents& session() { return m_session; }
    PlaybackEvents& playback() { return m_playback; }
    AdEvents& ads() { return m_ads; }
    LiveEvents& live() { return m_live; }
    EndCardEvents& endCard() { return m_endCard; }
    BrowseEvents& browse() { return m_browse; }
    SearchEvents& search() { return m_search; }
    EngagementEvents& engagement() { return m_engagement; }
    ProviderSignInEvents& providerSignIn() { return m_providerSignIn; }
    PreviewPassEvents& pass() { return m_pass; }
    ProfileEvents& profile() { return m_profile; }

    /// Upper-case UUID, fixed for the life of the process.
    const QString& sessionId() const { return m_sessionId; }
    /// The session id before any tracker exists: crash reports and the video library take it
    /// at launch. Every tracker of the process has it.
    static const QString& processSessionId();

    /// Where the screen's orientation and the user's TV-provider sign-in come from.
    void setOrientationSource(std::function<ScreenOrientationType()> source);
    /// None without a TV-provider sign-in; otherwise whether it came from single sign-on.
    void setProviderSignInSource(std::function<std::optional<bool>()> source);
    /// The signed-in profile user, when there is one.
    void setUserSource(std::function<std::optional<AnalyticsUser>()> source);
    /// Whether the window covers less than its screen; such page views say so.
    void setSplitScreenSource(std::function<bool()> source);
    /// The app's display name followed by " App": the "Product" property.
    void setProductName(QString name) { m_productName = std::move(name); }
    const QString& productName() const { return m_productName; }
    /// The network named in Adobe Pass context ("tve.passnetwork").
    void setNetworkName(QString name) { m_networkName = std::move(name); }
    const QString& networkName() const { return m_networkName; }
    const DeviceIdentifiers& device() const { return m_device; }
    UserDefaults& defaults() const { return m_defaults; }
    const Clock& clock() const { return m_clock; }
    ScreenOrientationType currentOrientation() const;
    /// The orientation as the encodable nearly every event carries first.
    Properties orientationAttributes() const;
    /// None without a TV-provider sign-in; otherwise whether it came from single sign-on.
    std::optional<bool> currentProviderSignIn() const;
    std::optional<AnalyticsUser> user() const;
    /// The tracker's time, in seconds since 1970: what decides whether a video is free at an event.
    double nowSeconds() const;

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
    /// A page view that says so when the window shares its screen.
    void trackSplitViewAwarePageView(const QString& page, const Encodables& encodables,
                                     const Properties& properties);
    void trackMixpanelEvent(const QString& event, const Encodables& encodables = {},
                            const std::optional<Properties>& properties = {});
    /// "Error" with the last page; the caller's properties win.
    void trackError(const QString& description, const Encodables& encodables = {},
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

    // Answers, forwarded. Nothing for content without a name.
    void trackContentView(const AnalyticsContent& content, const Properties& attributes = {});
    void trackCustomEvent(const QString& name, const Encodables& answersEncodables,
                          const Properties& attributes = {});

    /// Starts install attribution with the Mixpanel analytics id.
    void startAttribution();

    // Counters and values the events of several areas share.
    /// Adds 1 to a people property, on the record handed to an `updatePeople` closure.
    static void incrementPeopleCounter(MixpanelProperty property, MixpanelPeople& people);
    /// The super property as an integer (0 when absent or of another kind), plus one.
    Properties advancedSuperCounter(MixpanelProperty property, Properties into = {}) const;
    /// Advances a running total kept both as a super property and as a people counter.
    void advanceTotal(MixpanelProperty total);
    /// The "MVPD" super property when it is text, else "Unauthenticated".
    QString currentMVPD() const;
    /// "Previous Video", "Previous Video Type", "Time Since Last Video Finish".
    Properties lastVideoAttributes() const;

    SessionTally& tally() { return m_tally; }
    const SessionTally& tally() const { return m_tally; }
    LastSeen& lastSeen() { return m_lastSeen; }
    const LastSeen& lastSeen() const { return m_lastSeen; }
    const std::optional<QString>& lastTrackedPageName() const { return m_lastSeen.pageName; }
    const std::optional<QString>& lastTrackedPageType() const { return m_lastSeen.pageType; }

private:
    const Clock& m_clock;
    UserDefaults& m_defaults;
    DeviceIdentifiers m_device;
    QString m_sessionId;
    QString m_productName = QStringLiteral(" App");
    QString m_networkName = QStringLiteral("Ostrel");
    std::function<std::optional<AnalyticsUser>()> m_user;
    std::function<ScreenOrientationType()> m_orientation;
    std::function<std::optional<bool>()> m_providerSignInSource;
    std::function<bool()> m_splitScreen;
    SessionTally m_tally;
    LastSeen m_lastSeen;

    AnalyticsIdentity m_identity{*this};
    AccountProperties m_account{*this};
    SessionEvents m_session{*this};
    PlaybackEvents m_playback{*this};
    AdEvents m_ads{*this};
    LiveEvents m_live{*this};
    EndCardEvents m_endCard{*this};
    BrowseEvents m_browse{*this};
    SearchEvents m_search{*this};
    EngagementEvents m_engagement{*this};
    ProviderSignInEvents m_providerSignIn{*this};
    PreviewPassEvents m_pass{*this};
    ProfileEvents m_profile{*this};
    // After the collaborators, so that a backend going tells its delegate, the identity, while it exists.
    std::unique_ptr<MixpanelBackend> m_mixpanel;
    std::unique_ptr<MParticleBackend> m_mParticle;
    std::unique_ptr<OmnitureBackend> m_omniture;
    std::unique_ptr<KochavaBackend> m_kochava;
    std::unique_ptr<AnswersBackend> m_answers;
};

} // namespace analytics
} // namespace ostrel
