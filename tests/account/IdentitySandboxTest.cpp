/*
 * Drives the identity service, the authentication manager and the profile view models over HTTP
 * against a sandbox process, then checks the results, the keychain and the sandbox's journal of
 * requests. The Identity fixture wires these parts together and turns the service's callbacks into
 * results a test can wait for. The sandbox is shared, so tests note the journal's length before
 * they act and register accounts under addresses made from the current time. The pass episode
 * order is checked apart from the sandbox, with a service whose answers the test gives by hand.
 */
#include "FakeProviderLibrary.h"
#include "ManagerRig.h"
#include "account/AuthenticationManager.h"
#include "account/HttpFacebookFacility.h"
#include "account/IdentityService.h"
#include "account/ProfileViewModels.h"
#include "account/ProviderRequestQueue.h"
#include "platform/Clock.h"
#include "platform/Keychain.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrel {
namespace {

using testing::JournalEntry;
using testing::SandboxProcess;
using testing::waitExactly;
using testing::waitUntil;

SandboxProcess& sandbox() {
    return SandboxProcess::shared();
}

// The base URLs end in a slash because paths are appended to them: amUrl ending in "/identity/am/"
// leads to "/identity/am/json/ostrel/authenticate" for this realm.
IdentitySettings sandboxSettings() {
    const std::string origin = sandbox().origin();
    IdentitySettings s;
    s.amUrl = origin + "/identity/am/";
    s.amRealm = "ostrel";
    s.idmUrl = origin + "/identity/idm/";
    s.igUrl = origin + "/identity/ig/";
    s.registrationCredential = "pendragon";
    return s;
}

/// Answers the Facebook dialog with a fixed account, or closes it.
struct Dialog {
    std::optional<FacebookCredentials> answer;
    // The prompt keeps a pointer to this Dialog, which must therefore outlive the facility using
    // it. The answer is read when the dialog is asked, so a test can change it between two
    // sign-ins. It replies before returning.
    HttpFacebookFacility::Prompt prompt() {
        return [this](std::function<void(std::optional<FacebookCredentials>)> done) { done(answer); };
    }
};

// A sign-up screen that finishes at once without an error and counts how often it was shown.
struct SignUpScreen : FacebookSignUpHandler {
    int presented = 0;
    std::optional<bool> mustRegister;
    void presentFacebookSignUp(const std::string&,
                               std::function<void(std::optional<IdentityError>)> done) override {
        ++presented;
        done(std::nullopt);
    }
    void setMustRegisterUser(bool must) override { mustRegister = must; }
};

// The order of the members matters: later ones hold references to earlier ones, as the manager
// does to the library, queue, store and service. They are built from top to bottom and destroyed
// in reverse, so a user goes before what it uses.
struct Identity : ::testing::Test {
    IdentitySettings settings = sandboxSettings();
    // The settings are fetched through this callback and not fixed at construction, so a test that
    // edits the settings member changes what later calls see.
    IdentityService service{[this] { return settings; }};
    FakeLibrary library;
    ManualClock clock;
    ProviderRequestQueue queue{library, clock};
    MemoryKeychain keychain;
    ProfileUserStore store{keychain};
    AuthenticationManager manager{library, queue, store, &service};
    Dialog dialog{FacebookCredentials{"fan@ostrel.test", "ostrel-demo", true}};
    HttpFacebookFacility facebook{sandbox().origin() + "/identity/facebook/", dialog.prompt()};
    SignUpScreen signUpScreen;

    // A fatal failure here keeps the test body from running without a sandbox.
    void SetUp() override { ASSERT_TRUE(sandbox().ok()); }

    // Starts a call and runs the wait until its completion has stored a result. T cannot be
    // deduced from a lambda, so callers name it. If no answer comes, the test is marked failed and
    // an error of type other is returned, which leaves the caller something to read.
    template <typename T> IdentityResult<T> wait(std::function<void(IdentityCompletion<T>)> start) {
        std::optional<IdentityResult<T>> out;
        start([&](IdentityResult<T> r) { out.emplace(std::move(r)); });
        EXPECT_TRUE(waitUntil([&] { return out.has_value(); }));
        return out ? *out : IdentityResult<T>(IdentityError(IdentityErrorType::other));
    }
    IdentityResult<ProfileUser> signIn(const std::string& email, const std::string& password) {
        return wait<ProfileUser>([&](auto done) { service.signIn(email, password, done); });
    }
    std::size_t journalLines() const { return sandbox().journal().size(); }
};

TEST_F(Identity, SignInThroughTheViewModelStoresTheUserInTheKeychainOnly) {
    ProfileSignInViewModel model(service, manager);
    QSignalSpy succeeded(&model, &ProfileViewModel::didAuthenticateUser);
    model.signIn("viewer@ostrel.test", "ostrel-demo");
    ASSERT_TRUE(waitUntil([&] { return succeeded.count() == 1; }));
    // Fatal when there is no user, since the lines below dereference it.
    ASSERT_TRUE(manager.idmUser());
    EXPECT_EQ(manager.idmUser()->email, "viewer@ostrel.test");
    EXPECT_EQ(manager.idmUser()->signInType, SignInType::email);
    // The signal does not promise that the keychain is written, so the record is waited for
    // separately.
    ASSERT_TRUE(waitUntil([&] { return keychain.entries().count(ProfileUserStore::recordKey) == 1; }));
    EXPECT_EQ(keychain.entries().at(ProfileUserStore::tokenKey).toStdString(), manager.idmUser()->token);
    // The token has an entry of its own; -1 means that its bytes do not occur in the user record.
    EXPECT_EQ(keychain.entries()
                  .at(ProfileUserStore::recordKey)
                  .indexOf(QByteArray::fromStdString(manager.idmUser()->token)),
              -1);

    // A later launch finds the same user; signing out ends the session at the service.
    AuthenticationManager relaunched{library, queue, store, &service};
    bool restored = false;
    // The second manager shares the store but starts without the user in memory, so what it ends
    // up with came from the stored entries.
    relaunched.refreshProfile([&] { restored = true; });
    ASSERT_TRUE(waitUntil([&] { return restored; }));
    EXPECT_EQ(relaunched.idmUser(), manager.idmUser());
    // Copied before the logout, which clears the manager's user; the copy still carries the token
    // of the ended session.
    const ProfileUser user = *manager.idmUser();
    manager.logoutOfIDM(true);
    // The user is gone as soon as the call returns, while the keychain and the service follow
    // later and are waited for.
    EXPECT_FALSE(manager.idmUser());
    ASSERT_TRUE(waitUntil([&] { return keychain.entries().empty(); }));
    // The refresh below must reach the service after the logout, or the session would still be
    // valid. Waiting for the logout to be the journal's newest entry ensures that order.
    ASSERT_TRUE(waitUntil([&] {
        const auto& journal = sandbox().journal();
        return !journal.empty() && journal.back().queryItem("_action") == "logout";
    }));
    auto refreshed = wait<ProfileUser>([&](auto done) { service.refresh(user, done); });
    ASSERT_TRUE(waitUntil([&] { return !refreshed.ok(); }));
    EXPECT_EQ(refreshed.error().error(), IdentityErrorType::validationError);
    EXPECT_EQ(refreshed.error().reason(), IdentityErrorReason::invalidToken);
}

// Each brand's packaged realm is one plain segment of the authentication path.
TEST_F(Identity, EveryBrandSignsInUnderItsPackagedRealm) {
    // Found relative to the test program's own directory, so the documents must be laid out beside
    // it as in an installed tree.
    const QDir share(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ostrel"));
    const QStringList documents = share.entryList({QStringLiteral("*_config_dev.json")});
    // The exact count keeps the loop from passing on an empty or incomplete folder. Adding or
    // removing a brand's document means changing it.
    ASSERT_EQ(documents.size(), 11); // the packaged brand's is the default one
    for (const QString& name : documents) {
        SCOPED_TRACE(name.toStdString());
        QFile file(share.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Takes effect on the next sign-in, because the service asks the fixture for its settings.
        settings.amRealm = nlohmann::json::parse(file.readAll().toStdString())["open_am_realm"];
        const std::size_t before = journalLines();
        auto user = signIn("viewer@ostrel.test", "ostrel-demo");
        EXPECT_TRUE(user.ok()) << user.error().describe();
        // Fatal, since the next check uses the old length as the index of the first request this
        // sign-in made.
        ASSERT_GT(journalLines(), before);
        EXPECT_EQ(sandbox().journal()[before].path,
                  "/identity/am/json/" + settings.amRealm + "/authenticate");
        EXPECT_EQ(settings.amRealm.find('/'), std::string::npos);
    }
}

TEST_F(Identity, TheJournalKeepsNoPasswordOrSessionToken) {
    const std::size_t before = journalLines();
    const std::string email =
        "journal-" + std::to_string(QDateTime::currentMSecsSinceEpoch()) + "@ostrel.test";
    auto registered =
        wait<ProfileUser>([&](auto done) { service.registerAndSignIn(email, "journal-secret", done); });
    // Registration, sign-in, refresh and logout together cover the places where a password or
    // token is sent. Logout comes last because it ends the session that the refresh needs.
    ASSERT_TRUE(registered.ok());
    auto signedIn = signIn("viewer@ostrel.test", "ostrel-demo");
    ASSERT_TRUE(signedIn.ok());
    const std::string token = signedIn.value().token;
    // Keeps the subtraction below from wrapping round, and makes sure the last four characters are
    // not the whole token.
    ASSERT_GT(token.size(), 4u);
    ASSERT_TRUE(wait<ProfileUser>([&](auto done) { service.refresh(signedIn.value(), done); }).ok());
    ASSERT_TRUE(wait<IdentitySignoutResponse>([&](auto done) { service.logout(token, done); }).ok());

    // Each place a secret travels keeps only its masked form; the token's last four characters
    // still tell which session it was.
    const std::string shown = "****" + token.substr(token.size() - 4);
    std::map<std::string, std::string> seen;
    const std::vector<JournalEntry> journal = sandbox().journal();
    for (std::size_t i = before; i < journal.size(); ++i) {
        const JournalEntry& entry = journal[i];
        // Path, body, query and headers are joined into one text, so a secret is found wherever it
        // turns up.
        std::string all = entry.path + entry.body;
        for (const auto& [name, value] : entry.query)
            all += " " + name + "=" + value;
        for (const auto& [name, value] : entry.headers)
            all += " " + name + ": " + value;
        // The token is passed as a C string because the elements of a braced list must share one
        // type.
        for (const std::string secret : {"ostrel-demo", "journal-secret", token.c_str()})
            EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in " << all;
        for (const char* name :
             {"x-openam-password", "x-openidm-password", "session_token", "iplanetdirectorypro"})
            if (auto value = entry.header(name))
                seen[name] = *value;
        if (auto value = entry.queryItem("tokenId"))
            seen["tokenId"] = *value;
        if (entry.body.find("\"password\"") != std::string::npos)
            seen["password"] = nlohmann::json::parse(entry.body)["input"]["user"]["password"];
    }
    // Comparing the whole map also proves that each carrier was used: a header or field that was
    // not sent would be missing here, where a check of the found values alone would pass.
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"x-openam-password", "****"},
                                                        {"x-openidm-password", "****"},
                                                        {"password", "****"},
                                                        {"session_token", shown},
                                                        {"iplanetdirectorypro", shown},
                                                        {"tokenId", shown}}));
    // The walks' secret check finds the whole token in the identity state, though its session ended.
    const std::vector<std::string> tokens = sandbox().sessionTokens();
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), token), tokens.end());
}

TEST_F(Identity, AWrongPasswordIsRefusedAndTheTypedAddressReported) {
    ProfileSignInViewModel model(service, manager);
    QSignalSpy failed(&model, &ProfileViewModel::didFailAuthenticateUser);
    model.signIn("viewer@ostrel.test", "not-it");
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    // The signal's first argument is the address as typed, so a screen can show it again.
    EXPECT_EQ(failed[0][0].toString(), "viewer@ostrel.test");
    ASSERT_TRUE(model.lastError());
    EXPECT_EQ(model.lastError()->error(), IdentityErrorType::authenticationError);
    EXPECT_EQ(model.lastError()->reason(), IdentityErrorReason::unauthorized);
    EXPECT_EQ(model.state(), ProfileViewModel::State::failed);
    EXPECT_FALSE(manager.idmUser());
}

TEST_F(Identity, RegistrationCreatesAnAccountOnceAndGoesOnToSignIn) {
    const std::string email = "new-" + std::to_string(QDateTime::currentMSecsSinceEpoch()) + "@ostrel.test";
    ProfileRegistrationViewModel model(service, manager);
    QSignalSpy succeeded(&model, &ProfileViewModel::didAuthenticateUser);
    model.registerAccount(QString::fromStdString(email), "a-fine-password");
    ASSERT_TRUE(waitUntil([&] { return succeeded.count() == 1; }));
    EXPECT_EQ(manager.idmUser()->email, email);
    // A new account starts with three pass credits.
    EXPECT_EQ(manager.idmUser()->episodeCount, 3);

    auto again =
        wait<ProfileUser>([&](auto done) { service.registerAndSignIn(email, "a-fine-password", done); });
    ASSERT_FALSE(again.ok());
    // The type shows that the second attempt stopped at registration and was not carried on to the
    // sign-in, although the password is right.
    EXPECT_EQ(again.error().error(), IdentityErrorType::registrationError);
    EXPECT_EQ(again.error().reason(), IdentityErrorReason::emailNotUnique);
    // The added "x" makes the address a new one, so the refusal is about the three-character
    // password and not about a taken address.
    auto shortPassword =
        wait<ProfileUser>([&](auto done) { service.registerAndSignIn("x" + email, "abc", done); });
    EXPECT_EQ(shortPassword.error().reason(), IdentityErrorReason::passwordToShort);
}

TEST_F(Identity, APassEpisodeStaysSpentOnTheNextSignIn) {
    const std::string email = "pass-" + std::to_string(QDateTime::currentMSecsSinceEpoch()) + "@ostrel.test";
    ASSERT_TRUE(wait<ProfileUser>([&](auto done) {
                    service.registerAndSignIn(email, "a-fine-password", done);
                }).ok());
    auto first = signIn(email, "a-fine-password");
    ASSERT_TRUE(first.ok());
    manager.loginToIDM(first.value());
    // Attached after the login, so that signals from the login itself are not counted.
    QSignalSpy tracked(&manager, &AuthenticationManager::trialWatchTracked);
    // The account takes its first two requests late: sent all at once, the third would reach it
    // first, and its answer would count only itself.
    ASSERT_TRUE(sandbox().control(
        "POST", "/sandbox/faults",
        R"({"path": "^/identity/ig/openidm/endpoint/episodes", "action": "delay", "delayMs": 300, "times": 2})"));
    for (const char* guid : {"ep-a", "ep-a", "ep-b"})
        manager.addTrialEpisode(guid);
    // Each spend is told at once, and once the account has all three, with its own count.
    ASSERT_TRUE(waitUntil([&] { return tracked.count() == 4; }));
    // Waits up to 300 ms for a fifth signal; three spends and one account answer make four.
    EXPECT_FALSE(waitUntil([&] { return tracked.count() > 4; }, 300));
    // Three credits less two distinct episodes leaves one, as the repeated "ep-a" costs nothing.
    EXPECT_EQ(manager.remainingTrialCredits(), 1);

    // Signing out and in again makes the figures below come from the account and not from the
    // manager's memory.
    manager.logoutOfIDM(true);
    auto again = signIn(email, "a-fine-password");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().episodeCount, 1) << "the same guid twice spends one credit";
    // The account keeps each guid once.
    std::vector<std::string> spent = again.value().episodes;
    // Sorted because the order in which the account lists its episodes is not part of the check.
    std::sort(spent.begin(), spent.end());
    EXPECT_EQ(spent, (std::vector<std::string>{"ep-a", "ep-b"}));
}

/// An account service that holds each pass episode's answer until the test gives it.
struct HeldEpisodes : IdentityService {
    // The empty settings are enough because recordEpisode is overridden and sends nothing.
    HeldEpisodes()
        : IdentityService([] { return IdentitySettings{}; }) {}
    std::vector<std::pair<std::string, IdentityCompletion<IdentityUserInfoResponse>>> held;
    void recordEpisode(const std::string&, const std::string& guid,
                       IdentityCompletion<IdentityUserInfoResponse> done) override {
        held.emplace_back(guid, std::move(done));
    }
    // The index counts the calls in order of arrival. Answered entries stay in the list, so
    // indexes do not shift, but an entry can be answered once because its completion is moved out.
    void answer(std::size_t index, std::int64_t count, std::vector<std::string> episodes) {
        IdentityUserInfoResponse account;
        account.episodeCount = count;
        account.episodeArray = std::move(episodes);
        // Moved to a local before the call, because answering can make the manager send the next
        // episode. That appends to held and may reallocate it while the completion is still
        // running.
        auto done = std::move(held.at(index).second);
        done(std::move(account));
    }
};

TEST(PassEpisodes, ReachTheAccountOneAtATimeAndItsLastAnswerCounts) {
    HeldEpisodes identity;
    ManagerRig rig{&identity};
    AuthenticationManager& manager = rig.manager;
    ProfileUser user;
    user.email = "viewer@ostrel.test";
    user.token = "t-1";
    user.episodeCount = 3;
    manager.loginToIDM(user);

    manager.addTrialEpisode("ep-a");
    manager.addTrialEpisode("ep-b");
    // Three credits less the two spends, before any answer from the account.
    EXPECT_EQ(manager.idmUser()->episodeCount, 1) << "both spent here at once";
    ASSERT_EQ(identity.held.size(), 1u) << "the second waits for the account's answer to the first";
    // The account has seen one spend and says 2, but "ep-b" is still waiting, so taking that
    // number would hand a credit back. The manager stays at 1.
    identity.answer(0, 2, {"ep-a"});
    EXPECT_EQ(manager.idmUser()->episodeCount, 1) << "an earlier answer gives back no credit spent since";
    ASSERT_EQ(identity.held.size(), 2u);
    EXPECT_EQ(identity.held[1].first, "ep-b");
    // No spend is waiting any more, so the account's 0 replaces the local 1.
    identity.answer(1, 0, {"ep-a", "ep-b", "ep-elsewhere"});
    EXPECT_EQ(manager.idmUser()->episodeCount, 0) << "the account's own count, with a spend made elsewhere";
}

TEST_F(Identity, RegistrationNeedsTheConfiguredCredential) {
    settings.registrationCredential.reset();
    const std::size_t before = journalLines();
    auto result = wait<IdentityRegisterResponse>(
        [&](auto done) { service.registerAccount("nobody@ostrel.test", "abcdefg", done); });
    EXPECT_EQ(result.error().error(), IdentityErrorType::registrationError);
    // An unchanged journal shows that the call was refused before anything was sent.
    EXPECT_EQ(journalLines(), before);
}

// A call refused before it is sent answers from the event loop, as a sent one does, and never
// once its service has gone.
TEST_F(Identity, ACallRefusedBeforeSendingAnswersLaterAndNotAfterTheService) {
    using Start = std::function<void(IdentityService&, std::function<void()>)>;
    // Each entry starts a call that is refused for a different reason and reduces its typed result
    // to a plain "answered", so one loop can check both.
    const std::vector<std::pair<const char*, Start>> refusals{
        {"unsafe header",
         [](IdentityService& s, std::function<void()> answered) {
             // The line break would end the header that carries the token, so the call is refused.
             s.getUserInfo("tok\nX: y", [answered](auto) { answered(); });
         }},
        {"no registration credential",
         [](IdentityService& s, std::function<void()> answered) {
             s.registerAccount("nobody@ostrel.test", "abcdefg", [answered](auto) { answered(); });
         }},
    };
    IdentitySettings bare = settings;
    bare.registrationCredential.reset();
    for (const auto& [name, start] : refusals) {
        SCOPED_TRACE(name);
        int answers = 0;
        auto kept = std::make_unique<IdentityService>([bare] { return bare; });
        start(*kept, [&] { ++answers; });
        // Still zero right after the call returns: the completion does not run inside it.
        EXPECT_EQ(answers, 0);
        EXPECT_TRUE(waitUntil([&] { return answers == 1; }));

        auto gone = std::make_unique<IdentityService>([bare] { return bare; });
        start(*gone, [&] { ++answers; });
        // Destroyed before the event loop has run, while the refusal is still waiting to be
        // delivered.
        gone.reset();
        // The condition is never true, so the loop runs for the full 50 ms and a late answer would
        // have time to arrive. The count then stays at the 1 from the kept service.
        waitExactly([] { return false; }, 50);
        EXPECT_EQ(answers, 1);
    }
}

TEST_F(Identity, UnsafeValuesNeverReachTheWire) {
    const std::size_t before = journalLines();
    for (const char* password : {"abc\r\nX-Evil: 1", "abc\ndef", "abc\0def"}) {
        // The third password holds a null character, where strlen would stop after 3. Its length
        // is given as 7, that is 3 + 1 + 3, so that the null and what follows reach the service.
        auto result = signIn("viewer@ostrel.test",
                             std::string(password, password[3] == '\0' ? 7 : std::strlen(password)));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().error(), IdentityErrorType::authenticationError);
    }
    auto info = wait<IdentityUserInfoResponse>([&](auto done) { service.getUserInfo("tok\r\nX: y", done); });
    EXPECT_EQ(info.error().error(), IdentityErrorType::userInfoError);
    // Covers the three sign-ins and the user info call together: none of them left a request
    // behind.
    EXPECT_EQ(journalLines(), before);

    // A tab is a valid header character; the password is simply wrong.
    auto tab = signIn("viewer@ostrel.test", "ostrel\tdemo");
    EXPECT_EQ(tab.error().reason(), IdentityErrorReason::unauthorized);
    // A space cannot be in the validation URL; delimiters are encoded and do not change the request.
    auto spaced = wait<IdentityValidateUserResponse>([&](auto done) { service.validate("a b", done); });
    EXPECT_EQ(spaced.error().error(), IdentityErrorType::validationError);
    auto smuggled =
        wait<IdentityValidateUserResponse>([&](auto done) { service.validate("x&_action=logout#", done); });
    EXPECT_EQ(smuggled.error().reason(), IdentityErrorReason::invalidToken);
    const JournalEntry last = sandbox().journal().back();
    // The journal keeps a token's last four characters: the whole value arrived as the token.
    EXPECT_EQ(last.queryItem("tokenId"), "****out#") << last.path;
    EXPECT_EQ(last.queryItem("_action"), "validate") << last.path;
    settings.amRealm = "../sessions";
    const std::size_t beforeRealm = journalLines();
    auto escaped = signIn("viewer@ostrel.test", "ostrel-demo");
    ASSERT_FALSE(escaped.ok());
    EXPECT_EQ(escaped.error().error(), IdentityErrorType::authenticationError);
    for (std::size_t i = beforeRealm; i < journalLines(); ++i)
        EXPECT_FALSE(sandbox().journal()[i].path.starts_with("/identity/am/json/sessions"));
}

TEST_F(Identity, FacebookSignInSwitchesToRegistrationForANewAccount) {
    ProfileSignInViewModel model(service, manager, &facebook, &signUpScreen);
    QSignalSpy succeeded(&model, &ProfileViewModel::didAuthenticateUser);
    QSignalSpy failed(&model, &ProfileViewModel::didFailAuthenticateUser);
    model.continueWithFacebook();
    // Waits for either signal, so that a failed sign-in is reported below with its own message
    // instead of as a timeout.
    ASSERT_TRUE(waitUntil([&] { return succeeded.count() + failed.count() == 1; }));
    ASSERT_EQ(succeeded.count(), 1) << model.failureMessage().toStdString();
    EXPECT_EQ(manager.idmUser()->signInType, SignInType::facebook);
    EXPECT_EQ(manager.idmUser()->email, "fan@ostrel.test");

    // Declining the e-mail permission, or closing the dialog, ends in a Facebook reason.
    dialog.answer->shareEmail = false;
    model.continueWithFacebook();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(model.lastError()->facebookReason()->kind, FacebookLoginError::Kind::emailDeclined);
    // No address was typed on this path, so the signal carries an empty one.
    EXPECT_EQ(failed[0][0].toString(), "");
    // An empty answer stands for a closed dialog, which gives a different reason from a declined
    // e-mail permission.
    dialog.answer.reset();
    model.continueWithFacebook();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 2; }));
    EXPECT_EQ(model.lastError()->facebookReason()->kind, FacebookLoginError::Kind::accessDeclined);
}

TEST_F(Identity, AFacebookSignInFinishedAfterTheScreenHasGoneStillSignsIn) {
    auto model = std::make_unique<ProfileSignInViewModel>(service, manager, &facebook, &signUpScreen);
    model->continueWithFacebook();
    // The view model goes while the sign-in is still under way. Its result must reach the manager
    // without it, and the sign-up screen must not be shown.
    model.reset();
    ASSERT_TRUE(waitUntil([&] { return manager.idmUser().has_value(); }));
    EXPECT_EQ(manager.idmUser()->email, "fan@ostrel.test");
    EXPECT_EQ(signUpScreen.presented, 0);
}

TEST_F(Identity, AForgedFacebookTokenIsRefused) {
    // Calls the service directly with a made-up token, past the dialog and the facility, so the
    // refusal comes from the service call itself.
    auto forged = wait<ProfileUser>(
        [&](auto done) { service.signInWithFacebook("fan@ostrel.test|9999999999|0000", false, done); });
    ASSERT_FALSE(forged.ok());
    EXPECT_EQ(forged.error().error(), IdentityErrorType::authenticationError);
    EXPECT_EQ(forged.error().reason(), IdentityErrorReason::invalidToken);
}

} // namespace
} // namespace ostrel
