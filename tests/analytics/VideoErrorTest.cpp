// A failed playback becomes one "Error" event, and reaches the app's error reporter unless
// it was for analytics only.

#include "TrackerFixture.h"

#include "analytics/VideoErrorReporter.h"
#include "foundation/ErrorDefinitions.h"

#include <nlohmann/json.hpp>

using namespace ostrel;
using namespace ostrel::analytics;
using ostrel::testing::TrackerFixture;

namespace {

// The reporter's callback captures this and appends to reported, so reported is declared first and
// exists before the reporter that feeds it.
struct VideoErrors : TrackerFixture {
    std::vector<AppError> reported;
    VideoErrorReporter reporter{tracker, [this](const AppError& e) { reported.push_back(e); }};
    // When a case brings no description of its own, the tests expect the text composed from this
    // error: "Error=videoPlaybackError, code=-202".
    AppError failure =
        AllErrorDefinitions::videoPlaybackError.makeError("Failed to load video.", "code=-202");
};

} // namespace

TEST_F(VideoErrors, LibraryFailuresCarryTheLibrarysContext) {
    NimbrelError library;
    // The text "(null)" counts as no code at all: Error Code is expected as "Not Set" below, while
    // "F-12" goes through unchanged.
    library.errorCode = "(null)";
    library.omnitureCode = "F-12";
    // These entries turn into the ZRK properties by different routes: the network status becomes
    // the name of a property set to true, the number 3 is written as text, and the title has its
    // %20 decoded to a space.
    library.message = {{"NetworkStatus", "Connected to Internet"},
                       {"CurrentSingalStrength", 3},
                       {"VideoTitle", "Harbour%20Lights"},
                       {"Context", "Playback"}};
    // This page view is the first of the two events counted below. It also shows that the error
    // event doesn't borrow from it: the page stays "Video Player" and the referrer follows the
    // play mode origin.
    tracker.trackPageView("Home");
    reporter.reportPlaybackError(failure, video(), library, PlayModeOrigin::HomeCarousel, std::nullopt,
                                 station());
    ASSERT_EQ(mixpanel->events.size(), 2u);
    const Properties& sent = last().properties;
    EXPECT_EQ(last().event, "Error");
    EXPECT_EQ(sent.value("Error Description").toString(), "Error=videoPlaybackError, code=-202");
    EXPECT_EQ(sent.value("Error Type").toString(), "Video");
    EXPECT_EQ(sent.value("Page Name").toString(), "Video Player");
    EXPECT_EQ(sent.value("Error Code").toString(), "Not Set");
    EXPECT_EQ(sent.value("Error Code: Omniture").toString(), "F-12");
    EXPECT_EQ(sent.value("Error Sub-Code").toString(), "Not Set");
    EXPECT_EQ(sent.value("ZRK: Connected to Internet").toString(), "true");
    EXPECT_EQ(sent.value("ZRK: Signal Strength").toString(), "3");
    EXPECT_EQ(sent.value("ZRK: Video Title").toString(), "Harbour Lights");
    EXPECT_EQ(sent.value("ZRK: MVPD").toString(), "Not Set");
    EXPECT_EQ(sent.value("$referrer").toString(), "Home Carousel");
    EXPECT_EQ(sent.value("Station").toString(), "KVRN");
    // These two keys are left out altogether, unlike the missing ZRK values, which are written as
    // "Not Set".
    EXPECT_FALSE(sent.contains("Resume"));
    EXPECT_FALSE(sent.contains("homeCallSign"));
    EXPECT_EQ(mixpanel->super.value("Total Video Errors").toLongLong(), 1);
    EXPECT_EQ(mixpanel->super.value("Total Errors").toLongLong(), 1);
    EXPECT_EQ(mixpanel->incremented("Total Video Errors"), 1);
    ASSERT_EQ(reported.size(), 1u);

    // A source description replaces the composed "Error=..., code=..." text.
    library.sourceErrorDescription = "The stream could not be opened";
    // The trailing true keeps the failure from the callback while the event still goes out, so
    // reported stays at the one entry of the first call.
    reporter.reportPlaybackError(failure, std::nullopt, library, PlayModeOrigin::Search, "KOST", std::nullopt,
                                 true);
    EXPECT_EQ(last().properties.value("Error Description").toString(), "The stream could not be opened");
    EXPECT_EQ(reported.size(), 1u); // analytics only
}

TEST_F(VideoErrors, AClosedPlayerReportsItsWaitAndOtherFailuresTheirMessage) {
    // An empty resume or duration means that the key must be absent from the event, not merely
    // blank.
    struct Case {
        VideoErrorInformation information;
        std::optional<double> resume;
        std::optional<double> duration;
        const char* description;
        const char* fCode;
    };
    // The third field of UnknownVideoError decides whether times are sent. With 42.0 and no fourth
    // field, Duration is 42 and Resume Time falls back to 0; with 42.0 and 300.0 they are 42 and
    // 300; without the third, the 300.0 is dropped too.
    const Case cases[] = {
        {UnknownVideoError{"-1", "Closed before video played.", 42.0, std::nullopt}, 0.0, 42.0,
         "Closed before video played.", "Not Provided"},
        {UnknownVideoError{"-1", std::nullopt, 42.0, 300.0}, 300.0, 42.0,
         "Error=videoPlaybackError, code=-202", "Not Provided"},
        {UnknownVideoError{"-1", "Waited", std::nullopt, 300.0}, std::nullopt, std::nullopt, "Waited",
         "Not Provided"},
        {PlainVideoError{}, std::nullopt, std::nullopt, "Error=videoPlaybackError, code=-202", "Not Set"},
    };
    for (const Case& c : cases) {
        // Each turn starts from an empty list because only() is asked for this turn's single
        // event.
        mixpanel->events.clear();
        reporter.reportPlaybackError(failure, video(), c.information, PlayModeOrigin::Unknown);
        const Properties& sent = mixpanel->only().properties;
        EXPECT_EQ(sent.value("Error Description").toString(), c.description);
        EXPECT_EQ(sent.value("Error Code: Omniture").toString(), c.fCode);
        EXPECT_EQ(sent.contains("Resume Time"), c.resume.has_value());
        if (c.resume) {
            EXPECT_EQ(sent.value("Resume Time").toDouble(), *c.resume);
            // Resume is derived from the time: 0 gives false, 300 gives true.
            EXPECT_EQ(sent.value("Resume").toBool(), *c.resume != 0);
        }
        EXPECT_EQ(sent.contains("Duration"), c.duration.has_value());
        EXPECT_EQ(sent.value("ZRK: Context").toString(), "Not Set");
    }
    // reported isn't cleared between turns, so four entries mean one report for each case.
    EXPECT_EQ(reported.size(), 4u);
}

TEST_F(VideoErrors, APayloadWithoutADescriptionSendsNothing) {
    // Neither a missing payload nor a description that is a number instead of text may send an
    // event, and the error total must not be created either.
    tracker.playback().trackVideoError({}, std::nullopt);
    tracker.playback().trackVideoError({}, Properties{{"errorDescription", 3}});
    EXPECT_TRUE(mixpanel->events.empty());
    EXPECT_FALSE(mixpanel->super.contains("Total Video Errors"));
}
