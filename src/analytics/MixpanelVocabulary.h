#pragma once

#include "analytics/Vocabulary.h"

#include <QString>

namespace ostrel::analytics {

/// Mixpanel property names: the wire names of event, super and people properties, sent byte for
/// byte. "%@ View" and "ZRK: %@" are templates whose placeholder takes a text before sending.
#define OSTREL_MIXPANEL_PROPERTIES(X)                                                                        \
    X(Product, "Product")                                                                                    \
    X(Platform, "Platform")                                                                                  \
    X(SessionId, "sessionID")                                                                                \
    X(EpisodeTitle, "Video Detail: Episode Title")                                                           \
    X(EpisodeNumber, "Video Detail: Episode Number")                                                         \
    X(VideoID, "Video Detail: Video ID")                                                                     \
    X(VideoType, "Video Detail: Video Type")                                                                 \
    X(VideoDuration, "Video Detail: Video Duration")                                                         \
    X(DurationWatched, "Duration Watched")                                                                   \
    X(LinearDuration, "Linear Duration")                                                                     \
    X(PercentComplete, "% Complete")                                                                         \
    X(VideoFinishTimestamp, "Video Finish Timestamp")                                                        \
    X(VideoEndType, "Video End Type")                                                                        \
    X(Entitlement, "Entitlement")                                                                            \
    X(HourOfDay, "Event Time: Hour of Day")                                                                  \
    X(MinOfHour, "Event Time: Min of Hour")                                                                  \
    X(DayOfWeek, "Event Time: Day of Week")                                                                  \
    X(WeekdayName, "Event Time: Weekday Name")                                                               \
    X(TotalVideoStarts, "Total Video Starts")                                                                \
    X(TotalVideoPlays, "Total Video Plays")                                                                  \
    X(TotalVideoEnds, "Total Video Ends")                                                                    \
    X(TotalVideoCompletes, "Total Video Completes")                                                          \
    X(TotalVideoErrors, "Total Video Errors")                                                                \
    X(TotalLinearStarts, "Total Linear Starts")                                                              \
    X(TotalLinearEnds, "Total Linear Ends")                                                                  \
    X(TotalLinearProgramStarts, "Total Linear Program Starts")                                               \
    X(TotalVideoAdStarts, "Total Video Ad Starts")                                                           \
    X(TotalAppOpens, "Total App Opens")                                                                      \
    X(TotalPageViews, "Total Page Views")                                                                    \
    X(Referrer, "$referrer")                                                                                 \
    X(Orientation, "Orientation")                                                                            \
    X(KochavaTracker, "Kochava Tracker")                                                                     \
    X(KochavaTrackerID, "Kochava Tracker ID")                                                                \
    X(KochavaTier, "Kochava Tier")                                                                           \
    X(KochavaCampaign, "Kochava Campaign")                                                                   \
    X(KochavaCreative, "Kochava Creative")                                                                   \
    X(KochavaSite, "Kochava Site")                                                                           \
    X(AcquisitionCampaign, "Acquisition Campaign")                                                           \
    X(AcquisitionContent, "Acquisition Content")                                                             \
    X(AcquisitionMedium, "Acquisition Medium")                                                               \
    X(AcquisitionSource, "Acquisition Source")                                                               \
    X(AcquisitionTerm, "Acquisition Term")                                                                   \
    X(AdPodID, "Ad Detail: Video Ad ID")                                                                     \
    X(AdPodType, "Ad Detail: Ad Pod Type")                                                                   \
    X(FirstVisitDate, "First Visit Date")                                                                    \
    X(FirstVisit, "First Visit")                                                                             \
    X(DaysSinceFirstVisit, "Days Since First Visit")                                                         \
    X(OpenType, "Open Type")                                                                                 \
    X(MVPD, "MVPD")                                                                                          \
    X(PageName, "Page Name")                                                                                 \
    X(PageType, "Page Type")                                                                                 \
    X(Show, "Show")                                                                                          \
    X(Season, "Season")                                                                                      \
    X(SiteOrApp, "Site Or App")                                                                              \
    X(PreviousVideo, "Previous Video")                                                                       \
    X(PreviousVideoType, "Previous Video Type")                                                              \
    X(TimeSinceLastVideoFinish, "Time Since Last Video Finish")                                              \
    X(Genre, "Genre")                                                                                        \
    X(Station, "Station")                                                                                    \
    X(LocalStation, "Local Station")                                                                         \
    X(HomeCallSign, "Home Call Sign")                                                                        \
    X(NameOfShowView, "%@ View")                                                                             \
    X(ProgramOrder, "Program Order")                                                                         \
    X(FavoriteType, "Favorite Type")                                                                         \
    X(SchedulePageViews, "Schedule Page Views")                                                              \
    X(SessionDuration, "Session Duration")                                                                   \
    X(VideoPlays, "Video Plays")                                                                             \
    X(ClipPlays, "Clip Plays")                                                                               \
    X(ShowsFavorited, "Shows Favorited")                                                                     \
    X(ShowsUnFavorited, "Shows Un-Favorited")                                                                \
    X(TotalShowsFavorited, "Total Shows Favorited")                                                          \
    X(TotalSessions, "Total Sessions")                                                                       \
    X(TotalScheduleViews, "Total Schedule Views")                                                            \
    X(LiveDuration, "Live Duration")                                                                         \
    X(TotalClipPlays, "Total Clip Plays")                                                                    \
    X(TotalAirplayPlays, "Total Airplay Plays")                                                              \
    X(AirplayEnabled, "Airplay Enabled")                                                                     \
    X(ChromecastEnabled, "Chromecast Enabled")                                                               \
    X(SearchTerm, "Search Term")                                                                             \
    X(SearchResults, "Search Results")                                                                       \
    X(TotalSearches, "Total Searches")                                                                       \
    X(TotalSearchSelectResult, "Total Search Select Result")                                                 \
    X(TotalSearchAgain, "Total Search Again")                                                                \
    X(TotalSearchBrowse, "Total Search Browse")                                                              \
    X(Destination, "Destination")                                                                            \
    X(Pagination, "Pagination")                                                                              \
    X(UTMSource, "utm_source")                                                                               \
    X(UTMMedium, "utm_medium")                                                                               \
    X(UTMTerm, "utm_term")                                                                                   \
    X(UTMContent, "utm_content")                                                                             \
    X(UTMCampaign, "utm_campaign")                                                                           \
    X(DeeplinkReferrer, "referrer")                                                                          \
    X(TotalAuthenticationSuccess, "Total Authentication Success")                                            \
    X(AuthType, "Auth Type")                                                                                 \
    X(PasswordManager, "Password Manager")                                                                   \
    X(TotalErrors, "Total Errors")                                                                           \
    X(FailureType, "Failure Type")                                                                           \
    X(ErrorType, "Error Type")                                                                               \
    X(ErrorDescription, "Error Description")                                                                 \
    X(ErrorCode, "Error Code")                                                                               \
    X(ErrorSubCode, "Error Sub-Code")                                                                        \
    X(ErrorCodeOmniture, "Error Code: Omniture")                                                             \
    X(ErrorMessageConnected, "ZRK: Connected to Internet")                                                   \
    X(ErrorMessageContent, "ZRK: Content Type")                                                              \
    X(ErrorMessageContext, "ZRK: Context")                                                                   \
    X(ErrorMessageSignalStrength, "ZRK: Signal Strength")                                                    \
    X(ErrorMessageMVPD, "ZRK: MVPD")                                                                         \
    X(ErrorMessageMaxRating, "ZRK: Max Rating")                                                              \
    X(ErrorMessageUserLocation, "ZRK: User Location")                                                        \
    X(ErrorMessageVideoTitle, "ZRK: Video Title")                                                            \
    X(ErrorMessageZRKKey, "ZRK: %@")                                                                         \
    X(PushOptOut, "Push Opt-Out")                                                                            \
    X(TotalChromecastPlays, "Total Chromecast Plays")                                                        \
    X(EnabledCC, "Enabled CC")                                                                               \
    X(TrialStartDate, "Trial Start Date")                                                                    \
    X(TrialEpisodesLeft, "Trial Episodes Left")                                                              \
    X(Email, "email")                                                                                        \
    X(ProfileEmail, "$email")                                                                                \
    X(EmailActivated, "Email Activated")                                                                     \
    X(VPPAOptInDate, "VPPA Opt-In Date")                                                                     \
    X(VPPAOptInProduct, "VPPA Opt-In Product")                                                               \
    X(VPPAOptInPlatform, "VPPA Opt-In Platform")                                                             \
    X(VPPAOptIn, "VPPA Opt-In")                                                                              \
    X(RatingsTrapTotalViews, "Total Ratings Trap Views")                                                     \
    X(RatingsTrapRatingType, "Rating Type")                                                                  \
    X(FeedbackDescriptionType, "Feedback Description")                                                       \
    X(ControlGroup, "ControlGroup")                                                                          \
    X(ClickActionType, "Click Action Type")                                                                  \
    X(ExpandContentAction, "Expand Content Action")                                                          \
    X(TotalExpandContent, "Total Expand Content")                                                            \
    X(MPWeb, "mpweb")                                                                                        \
    X(CustomShelfPosition, "Custom Shelf Position")                                                          \
    X(CustomShelfTitle, "Custom Shelf Title")                                                                \
    X(ContentPosition, "Content Position")                                                                   \
    X(ItemClickedName, "Item Clicked Name")                                                                  \
    X(ItemClickedType, "Item Clicked Type")                                                                  \
    X(TotalShelfClicks, "Total Shelf Clicks")                                                                \
    X(TotalSmartTileClicks, "Total Smart Tile Clicks")                                                       \
    X(FilterSelection, "Filter Selection")                                                                   \
    X(FilterName, "Filter Name")                                                                             \
    X(TotalFilterSelections, "Total Filter Selections")                                                      \
    X(Resume, "Resume")                                                                                      \
    X(ResumeTime, "Resume Time")                                                                             \
    X(CarouselPosition, "Carousel Position")                                                                 \
    X(TokenType, "Token Type")                                                                               \
    X(MenuSelection, "Menu Selection")                                                                       \
    X(FeatureUseSplitView, "Feature Use: Split View")                                                        \
    X(FeatureUseSSO, "Feature Use: Apple SSO")                                                               \
    X(DistinctID, "Mixpanel distinctID")                                                                     \
    X(SmartTileScenario, "Smart Tile Scenario")                                                              \
    X(SmartTileTitle, "Smart Tile Title")                                                                    \
    X(SmartTileVideoID, "Smart Tile: Video ID")                                                              \
    X(SmartTileEpisodeName, "Smart Tile: Episode Name")                                                      \
    X(EndCardRecommendationType, "End Card Recommendation Type")                                             \
    X(EndCardTimeValue, "End Card Time Value")                                                               \
    X(TotalEndCardViews, "Total End Card Views")                                                             \
    X(RecommendationVideoID, "Recommendation: Video ID")                                                     \
    X(RecommendationEpisodeTitle, "Recommendation: Episode Title")                                           \
    X(RecommendationVideoType, "Recommendation: Video Type")                                                 \
    X(RecommendationShow, "Recommendation: Show")                                                            \
    X(RecommendationEntitlement, "Recommendation: Entitlement")                                              \
    X(DestinationVideoID, "Destination: Video ID")                                                           \
    X(DestinationEpisodeTitle, "Destination: Episode Title")                                                 \
    X(DestinationVideoType, "Destination: Video Type")                                                       \
    X(DestinationShow, "Destination: Show")                                                                  \
    X(DestinationEntitlement, "Destination: Entitlement")                                                    \
    X(FeatureUsePauseCountdown, "Feature Use: Pause Countdown")                                              \
    X(FeatureUseExpandPlayer, "Feature Use: Expand Player")                                                  \
    X(Duration, "Duration")                                                                                  \
    X(EndCardOutcome, "End Card Outcome")                                                                    \
    X(OstrelProfile, "Ostrel Profile")                                                                       \
    X(OstrelSignInType, "Ostrel Sign In Type")                                                               \
    X(OstrelSignOutType, "Ostrel Sign Out Type")                                                             \
    X(OstrelSignOut, "Ostrel Sign Out")                                                                      \
    X(IDMID, "IDM ID")                                                                                       \
    X(MParticleId, "mParticle ID")                                                                           \
    X(MParticleIdDevice, "mParticle ID: Device")                                                             \
    X(IDFA, "IDFA")                                                                                          \
    X(IDFV, "IDFV")                                                                                          \
    X(TotalOstrelAuthenticationSuccess, "Total Ostrel Authentication Success")                               \
    X(TotalOstrelAuthenticationFailure, "Total Ostrel Authentication Failures")                              \
    X(OstrelRegistrationType, "Ostrel Registration Type")                                                    \
    X(OstrelRegistrationDate, "Ostrel Registration Date")                                                    \
    X(SSOType, "SSO Type")                                                                                   \
    X(EpisodeCreditsLeft, "Episode Credits Left")                                                            \
    X(AdTrackingOptOut, "Ad Tracking Opt-Out")                                                               \
    X(Authenticated, "Authenticated")                                                                        \
    X(NavOption, "Nav Option")                                                                               \
    X(ActivationPlatform, "Activation Platform")                                                             \
    X(ActivationProduct, "Activation Product")                                                               \
    X(PendingMVPD, "Pending MVPD")
// NOLINTNEXTLINE(readability-function-size): a table, whose generated switch has a case a word
OSTREL_DECLARE_VOCABULARY(MixpanelProperty, OSTREL_MIXPANEL_PROPERTIES)

/// Super properties of earlier versions, moved to their new names at start.
#define OSTREL_MIXPANEL_DEPRECATED_PROPERTIES(X)                                                             \
    X(FirstAppLaunchDate, "First App Launch Date")                                                           \
    X(FirstAppLaunch, "First App Launch")                                                                    \
    X(DaysSinceAppLaunch, "Days Since App Launch")
OSTREL_DECLARE_VOCABULARY(MixpanelDeprecatedProperty, OSTREL_MIXPANEL_DEPRECATED_PROPERTIES)

/// Mixpanel values, page names, page types and event names. "All Shows Page: %@" and
/// "Show Home Page: %@" are templates.
#define OSTREL_MIXPANEL_VALUES(X)                                                                            \
    X(IOS, "iOS")                                                                                            \
    X(TVOS, "tvOS")                                                                                          \
    X(AcceptTerms, "Accept Terms")                                                                           \
    X(Authenticated, "Authenticated")                                                                        \
    X(Authorized, "Authorized")                                                                              \
    X(NotAuthorized, "Not Authorized")                                                                       \
    X(Launch, "Launch")                                                                                      \
    X(Open, "Open")                                                                                          \
    X(DirectOpen, "Direct Open")                                                                             \
    X(DeepLink, "Custom Schema Deep-Link")                                                                   \
    X(UniversalLink, "Universal Link")                                                                       \
    X(Push, "Push")                                                                                          \
    X(ForceTouch, "Force Touch")                                                                             \
    X(Entitled, "Entitled")                                                                                  \
    X(Free, "Free")                                                                                          \
    X(Trial, "Trial")                                                                                        \
    X(Plus, "Plus")                                                                                          \
    X(Unauthenticated, "Unauthenticated")                                                                    \
    X(MVPDPicker, "MVPD Picker")                                                                             \
    X(AuthFunnel, "Auth Funnel")                                                                             \
    X(NotSet, "Not Set")                                                                                     \
    X(NotProvided, "Not Provided")                                                                           \
    X(MarketingLanding, "Marketing Landing")                                                                 \
    X(MVPDPickerFullList, "MVPD Picker: Full List")                                                          \
    X(ShowListing, "Shows")                                                                                  \
    X(ShowListingPage, "All Shows Page: %@")                                                                 \
    X(MVPDHowCanWeHelp, "How Can We Help")                                                                   \
    X(MVPDHowToSignIn, "How to Sign in")                                                                     \
    X(App, "App")                                                                                            \
    X(Live, "Live")                                                                                          \
    X(ShowDetail, "Show Home Page")                                                                          \
    X(ShowDetailPage, "Show Home Page: %@")                                                                  \
    X(Schedule, "Schedule")                                                                                  \
    X(Homepage, "Homepage")                                                                                  \
    X(Show, "Show")                                                                                          \
    X(Episode, "Episode")                                                                                    \
    X(SearchNoResults, "Search - No Results")                                                                \
    X(Search, "Search")                                                                                      \
    X(SearchOutcome, "Search Outcome")                                                                       \
    X(SearchResults, "Search Results")                                                                       \
    X(SelectResult, "Select Result")                                                                         \
    X(NoSearchTerm, "No Search Term")                                                                        \
    X(NotAvailable, "NA")                                                                                    \
    X(SearchAgain, "Search Again")                                                                           \
    X(Browse, "Browse")                                                                                      \
    X(VideoErrorType, "Video")                                                                               \
    X(TrialForkContent, "Auth Trial Fork Page:Content Driven")                                               \
    X(TrialForkGeneric, "Auth Trial Fork Page:Generic")                                                      \
    X(TrialForkSignUp, "Auth Trial Email Sign-Up")                                                           \
    X(TrialForkConfirmation, "Auth Trial Email Confirmation")                                                \
    X(TrialForkWelcome, "Auth Trial Welcome Screen")                                                         \
    X(CreditConfirmation, "Credit Confirmation")                                                             \
    X(VideoPlayer, "Video Player")                                                                           \
    X(VideoPlayerEndCard, "Video Player: End Card")                                                          \
    X(LinearVideoPlayer, "Linear Video Player")                                                              \
    X(RatingsTrapYes, "Trap - Yes")                                                                          \
    X(RatingsTrapNotReally, "Trap - Not Really")                                                             \
    X(RatingsTrapAppStore, "Send to App Store")                                                              \
    X(RatingsTrapMaybeLater, "Maybe Later")                                                                  \
    X(RatingsTrapNoThanks, "No Thanks")                                                                      \
    X(RatingsTrapProvideFeedback, "Provide Feedback")                                                        \
    X(SignIn, "Sign In")                                                                                     \
    X(SignInPage, "Sign In Page")                                                                            \
    X(SignOut, "Sign Out")                                                                                   \
    X(ClickAction, "Click Action")                                                                           \
    X(ExpandContent, "Expand Content")                                                                       \
    X(CustomShelf, "Custom Shelf")                                                                           \
    X(Filter, "Filter")                                                                                      \
    X(MoreInfo, "More Info")                                                                                 \
    X(FeaturedHomePage, "Featured Home Page")                                                                \
    X(Settings, "Settings")                                                                                  \
    X(Favorites, "Favorites")                                                                                \
    X(FavoritesMarketing, "Favorites Marketing")                                                             \
    X(AppleSSO, "Apple SSO")                                                                                 \
    X(SSOMVPDPicker, "Apple SSO MVPD Picker")                                                                \
    X(SSOInitialPermission, "Initial Permission Prompt")                                                     \
    X(SSOReRequestPermission, "Permission Re-Request Prompt")                                                \
    X(TokenTypeNonSSO, "Not Apple SSO")                                                                      \
    X(Navigation, "Navigation")                                                                              \
    X(ForceTouchVideoDetail, "Force Touch Video Detail")                                                     \
    X(VideoDetails, "Video Details")                                                                         \
    X(SmartTile, "Smart Tile")                                                                               \
    X(EndCard, "End Card")                                                                                   \
    X(EndCardOutcome, "End Card Outcome")                                                                    \
    X(MidSeries, "Mid-Series")                                                                               \
    X(NotSetShow, "Not Set - Show")                                                                          \
    X(NotSetClose, "Not Set - Close")                                                                        \
    X(SingleClip, "Single Clip")                                                                             \
    X(Close, "Close")                                                                                        \
    X(AutoPlay, "Auto-Play")                                                                                 \
    X(PlayNow, "Play Now")                                                                                   \
    X(Replay, "Replay")                                                                                      \
    X(FacebookRegistration, "Facebook")                                                                      \
    X(EmailRegistration, "Email")                                                                            \
    X(OTTRegistration, "OTT Device")                                                                         \
    X(OpenIDMRegistration, "Registration")                                                                   \
    X(FacebookRegistrationPageName, "Registration - Facebook")                                               \
    X(OpenIDMPasswordError, "Invalid Password")                                                              \
    X(OpenIDMCredentialsError, "Invalid Credentials")                                                        \
    X(OpenIDMSignInTimeoutError, "Sign In Timeout")                                                          \
    X(OpenIDMEmailError, "Invalid Email")                                                                    \
    X(OpenIDMRegistrationSuccess, "Registration Success")                                                    \
    X(OpenIDMRegistrationFailure, "Registration Failure")                                                    \
    X(OstrelLogin, "Ostrel Login")                                                                           \
    X(OpenIDMDuplicateEmailError, "Duplicate Email")                                                         \
    X(OpenIDMAuthFailure, "Ostrel Authentication Failure")                                                   \
    X(OpenIDMAuthSuccess, "Ostrel Authentication Success")                                                   \
    X(Anonymous, "Anonymous")                                                                                \
    X(None, "None")                                                                                          \
    X(OstrelCredit, "Ostrel Credit")                                                                         \
    X(MVPD, "MVPD")                                                                                          \
    X(Apple, "Apple")                                                                                        \
    X(LinkProviderBridge, "Link Provider Bridge")                                                            \
    X(OstrelProfileBridge, "Ostrel Profile Bridge")                                                          \
    X(Yes, "Yes")                                                                                            \
    X(Skip, "Skip")                                                                                          \
    X(Marketing, "Marketing")                                                                                \
    X(ExpiredSession, "Expired Session")
// NOLINTNEXTLINE(readability-function-size): a table, whose generated switch has a case a word
OSTREL_DECLARE_VOCABULARY(MixpanelValue, OSTREL_MIXPANEL_VALUES)

} // namespace ostrel::analytics
