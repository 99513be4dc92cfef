/*
 * Ties enumerators to the exact texts of Adobe Analytics keys and values, and models the choice of
 * extra context data as a set of bits. Each of the two tables is passed to
 * OSTREL_DECLARE_VOCABULARY, so one row holds both a name and the text it stands for. Keys and
 * values become separate types, which is why both tables can have a Platform row. contextData
 * joins the two sides by mapping property keys to texts. The OmnitureContextData functions are
 * independent of that: they are constexpr, share no state, and only work out which groups are
 * chosen, without building the groups' entries.
 */
#pragma once

#include "analytics/Vocabulary.h"

#include <QString>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

namespace ostrel::analytics {

/// Adobe Analytics context-data keys, all beginning "tve.".
#define OSTREL_OMNITURE_PROPERTIES(X)                                                                        \
    X(Title, "tve.title")                                                                                    \
    X(App, "tve.app")                                                                                        \
    X(Platform, "tve.platform")                                                                              \
    X(Minute, "tve.minute")                                                                                  \
    X(Hour, "tve.hour")                                                                                      \
    X(Day, "tve.day")                                                                                        \
    X(Date, "tve.date")                                                                                      \
    X(PassMVPDSelector, "tve.passmvpdselector")                                                              \
    X(PassNetwork, "tve.passnetwork")                                                                        \
    X(Network, "tve.network")                                                                                \
    X(ContentHub, "tve.contenthub")                                                                          \
    X(PassSelected, "tve.passselected")                                                                      \
    X(PassMVPD, "tve.passmvpd")                                                                              \
    X(PassAuthenSuccess, "tve.passauthensuccess")                                                            \
    X(PassAuthenSSO, "tve.passauthensso")                                                                    \
    X(PassAuthen, "tve.passauthen")                                                                          \
    X(PassAuthenClientless, "tve.passclientlessdevice")                                                      \
    X(PassAuthenFail, "tve.passauthenfail")                                                                  \
    X(PassGUID, "tve.passguid")                                                                              \
    X(PassAuthorizeSuccess, "tve.passauthorizesuccess")                                                      \
    X(PassAuthorizeFail, "tve.passauthorizefail")                                                            \
    X(PassAuthorize, "tve.passauthorize")                                                                    \
    X(PassSource, "tve.passsource")                                                                          \
    X(Fail, "tve.fail")                                                                                      \
    X(LocalStream, "tve.localstream")                                                                        \
    X(DMA, "tve.dma")                                                                                        \
    X(HomeCallSign, "tve.homecallsign")                                                                      \
    X(Program, "tve.program")                                                                                \
    X(EpisodeTitle, "tve.episodetitle")                                                                      \
    X(DistinctID, "tve.did")                                                                                 \
    X(SearchTerm, "tve.searchterm")                                                                          \
    X(AtvSearch, "tve.atvsearch")                                                                            \
    X(PassAllow, "tve.passallow")                                                                            \
    X(Module, "tve.module")
// NOLINTNEXTLINE(readability-function-size): a table, whose generated switch has a case a word
OSTREL_DECLARE_VOCABULARY(OmnitureProperty, OSTREL_OMNITURE_PROPERTIES)

/// Adobe Analytics values and page names, sent exactly as written. "Shows:%@" takes a text.
#define OSTREL_OMNITURE_VALUES(X)                                                                            \
    X(Platform, "Mobile App")                                                                                \
    X(OpenMVPDSelector, "Open MVPD Selector")                                                                \
    X(AdobePass, "Adobe Pass")                                                                               \
    X(True, "true")                                                                                          \
    X(False, "false")                                                                                        \
    X(Authenticated, "Authenticated")                                                                        \
    X(NotAuthenticated, "Not Authenticated")                                                                 \
    X(Unauthenticated, "Unauthenticated")                                                                    \
    X(ShowListingTitle, "Shows:%@")                                                                          \
    X(ShowListing, "Shows")                                                                                  \
    X(Search, "Search")                                                                                      \
    X(SearchResults, "Search:Results")                                                                       \
    X(ScheduleTitleAndContentHub, "Schedule")                                                                \
    X(Splash, "Splash")                                                                                      \
    X(Homepage, "Featured")                                                                                  \
    X(Authorized, "Authorized")                                                                              \
    X(NotAuthorized, "Not Authorized")                                                                       \
    X(VideoPlayer, "Video Player")                                                                           \
    X(VideoPlayerEndCard, "VIDEO PLAYER:END CARD")                                                           \
    X(LinearVideoPlayer, "Linear Video Player")                                                              \
    X(Trial, "TRIAL")                                                                                        \
    X(Watchlist, "Watchlist")                                                                                \
    X(WatchlistContinueWatching, "WATCHLIST:CONTINUE WATCHING")                                              \
    X(TrialStart, "AUTHENTICATION START TRIAL")                                                              \
    X(AuthStart, "AUTHENTICATION SIGN-IN")                                                                   \
    X(TrialFork, "AUTHENTICATION / TRIAL FORK")                                                              \
    X(TrialForkContent, "AUTHENTICATION / TRIAL FORK: CONTENT")                                              \
    X(TrialForkSettings, "AUTHENTICATION / TRIAL FORK: SETTINGS")                                            \
    X(SignUpEmail, "SIGN-UP EMAIL SUBMISSION")                                                               \
    X(SignUpConfirmation, "SIGN UP CONFIRMATION")                                                            \
    X(SubmitActivation, "SUBMIT ACTIVATION E-MAIL")                                                          \
    X(SubmitActivationResubmission, "SUBMIT ACTIVATION E-MAIL - RESUBMISSION")                               \
    X(WelcomeGeneric, "WELCOME - GENERAL PATH")                                                              \
    X(WelcomeContent, "WELCOME - CONTENT DRIVEN VARIANT")                                                    \
    X(ProviderKnownPreviousTrial, "PROVIDER KNOWN - PREVIOUS TRIAL")                                         \
    X(ProviderKnownNew, "PROVIDER KNOWN - NEW")                                                              \
    X(ProviderUnknownPreviousTrial, "PROVIDER UNKNOWN - PREVIOUS TRIAL")                                     \
    X(ProviderUnknownNew, "PROVIDER UNKNOWN - NEW")                                                          \
    X(DisabledDistinctID, "00000000-0000-0000-0000-000000000000")                                            \
    X(SignIn, "SIGN IN")                                                                                     \
    X(SignInActivation, "SIGN IN:ACTIVATION")                                                                \
    X(Series, "SERIES")                                                                                      \
    X(Settings, "SETTINGS")                                                                                  \
    X(SSO, "Apple SSO")                                                                                      \
    X(Variable, "Variable")
// NOLINTNEXTLINE(readability-function-size): a table, whose generated switch has a case a word
OSTREL_DECLARE_VOCABULARY(OmnitureValue, OSTREL_OMNITURE_VALUES)

/// Context data from (key, value) pairs; values travel as text.
inline QVariantMap contextData(std::initializer_list<std::pair<OmnitureProperty, QString>> entries) {
    // QVariantMap sorts by key, so the order in which the caller lists the pairs is not kept. That
    // order matters only when a property is repeated.
    QVariantMap data;
    // Inserting under a key that is already there replaces its value, so the last pair wins:
    // {Fail, "a"} followed by {Fail, "b"} leaves one "tve.fail" entry holding "b". The key texts
    // in the table all differ, so two different properties do not overwrite each other. The pairs
    // are bound by reference, which avoids copying each one out of the list.
    for (const auto& [property, value] : entries)
        data.insert(key(property), value);
    // An empty list gives an empty map. No pair is filtered out, so an empty text is still stored
    // under its key; a caller that wants a key to be absent has to leave its pair out.
    return data;
}

/// Which groups of context data the Adobe backend adds to a state or action, as a set of bits:
/// `time` the minute, hour, day and date; `adobePass` the TV-provider network; `trial` the
/// preview-pass hub. `standard` is the empty set.
enum class OmnitureContextData : int { standard = 0, time = 1, adobePass = 2, trial = 4 };

// A scoped enum does not convert to int by itself, so the built-in bit operators do not apply to
// it and each one used on these sets is defined here. This one is the union, holding every group
// that is in either operand.
constexpr OmnitureContextData operator|(OmnitureContextData a, OmnitureContextData b) {
    // time | trial is 1 | 4 = 5. No enumerator has that value, but the enum's underlying type is
    // fixed as int, so 5 is still a valid value of the type. A switch over the enumerators alone
    // would therefore miss combined sets.
    return OmnitureContextData(int(a) | int(b));
}
// The intersection holds the groups that are in both operands. Its result is again a set and not a
// bool, and a scoped enum does not convert to bool in a condition, so use contains for a
// membership test.
constexpr OmnitureContextData operator&(OmnitureContextData a, OmnitureContextData b) {
    // With time | trial (5), masking by trial gives 5 & 4 = 4, which is trial, and masking by
    // adobePass gives 5 & 2 = 0, which is standard.
    return OmnitureContextData(int(a) & int(b));
}
// The symmetric difference holds the groups that are in exactly one operand. Applied with a single
// group it works as a toggle, so it is no substitute for operator- when a group must end up
// absent.
constexpr OmnitureContextData operator^(OmnitureContextData a, OmnitureContextData b) {
    // Taking time out of time | trial gives 5 ^ 1 = 4, but doing the same to trial alone gives 4 ^
    // 1 = 5, which adds time.
    return OmnitureContextData(int(a) ^ int(b));
}
/// The options of `a` that `b` does not hold.
constexpr OmnitureContextData operator-(OmnitureContextData a, OmnitureContextData b) {
    // ~int(b) also sets all the high bits that no group uses, and the & with a clears them again,
    // so the result holds no bit that a lacks. For example, 5 - 1 gives 4, and 4 - 1 stays 4
    // because time was not there to remove.
    return OmnitureContextData(int(a) & ~int(b));
}
/// Whether every option of `option` is in `set`; the empty set is in every set.
constexpr bool contains(OmnitureContextData set, OmnitureContextData option) {
    // Comparing with the option, and not with zero, is what demands every bit of it. For the set
    // time (1) and the option time | adobePass (3), 1 & 3 is 1, which is not 3, so the answer is
    // false although the two overlap. Since standard is in every set, contains(set, standard) says
    // nothing about the set being empty; compare the set with standard for that.
    return (int(set) & int(option)) == int(option);
}
// Folds a list of groups into one set, for callers that have several to combine. Being constexpr,
// it can also form a constant.
constexpr OmnitureContextData unionOf(std::initializer_list<OmnitureContextData> options) {
    // Zero is the neutral start for |, so an empty list comes back as standard.
    OmnitureContextData all = OmnitureContextData::standard;
    // Order and repeats make no difference, because setting a bit twice changes nothing: {time,
    // adobePass, time} goes 0, 1, 3, 3.
    for (OmnitureContextData option : options)
        all = all | option;
    // The result holds only bits that came from the list, so contains is true for each option that
    // was passed in.
    return all;
}

} // namespace ostrel::analytics
