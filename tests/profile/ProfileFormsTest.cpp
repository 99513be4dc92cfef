// The sign-in, registration and Facebook sign-up screens against a scripted identity service:
// what is checked before anything is sent, what each answer shows, the timeout, and the ways
// between the screens.

#include "FacebookSignUpController.h"
#include "ProfileRegistrationController.h"
#include "ProfileRig.h"
#include "ProfileSignInController.h"
#include "ProfileSuccessController.h"
#include "support/LogCapture.h"
#include "ui/text/Strings.h"

namespace ostrel::testing {
namespace {

// Each test plays the viewer by calling the controllers directly: it opens a screen on `flow`,
// sets the fields, submits, then answers the request itself through `identity`. Requests gather in
// order in `identity.calls`, so a test can prove that a tap sent nothing or sent one request. Time
// moves when a test advances `manager.clock`, and `settle()` comes before checks on work that
// finishes later, such as a screen closing. Results are read from the flow's depth and top screen,
// the form's error state, the events sent and the counts in `starter`. Expected messages are
// looked up by key, so rewording a string breaks no test.
QString text(const char* key) {
    return ostrel::Strings::text(QString::fromLatin1(key));
}

struct Forms : ProfileRig {
    // Shared by every flow a test opens, so its counts run on when `flow` is replaced: a test that
    // closes two flows reads the sum of both.
    Starter starter;
    // The two flags decide what the sign-up link does later: with neither, or with `tokenExpiry`,
    // registration opens over this screen; with `valueProp` it takes this screen's place.
    ProfileSignInController* openSignIn(bool tokenExpiry = false, bool valueProp = false) {
        ProfileFlowContext context;
        context.delegate = starter.delegate;
        screens->presentSignIn(*flow, context, tokenExpiry, valueProp);
        return top<ProfileSignInController>();
    }
    ProfileRegistrationController* openRegistration() {
        ProfileFlowContext context;
        context.delegate = starter.delegate;
        screens->presentRegistration(*flow, context);
        return top<ProfileRegistrationController>();
    }
    // Ends editing on each field, which runs the checks made while editing. Tests that want the
    // submit's own checks call the setters alone.
    static void fill(ProfileForm& form, const QString& email, const QString& password) {
        form.setEmail(email);
        form.endEditing(QStringLiteral("email"));
        form.setPassword(password);
        form.endEditing(QStringLiteral("password"));
    }
    /// The Facebook page answers with a token that shares the e-mail address.
    void facebookPageAnswers() {
        // The log-in request has to be waiting before it can be answered. A failed ASSERT leaves
        // this helper alone; the calling test goes on.
        settle();
        ASSERT_TRUE(facebook && facebook->pendingLogIn);
        // The callback is taken out before it runs, so it cannot be answered twice, and a log-in
        // it might start would not be wiped afterwards. The empty first argument means no error.
        std::exchange(facebook->pendingLogIn,
                      nullptr)(std::nullopt, FacebookLoginResult{"fb-token", {"email", "public_profile"}});
        settle();
    }
};

// Each case spoils one field and keeps the other good, so an error under the wrong field fails the
// test too. Editing is not ended here: the messages come from the submit itself.
TEST_F(Forms, BadInputShowsAMessageUnderItsFieldAndSendsNothing) {
    struct Case {
        const char* what;
        QString email;
        QString password;
        bool emailError;
        const char* passwordKey; // the expected password line, or none
    };
    // The valid halves, paired with the bad value of the other field.
    const QString good = QStringLiteral("viewer@ostrel.test");
    const QString pass = QStringLiteral("ostrel-demo");
    // The password cases split by message: a wrong length gives one key, a character that is not
    // allowed gives the other. Fifty characters fail here although the check at the end of editing
    // lets them pass.
    const std::vector<Case> cases{
        {"no e-mail", {}, pass, true, nullptr},
        {"not an address", QStringLiteral("viewer at ostrel"), pass, true, nullptr},
        {"ten thousand characters pasted", QString(10'000, QLatin1Char('a')) + QStringLiteral("@ostrel.test"),
         pass, true, nullptr},
        {"a control character", QStringLiteral("viewer\u0007@ostrel.test"), pass, true, nullptr},
        {"right-to-left text", QStringLiteral("\u05d0\u05d1\u05d2 \u05d3@ostrel.test"), pass, true, nullptr},
        {"no password", good, {}, false, "Open-IDM-Password-Error"},
        {"four characters", good, QStringLiteral("abcd"), false, "Open-IDM-Password-Error"},
        {"fifty characters", good, QString(50, QLatin1Char('x')), false, "Open-IDM-Password-Error"},
        {"ten thousand characters", good, QString(10'000, QLatin1Char('x')), false,
         "Open-IDM-Password-Error"},
        {"a space at the end", good, QStringLiteral("ostrel-demo "), false,
         "Open-IDM-Invalid-Chars-Password-Error"},
        {"outside ASCII", good, QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c1"), false,
         "Open-IDM-Invalid-Chars-Password-Error"},
        {"right-to-left password", good, QStringLiteral("\u05d0\u05d1\u05d2\u05d3\u05d4\u05d5"), false,
         "Open-IDM-Invalid-Chars-Password-Error"},
        {"a tab", good, QStringLiteral("ostrel\tdemo"), false, "Open-IDM-Invalid-Chars-Password-Error"},
    };
    // Both screens must apply the same rules, so the 13 cases run twice, 26 passes in all.
    for (bool registration : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (registration ? " (registration)" : " (sign-in)"));
            // A new flow for each pass keeps the depth at one screen, which is what the last check
            // counts on. The closing callback calls `done` at once, so no animation is waited for.
            flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
            // The cast gives both branches one type; the shared checks below then work through the
            // base form, while the submit differs by screen and needs the cast back.
            ProfileForm* form = registration ? static_cast<ProfileForm*>(openRegistration()) : openSignIn();
            form->setEmail(c.email);
            form->setPassword(c.password);
            if (registration)
                static_cast<ProfileRegistrationController*>(form)->registerAccount();
            else
                static_cast<ProfileSignInController*>(form)->signIn();
            // The list is not cleared between passes, so a request sent by an earlier case would
            // fail the later ones as well.
            EXPECT_TRUE(identity.calls.empty());
            // The message line and the field's error mark are separate states. They agree here,
            // but refused credentials mark the password field without a line under it.
            EXPECT_EQ(form->emailErrorShown(), c.emailError);
            EXPECT_EQ(form->emailFieldError(), c.emailError);
            EXPECT_EQ(form->passwordErrorShown(), c.passwordKey != nullptr);
            if (c.passwordKey) {
                EXPECT_EQ(form->passwordError(), text(c.passwordKey));
            }
            EXPECT_EQ(flow->depth(), 1) << "no error screen";
        }
    }
}

// The address loses its outer white space but keeps its capitals, unlike registration, which
// lower-cases it. The password is sent untouched, so a space at its start must be refused rather
// than cut off.
TEST_F(Forms, SignInSendsTheTrimmedAddressAndThePasswordAsTyped) {
    auto* signIn = openSignIn();
    signIn->setEmail(QStringLiteral("  Viewer@Ostrel.test \n"));
    signIn->setPassword(QStringLiteral(" ostrel-demo"));
    signIn->signIn();
    EXPECT_EQ(signIn->passwordError(), text("Open-IDM-Invalid-Chars-Password-Error"))
        << "a space at the start";
    signIn->setPassword(QStringLiteral("Ostrel-Demo"));
    signIn->signIn();
    // One request after two submits: the first, with the leading space, stopped at the form.
    ASSERT_EQ(identity.calls.size(), 1u);
    EXPECT_EQ(identity.calls[0].email, "Viewer@Ostrel.test");
    EXPECT_EQ(identity.calls[0].password, "Ostrel-Demo");
    identity.succeed("viewer@ostrel.test");
    settle();
    EXPECT_EQ(starter.completed, 1);
    // The address stored is the one the service answered with, in lower case, not the one typed.
    EXPECT_EQ(storedEmail, QStringLiteral("viewer@ostrel.test"));
    EXPECT_TRUE(manager.manager.isProfileUserSignedIn());
    // The same success handling serves registration, so the test also makes sure that a plain
    // sign-in is not reported as one.
    EXPECT_TRUE(sent("Ostrel Authentication Success"));
    EXPECT_FALSE(sent("Registration Success"));
}

TEST_F(Forms, EndOfEditingChecksLengthsOnlyAndTheButtonFollowsTheAddress) {
    // Set before the screen opens, because the form takes its first address from here. The spaces
    // show that the stored address is trimmed as well.
    storedEmail = QStringLiteral(" fan@ostrel.test ");
    auto* signIn = openSignIn();
    EXPECT_EQ(signIn->email(), QStringLiteral("fan@ostrel.test")) << "the last address, checked at once";
    EXPECT_TRUE(signIn->submitEnabled());
    // Empty fields raise no error when editing ends, so tabbing through the form stays quiet;
    // submitting the same empty address does show one.
    fill(*signIn, QString(), QString());
    EXPECT_FALSE(signIn->emailErrorShown()) << "an empty field counts as valid";
    EXPECT_TRUE(signIn->submitEnabled());
    // The upper length limit is left to the submit: these fifty characters pass here and are
    // refused in the table of bad input above.
    fill(*signIn, QStringLiteral("fan@ostrel.test"), QString(50, QLatin1Char('x')));
    EXPECT_FALSE(signIn->passwordErrorShown()) << "fifty characters pass while editing";
    // Too short is caught already at the end of editing, yet the button stays on, since it follows
    // the address alone.
    fill(*signIn, QStringLiteral("fan@ostrel.test"), QStringLiteral("abcd"));
    EXPECT_TRUE(signIn->passwordErrorShown());
    EXPECT_TRUE(signIn->submitEnabled()) << "the password plays no part";
    EXPECT_TRUE(sent("Invalid Password"));
    fill(*signIn, QStringLiteral("fan@"), QStringLiteral("abcdef"));
    EXPECT_FALSE(signIn->submitEnabled());
    EXPECT_TRUE(signIn->emailErrorShown());
}

// The wait is 20 s from the latest submit. With submits at 0 s and 15 s, the form is still showing
// at 25 s, and the timeout screen is up at 35 s.
TEST_F(Forms, ATimedOutSignInShowsTheTimeoutScreenAndALateAnswerClosesItFirst) {
    auto* signIn = openSignIn();
    fill(*signIn, QStringLiteral("viewer@ostrel.test"), QStringLiteral("ostrel-demo"));
    signIn->signIn();
    manager.clock.advance(15'000);
    // A second submit replaces the first timer: nothing fires at the first one's 20 s.
    signIn->signIn();
    // Now at 25 s, 5 s past the point where the first timer would have fired, but 10 s into the
    // second wait.
    manager.clock.advance(10'000);
    EXPECT_EQ(flow->depth(), 1);
    manager.clock.advance(10'000);
    ASSERT_TRUE(top<ProfileErrorController>());
    // A timeout has one button because its request may still be answered; other failures offer Try
    // Again and Cancel.
    EXPECT_FALSE(top<ProfileErrorController>()->twoButtons());
    EXPECT_TRUE(sent("Sign In Timeout"));

    // The answer after the timeout: the timeout screen goes, then the success is handled once.
    identity.succeed();
    settle();
    EXPECT_EQ(flow->depth(), 0);
    EXPECT_EQ(starter.completed, 1);
    // Answers the older of the two requests after the flow has closed. Its callback must cope with
    // a screen that is gone and open no error.
    identity.calls.front().done(
        IdentityError(IdentityErrorType::authenticationError, 500, IdentityErrorReason::unknown));
    settle();
    EXPECT_EQ(flow->depth(), 0) << "the first attempt's answer finds a closed screen";
}

// The request outlives its timeout screen. When the refusal comes, that screen has to close before
// the form can show the error, hence the `settle()` before the checks.
TEST_F(Forms, ALateFailureReplacesTheTimeoutScreenWithItsOwn) {
    auto* signIn = openSignIn();
    fill(*signIn, QStringLiteral("viewer@ostrel.test"), QStringLiteral("wrong-password"));
    signIn->signIn();
    manager.clock.advance(20'000);
    ASSERT_TRUE(top<ProfileErrorController>());
    identity.fail(IdentityErrorReason::unauthorized, 401);
    settle();
    EXPECT_EQ(flow->top(), signIn);
    // The message stands under the address and the password field is marked without text, so the
    // viewer is not told which of the two was wrong.
    EXPECT_EQ(signIn->emailError(), text("Open-IDM-Error-Incorrect-Credentials"));
    EXPECT_TRUE(signIn->passwordFieldError());
    EXPECT_FALSE(signIn->passwordErrorShown());
    EXPECT_FALSE(signIn->signInTimerRunning());
}

// One form goes through three kinds of answer in turn, which also shows that a failed attempt
// leaves it ready to submit again.
TEST_F(Forms, SignInFailuresByReason) {
    auto* signIn = openSignIn();
    fill(*signIn, QStringLiteral("viewer@ostrel.test"), QStringLiteral("ostrel-demo"));

    signIn->signIn();
    identity.fail(IdentityErrorReason::emailNotUnique, 403);
    // A duplicate address is told by an alert on the modal stack, not by a screen in the flow, so
    // the flow's depth stays at one.
    EXPECT_EQ(ui.modals().depth(), 1) << "the duplicate address alert";
    EXPECT_EQ(flow->depth(), 1);
    ui.modals().dismissAll();

    // Any other failure: the two-button screen, whose Try Again sends what the fields hold now.
    signIn->signIn();
    identity.fail(IdentityErrorReason::forbidden, 403);
    ASSERT_TRUE(top<ProfileErrorController>());
    EXPECT_TRUE(top<ProfileErrorController>()->twoButtons());
    // Changed while the error screen is up: a retry that replayed the failed request would send
    // the old password.
    signIn->setPassword(QStringLiteral("second-try"));
    top<ProfileErrorController>()->tryAgain();
    // The duplicate address, the forbidden answer and the retry make three; the count must stay
    // there after Cancel.
    ASSERT_EQ(identity.calls.size(), 3u);
    EXPECT_EQ(identity.calls.back().password, "second-try");
    identity.fail(IdentityErrorReason::unknown);
    top<ProfileErrorController>()->cancel();
    EXPECT_EQ(identity.calls.size(), 3u) << "Cancel sends nothing";
    EXPECT_EQ(flow->top(), signIn);
}

// What the link does depends on how the sign-in was opened. The wrong choice would pile up sign-in
// and registration screens as the viewer goes back and forth between them.
TEST_F(Forms, TheSignUpLinkOpensRegistrationOrGoesBackToIt) {
    // With neither flag: registration over the sign-in screen.
    auto* signIn = openSignIn();
    signIn->tapSignUp();
    EXPECT_TRUE(top<ProfileRegistrationController>());
    EXPECT_EQ(flow->depth(), 2);
    // From registration's sign-in link, Sign Up goes back to the registration beneath.
    top<ProfileRegistrationController>()->tapSignIn();
    // The flow now holds sign-in, registration and this second sign-in. Its sign-up link drops the
    // third screen, so the depth goes from three to two instead of growing to four.
    auto* second = top<ProfileSignInController>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->origin(), analytics::Referrer::Registration);
    // Closing a screen takes effect later, so `settle()` is needed here, while the screen opened
    // by the first tap could be checked at once.
    second->tapSignUp();
    settle();
    EXPECT_EQ(flow->depth(), 2);
    EXPECT_TRUE(top<ProfileRegistrationController>());

    // Opened for an expired session: registration over it, and its sign-in link comes back.
    flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
    // The expired-session flag keeps the first sign-in screen beneath, and registration's link
    // uncovers it: depth one shows that no second sign-in was added.
    openSignIn(true)->tapSignUp();
    top<ProfileRegistrationController>()->tapSignIn();
    settle();
    EXPECT_EQ(flow->depth(), 1);
    EXPECT_TRUE(top<ProfileSignInController>());

    // Opened from the landing page: registration takes the sign-in screen's place.
    flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
    openSignIn(false, true)->tapSignUp();
    settle();
    EXPECT_EQ(flow->depth(), 1);
    EXPECT_TRUE(top<ProfileRegistrationController>());
    // The first screen is gone, so the new one must have been handed its delegate, or the starter
    // would not hear how the flow ended.
    EXPECT_EQ(top<ProfileRegistrationController>()->signInDelegate(), starter.delegate);
}

TEST_F(Forms, CloseAndTheResetLink) {
    auto* signIn = openSignIn();
    signIn->tapForgotPassword();
    // Comparing the whole list also proves that the link was opened once.
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("http://legal.test/reset"))});
    signIn->close();
    settle();
    EXPECT_TRUE(flowClosed);
    // The sum catches a report of either kind. As it is zero, the single cancellation below can
    // come from registration alone.
    EXPECT_EQ(starter.completed + starter.cancelled, 0) << "closing the sign-in tells nobody";

    flow = std::make_unique<ProfileFlow>([](std::function<void()> done) { done(); });
    openRegistration()->close();
    settle();
    EXPECT_EQ(starter.cancelled, 1) << "closing registration cancels";
}

// The submit button needs a valid address, a password and the ticked box together. The half-second
// spinner and the guard against a second request are checked on the same form.
TEST_F(Forms, RegistrationNeedsBothFieldsAndTheBoxAndSendsTheAddressLowerCased) {
    auto* registration = openRegistration();
    EXPECT_FALSE(registration->submitEnabled());
    fill(*registration, QStringLiteral(" New.Viewer@Ostrel.Test "), QStringLiteral("secret-1"));
    EXPECT_FALSE(registration->submitEnabled());
    registration->acceptTermsOfUse();
    EXPECT_TRUE(registration->submitEnabled());
    // The call toggles the box, so this second one unticks it and the third makes the form ready
    // again.
    registration->acceptTermsOfUse();
    EXPECT_FALSE(registration->submitEnabled()) << "unticking always turns it off";
    registration->acceptTermsOfUse();

    registration->registerAccount();
    ASSERT_EQ(identity.calls.size(), 1u);
    EXPECT_EQ(identity.calls[0].email, "new.viewer@ostrel.test");
    // No spinner within half a second; then one, and taps start nothing while it waits.
    manager.clock.advance(499);
    EXPECT_FALSE(registration->busy());
    // Submitted again before the spinner shows: the running request, not the spinner, has to block
    // it. The spinner still comes 1 ms later, at 500 ms, so this tap did not restart the delay.
    registration->registerAccount();
    manager.clock.advance(1);
    EXPECT_TRUE(registration->busy());
    registration->registerAccount();
    registration->registerWithFacebook();
    EXPECT_EQ(identity.calls.size(), 1u);
    // The answer takes the spinner down and opens the welcome in the same call, so both are
    // checked without `settle()`.
    identity.succeed("new.viewer@ostrel.test");
    EXPECT_FALSE(registration->busy());
    EXPECT_TRUE(top<ProfileSuccessController>()) << "a registration ends on the welcome";
    EXPECT_TRUE(sent("Registration Success"));
    EXPECT_EQ(storedEmail, QStringLiteral("new.viewer@ostrel.test"));
}

// All the answers go to one form, and the ticked box outlasts the first two failures: the submits
// that follow go out without ticking it again.
TEST_F(Forms, RegistrationFailuresByReasonAndTheErrorScreensButtons) {
    auto* registration = openRegistration();
    fill(*registration, QStringLiteral("viewer@ostrel.test"), QStringLiteral("secret-1"));
    registration->acceptTermsOfUse();

    // Created before the submit, so that the failure's log line falls within the capture.
    LogCapture log;
    registration->registerAccount();
    identity.fail(IdentityErrorReason::emailNotUnique, 403);
    EXPECT_EQ(ui.modals().depth(), 1);
    ui.modals().dismissAll();
    // The line names the type and the reason by their cases, then the message.
    EXPECT_TRUE(log.contains("Registration Error: authenticationError emailNotUnique Service said no"));
    // A Facebook failure carries its own kind, which the log text nests in brackets after the
    // reason.
    EXPECT_EQ(IdentityError::facebookFailure(IdentityErrorType::registrationError,
                                             {FacebookLoginError::Kind::emailDeclined, {}})
                  .caseNames(),
              "registrationError facebook(emailDeclined)");

    registration->registerAccount();
    // The form's own length check let this password through. When the service finds it too short,
    // the viewer sees the same message in the same place.
    identity.fail(IdentityErrorReason::passwordToShort, 403);
    EXPECT_EQ(registration->passwordError(), text("Open-IDM-Password-Error"));

    // Cancel on the error screen draws the box unticked and unticks it: the next tap ticks it.
    registration->registerAccount();
    // 600 ms is past the half-second delay, so the spinner is up when the failure arrives and has
    // to be taken down.
    manager.clock.advance(600);
    identity.fail(IdentityErrorReason::unknown);
    EXPECT_FALSE(registration->busy()) << "no spinner outlives its request";
    ASSERT_TRUE(top<ProfileErrorController>());
    top<ProfileErrorController>()->cancel();
    // The drawn box and the state behind it must change together; if only the drawing were reset,
    // the next tap would untick a box that looks empty.
    EXPECT_FALSE(registration->boxChecked());
    EXPECT_FALSE(registration->submitEnabled());
    registration->acceptTermsOfUse();
    EXPECT_TRUE(registration->boxChecked());
    EXPECT_TRUE(registration->submitEnabled());

    // Try Again repeats the e-mail registration.
    registration->registerAccount();
    identity.fail(IdentityErrorReason::unknown);
    top<ProfileErrorController>()->tryAgain();
    // Five requests: the duplicate address, the short password, the two unknown failures and this
    // retry.
    EXPECT_EQ(identity.calls.size(), 5u);
    EXPECT_EQ(identity.calls.back().kind, "register");
}

// Facebook's answer alone creates no profile. The address comes from the Facebook account, and the
// request waits until the terms are accepted.
TEST_F(Forms, FacebookRegistrationAsksForTheTermsAndEndsOnTheWelcome) {
    auto* registration = openRegistration();
    registration->registerWithFacebook();
    facebookPageAnswers();
    auto* terms = top<FacebookSignUpController>();
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->statusEmail(), QStringLiteral("fan@ostrel.test"));
    EXPECT_FALSE(terms->statusBefore().isEmpty());
    terms->continueRegistration();
    EXPECT_TRUE(identity.calls.empty()) << "Continue waits for the box";
    terms->acceptTermsOfUse();
    terms->continueRegistration();
    // A double tap on Continue: the second call must not send another registration.
    terms->continueRegistration();
    ASSERT_EQ(identity.calls.size(), 1u);
    EXPECT_EQ(identity.calls[0].kind, "facebookRegister");
    identity.succeed("fan@ostrel.test");
    EXPECT_TRUE(top<ProfileSuccessController>());
    EXPECT_TRUE(sent("Registration Success"));
}

// The terms screen holds an unfinished log-in, so each way of leaving it has to end that log-in. A
// viewer's own cancellation is no failure: no error screen and no failure event.
TEST_F(Forms, LeavingTheTermsScreenCancelsQuietlyOnce) {
    auto* registration = openRegistration();
    registration->registerWithFacebook();
    facebookPageAnswers();
    auto* terms = top<FacebookSignUpController>();
    ASSERT_TRUE(terms);
    terms->back();
    settle();
    EXPECT_EQ(flow->top(), registration) << "a cancelled Facebook log-in returns quietly to the form";
    EXPECT_EQ(flow->depth(), 1);
    EXPECT_TRUE(identity.calls.empty());
    EXPECT_FALSE(sent("Registration Failure"));

    // The sign-in link covers the screen, which cancels its log-in; Continue then completes nothing.
    registration->registerWithFacebook();
    facebookPageAnswers();
    // Fetched anew, since this second log-in opened its own terms screen and the first one has
    // closed.
    terms = top<FacebookSignUpController>();
    terms->acceptTermsOfUse();
    terms->tapSignIn();
    EXPECT_TRUE(top<ProfileSignInController>());
    EXPECT_FALSE(terms->promisePending());
    // Called on the covered screen on purpose: its promise is already settled, so even an accepted
    // box must not lead to a request.
    terms->continueRegistration();
    settle();
    EXPECT_TRUE(identity.calls.empty());
}

// One Facebook log-in can cross two screens and two requests. The sign-in screen that began it
// stays beneath the terms and must receive the final failure.
TEST_F(Forms, AFailureAfterContinueReachesTheSignInScreenThatStartedIt) {
    auto* signIn = openSignIn();
    signIn->signInWithFacebook();
    facebookPageAnswers();
    // No profile for this Facebook account yet: the log-in turns to a registration with the terms.
    ASSERT_EQ(identity.calls.size(), 1u);
    EXPECT_EQ(identity.calls[0].kind, "facebookSignIn");
    identity.fail(IdentityErrorReason::userDoesNotExist, 404);
    settle();
    auto* terms = top<FacebookSignUpController>();
    ASSERT_TRUE(terms);
    // The form remembers that this log-in has become a registration.
    EXPECT_TRUE(signIn->mustRegisterUser());
    terms->acceptTermsOfUse();
    terms->continueRegistration();
    ASSERT_EQ(identity.calls.size(), 2u);
    identity.fail(IdentityErrorReason::unknown);
    settle();
    // The terms screen closes and the sign-in screen shows the error.
    ASSERT_EQ(flow->depth(), 2);
    // Depth two is the sign-in screen and the error over it; had the terms screen stayed, there
    // would be three.
    EXPECT_EQ(flow->at(0), signIn);
    EXPECT_TRUE(top<ProfileErrorController>());
}

} // namespace
} // namespace ostrel::testing
