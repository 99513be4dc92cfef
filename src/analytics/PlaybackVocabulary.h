#pragma once

#include "analytics/Vocabulary.h"
#include "content/model/Video.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <string>

namespace ostrel::analytics {

/// Keys of the player's analytics property dictionary, with the value each one holds.
#define OSTREL_PLAYER_VIEW_PROPERTIES(X)                                                                     \
    X(CurrentTime, "currentTime")             /* double seconds */                                           \
    X(StreamingStatus, "streamingStatus")     /* StreamingStatus */                                          \
    X(VideoEndType, "videoEndType")           /* VideoEndType */                                             \
    X(Video, "video")                         /* AnalyticsVideo */                                           \
    X(PlayModeOrigin, "playModeOrigin")       /* PlayModeOrigin */                                           \
    X(ContentOrigin, "contentOrigin")         /* ContentOrigin */                                            \
    X(LocalAffiliateDTO, "localAffiliateDTO") /* AnalyticsStation */                                         \
    X(AdPodID, "adPodID")                     /* QString */                                                  \
    X(AdBreakType, "adBreakType")             /* QString */                                                  \
    X(AdDuration, "adDuration")               /* QString, decimal integer */                                 \
    X(ErrorDescription, "errorDescription")   /* QString */                                                  \
    X(FCode, "fCode")                         /* QString */                                                  \
    X(ErrorCode, "errorCode")                 /* QString */                                                  \
    X(ErrorSubCode, "errorSubCode")           /* QString */                                                  \
    X(HomeCallSign, "homeCallSign")           /* QString */                                                  \
    X(ResumeTime, "resumeTime")               /* double seconds; 0 for a fresh start */                      \
    X(ClosedBeforeVideoPlayedDuration, "closedBeforeVideoPlayedDuration") /* double seconds */               \
    X(EndCardRecommendation, "endCardRecommendation")                     /* QString */
OSTREL_DECLARE_VOCABULARY(PlayerViewProperty, OSTREL_PLAYER_VIEW_PROPERTIES)

/// Keys of a playback-error payload that carry what the video library said of the failure.
#define OSTREL_LIBRARY_MESSAGE_KEYS(X)                                                                       \
    X(Context, "Context")                                                                                    \
    X(ConnectedToInternet, "Connected to Internet")                                                          \
    X(CurrentSingalStrength, "CurrentSingalStrength")                                                        \
    X(UserLocation, "UserLocation")                                                                          \
    X(ContentType, "ContentType")                                                                            \
    X(VideoTitle, "VideoTitle")                                                                              \
    X(MvpdID, "MvpdID")                                                                                      \
    X(MaxRating, "MaxRating")
OSTREL_DECLARE_VOCABULARY(LibraryMessageProperty, OSTREL_LIBRARY_MESSAGE_KEYS)

#define OSTREL_PLAY_MODE_ORIGINS(X)                                                                          \
    X(HomeCarousel, "Home Carousel")                                                                         \
    X(HomeRecent, "Home Recent")                                                                             \
    X(Homepage, "Homepage")                                                                                  \
    X(ShowListing, "Shows")                                                                                  \
    X(ShowDetail, "Show Home Page")                                                                          \
    X(Favorites, "Favorites")                                                                                \
    X(ContinueWatching, "Continue Watching")                                                                 \
    X(Schedule, "Schedule")                                                                                  \
    X(Deeplink, "Custom Schema Deep-Link")                                                                   \
    X(UniversalLink, "Universal Link")                                                                       \
    X(Unknown, "Unknown")                                                                                    \
    X(Search, "Search")                                                                                      \
    X(Menu, "Menu")                                                                                          \
    X(AutoPlay, "Auto-Play")                                                                                 \
    X(EndCard, "End Card")
OSTREL_DECLARE_VOCABULARY(PlayModeOrigin, OSTREL_PLAY_MODE_ORIGINS)

#define OSTREL_VIDEO_END_TYPES(X)                                                                            \
    X(Close, "Close")                                                                                        \
    X(Background, "Background")                                                                              \
    X(Complete, "Complete")
OSTREL_DECLARE_VOCABULARY(VideoEndType, OSTREL_VIDEO_END_TYPES)

#define OSTREL_VIDEO_TYPES(X)                                                                                \
    X(FullEpisode, "Full Episode")                                                                           \
    X(Clip, "Clip")
OSTREL_DECLARE_VOCABULARY(VideoType, OSTREL_VIDEO_TYPES)

#define OSTREL_SCREEN_ORIENTATIONS(X)                                                                        \
    X(Portrait, "Portrait")                                                                                  \
    X(PortraitInverted, "Portrait Inverted")                                                                 \
    X(Landscape, "Landscape")                                                                                \
    X(Unknown, "Unknown")
OSTREL_DECLARE_VOCABULARY(ScreenOrientationType, OSTREL_SCREEN_ORIENTATIONS)

/// Fixed values that screens put into player records: the carousel's dynamic lead slide.
inline constexpr std::string_view kDynamicLead = "Dynamic Lead";

/// Where a playback goes. Turning a route on latches its "was" flag; turning it off does not clear it.
struct StreamingStatus {
    bool airplayEnabled = false;
    bool airplayWasEnabled = false;
    bool googleCastEnabled = false;
    bool googleCastWasEnabled = false;
};

/// Where on a screen the played item was picked; an absent field sends nothing.
struct ContentOrigin {
    std::optional<int> carouselPosition;
    std::optional<int> contentPosition;
    std::optional<int> shelfPosition;
    std::optional<std::string> shelfName;
    std::optional<std::string> smartTileTitle;
    std::optional<std::string> smartTileScenario;
    std::optional<std::string> smartTileVideoID;
    std::optional<std::string> smartTileEpisodeName;
};

/// What an Answers content view describes.
struct AnalyticsContent {
    std::optional<QString> contentName, contentType, contentId;
    QVariantMap contentAttributes;
};

/// What analytics reads of a video record; built from the stored video (`analyticsVideo`).
struct AnalyticsVideo {
    std::string guid;
    std::optional<std::string> title;
    std::optional<std::string> videoType;
    /// Seconds, as the content API gives it.
    std::optional<double> duration;
    std::optional<std::string> episodeNumber;
    std::optional<std::string> seasonNumber;
    std::optional<std::string> entitlement;
    /// The title the record keeps of its show.
    std::optional<std::string> showTitle;
    /// The short title of the video's show, when that show is loaded.
    std::optional<std::string> showShortTitle;
    std::optional<std::string> genre;
    /// The viewing windows, which decide whether it is free at the time of an event.
    std::vector<AuthWindow> tveWindows, ostrelWindows;

    /// Its calculated entitlement is "free" at `now` (seconds since 1970).
    bool isFree(double now) const;
    /// The video's own Mixpanel attributes at `now` (the content model's analytics description).
    QVariantMap attributes(double now) const;

    /// "Full Episode" for a full episode, "Clip" for any other type, "Data Not Available" without one.
    std::string contentType() const;
    /// The video as an Answers content view: its title, content type, guid and show.
    AnalyticsContent content() const;
};

/// What analytics reads of a show: its id, short title and genre.
struct AnalyticsShow {
    std::string id;
    std::optional<std::string> shortTitle;
    std::optional<std::string> genre;
};

/// What analytics reads of the local station.
struct AnalyticsStation {
    std::string callSign;
    /// The programme on air, when the station knows one.
    std::optional<std::string> currentProgramTitle;
    std::optional<std::string> currentExternalAdId;
    /// The station and its programme as Mixpanel attributes.
    QVariantMap attributes;

    /// "Station", "contentName" (the programme or "Not Set") and "contentType" "Live".
    QVariantMap answersAttributes() const;
};

/// The analytics value of the video platform's ad-break type name: "preroll", "midroll",
/// "postroll" or "unknown".
std::string_view analyticsAdBreakType(std::string_view platformName);

/// The Mixpanel properties a vocabulary value adds to an event.
QVariantMap mixpanelAttributes(const StreamingStatus& status);
QVariantMap mixpanelAttributes(PlayModeOrigin origin);
QVariantMap mixpanelAttributes(VideoEndType endType);
QVariantMap mixpanelAttributes(ScreenOrientationType orientation);
/// A show's own properties: "Show" and "Genre", "Data Not Available" when missing.
QVariantMap mixpanelAttributes(const AnalyticsShow& show);

} // namespace ostrel::analytics

Q_DECLARE_METATYPE(ostrel::analytics::StreamingStatus)
Q_DECLARE_METATYPE(ostrel::analytics::ContentOrigin)
Q_DECLARE_METATYPE(ostrel::analytics::AnalyticsVideo)
Q_DECLARE_METATYPE(ostrel::analytics::AnalyticsStation)
Q_DECLARE_METATYPE(ostrel::analytics::AnalyticsShow)
Q_DECLARE_METATYPE(ostrel::analytics::PlayModeOrigin)
Q_DECLARE_METATYPE(ostrel::analytics::VideoEndType)
