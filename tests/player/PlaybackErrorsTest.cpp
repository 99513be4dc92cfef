// How library failures become the player's error categories, texts and alerts.
#include "screens/player/PlaybackErrors.h"
#include "screens/player/LiveMessagingErrors.h"
#include "screens/player/PlayerErrorAlerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Builds an error from the three fields that decide its category. An absent F-code or source code
// stays an empty optional, which the cases below keep apart from an empty string.
NimbrelError libraryError(std::int64_t type, std::optional<std::string> fCode,
                          std::optional<std::string> source = std::nullopt) {
    NimbrelError e;
    e.errorType = type;
    e.omnitureCode = std::move(fCode);
    e.sourceErrorCode = std::move(source);
    return e;
}

TEST(PlaybackErrors, CategoryFollowsTheKindThenTheFCode) {
    struct Case {
        NimbrelError error;
        PlayerErrorType expected;
    };
    // F-codes match as whole, exact strings: "F3" gives Homezip, while "f3" and " F3" give Unknown
    // because neither case nor spaces are evened out. "F11" is known although "F10" is not, so a
    // known prefix is not enough either.
    const Case cases[] = {
        {libraryError(0, "F3"), PlayerErrorType::Homezip},
        {libraryError(0, "F11"), PlayerErrorType::HomezipWarning},
        {libraryError(0, "F10"), PlayerErrorType::Unknown},
        {libraryError(0, "f3"), PlayerErrorType::Unknown},
        {libraryError(0, " F3"), PlayerErrorType::Unknown},
        {libraryError(0, ""), PlayerErrorType::Unknown},
        {libraryError(0, std::nullopt), PlayerErrorType::Unknown},
        // An HTTP failure is one whatever its F-code says.
        {libraryError(7, "F3"), PlayerErrorType::HTTPError},
        // A video failure is classified by the player's failure type, never by the F-code.
        {libraryError(5, "F3", "ANV_VIDEO_LOAD_FAIL_TYPE_NETWORK_FAILURE"),
         PlayerErrorType::NetworkConnection},
        {libraryError(5, "F1", "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_DEVICE_RESTRICTION"),
         PlayerErrorType::Embargo},
        {libraryError(5, "F1", "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_MVPD_RESTRICTION"), PlayerErrorType::Retrans},
        {libraryError(5, "F3", "ANV_VIDEO_LOAD_FAIL_TYPE_DEVELOPER"), PlayerErrorType::Unknown},
        {libraryError(5, "F3", "null"), PlayerErrorType::Unknown},
        {libraryError(5, "F3"), PlayerErrorType::Unknown},
        // A non-video error keeps its F-code even with a player failure type attached.
        {libraryError(0, "F6", "ANV_VIDEO_LOAD_FAIL_TYPE_NETWORK_FAILURE"), PlayerErrorType::Retrans},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoErrorInformation::from(c.error).errorType, c.expected)
            << c.error.errorType << " " << c.error.omnitureCode.value_or("<none>") << " "
            << c.error.sourceErrorCode.value_or("<none>");
    // The same source code gives NetworkConnection for type 5 above. With type 0 the failure type
    // is not read at all, and the answer is Unknown.
    EXPECT_EQ(nimbrel_error::videoPlaybackErrorType(
                  libraryError(0, "F1", "ANV_VIDEO_LOAD_FAIL_TYPE_NETWORK_FAILURE")),
              VideoPlaybackErrorType::Unknown);
}

TEST(PlaybackErrors, KindOfEachLibraryTypeCode) {
    // Types 0, 1, 3 and 4 share the token failure, while 2 and 13 share the status failure. No
    // F-code is given, so the kind rests on the type number alone.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, kContentLoadAuthZTokenFailure},
        {1, kContentLoadAuthZTokenFailure},
        {2, kContentLoadStatusFailure},
        {3, kContentLoadAuthZTokenFailure},
        {4, kContentLoadAuthZTokenFailure},
        {5, kContentLoadVideoFailure},
        {6, kContentLoadHTTPError},
        {11, kContentLoadHTTPError},
        {12, kContentLoadTVEEntitlementError},
        {13, kContentLoadStatusFailure},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(nimbrel_error::zrkErrorType(libraryError(type, std::nullopt)), kind) << type;
    // A status failure must not count as an authentication error, although the token failures sit
    // on both sides of it in the numbering.
    EXPECT_FALSE(nimbrel_error::isAuthenticationError(libraryError(2, std::nullopt)));
}

TEST(PlaybackErrors, MessagePrefersTheCauseThenTheDescriptionThenTheKind) {
    NimbrelError e = libraryError(12, std::nullopt);
    // The text "(null)" counts as no description, so the message falls back to the kind's name
    // followed by the fixed ending.
    e.message = {{"Description", "(null)"}};
    EXPECT_EQ(VideoErrorInformation::from(e).errorMessage,
              "ZRContentLoadStatusTVEEntitlementError, no additional information provided");
    e.message = {{"Description", "No rights here"}};
    EXPECT_EQ(VideoErrorInformation::from(e).errorMessage, "No rights here");
    // Setting the cause to an empty string still fills the optional, and that is what the choice
    // looks at. A test for emptiness instead would bring "No rights here" back.
    e.sourceErrorDescription = "";
    EXPECT_EQ(VideoErrorInformation::from(e).errorMessage, "") << "an empty cause is still the cause";
}

TEST(PlaybackErrors, ContextEntriesAreTextsAndAbsentFiltered) {
    NimbrelError e;
    // These four entries cover the ways a value is read: a status sentence turned into "true" or
    // "false", a percent-encoded title, the text "null" taken as absent, and a number, which is
    // not a text and so is absent too.
    e.message = {{"NetworkStatus", "Not connected to Internet"},
                 {"VideoTitle", "Salt%20%26%20Stone"},
                 {"MvpdID", "null"},
                 {"ContentType", 3}};
    EXPECT_EQ(nimbrel_error::internetConnected(e), "false");
    EXPECT_EQ(nimbrel_error::videoTitle(e), "Salt & Stone");
    EXPECT_EQ(nimbrel_error::contextEntry(e, "MvpdID"), std::nullopt);
    EXPECT_EQ(nimbrel_error::contextEntry(e, "ContentType"), std::nullopt);
    e.message["NetworkStatus"] = "Connected to Internet";
    // "%zz" is no valid escape, so decoding fails and the title is absent. The raw text is not
    // passed on in its place.
    e.message["VideoTitle"] = "100%zz";
    EXPECT_EQ(nimbrel_error::internetConnected(e), "true");
    EXPECT_EQ(nimbrel_error::videoTitle(e), std::nullopt);
}

TEST(PlaybackErrors, PlainAndUnknownFailuresFillTheRecordTheirOwnWay) {
    // A platform error has no library type or F-code. Its number becomes the sub-code as text,
    // -1009 giving "-1009", the category stays Unknown, and the message is made from the
    // status-failure kind because the description is empty.
    PlatformError offline{"NSURLErrorDomain", -1009, {}, ""};
    const auto plain = VideoErrorInformation::from(offline);
    EXPECT_EQ(plain.errorType, PlayerErrorType::Unknown);
    EXPECT_EQ(plain.errorSubCode, "-1009");
    EXPECT_EQ(plain.errorMessage, "ZRK Content Load Status Failure, no additional information provided");
    // The F-code and the two descriptive fields are left out here, and each gets a placeholder
    // text instead of an empty one. Note that the F-code's placeholder differs from that of the
    // other two.
    const auto unknown =
        VideoErrorInformation::unknown(PlayerErrorType::Geolocation, kContentLoadStatusFailure, "m", "E1");
    EXPECT_EQ(unknown.fCode, "Not Provided");
    EXPECT_EQ(unknown.errorSubCode, "Not Set");
    EXPECT_EQ(unknown.errorTypeDescription, "Not Set");
}

TEST(PlaybackErrors, OnlySomeCategoriesHaveAnAlert) {
    EXPECT_EQ(playbackErrorAlertKey(PlayerErrorType::HomezipWarning),
              "Video-Player-Alert-Provider-Not-Authorized-Error");
    EXPECT_EQ(playbackErrorAlertKey(PlayerErrorType::HTTPError), "Video-Player-Alert-Generic-Error-Message");
    // No key means that the category has no alert of its own. Callers must handle the empty
    // optional, as the next test shows for Embargo.
    for (auto silent :
         {PlayerErrorType::Authorization, PlayerErrorType::ParentalControl, PlayerErrorType::Embargo,
          PlayerErrorType::Channel, PlayerErrorType::Backend, PlayerErrorType::NetworkConnection})
        EXPECT_EQ(playbackErrorAlertKey(silent), std::nullopt) << playerErrorTypeName(silent);
    EXPECT_EQ(playerErrorTypeFromRaw("F11"), PlayerErrorType::HomezipWarning);
    // A raw value outside the known set gives an empty optional here, whereas the classification
    // of a whole error turns the same "F10" into Unknown.
    EXPECT_EQ(playerErrorTypeFromRaw("F10"), std::nullopt);
}

TEST(PlaybackErrors, ACategoryWithoutAnAlertLeavesThePlayerOpen) {
    std::vector<Alert> alerts;
    std::vector<PlayerErrorType> closed;
    // The two callbacks stand for showing an alert and closing the player. Both only record, so
    // the test can tell an alert that was shown from one that was answered.
    PlayerErrorAlerts errors({[&](Alert alert) { alerts.push_back(std::move(alert)); },
                              [&](PlayerErrorType type) { closed.push_back(type); }});
    // False means that nothing was presented. The object must then stay ready for another failure,
    // so neither callback runs and `shown()` does not change.
    EXPECT_FALSE(errors.displayPlaybackErrorAlert(PlayerErrorType::Embargo));
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(closed.empty());
    EXPECT_FALSE(errors.shown()) << "a later failure may still tell the viewer";

    // Without the provider's wording, a content-load failure of such a category takes the
    // provider defaults, and its "OK" closes the player.
    VideoErrorInformation info =
        VideoErrorInformation::unknown(PlayerErrorType::Embargo, kContentLoadStatusFailure, "m");
    errors.contentLoadFailed(info);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, Strings::text(QStringLiteral("Video-Player-Generic-MVPD-Error-Message")));
    // Running the handler stands for the viewer's tap on "OK". The close carries the category that
    // failed, so Embargo reaches the callback even though the wording was generic.
    alerts[0].actions.at(0).handler();
    EXPECT_EQ(closed, std::vector<PlayerErrorType>{PlayerErrorType::Embargo});
}

TEST(LiveMessaging, MessageForEachCombination) {
    struct Case {
        std::int64_t raw;
        bool hasMessages;
        std::optional<QString> message;
    };
    const QString both =
        QStringLiteral("Enable Location Services and\nsign in with your provider for live feed.");
    // The raw value is a set of bits: 1 for location and 2 for authentication, so 3 asks for both.
    // Bit 4 has no text: 7 reads like 3, and 4 alone reports that messages exist but yields none.
    const Case cases[] = {
        {0, false, std::nullopt},
        {1, true, QStringLiteral("Enable Location Services for live feed.")},
        {2, true, QStringLiteral("Sign in with your provider for live feed.")},
        {3, true, both},
        {7, true, both},
        {4, true, std::nullopt},
    };
    for (const auto& c : cases) {
        LiveMessagingErrors errors{c.raw};
        EXPECT_EQ(errors.hasMessages(), c.hasMessages) << c.raw;
        EXPECT_EQ(errors.message(), c.message) << c.raw;
    }
    LiveMessagingErrors set;
    set.insert(LiveMessagingErrors::location);
    // Inserting a member twice must leave 1. Adding the numbers instead of combining the bits
    // would give 2, which is authentication.
    set.insert(LiveMessagingErrors::location);
    EXPECT_EQ(set.rawValue, 1);
    LiveMessagingErrors none;
    // Removing an absent member leaves the set at 0. Flipping the bit instead of clearing it would
    // switch authentication on.
    none.remove(LiveMessagingErrors::authentication);
    EXPECT_EQ(none.rawValue, 0);
}

} // namespace
} // namespace ostrel
