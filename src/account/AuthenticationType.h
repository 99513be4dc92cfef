#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

/// Where an authentication started; the text is the analytics name.
#define OSTREL_AUTHENTICATION_TYPES(X)                                                                       \
    X(VODAsset, "VOD Asset")                                                                                 \
    X(LiveStream, "Live Stream")                                                                             \
    X(Settings, "Settings")                                                                                  \
    X(Carousel, "Carousel")                                                                                  \
    X(HowCanWeHelp, "How Can We Help")                                                                       \
    X(DeepLink, "Deep-Link")                                                                                 \
    X(ThreeEpisodeTrialUnknown, "3ET Unknown")                                                               \
    X(GlobalMessageBar, "Global Message Bar")                                                                \
    X(OstrelLogin, "Ostrel Login")                                                                           \
    X(Marketing, "Marketing")                                                                                \
    X(MVPD, "MVPD")
enum class AuthenticationType {
#define OSTREL_ENUM_CASE(name, text) name,
    OSTREL_AUTHENTICATION_TYPES(OSTREL_ENUM_CASE)
#undef OSTREL_ENUM_CASE
};
std::string rawValue(AuthenticationType type);
std::optional<AuthenticationType> authenticationTypeFromRaw(std::string_view text);

} // namespace ostrel
