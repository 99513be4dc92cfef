/*
 * Drives the trial sign-up, episode-use and live-not-in-pass controllers against a rig that stands
 * in for the app. The controllers act through the rig's actions, which note what was done as
 * strings in rig.events and hold alerts, registrations and sign-ins until a test answers them.
 * That lets a test answer late, twice or after the controller is gone. The order of strings in
 * rig.events is part of what is checked, since closing a screen and starting the next step must
 * come in sequence.
 */
#include "PassRig.h"

#include "screens/pass/EpisodeUseController.h"
#include "screens/pass/LiveNotInPassController.h"
#include "screens/pass/TrialSignupController.h"

#include "foundation/ErrorDefinitions.h"
#include "ui/text/Strings.h"
#include "ui/theme/SizeClass.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>

namespace ostrel {
namespace {

// The rig is declared before the controller, so the controller, which holds the rig's actions, is
// destroyed first.
class TrialSignupTest : public ::testing::Test {
protected:
    PassRig rig;
    std::shared_ptr<EpisodeTrialWorkflow> workflow = std::make_shared<EpisodeTrialWorkflow>();
    std::unique_ptr<TrialSignupController> signup;
    // Some tests call this again by hand. It replaces the controller but keeps the workflow, so
    // whatever was stored there carries over.
    void SetUp() override { signup = std::make_unique<TrialSignupController>(workflow, rig.actions()); }
    /// Submits an address and accepts the terms the first time.
    void submitAccepted(const QString& address) {
        // An alert still waiting from an earlier step would be taken for the terms, so a test that
        // reuses the controller has to clear or answer its alerts before calling this.
        signup->submit(address);
        if (!rig.alerts.empty())
            rig.answer(QStringLiteral("I Agree"));
    }
};

TEST_F(TrialSignupTest, RefusesAnythingButOneAddressAndSendsNothing) {
    // Besides blanks and a missing or doubled at sign, the list holds a domain without a dot, an
    // inner space, a control character, an address of 1007 characters and one outside ASCII.
    for (const QString& bad :
         {QString(), QStringLiteral("   "), QStringLiteral("no-at-sign"), QStringLiteral("a@b"),
          QStringLiteral("a@@b.test"), QStringLiteral("a b@c.test"), QStringLiteral("a\u0007@b.test"),
          QString(1000, QLatin1Char('a')) + "@b.test", QStringLiteral("\u05E9@\U0001F4FA")}) {
        signup->submit(bad);
        EXPECT_TRUE(signup->emailError()) << bad.toStdString();
    }
    EXPECT_TRUE(rig.registrations.empty());
    // A bad address is refused before the terms are asked, so no alert may appear.
    EXPECT_TRUE(rig.alerts.empty());
    // Surrounding spaces and the newline are trimmed, and the trimmed address is already in the
    // workflow although the terms have not been answered.
    signup->submit(QStringLiteral("  viewer@ostrel.test \n"));
    EXPECT_FALSE(signup->emailError());
    EXPECT_EQ(workflow->email, QStringLiteral("viewer@ostrel.test"));
}

TEST_F(TrialSignupTest, AsksForTheTermsOnceAndRefusingThemSendsNothing) {
    signup->submit(QStringLiteral("viewer@ostrel.test"));
    rig.answer(QStringLiteral("No"));
    EXPECT_TRUE(signup->termsError());
    EXPECT_TRUE(rig.registrations.empty());
    // A refusal is not remembered as an answer: this submission raises the terms again, and
    // accepting them clears the error.
    submitAccepted(QStringLiteral("viewer@ostrel.test"));
    EXPECT_FALSE(signup->termsError());
    ASSERT_EQ(rig.registrations.size(), 1u);
    EXPECT_TRUE(signup->busy());
    // Submitting while the first registration is unanswered is not blocked. It sends a second one,
    // without asking for the terms again.
    signup->submit(QStringLiteral("viewer@ostrel.test"));
    EXPECT_TRUE(rig.alerts.empty()) << "the terms are asked once";
    EXPECT_EQ(rig.registrations.size(), 2u);
    EXPECT_EQ(rig.events, std::vector<std::string>{"agreed viewer@ostrel.test"})
        << "agreed once, with the address: the opt-in and its analytics";
}

// Being active is not enough for a welcome back: with 2 credits the viewer gets it, with 0 the
// answer is treated like an expired trial, which keeps the form and raises an alert.
TEST_F(TrialSignupTest, TheServicesAnswerChoosesTheNextStep) {
    const struct {
        const char* name;
        bool active, expired;
        std::int64_t credits;
        int step;
        bool usedAlert;
    } cases[] = {
        {"new or waiting", false, false, 0, TrialSignupController::Confirmation, false},
        {"active with credits", true, false, 2, TrialSignupController::WelcomeBack, false},
        {"active, spent", true, false, 0, TrialSignupController::SignUp, true},
        {"expired", false, true, 0, TrialSignupController::SignUp, true},
    };
    for (const auto& c : cases) {
        SetUp();
        rig = PassRig{};
        // Built again after the rig was replaced, so that its actions come from the fresh rig. The
        // terms are asked anew each round, which is why "agreed" heads the expected events
        // although the workflow is the same.
        signup = std::make_unique<TrialSignupController>(workflow, rig.actions());
        submitAccepted(QStringLiteral("viewer@ostrel.test"));
        ASSERT_EQ(rig.registrations.size(), 1u) << c.name;
        rig.registrations.front().ok(c.active, c.expired, c.credits);
        EXPECT_FALSE(signup->busy()) << c.name;
        EXPECT_EQ(signup->step(), c.step) << c.name;
        EXPECT_EQ(!rig.alerts.empty(), c.usedAlert) << c.name;
        // Holds after all four answers, the used-up ones included.
        EXPECT_TRUE(workflow->isWaitingOnTrialActivation) << c.name;
        if (c.usedAlert) {
            // Accepting the used-up alert closes the stack first and opens help second.
            rig.answer(I18Strings::ok());
            EXPECT_EQ(rig.events, (std::vector<std::string>{"agreed viewer@ostrel.test", "close", "help"}))
                << c.name;
        }
    }
    // The confirmation names the address, and the "Sent" banner and the stored entry point came.
    SetUp();
    rig = PassRig{};
    // The entry point is put in the workflow before submitting, and must be stored before the
    // confirmation appears.
    workflow->authType = QStringLiteral("Deep-Link");
    signup = std::make_unique<TrialSignupController>(workflow, rig.actions());
    submitAccepted(QStringLiteral("viewer@ostrel.test"));
    rig.registrations.front().ok(false, false, 0);
    EXPECT_TRUE(signup->confirmationText().contains(QStringLiteral("viewer@ostrel.test")));
    EXPECT_EQ(rig.events, (std::vector<std::string>{"agreed viewer@ostrel.test", "stored Deep-Link",
                                                    "confirmation", "sent"}));
}

TEST_F(TrialSignupTest, AFailureSaysSoWithTheClockWordingWhenTheClockWasOff) {
    // Both rounds use one controller, so the terms come up in the first round only. Without the
    // clear, the failure alert left from that round would receive "I Agree" in the second.
    for (const bool clock : {false, true}) {
        rig.alerts.clear();
        submitAccepted(QStringLiteral("viewer@ostrel.test"));
        // Registrations pile up over the rounds, so the newest is the one to fail.
        rig.registrations.back().failed(AllErrorDefinitions::wexaServiceError.makeError(), clock);
        ASSERT_EQ(rig.alerts.size(), 1u);
        // The ordinary failure has no title; the clock wording brings one.
        EXPECT_EQ(rig.alerts.back().title.isEmpty(), !clock);
        EXPECT_EQ(rig.alerts.back().title, wexaErrorAlert(clock).title);
        EXPECT_FALSE(signup->busy());
    }
    EXPECT_EQ(std::count(rig.events.begin(), rig.events.end(), "reported"), 2);
}

TEST_F(TrialSignupTest, AnAnswerAfterTheViewerLeftChangesNothing) {
    submitAccepted(QStringLiteral("viewer@ostrel.test"));
    // Leaves while the registration is still unanswered. The success that follows must neither
    // move the step to the confirmation nor add events after "close".
    signup->back();
    rig.registrations.front().ok(false, false, 0);
    EXPECT_EQ(signup->step(), TrialSignupController::SignUp);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"agreed viewer@ostrel.test", "close"}));
    // And a controller gone meanwhile hears nothing.
    submitAccepted(QStringLiteral("viewer@ostrel.test"));
    // Taken out of the rig so that its callbacks can be called after the controller is destroyed.
    auto late = std::move(rig.registrations.back());
    signup.reset();
    // No expectation follows: the point is that both callbacks return without touching the
    // destroyed controller.
    late.ok(false, false, 0);
    late.failed(AllErrorDefinitions::wexaServiceError.makeError(), false);
}

TEST_F(TrialSignupTest, ClosingTheConfirmationRunsTheStartersHandlerElseClosesTheStack) {
    int handled = 0;
    // While this handler is set it takes the place of closing the stack, so the first close leaves
    // rig.events empty.
    workflow->confirmationScreenClosedWithoutActivationHandler = [&handled](EpisodeTrialWorkflow&) {
        ++handled;
    };
    signup->close();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(rig.events.empty());
    signup->close(); // the handler ran once: now the stack goes
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(rig.events, std::vector<std::string>{"close"});
}

TEST_F(TrialSignupTest, ResendNeedsTheAddressAndSendsNoEpisode) {
    // With no address submitted yet there is nothing to send to, so no registration is made.
    signup->resend();
    EXPECT_TRUE(rig.registrations.empty());
    workflow->mpxGUID = QStringLiteral("guid-4");
    submitAccepted(QStringLiteral("viewer@ostrel.test"));
    EXPECT_EQ(rig.registrations.back().guid, QStringLiteral("guid-4"));
    rig.registrations.back().ok(false, false, 0);
    signup->resend();
    // The workflow still holds guid-4, but a resend leaves the episode out.
    EXPECT_EQ(rig.registrations.back().guid, std::nullopt);
    rig.registrations.back().ok(false, false, 0);
    // One "sent" for the first registration and one for the resend.
    EXPECT_EQ(std::count(rig.events.begin(), rig.events.end(), "sent"), 2);
}

TEST_F(TrialSignupTest, TheConfirmationWaitsWhileAnActivationLinkIsChecked) {
    // The notice counts on the confirmation step only; on the form it must not make the controller
    // busy.
    signup->trialStateUpdating(true); // not on the confirmation yet: the form stays as it is
    EXPECT_FALSE(signup->busy());
    submitAccepted(QStringLiteral("viewer@ostrel.test"));
    rig.registrations.back().ok(false, false, 0);
    ASSERT_EQ(signup->step(), TrialSignupController::Confirmation);
    signup->trialStateUpdating(true);
    EXPECT_TRUE(signup->busy());
    signup->trialStateUpdating(false);
    EXPECT_FALSE(signup->busy());
}

// A completed sign-in does not replay the episode directly: the close and the replay are posted to
// the event loop, so the test has to deliver posted events before it can see them.
TEST(EpisodeUse, AProviderSignInFromTheScreenPlaysTheEpisodeAsAnyOther) {
    PassRig rig;
    EpisodeUseController screen(EpisodeUseMessage::usingPass, QStringLiteral("guid-9"), rig.actions());
    screen.linkProvider();
    rig.signIns.front()(false); // closed without signing in: the screen stays
    // Delivered here as well, so that a replay wrongly posted by the cancelled sign-in would show
    // up in the events.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rig.events, std::vector<std::string>{"sign in"});

    screen.linkProvider();
    rig.signIns.back()(true);
    EXPECT_EQ(rig.events.size(), 2U) << "the replay waits for the sign-in to have gone";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rig.events, (std::vector<std::string>{"sign in", "sign in", "close", "replay guid-9"}))
        << "neither WATCH NOW's play nor CANCEL's home";
    // Once the replay has gone out, the screen's own play does nothing more.
    screen.watchNow();
    EXPECT_EQ(rig.events.size(), 4U);

    // Without an episode there is nothing to replay.
    rig.events.clear();
    // With neither a guid nor a featured episode, a completed sign-in adds no event, not even
    // "close".
    rig.episode.reset();
    EpisodeUseController featured(EpisodeUseMessage::activated, std::nullopt, rig.actions());
    featured.linkProvider();
    rig.signIns.back()(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rig.events, std::vector<std::string>{"sign in"});
    featured.openFaq();
    EXPECT_EQ(rig.events.back(), "page 3");
}

TEST(LiveNotInPass, DecliningInAnyWayIsOneOutcomeAndASignInTheOther) {
    PassRig rig;
    std::vector<std::string> told;
    LiveNotInPassController screen(
        {[&told] { told.emplace_back("signed in"); }, [&told] { told.emplace_back("declined"); }},
        rig.actions());
    // Three attempts, three outcomes: the refusal and the sign-in closed early both count as
    // declined, and the completed sign-in as signed in.
    screen.notNow();
    screen.signIn();
    rig.signIns.back()(false);
    screen.signIn();
    rig.signIns.back()(true);
    EXPECT_EQ(told, (std::vector<std::string>{"declined", "declined", "signed in"}));

    // An outcome the presenter did not ask for is dropped.
    LiveNotInPassController unasked({}, rig.actions());
    unasked.notNow();
    unasked.signIn();
    rig.signIns.back()(true);
}

TEST(EpisodeUse, TheTileLoadsThenShowsTheEpisodeAndStaysEmptyWithoutOne) {
    struct Case {
        std::optional<QString> guid;
        bool found;
        ContentState::Value after;
    };
    const Case cases[] = {
        {QStringLiteral("guid-9"), true, ContentState::Ready},
        {QStringLiteral("guid-9"), false, ContentState::Empty}, // a failed load shows nothing
        {std::nullopt, true, ContentState::Ready},              // the featured episode
        {std::nullopt, false, ContentState::Empty},
    };
    for (const auto& c : cases) {
        PassRig rig;
        // Keeps the completion instead of calling it, which leaves the controller in its loading
        // state long enough to be checked. Either action fills the same slot, since a guid leads
        // to loadEpisode and its absence to findFeaturedEpisode.
        std::function<void(std::optional<PassEpisode>)> held;
        PassActions actions = rig.actions();
        actions.loadEpisode = [&held](const QString&, auto done) { held = std::move(done); };
        actions.findFeaturedEpisode = [&held](auto done) { held = std::move(done); };
        EpisodeUseController screen(EpisodeUseMessage::activated, c.guid, std::move(actions));
        EXPECT_EQ(screen.state(), ContentState::Loading) << c.guid.has_value();
        // Stops the test here if the constructor started no load, because calling an empty
        // std::function throws.
        ASSERT_TRUE(held);
        held(c.found ? rig.episode : std::nullopt);
        EXPECT_EQ(screen.state(), c.after) << c.guid.has_value() << c.found;
    }
    PassRig rig;
    PassActions actions = rig.actions();
    // An action may be absent. The controller must then go straight to empty rather than wait in
    // loading for an answer that cannot come.
    actions.loadEpisode = nullptr;
    EpisodeUseController unloaded(EpisodeUseMessage::usingPass, QStringLiteral("guid-9"), std::move(actions));
    EXPECT_EQ(unloaded.state(), ContentState::Empty) << "nothing to load, nothing shown";
}

TEST(EpisodeUse, CountsCreditsAndWatchesOnlyAnEpisodeItHas) {
    PassRig rig;
    const struct {
        // The singular is for exactly 1; 0 takes the plural just as 2 does.
        std::int64_t credits;
        const char* caption;
    } counts[] = {{1, "CREDIT AVAILABLE"}, {0, "CREDITS AVAILABLE"}, {2, "CREDITS AVAILABLE"}};
    for (const auto& c : counts) {
        rig.credits = c.credits;
        EpisodeUseController screen(EpisodeUseMessage::usingPass, QStringLiteral("guid-9"), rig.actions());
        EXPECT_EQ(screen.credits(), c.credits);
        EXPECT_EQ(screen.creditsCaption(), QString::fromLatin1(c.caption));
    }
    rig.credits = 0;
    // The spaces around the guid are dropped: the play event below names "guid-9".
    EpisodeUseController screen(EpisodeUseMessage::activated, QStringLiteral(" guid-9 "), rig.actions());
    EXPECT_EQ(screen.title(), QStringLiteral("Your <b>CREDITS</b> are <b>ACTIVATED</b>"));
    // Readable straight after construction, because the rig answers the load at once.
    EXPECT_EQ(screen.episodeTitle(), QStringLiteral("Harbour Lights"));
    screen.watchNow();
    // A second press adds no events, so the episode is neither counted nor played twice.
    screen.watchNow();
    EXPECT_EQ(rig.events, (std::vector<std::string>{"left 0", "close", "play guid-9"}))
        << "0, not -1, and once";

    // A featured episode without a guid leaves the id empty: nothing to watch.
    rig.events.clear();
    // Having an episode and being able to watch it are separate: the tile still shows this one,
    // but without an id watchNow must do nothing, while cancel still closes and goes home.
    rig.episode->guid.clear();
    EpisodeUseController featured(EpisodeUseMessage::activated, std::nullopt, rig.actions());
    EXPECT_TRUE(featured.hasEpisode());
    EXPECT_FALSE(featured.canWatch());
    featured.watchNow();
    EXPECT_TRUE(rig.events.empty());
    featured.cancel();
    EXPECT_EQ(rig.events, (std::vector<std::string>{"close", "home"}));

    EpisodeUseController resumed(EpisodeUseMessage::resumed, std::nullopt, rig.actions());
    EXPECT_EQ(resumed.title(), QStringLiteral("<b>CREDITS</b> already activated"));

    // About to spend one: a full tablet screen breaks the sentence in two, any other keeps it whole.
    EpisodeUseController using_(EpisodeUseMessage::usingPass, QStringLiteral("guid-9"), rig.actions());
    EXPECT_EQ(using_.title(int(SizeClass::RxR)), QStringLiteral("You are about to use<br>a <b>CREDIT</b>"));
    // The -1 matches none of the size classes and must fall back to the unbroken sentence.
    for (const int other : {int(SizeClass::CxC), int(SizeClass::CxR), int(SizeClass::RxC), -1})
        EXPECT_EQ(using_.title(other), QStringLiteral("You are about to use a <b>CREDIT</b>")) << other;

    // Only the featured episode's screen of a pass just activated explains the pass, and only a
    // featured one offers every show instead.
    rig.episode->guid = QStringLiteral("guid-5");
    // Both screens end up with an episode that has a guid. What makes one featured is that it was
    // constructed without a guid, so the difference must survive the load.
    EpisodeUseController given(EpisodeUseMessage::activated, QStringLiteral("guid-9"), rig.actions());
    EpisodeUseController found(EpisodeUseMessage::activated, std::nullopt, rig.actions());
    EXPECT_FALSE(given.featured());
    EXPECT_FALSE(given.offersHowItWorks());
    EXPECT_TRUE(found.featured()) << "still featured once its episode gave it a guid";
    EXPECT_TRUE(found.offersHowItWorks());
    // This one was also built without a guid, but its message is not the activated one, so the
    // explanation is withheld.
    EXPECT_FALSE(resumed.offersHowItWorks());
    rig.events.clear();
    found.browseAllShows();
    // Browsing has already closed the screen, so a later press must not start the episode on top
    // of the show list.
    found.watchNow();
    EXPECT_EQ(rig.events, (std::vector<std::string>{"close", "all shows"}));
}

} // namespace
} // namespace ostrel
