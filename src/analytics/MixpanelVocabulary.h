#pragma once

#include "analytics/Vocabulary.h"

#include <QString>

namespace ostrel::analytics {

/// Mixpanel property names sent by the tracker and its Mixpanel client.
#define OSTREL_MIXPANEL_PROPERTIES(X)                                                                        \
    X(Product, "Product")                                                                                    \
    X(Platform, "Platform")                                                                                  \
    X(SiteOrApp, "Site Or App")                                                                              \
    X(SessionID, "sessionID")                                                                                \
    X(FirstVisit, "First Visit")                                                                             \
    X(FirstVisitDate, "First Visit Date")                                                                    \
    X(DaysSinceFirstVisit, "Days Since First Visit")                                                         \
    X(ControlGroup, "ControlGroup")                                                                          \
    X(MixpanelDistinctID, "Mixpanel distinctID")                                                             \
    X(IDFV, "IDFV")                                                                                          \
    X(IDFA, "IDFA")                                                                                          \
    X(AdTrackingOptOut, "Ad Tracking Opt-Out")                                                               \
    X(PushOptOut, "Push Opt-Out")                                                                            \
    X(PageName, "Page Name")                                                                                 \
    X(PageType, "Page Type")                                                                                 \
    X(Show, "Show")                                                                                          \
    X(Season, "Season")                                                                                      \
    X(FeatureUseAppleSSO, "Feature Use: Apple SSO")                                                          \
    X(TotalPageViews, "Total Page Views")                                                                    \
    X(EventHourOfDay, "Event Time: Hour of Day")                                                             \
    X(EventMinOfHour, "Event Time: Min of Hour")                                                             \
    X(EventDayOfWeek, "Event Time: Day of Week")                                                             \
    X(EventWeekdayName, "Event Time: Weekday Name")                                                          \
    X(Orientation, "Orientation")                                                                            \
    X(Referrer, "$referrer")                                                                                 \
    X(AirplayEnabled, "Airplay Enabled")                                                                     \
    X(ChromecastEnabled, "Chromecast Enabled")                                                               \
    X(VideoEndType, "Video End Type")                                                                        \
    X(PreviousVideo, "Previous Video")                                                                       \
    X(PreviousVideoType, "Previous Video Type")                                                              \
    X(TimeSinceLastVideoFinish, "Time Since Last Video Finish")                                              \
    X(ResumeTime, "Resume Time")                                                                             \
    X(Resume, "Resume")                                                                                      \
    X(TokenType, "Token Type")                                                                               \
    X(SSOType, "SSO Type")                                                                                   \
    X(Entitlement, "Entitlement")                                                                            \
    X(EndCardRecommendationType, "End Card Recommendation Type")                                             \
    X(CarouselPosition, "Carousel Position")                                                                 \
    X(ContentPosition, "Content Position")                                                                   \
    X(CustomShelfPosition, "Custom Shelf Position")                                                          \
    X(CustomShelfTitle, "Custom Shelf Title")                                                                \
    X(SmartTileTitle, "Smart Tile Title")                                                                    \
    X(SmartTileScenario, "Smart Tile Scenario")                                                              \
    X(SmartTileVideoID, "Smart Tile: Video ID")                                                              \
    X(SmartTileEpisodeName, "Smart Tile: Episode Name")                                                      \
    X(DurationWatched, "Duration Watched")                                                                   \
    X(PercentComplete, "% Complete")                                                                         \
    X(VideoFinishTimestamp, "Video Finish Timestamp")                                                        \
    X(TotalVideoStarts, "Total Video Starts")                                                                \
    X(TotalVideoPlays, "Total Video Plays")                                                                  \
    X(TotalClipPlays, "Total Clip Plays")                                                                    \
    X(TotalVideoEnds, "Total Video Ends")                                                                    \
    X(TotalVideoCompletes, "Total Video Completes")                                                          \
    X(TotalAirplayPlays, "Total Airplay Plays")                                                              \
    X(TotalChromecastPlays, "Total Chromecast Plays")                                                        \
    X(TotalSessions, "Total Sessions")                                                                       \
    X(TotalShowsFavorited, "Total Shows Favorited")                                                          \
    X(SessionDuration, "Session Duration")                                                                   \
    X(ShowsFavorited, "Shows Favorited")                                                                     \
    X(ShowsUnFavorited, "Shows Un-Favorited")                                                                \
    X(LiveDuration, "Live Duration")                                                                         \
    X(VideoPlays, "Video Plays")                                                                             \
    X(ClipPlays, "Clip Plays")                                                                               \
    X(SchedulePageViews, "Schedule Page Views")                                                              \
    X(MParticleID, "mParticle ID")                                                                           \
    X(MParticleIDDevice, "mParticle ID: Device")                                                             \
    X(OstrelProfile, "Ostrel Profile")                                                                       \
    X(IDMID, "IDM ID")                                                                                       \
    X(OstrelSignInType, "Ostrel Sign In Type")                                                               \
    X(EpisodeCreditsLeft, "Episode Credits Left")                                                            \
    X(Email, "$email")                                                                                       \
    X(EmailActivated, "Email Activated")                                                                     \
    X(VPPAOptInDate, "VPPA Opt-In Date")                                                                     \
    X(VPPAOptInProduct, "VPPA Opt-In Product")                                                               \
    X(VPPAOptInPlatform, "VPPA Opt-In Platform")                                                             \
    X(VPPAOptIn, "VPPA Opt-In")                                                                              \
    X(KochavaTracker, "Kochava Tracker")                                                                     \
    X(KochavaTrackerID, "Kochava Tracker ID")                                                                \
    X(KochavaSite, "Kochava Site")                                                                           \
    X(KochavaCampaign, "Kochava Campaign")                                                                   \
    X(KochavaCreative, "Kochava Creative")                                                                   \
    X(KochavaTier, "Kochava Tier")                                                                           \
    X(OstrelRegistrationDate, "Ostrel Registration Date")                                                    \
    X(AcquisitionCampaign, "Acquisition Campaign")                                                           \
    X(AcquisitionContent, "Acquisition Content")                                                             \
    X(AcquisitionMedium, "Acquisition Medium")                                                               \
    X(AcquisitionSource, "Acquisition Source")                                                               \
    X(AcquisitionTerm, "Acquisition Term")                                                                   \
    X(Authenticated, "Authenticated")                                                                        \
    X(MVPD, "MVPD")                                                                                          \
    X(LocalStation, "Local Station")                                                                         \
    X(HomeCallSign, "Home Call Sign")                                                                        \
    X(TotalAppOpens, "Total App Opens")                                                                      \
    X(OpenType, "Open Type")                                                                                 \
    X(MPWeb, "mpweb")                                                                                        \
    X(DeeplinkReferrer, "referrer")
OSTREL_DECLARE_VOCABULARY(MixpanelProperty, OSTREL_MIXPANEL_PROPERTIES)

/// Super properties of earlier versions, moved to their new names at start.
#define OSTREL_MIXPANEL_DEPRECATED_PROPERTIES(X)                                                             \
    X(FirstAppLaunch, "First App Launch")                                                                    \
    X(FirstAppLaunchDate, "First App Launch Date")                                                           \
    X(DaysSinceAppLaunch, "Days Since App Launch")
OSTREL_DECLARE_VOCABULARY(MixpanelDeprecatedProperty, OSTREL_MIXPANEL_DEPRECATED_PROPERTIES)

/// Mixpanel values and page names.
#define OSTREL_MIXPANEL_VALUES(X)                                                                            \
    X(IOS, "iOS")                                                                                            \
    X(App, "App")                                                                                            \
    X(NotSet, "Not Set")                                                                                     \
    X(Unauthenticated, "Unauthenticated")                                                                    \
    X(AuthFunnel, "Auth Funnel")                                                                             \
    X(AppleSSO, "Apple SSO")                                                                                 \
    X(NotAppleSSO, "Not Apple SSO")                                                                          \
    X(Free, "Free")                                                                                          \
    X(Entitled, "Entitled")                                                                                  \
    X(VideoPlayer, "Video Player")                                                                           \
    X(None, "None")                                                                                          \
    X(MVPD, "MVPD")                                                                                          \
    X(OstrelCredit, "Ostrel Credit")                                                                         \
    X(DirectOpen, "Direct Open")                                                                             \
    X(ClickAction, "Click Action")                                                                           \
    X(Anonymous, "Anonymous")                                                                                \
    X(Organic, "Organic")
OSTREL_DECLARE_VOCABULARY(MixpanelValue, OSTREL_MIXPANEL_VALUES)

/// The property name as a map key.
inline QString key(MixpanelProperty property) {
    const auto raw = rawValue(property);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}
inline QString text(MixpanelValue value) {
    const auto raw = rawValue(value);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

} // namespace ostrel::analytics
