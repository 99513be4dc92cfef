#pragma once

#include "foundation/TextVocabulary.h"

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
OSTREL_DECLARE_TEXT_VOCABULARY(AuthenticationType, OSTREL_AUTHENTICATION_TYPES, authenticationTypeFromRaw)

} // namespace ostrel
