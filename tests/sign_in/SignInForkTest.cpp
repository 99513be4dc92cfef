/*
 * Checks the fork, where a viewer chooses a provider or a trial, and the help page of the sign-in
 * flow, without a server. Library checks stay pending until a test answers them, so a test starts
 * an action, answers its checks and then waits for the step or callback that follows. A fixed
 * provider list completes at once, and the fork's callbacks are written to one list so that their
 * order can be compared. The last test also draws the page and presses its pass button.
 */
#include "DrawnPage.h"
#include "SignInController.h"
#include "SignInForkController.h"
#include "account/ManagerRig.h"
#include "platform/UrlOpener.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::waitUntil;

/// Hands out a fixed list at once.
struct FixedDirectory final : ProviderDirectory {
    // The base class wants an address, but getProviders is overridden and never uses it.
    FixedDirectory()
        : ProviderDirectory("http://127.0.0.1:9/providers/whitelist") {}
    void getProviders(Completion done) override {
        // The last field is the provider's site, which the logo test expects to see opened. The
        // empty second argument means no error.
        done(std::vector<ProviderRecord>{{"lumencable", "Lumen Cable", 1, "", "", "https://lumen.example/"}},
             std::nullopt);
    }
};

struct Flows : ::testing::Test, ManagerRig {
    std::vector<std::string> calls;

    /// Answers the library's pending checks, silent and interactive alike.
    void answerChecks(bool signedIn) {
        // The silent check, then (when it found no sign-in) the interactive one.
        if (answerCheck(signedIn) && !signedIn)
            answerCheck(false);
    }
    // The callbacks are filled by position and all have the same shape, so swapping two would
    // still compile and record the wrong name.
    SignInForkController::Callbacks recording() {
        return {[this] { calls.push_back("provider"); }, [this] { calls.push_back("trial"); },
                [this] { calls.push_back("cancelled"); }, [this] { calls.push_back("sso"); }};
    }
};

TEST_F(Flows, TheGenericForkTitleFollowsTheSizeClassAndOffersNoPass) {
    SignInForkController fork(signInForkActions(manager), QUrl("http://127.0.0.1/authfork.png"), recording());
    EXPECT_EQ(fork.mode(), SignInForkController::Mode::Generic);
    struct Case {
        int sizeClass;
        const char* title;
    };
    // Class 2 stands between two others, so the title is seen both to gain its line break and to
    // lose it again.
    for (const Case c : {Case{0, "TV Always. Always."}, Case{2, "TV Always.\nAlways."},
                         Case{1, "TV Always. Always."}, Case{3, "TV Always. Always."}}) {
        fork.setSizeClass(c.sizeClass);
        EXPECT_EQ(fork.title(), QString::fromUtf8(c.title)) << c.sizeClass;
    }
    EXPECT_FALSE(fork.showsVideoDescription());
    EXPECT_FALSE(fork.offersTrial()) << "the preview-pass sign-up is not offered";
    EXPECT_EQ(fork.pictureUrl(), QUrl("http://127.0.0.1/authfork.png"));

    VideoItem episode;
    episode.guid = "guid-pilot";
    episode.title = "Pilot";
    episode.showTitle = "Night Ferry";
    episode.showShortTitle = "Night Ferry";
    episode.videoType = "Full Episode";
    episode.description = "The first night shift.";
    episode.entitlement = "auth";
    auto tiles = std::make_shared<TileEnvironment>();
    // The tile's sign-in mark comes from this rule: the episode's entitlement is "auth", which is
    // not "free", so the flag is true.
    tiles->requiresSignIn = [](const VideoItem& v) { return v.entitlement != "free"; };
    SignInForkController video(signInForkActions(manager), episode, tiles, recording());
    // The shared video tile, titled by the show and marked for a viewer who is not signed in.
    ASSERT_EQ(video.videoTile()->count(), 1);
    const QModelIndex tile = video.videoTile()->index(0);
    EXPECT_EQ(video.videoTile()->data(tile, VideoTileListModel::TitleRole).toString(),
              QStringLiteral("Night Ferry"));
    EXPECT_TRUE(video.videoTile()->data(tile, VideoTileListModel::SignInFlagRole).toBool());
    EXPECT_EQ(video.videoDescription(), QStringLiteral("The first night shift."));
    EXPECT_EQ(fork.videoTile()->count(), 0) << "the generic fork shows its picture";
    // Read before any size class is set, then compared under all four: with a video the title
    // stays put, and only the description reacts, hidden for class 0 and shown for 1, 2 and 3.
    const QString title = video.title();
    for (int sizeClass : {0, 1, 2, 3}) {
        video.setSizeClass(sizeClass);
        EXPECT_EQ(video.title(), title);
        EXPECT_EQ(video.showsVideoDescription(), sizeClass != 0) << sizeClass;
    }
}

TEST_F(Flows, TheForkHandsEveryChoiceBack) {
    SignInForkController fork(signInForkActions(manager), std::nullopt, recording());
    fork.chooseProvider();
    EXPECT_TRUE(fork.busy());
    fork.chooseProvider(); // a second tap while the check runs changes nothing
    // With false, the silent check and the interactive one after it are both answered, and only
    // then does the fork report "provider". Had the second tap counted, the list could hold more
    // than this one entry.
    answerChecks(false);
    ASSERT_TRUE(waitUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"provider"});
    EXPECT_FALSE(fork.busy());

    fork.chooseProvider();
    // With true, the silent check alone settles it, so the fork reports "sso" and the viewer needs
    // no picker.
    answerChecks(true);
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls.back(), "sso") << "single sign-on signed the viewer in on the way";

    fork.chooseTrial();
    fork.close();
    EXPECT_EQ(calls, (std::vector<std::string>{"provider", "sso", "trial", "cancelled"}));
}

TEST_F(Flows, ClosingThePickerOffersHelpOnceAndTheHelpLeadsBackToIt) {
    FixedDirectory directory;
    std::vector<SignInController::Outcome> outcomes;
    SignInController flow(signInActions(manager, directory), nullptr,
                          [&](SignInController::Outcome o) { outcomes.push_back(o); });
    bool signUpOpened = false;
    // The first option is false, so appear goes to the checks and the picker; the next test passes
    // true and begins on the help page.
    flow.setHelpOptions({false, true, [&] { signUpOpened = true; }});
    flow.appear();
    answerChecks(false);
    ASSERT_TRUE(waitUntil([&] { return flow.step() == SignInController::Step::Picker; }));

    flow.close();
    EXPECT_EQ(flow.step(), SignInController::Step::Help);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(flow.canSignUp());
    flow.signUp();
    EXPECT_TRUE(signUpOpened);

    flow.start(); // "Sign in" on the help screen
    // Starting from help runs the checks afresh, so they must be answered a second time before the
    // picker can come.
    answerChecks(false);
    ASSERT_TRUE(waitUntil([&] { return flow.step() == SignInController::Step::Picker; }));
    flow.close();
    EXPECT_EQ(outcomes, std::vector<SignInController::Outcome>{SignInController::Outcome::closed})
        << "help is offered once";
}

TEST_F(Flows, TheHelpDestinationStartsOnHelpAndTheLogoOpensTheProviderSite) {
    FixedDirectory directory;
    std::optional<SignInController::Outcome> outcome;
    SignInController help(signInActions(manager, directory), nullptr,
                          [&](SignInController::Outcome o) { outcome = o; });
    help.setHelpOptions({true, true, nullptr});
    help.appear();
    EXPECT_EQ(help.step(), SignInController::Step::Help);
    // The second option is true here as in the test above, but no sign-up action was given, and
    // that alone turns the offer off.
    EXPECT_FALSE(help.canSignUp()) << "no account sign-up until its screens exist";
    EXPECT_TRUE(library.pending.empty()) << "nothing is checked before the viewer asks to sign in";

    RecordingUrlOpener opener;
    // Records the addresses instead of opening a browser, so the test can compare them.
    help.setUrlOpener(&opener);
    help.start();
    answerChecks(false);
    ASSERT_TRUE(waitUntil([&] { return help.step() == SignInController::Step::Picker; }));
    help.pickProvider("lumencable");
    EXPECT_TRUE(help.hasProviderSite());
    help.openProviderSite();
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened().front(), QUrl("https://lumen.example/"));
    help.close();
    EXPECT_EQ(outcome, SignInController::Outcome::closed);
}

// The help page's pass button starts the opener's pass sign-up (the player's, for its episode);
// without one to start the page offers no pass.
TEST_F(Flows, TheHelpPagesPassButtonStartsTheSignUpItWasGiven) {
    FixedDirectory directory;
    SignInController help(signInActions(manager, directory), nullptr, [](SignInController::Outcome) {});
    int started = 0;
    // The fourth option is the pass action; having it is what makes the page offer the pass.
    help.setHelpOptions({true, true, nullptr, [&] { ++started; }});
    help.appear();
    ASSERT_EQ(help.step(), SignInController::Step::Help);
    EXPECT_TRUE(help.offersTrial());
    {
        testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInPage.qml")), &help,
                                 QSize(390, 844));
        ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
        auto* pass = drawn.item()->findChild<QQuickItem*>(QStringLiteral("signInHelpTrial"));
        ASSERT_TRUE(pass);
        EXPECT_TRUE(pass->isVisible());
        // Raises the button's signal directly, so the test does not depend on where the button
        // lies. The handler has run by the time the call returns.
        QMetaObject::invokeMethod(pass, "clicked");
    }
    EXPECT_EQ(started, 1);

    SignInController plain(signInActions(manager, directory), nullptr, [](SignInController::Outcome) {});
    plain.setHelpOptions({true, true, nullptr, nullptr});
    plain.appear();
    EXPECT_FALSE(plain.offersTrial());
    // There is no action to run, so the call must simply return; the test carrying on is the
    // check.
    plain.signUpForPass();
    testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInPage.qml")), &plain,
                             QSize(390, 844));
    ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
    // The button is still in the page when no pass is offered, only hidden, so it can be looked up
    // and asked.
    EXPECT_FALSE(drawn.item()->findChild<QQuickItem*>(QStringLiteral("signInHelpTrial"))->isVisible());
}

} // namespace
} // namespace ostrel
