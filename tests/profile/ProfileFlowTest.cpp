// The flow of profile screens: what a dismissal takes away, when the starter hears the end, and
// the bridge, success and cancel endings every screen shares.

#include "ProfileRig.h"
#include "ProfileSignInController.h"
#include "ProfileSuccessController.h"
#include "ui/text/Strings.h"

namespace ostrel::testing {
namespace {

using Flow = ProfileRig;

TEST_F(Flow, ADismissalTakesTheScreenAndThoseAboveAndTheEmptyFlowClosesAfterTheCompletion) {
    screens->presentSignIn(*flow, {});
    ProfileScreen* signIn = flow->top();
    screens->presentRegistration(*flow, signIn->flowContext());
    screens->presentError(*flow, flow->top(), std::nullopt, false);
    ASSERT_EQ(flow->depth(), 3);
    // An opaque screen hides the ones beneath it; the see-through error screen does not.
    EXPECT_TRUE(flow->data(flow->index(0), ProfileFlow::CoveredRole).toBool());
    EXPECT_FALSE(flow->data(flow->index(1), ProfileFlow::CoveredRole).toBool());

    // Dismissing the middle one of three screens takes the error screen above it too, so the depth
    // goes from 3 to 1 and the sign-in screen stays.
    flow->at(1)->dismiss();
    EXPECT_EQ(flow->depth(), 1);
    EXPECT_EQ(flow->top(), signIn);

    // A completion may show the next screen before the flow is found empty.
    bool ran = false;
    // The screen leaves the flow within the call, but the completion and the closing of an empty
    // flow are looked at after settle(). If the flow closed as soon as its depth reached 0, the
    // success screen would be shown in a closed flow.
    signIn->dismiss([&] {
        ran = true;
        screens->presentSuccess(*flow, {});
    });
    EXPECT_EQ(flow->depth(), 0);
    settle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(flow->depth(), 1);
    EXPECT_FALSE(flowClosed);
    // No completion brings another screen this time, so the flow is found empty and closes.
    flow->top()->dismiss();
    settle();
    EXPECT_TRUE(flowClosed);
}

// An ending called on the top screen closes the whole flow, here two screens, and the starter then
// hears exactly one of the two outcomes.
TEST_F(Flow, TheStarterHearsCompletedOrCancelledOnlyAfterEveryScreenHasGone) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "completed" : "cancelled");
        Starter starter;
        flowClosed = false;
        // The flow is handed a function that closes its surroundings and calls `done` when that is
        // finished. Each round needs a new flow, because the one before has closed.
        flow = std::make_unique<ProfileFlow>([this](std::function<void()> done) {
            flowClosed = true;
            done();
        });
        ProfileFlowContext context;
        context.delegate = starter.delegate;
        screens->presentSignIn(*flow, context);
        // The context is passed on from the screen below, which is how the delegate reaches the
        // screen that ends the flow.
        screens->presentRegistration(*flow, flow->top()->flowContext());
        if (complete)
            flow->top()->dismissAndCompleteSignIn();
        else
            flow->top()->dismissAndCancelSignIn();
        EXPECT_TRUE(flowClosed);
        EXPECT_EQ(flow->depth(), 0);
        // `done` has already been called by now, yet the delegate must wait for settle(). A
        // starter may therefore react to the outcome without running inside the screen's own call.
        EXPECT_EQ(starter.completed + starter.cancelled, 0) << "never inside the call";
        settle();
        EXPECT_EQ(starter.completed, complete ? 1 : 0);
        EXPECT_EQ(starter.cancelled, complete ? 0 : 1);
    }
}

// An offered bridge comes first, whether the viewer registered or signed in. Without one, a
// registration leads to the welcome, and a sign-in closes the flow and reports it completed.
TEST_F(Flow, ASuccessGoesToTheStartersBridgeElseToTheWelcomeOrTheEnd) {
    struct Case {
        bool offersBridge;
        bool registered;
        const char* shown; // the screen on top afterwards, or "" for a closed flow
    };
    for (const Case& c :
         {Case{true, false, "LoginBridgeController"}, Case{true, true, "LoginBridgeController"},
          Case{false, true, "ProfileSuccessController"}, Case{false, false, ""}}) {
        SCOPED_TRACE(std::string(c.shown) + (c.registered ? " registered" : " signed in"));
        Starter starter;
        // The offer's function can be empty, as nobody answers the bridge in this test.
        if (c.offersBridge)
            starter.bridge = LoginBridgeOffer{[] {}};
        flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
        ProfileFlowContext context;
        context.delegate = starter.delegate;
        context.show = QStringLiteral("Harbour Lights");
        screens->presentSignIn(*flow, context);
        flow->top()->showBridgeScreenIfNeeded(c.registered);
        settle();
        if (*c.shown == '\0') {
            EXPECT_EQ(flow->depth(), 0);
            EXPECT_EQ(starter.completed, 1);
            continue;
        }
        ASSERT_TRUE(flow->top());
        // Qt's class name includes the namespace, so it is put in front of the short name from the
        // table.
        EXPECT_STREQ(flow->top()->metaObject()->className(), (std::string("ostrel::") + c.shown).c_str());
        // The flow's context reaches the next screen.
        EXPECT_EQ(flow->top()->show(), QStringLiteral("Harbour Lights"));
        EXPECT_EQ(flow->top()->signInDelegate(), starter.delegate);
    }
}

// The starter goes while the flow's context still carries its delegate. The ending must then close
// the flow as usual without reaching for the starter.
TEST_F(Flow, AStarterThatHasGoneIsToldNothing) {
    auto starter = std::make_unique<Starter>();
    ProfileFlowContext context;
    context.delegate = starter->delegate;
    screens->presentSignIn(*flow, context);
    starter.reset();
    flow->top()->dismissAndCompleteSignIn();
    settle();
    EXPECT_TRUE(flowClosed);
}

// One starter serves all four flows, so its counts add up: completed is 1 after Start Watching and
// still 1 after the bridge's Yes, and cancelled becomes 1 with the first Skip.
TEST_F(Flow, SuccessAndBridgeEndings) {
    // Start Watching completes; a second tap while closing completes nothing more.
    Starter starter;
    ProfileFlowContext context;
    context.delegate = starter.delegate;
    screens->presentSuccess(*flow, context);
    auto* success = top<ProfileSuccessController>();
    ASSERT_TRUE(success);
    EXPECT_EQ(success->line1(), QStringLiteral("Welcome"));
    success->startWatching();
    // The second call comes before settle(), on a screen that is already closing, so the screen
    // object must outlive its own dismissal.
    success->startWatching();
    settle();
    EXPECT_EQ(starter.completed, 1);

    // The bridge's Yes closes everything and then starts the provider sign-in; its Skip after a
    // sign-in cancels, after a registration it shows the welcome.
    int selected = 0;
    flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
    // The last argument tells whether the viewer has just registered. Yes ignores the difference
    // in this test, while Skip below depends on it.
    screens->presentLoginBridge(*flow, context, LoginBridgeOffer{[&] { ++selected; }}, false);
    auto* bridge = top<LoginBridgeController>();
    bridge->yes();
    EXPECT_EQ(flow->depth(), 0);
    // The screens are gone before this, but the offer's function is expected to have run once the
    // events have been handled.
    settle();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(starter.completed, 1) << "the flow's own starter hears nothing of a yes";
    EXPECT_EQ(starter.cancelled, 0);

    flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
    screens->presentLoginBridge(*flow, context, LoginBridgeOffer{}, false);
    top<LoginBridgeController>()->skip();
    settle();
    EXPECT_EQ(starter.cancelled, 1);

    flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
    screens->presentLoginBridge(*flow, context, LoginBridgeOffer{}, true);
    top<LoginBridgeController>()->skip();
    EXPECT_TRUE(top<ProfileSuccessController>());
    // The welcome is put on top of the bridge, which stays beneath it: two screens, with nothing
    // dismissed.
    EXPECT_EQ(flow->depth(), 2);
    int navOptions = 0;
    // An event without the property yields an empty text and adds 0. The sum covers the events of
    // all the flows above, so another tap in this test may change it.
    for (const auto& e : mixpanel->events)
        navOptions += e.properties.value(QStringLiteral("Nav Option")).toString().isEmpty() ? 0 : 1;
    EXPECT_EQ(navOptions, 3);
}

TEST_F(Flow, ErrorScreenButtonsAnswerTheirPresenterAfterClosing) {
    // Stands in for the screen that presented the error. It notes which button was answered and
    // how deep the flow was at that moment.
    struct Recorder : ProfileScreen {
        using ProfileScreen::ProfileScreen;
        std::vector<int> answers;
        int depthSeen = -1;
        void errorButtonOne(ProfileErrorController&) override { record(1); }
        void errorButtonTwo(ProfileErrorController&) override { record(2); }
        void record(int button) {
            answers.push_back(button);
            depthSeen = flow()->depth();
        }
    };
    // The flow takes ownership of the recorder, so the test keeps a plain pointer, valid as long
    // as the recorder stays in the flow.
    flow->present(std::make_unique<Recorder>(*screens, ProfileFlowContext{}), QUrl(), false);
    auto* recorder = static_cast<Recorder*>(flow->top());
    const IdentityError error(IdentityErrorType::authenticationError, 500, IdentityErrorReason::unknown);
    // Try Again is button two and Cancel button one; each closes the screen first, once.
    screens->presentError(*flow, recorder, error, true);
    auto* errorScreen = top<ProfileErrorController>();
    errorScreen->tryAgain();
    // The screen has been closed by tryAgain() and must swallow this call: answers of {2, 1, 1}
    // would mean that it got through. The object must still exist here, as no events have been
    // handled in between.
    errorScreen->cancel();
    screens->presentError(*flow, recorder, error, true);
    top<ProfileErrorController>()->cancel();
    EXPECT_EQ(recorder->answers, (std::vector<int>{2, 1}));
    // A depth of 1 is the recorder alone, so the error screen had left before the answer came. A 2
    // would mean it was still open.
    EXPECT_EQ(recorder->depthSeen, 1);
    // The timeout screen's one button only closes it.
    screens->presentError(*flow, nullptr, std::nullopt, false);
    // There is no presenter to answer: the depth returns to 1 and the recorder still has its two
    // answers.
    top<ProfileErrorController>()->tryAgain();
    EXPECT_EQ(flow->depth(), 1);
    EXPECT_EQ(recorder->answers.size(), 2u);
}

// A declined e-mail address is the one reason here that takes Try Again away, although the screen
// is asked to offer it. No reason at all and a plain error share the generic title.
TEST_F(Flow, ErrorScreenTextsFollowTheFacebookReason) {
    struct Case {
        std::optional<FacebookLoginError::Kind> kind;
        QString title;
        bool tryAgain;
    };
    const QString generic = ostrel::Strings::text(QStringLiteral("Open-IDM-Error-Title"));
    for (const Case& c :
         {Case{std::nullopt, generic, true},
          Case{FacebookLoginError::Kind::emailDeclined,
               ostrel::Strings::text(QStringLiteral("Open-IDM-FB-Email-Declined-Error-Title")), false},
          Case{FacebookLoginError::Kind::accessDeclined, QStringLiteral("Declined"), true},
          Case{FacebookLoginError::Kind::error, generic, true}}) {
        // Stays empty when the case has no kind, which tests a screen shown without any error.
        std::optional<IdentityError> error;
        if (c.kind)
            error =
                IdentityError::facebookFailure(IdentityErrorType::other, FacebookLoginError{*c.kind, "text"});
        // The screen is built on its own, outside a flow and without a presenter, since its texts
        // depend on the error alone in these cases.
        ProfileErrorController screen(*screens, {}, nullptr, error, true);
        EXPECT_EQ(screen.title(), c.title);
        EXPECT_EQ(screen.showsTryAgain(), c.tryAgain);
    }
}

} // namespace
} // namespace ostrel::testing
