#pragma once

#include "account/AuthenticationManager.h"
#include "analytics/Backends.h"
#include "analytics/EventNames.h"
#include "analytics/MixpanelVocabulary.h"
#include "analytics/PlaybackVocabulary.h"
#include "analytics/SignInVocabulary.h"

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
    /// A login of that customer (a profile's user id) or, with none, a logout has been asked for;
    /// its answer, if one comes, follows as a change.
    virtual void mParticleIdWillChange(const std::optional<QString>& /*customerId*/) {}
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

    /// Replaces every backend that `backends` holds; the absent ones stay as they were.
    void setBackends(AnalyticsBackends backends);
    bool hasMixpanel() const { return m_mixpanel != nullptr; }
    MixpanelBackend* mixpanel() const { return m_mixpanel.get(); }
    MParticleBackend* mParticle() const { return m_mParticle.get(); }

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
    /// The app's display name followed by " App": the "Product" property.
    void setProductName(QString name) { m_productName = std::move(name); }
    const QString& productName() const { return m_productName; }
    /// The network named in Adobe Pass context ("tve.passnetwork").
    void setNetworkName(QString name) { m_networkName = std::move(name); }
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

    // Account, TV provider and preview pass: super and people properties only.
    /// None is "Unauthenticated"; setting a provider drops the pending one.
    void setMVPD(const std::optional<QString>& provider);
    void setPendingMVPD(const std::optional<QString>& provider);
    void setProfile(OstrelProfile profile);
    /// The first date stays.
    void setTrialStart(const QDateTime& date);
    void setTrialEpisodesLeft(std::optional<int> count);
    void setEpisodeCreditsLeft(std::optional<int> count);
    void setGoogleCastEnabled() { m_sessionGoogleCastEnabled = true; }

    // Stations, favourites, the rating prompt and errors.
    void trackLocalStation(const QString& station);
    void trackHomeStation(const QString& callSign);
    /// One of "Trap - Yes", "Trap - Not Really", "Send to App Store", "Maybe Later", "No Thanks".
    void trackRatingsTrap(const QString& answer);
    /// Counts the show for this session; an addition also sends "Item Favorited".
    void trackFavorite(const AnalyticsShow& show, bool unfavorited);
    /// "Error" with the last page; the caller's properties win.
    void trackError(const QString& description, const Encodables& encodables = {},
                    const std::optional<Properties>& properties = {});
    /// The feedback form was sent with this text.
    void trackFeedback(const QString& description);

    // Live stream (the live player's property dictionary).
    void trackLinearStart(const Properties& playback);
    void trackLinearEnd(const Properties& playback);
    void trackLinearProgramStart(const Properties& playback);
    void trackLinearProgramEnd(const Properties& playback);
    int programOrder() const { return m_programOrder; }

    // Ads during on-demand playback.
    void trackVideoAdStart(const Properties& playback);
    void trackVideoAdEnd(const Properties& playback);

    /// The Mixpanel "Error" of a failed playback, from the video error reporter's payload.
    void trackVideoError(const Encodables& encodables, const std::optional<Properties>& payload);

    // Answers.
    /// Nothing for content without a name.
    void trackContentView(const AnalyticsContent& content, const Properties& attributes = {});
    void trackCustomEvent(const QString& name, const Encodables& answersEncodables,
                          const Properties& attributes = {});

    // Pages and browsing.
    /// Whether the window covers less than its screen; such page views say so.
    void setSplitScreenSource(std::function<bool()> source);
    void trackSplitViewAwarePageView(const QString& page, const Encodables& encodables,
                                     const Properties& properties);
    void trackVideoDetail(const QString& showName, const QString& episodeTitle);
    void trackLiveVideoDetail();
    void trackShowListing(const QString& filterName);
    void trackShowDetailLoad(const QString& showName);
    /// `section` is the show page's tab: "Episodes" or "Clips".
    void trackShowHomePage(const QString& showName, const QString& section, std::optional<int> season = {});
    void trackSchedule();
    void trackWatchlist();
    void trackHomepageItemClicked(const std::optional<AnalyticsVideo>& video = {},
                                  const std::optional<AnalyticsShow>& show = {},
                                  const std::optional<Properties>& properties = {});
    void trackShowHomePageItemClicked(const std::optional<AnalyticsVideo>& video = {},
                                      const std::optional<AnalyticsShow>& show = {},
                                      const std::optional<Properties>& properties = {});
    /// Nothing without a provider.
    void trackMVPDSelected(const std::optional<QString>& provider, const std::optional<QString>& show = {},
                           const std::optional<QString>& season = {});
    void trackForceTouch();

    // Search.
    void trackSearchPageView();
    void trackSearchWithTerm(const std::optional<QString>& term = {});
    void trackSearchResult(const QString& term, int results);
    /// `index` counts from 0.
    void trackSearchSelectResult(const QString& term, int results, int pagination, const QString& showTitle,
                                 const QString& guid, int index);
    void trackSearchAgain(const QString& term, int results, int pagination);
    void trackSearchBrowse(const QString& term, int results, int pagination);

    /// The end card was left; the caller's "End Card Outcome" decides the destination.
    void trackEndCardOutcome(const std::optional<AnalyticsVideo>& video,
                             const std::optional<AnalyticsVideo>& nextVideo,
                             const std::optional<AnalyticsShow>& nextShow,
                             const std::optional<Properties>& properties);

    // TV-provider sign-in through Adobe Pass.
    void trackAuthenticateSuccess(const QString& mvpd, const QString& passGUID, bool signedInFromSSO);
    void trackAuthenticateFail(const QString& mvpd);
    void trackAuthorizeSuccess(const QString& mvpd, const QString& passGUID);
    void trackAuthorizeFail(const QString& mvpd, const QString& passGUID, const QString& errorCode);
    void trackStreamAuthSuccess(const QString& mvpd, const QString& passGUID, const QString& dma,
                                const QString& homeCallSign);
    void trackStreamAuthFail(const QString& mvpd, const QString& passGUID, const QString& dma,
                             const QString& homeCallSign, const QString& errorCode);
    void trackAuthStart(const QString& dma);
    void trackHowCanWeHelp(bool previousTrial, const QString& dma, const std::optional<QString>& provider,
                           const std::optional<QString>& show, const std::optional<QString>& season);
    /// Where the pending provider sign-in started; "Authentication Success" reports it.
    void setAuthContext(std::optional<QString> show, std::optional<QString> season,
                        std::optional<AuthenticationType> type);
    void setUsedPasswordManager(bool used) { m_usedPasswordManager = used; }

    // Single sign-on.
    void trackSSOPermissionPrompt();
    void trackSSOReRequestPrompt();
    void trackSSOPermissionGranted();
    void trackSSOPermissionDenied();
    void trackSSOMVPDPickerPage();

    // Preview pass.
    void trackTrialFork(bool contentDriven, const QString& dma, const std::optional<QString>& show,
                        const std::optional<QString>& season);
    void trackTrialStart(const QString& dma);
    void trackTrialEmailSignUp(const std::optional<QString>& show, const std::optional<QString>& season);
    void trackTrialSignUp(const QString& dma);
    void trackTrialTermsAccepted(const QString& email);
    void trackTrialSubmitActivationEmail(const QString& dma, bool resubmission);
    void trackTrialConfirmation(const std::optional<QString>& show, const std::optional<QString>& season);
    void trackTrialSignUpConfirmation(const QString& dma);
    void trackTrialLogIn();
    void trackTrialWelcome(bool contentDriven, const QString& dma,
                           const std::optional<AnalyticsVideo>& video);
    void trackCreditConfirmation(const std::optional<AnalyticsVideo>& video);

    // Profile sign-in and registration pages.
    using Season = std::optional<int>;
    using AuthType = std::optional<AuthenticationType>;
    void trackSignInPage(const std::optional<QString>& show, Season season, AuthType authType,
                         std::optional<Referrer> referrer);
    void trackRegistrationPage(const std::optional<QString>& show, Season season, AuthType authType,
                               std::optional<Referrer> referrer);
    void trackAcceptTermsPage(const std::optional<QString>& show, Season season, AuthType authType);
    void trackFavoritesMarketingPage(const std::optional<QString>& show, Season season, AuthType authType,
                                     std::optional<Referrer> referrer);
    void trackLoginBridgePage(const QString& page, const std::optional<QString>& show, Season season,
                              std::optional<Referrer> referrer);
    void trackLoginBridgeNavOption(const QString& page, const std::optional<QString>& show, Season season,
                                   const QString& navOption);
    void trackMarketingLandingPageLoad();
    /// "Show", "Season" and "Auth Type" over `properties`, each "Not Set" when absent.
    static Properties referralProperties(Properties properties, const std::optional<QString>& show,
                                         Season season, AuthType authType);

    // Profile sign-in outcomes.
    void trackOstrelAuthenticationSuccess(const AnalyticsUser& user, const std::optional<QString>& show,
                                          Season season, AuthType authType);
    void trackRegistrationSuccess(const AnalyticsUser& user, const std::optional<QString>& show,
                                  Season season, AuthType authType);
    void trackOstrelAuthenticationFailure(MixpanelValue failure, const std::optional<QString>& show,
                                          Season season, AuthType authType, SignInType signInType);
    void trackOstrelSignOut(SignInType signInType, bool isExpiredSession = false);
    /// Only e-mail and Facebook sign-ins time out; any other logs and sends nothing.
    void trackIDMSignInTimeout(SignInType signInType);
    void trackOpenIDMFormError(MixpanelValue error, MixpanelValue page,
                               const std::optional<QString>& email = {});
    void trackSignInError(const QString& description, std::optional<int> errorCode, SignInType signInType,
                          const std::optional<QString>& email);
    void trackRegistrationError(const QString& description, std::optional<int> errorCode,
                                SignInType signInType, const std::optional<QString>& email);
    void trackIDMError(const QString& description, std::optional<int> errorCode, SignInType signInType,
                       const std::optional<QString>& email, const std::optional<Properties>& properties = {});
    void trackFacebookRegistrationFailure(const QString& description, std::optional<int> errorCode);

    // Session state, readable for the events of other topics.
    const std::optional<QString>& lastTrackedPageName() const { return m_lastTrackedPageName; }
    const std::optional<QString>& lastTrackedPageType() const { return m_lastTrackedPageType; }
    int sessionVideoPlayCount() const { return m_sessionVideoPlayCount; }
    int sessionClipPlayCount() const { return m_sessionClipPlayCount; }
    int sessionScheduleViewCount() const { return m_sessionScheduleViewCount; }
    int totalFavoriteUnFavoriteCount() const { return m_totalFavoriteUnFavoriteCount; }
    std::size_t sessionFavoritedShows() const { return m_showToFavoriteCount.size(); }
    std::size_t sessionUnFavoritedShows() const { return m_showToUnFavoriteCount.size(); }
    double liveVideoDurationSeconds() const { return m_liveVideoDurationSeconds; }
    /// The tracker's time, in seconds since 1970: what decides whether a video is free at an event.
    double nowSeconds() const;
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
    /// Advances a running total kept both as a super property and as a people counter.
    void advanceTotal(MixpanelProperty total);
    void trackTileClick(MixpanelValue page, const std::optional<AnalyticsVideo>& video,
                        const std::optional<AnalyticsShow>& show,
                        const std::optional<Properties>& properties);
    void trackSearchOutcome(MixpanelValue outcome, MixpanelProperty total, const QString& term, int results,
                            int pagination);
    void trackSSOPage(MixpanelValue page);
    /// The "MVPD" super property when it is text, else "Unauthenticated".
    QString currentMVPD() const;
    void announceMParticleId(const QString& id, bool isKnown);
    void announceMParticleIdRequest(const std::optional<QString>& customerId);

    void addRegistrationProperties(Properties& people);

    const Clock& m_clock;
    UserDefaults& m_defaults;
    DeviceIdentifiers m_device;
    QString m_sessionId;
    QString m_productName = QStringLiteral(" App");
    QString m_networkName = QStringLiteral("Ostrel");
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
    int m_programOrder = 0;
    std::optional<QDateTime> m_linearStartTime;
    std::optional<QString> m_authShow, m_authSeason, m_authType;
    bool m_usedPasswordManager = false;
    std::function<bool()> m_splitScreen;
};

} // namespace analytics
} // namespace ostrel
