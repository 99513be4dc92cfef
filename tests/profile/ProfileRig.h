/*
 * Builds the profile screens on services that live in memory, so a test decides when and how each
 * outside answer comes. Sign-in and registration calls wait in a list until the test runs their
 * completions, and a Facebook log-in waits in the same way, while a graph request is answered at
 * once. Opened links, the stored e-mail and the closing of the flow are written to the fixture's
 * fields for the test to read. SetUp wires the services to those fields and then makes the screens
 * and the flow; settle runs the event loop where work is handed over through it.
 */
#pragma once

#include "ProfileErrorController.h"
#include "ProfileFlow.h"
#include "ProfileScreens.h"
#include "TrackerFixture.h"
#include "account/FacebookLogin.h"
#include "account/IdentityService.h"
#include "account/ManagerRig.h"
#include "platform/UrlOpener.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/UiServices.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrel::testing {

/// An identity service whose answers the test gives: every call is kept with its completion.
class ScriptedIdentity : public IdentityService {
public:
    // The settings stay at their defaults, as the overrides below only record their arguments and
    // never read them.
    ScriptedIdentity()
        : IdentityService([] { return IdentitySettings{}; }) {}
    // One recorded request. For the two Facebook kinds the email field holds the token and the
    // password is empty.
    struct Call {
        std::string kind;
        std::string email;
        std::string password;
        IdentityCompletion<ProfileUser> done;
    };
    // Oldest first. Answering does not remove an entry, so the size counts every request made and
    // the last entry is the one succeed and fail answer.
    std::vector<Call> calls;

    void signIn(const std::string& email, const std::string& password,
                IdentityCompletion<ProfileUser> done) override {
        calls.push_back({"signIn", email, password, std::move(done)});
    }
    void registerAndSignIn(const std::string& email, const std::string& password,
                           IdentityCompletion<ProfileUser> done) override {
        calls.push_back({"register", email, password, std::move(done)});
    }
    void signInWithFacebook(const std::string& token, bool registration,
                            IdentityCompletion<ProfileUser> done) override {
        // The registration flag is kept in the kind: true gives "facebookRegister", false gives
        // "facebookSignIn".
        calls.push_back({registration ? "facebookRegister" : "facebookSignIn", token, {}, std::move(done)});
    }
    /// Answers the latest call.
    void succeed(const std::string& email = "viewer@ostrel.test") {
        // Needs at least one recorded call, since back() on an empty vector is undefined. The
        // completion runs inside this call, before succeed returns.
        ProfileUser user;
        user.email = email;
        user.userName = email;
        user.userId = "user-1";
        user.token = "token-1";
        calls.back().done(user);
    }
    // Only the reason and the code vary; the type and the message are fixed. Passing std::nullopt
    // gives an error without a code. Like succeed, it needs a recorded call.
    void fail(IdentityErrorReason reason, std::optional<std::int64_t> code = 500) {
        calls.back().done(
            IdentityError(IdentityErrorType::authenticationError, code, reason, "Service said no"));
    }
};

/// A Facebook log-in whose page answers as the test says.
class ScriptedFacebook : public FacebookFacility {
public:
    // Empty until a log-in starts, and replaced by the next one; the test runs it to end the
    // log-in.
    std::function<void(std::optional<std::string>, std::optional<FacebookLoginResult>)> pendingLogIn;
    void logOutIfSignedIn() override {}
    void
    logIn(const std::vector<std::string>&,
          std::function<void(std::optional<std::string>, std::optional<FacebookLoginResult>)> done) override {
        pendingLogIn = std::move(done);
    }
    void graph(const std::string&, const std::string&,
               std::function<void(std::optional<std::string>, std::optional<Json>)> done) override {
        // Replies within the call and with the same person whatever was asked, so a test need not
        // answer this step.
        done(std::nullopt, Json{{"email", "fan@ostrel.test"}, {"id", "1"}, {"name", "Fan"}});
    }
};

/// The profile screens over a scripted identity service, a manual clock and a recording tracker.
struct ProfileRig : TrackerFixture {
    // The manager, the services and the recorded values are declared before screens and flow, so
    // they are destroyed after the objects that point to them.
    ManagerRig manager;
    UiServices ui;
    ScriptedIdentity identity;
    // Not owned: it points to the facility handed out last, whose owner is whoever received it,
    // and is null until one is asked for.
    ScriptedFacebook* facebook = nullptr;
    std::optional<QString> storedEmail;
    std::vector<QUrl> opened;
    bool invitationShown = false;
    std::unique_ptr<ProfileScreens> screens;
    std::unique_ptr<ProfileFlow> flow;
    bool flowClosed = false;

    // Notes the address and reports success, so no browser is started by a test.
    struct Opener final : UrlOpener {
        std::vector<QUrl>* opened;
        Result<void> open(const QUrl& url) override {
            opened->push_back(url);
            return {};
        }
    } opener;

    void SetUp() override {
        TrackerFixture::SetUp();
        // Comes before the screens exist, because the opener has no list to write to until this is
        // set.
        opener.opened = &opened;
        ProfileServices s;
        s.identity = &identity;
        s.tracker = &tracker;
        s.modals = &ui.modals();
        s.manager = &manager.manager;
        s.clock = &manager.clock;
        s.urlOpener = &opener;
        // Called for the settings rather than given them, so each call builds a new copy with the
        // same values.
        s.settings = [] {
            ProfileSettings settings;
            settings.termsConditions = QUrl(QStringLiteral("http://legal.test/terms"));
            settings.privacyPolicy = QUrl(QStringLiteral("http://legal.test/privacy"));
            settings.videoServices = QUrl(QStringLiteral("http://legal.test/video"));
            settings.resetPassword = QUrl(QStringLiteral("http://legal.test/reset"));
            settings.facebookDeclinedErrorTitle = QStringLiteral("Declined");
            settings.facebookDeclinedErrorDescription = QStringLiteral("We need your e-mail");
            settings.successLines = {QStringLiteral("Welcome"), QStringLiteral("Ready"),
                                     QStringLiteral("Enjoy")};
            settings.initialCreditBalance = 25;
            return settings;
        };
        s.identityEmail = [this] { return storedEmail; };
        s.setIdentityEmail = [this](const QString& email) { storedEmail = email; };
        s.facebook = [this](FacebookLoginPagePrompt) -> std::unique_ptr<FacebookFacility> {
            auto f = std::make_unique<ScriptedFacebook>();
            // The raw pointer is taken before the ownership is passed on, which leaves the test a
            // way to reach pendingLogIn.
            facebook = f.get();
            return f;
        };
        s.favoritesInvitationShown = [this] { invitationShown = true; };
        screens = std::make_unique<ProfileScreens>(std::move(s));
        flow = std::make_unique<ProfileFlow>([this](std::function<void()> done) {
            flowClosed = true;
            if (done)
                done();
        });
    }
    void TearDown() override {
        // The flow goes first, then any modals still up. The last turns of the event loop run
        // while the fixture's fields still exist, because the queued work may refer to them.
        flow.reset();
        ui.modals().dismissAll();
        settle();
    }
    /// Runs the turns the flow hands its completions and notices over.
    static void settle() {
        // Handling one event may queue another, so several rounds are run. None of them waits for
        // a timer that is not yet due.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Null when the flow's top screen is of another class, so it also serves to check which screen
    // is showing.
    template <typename T> T* top() const { return qobject_cast<T*>(flow->top()); }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : mixpanel->events)
            names.push_back(e.event.toStdString());
        return names;
    }
    /// An event of that name, or an error event with that description, was sent.
    bool sent(const std::string& name) const {
        // A missing property reads as an empty text. With the name "Service said no", any event
        // carrying that as its error description matches, whatever the event itself is called.
        for (const auto& e : mixpanel->events)
            if (e.event.toStdString() == name ||
                e.properties.value(QStringLiteral("Error Description")).toString().toStdString() == name)
                return true;
        return false;
    }
    /// A starter that counts how the flow ended.
    struct Starter {
        int completed = 0;
        int cancelled = 0;
        // Read each time the delegate is asked, so a test can set it after construction; left
        // empty, no offer is returned.
        std::optional<LoginBridgeOffer> bridge;
        std::shared_ptr<ProfileFlowDelegate> delegate = std::make_shared<ProfileFlowDelegate>();
        Starter() {
            delegate->didCompleteSignIn = [this] { ++completed; };
            delegate->didCancelSignIn = [this] { ++cancelled; };
            delegate->bridgeScreen = [this](bool) { return bridge; };
        }
    };
};

} // namespace ostrel::testing
