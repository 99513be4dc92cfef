/*
 * Lists the names of app, video, interaction, rating and TV-provider events, each as an identifier
 * paired with the text sent for it. Every list is a macro that applies its parameter `X` to each
 * pair, and the declaring macro receives the list together with the name of the type to declare.
 * Tracking code refers to the identifier and obtains the text through helpers such as `rawValue`,
 * so a spelling is kept in one place. Changing a text changes the name under which the event is
 * reported, while changing an identifier affects only the code.
 */
#pragma once

#include "analytics/Vocabulary.h"

namespace ostrel::analytics {

// To add an event, add an `X(...)` entry and end each line but the last with a backslash. Do not
// put a `//` comment inside a list: lines are joined before comments are removed, so it would
// swallow all the entries after it. The identifier need not resemble the text; `ItemUnFavorited`,
// for example, is sent as "Un-Favorited".
#define OSTREL_APP_EVENTS(X)                                                                                 \
    X(Launch, "Launch")                                                                                      \
    X(SessionEnd, "Session End")                                                                             \
    X(Error, "Error")
// The list is passed by name, without arguments, so that the declaring macro can expand it with an
// `X` of its own choosing.
OSTREL_DECLARE_VOCABULARY(AppEvent, OSTREL_APP_EVENTS)

#define OSTREL_VIDEO_EVENTS(X)                                                                               \
    X(VideoStart, "Video Start")                                                                             \
    X(VideoEnd, "Video End")                                                                                 \
    X(LinearStart, "Linear Start")                                                                           \
    X(LinearEnd, "Linear End")                                                                               \
    X(LinearProgramStart, "Linear Program Start")                                                            \
    X(LinearProgramEnd, "Linear Program End")                                                                \
    X(VideoAdStart, "Video Ad Start")                                                                        \
    X(VideoAdEnd, "Video Ad End")
OSTREL_DECLARE_VOCABULARY(VideoTrackingEvent, OSTREL_VIDEO_EVENTS)

#define OSTREL_INTERACTION_EVENTS(X)                                                                         \
    X(ItemFavorited, "Item Favorited")                                                                       \
    X(ItemUnFavorited, "Un-Favorited")
OSTREL_DECLARE_VOCABULARY(UserInteractionEvent, OSTREL_INTERACTION_EVENTS)

#define OSTREL_RATINGS_EVENTS(X) X(AppRating, "App Rating")
OSTREL_DECLARE_VOCABULARY(RatingsEvent, OSTREL_RATINGS_EVENTS)

/// TV-provider sign-in states and actions. "Adobe Pass:%@ Selected" takes the provider's name.
#define OSTREL_MVPD_EVENTS(X)                                                                                \
    X(OpenMVPDPSelector, "Open MVPD Selector")                                                               \
    X(MVPDSelected, "Adobe Pass:%@ Selected")                                                                \
    X(PassAuthenticateSuccess, "Adobe Pass:Authenticate:Success")                                            \
    X(PassAuthenticateFail, "Adobe Pass:Authenticate:Fail")                                                  \
    X(PassAuthenticateClientless, "Adobe Pass:Authenticate:Clientless Device")                               \
    X(PassAuthenticateDeactivate, "Adobe Pass:Authenticate:Deactivate")                                      \
    X(PassAuthorizeSuccess, "Adobe Pass:Authorize:Success")                                                  \
    X(PassAuthorizeFail, "Adobe Pass:Authorize:Fail")                                                        \
    X(StreamAuthSuccess, "Adobe Pass:Stream Auth Success")                                                   \
    X(StreamAuthFail, "Adobe Pass:Stream Auth Fail")                                                         \
    X(PageLoad, "Page Load")                                                                                 \
    X(AuthenticationSuccess, "Authentication Success")                                                       \
    X(SSOPermissionDenied, "Adobe Pass:SSO Permission:Don't Allow")                                          \
    X(SSOPermissionGranted, "Adobe Pass:SSO Permission:Allow")
OSTREL_DECLARE_VOCABULARY(MVPDTrackingEvent, OSTREL_MVPD_EVENTS)

} // namespace ostrel::analytics
