/*
 * Checks the WEXA adapter over HTTP and the manager's trial rules without a network. The Wexa
 * fixture talks to a sandbox process that judges signatures and remembers addresses, so its tests
 * depend on the order of registering, activating and watching. ScriptedWexa sets the status, body
 * and Date header itself to try odd codes and clock differences. TrialTracking gives the manager a
 * RecordingWexa, which notes each call as a line of text and runs its handlers within the call, so
 * those tests compare the notes without waiting.
 */
#include "ManagerRig.h"
#include "account/Credentials.h"
#include "account/WexaService.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <map>

namespace ostrel {
namespace {

using testing::LocalHttpServer;
using testing::SandboxProcess;
using testing::waitUntil;

SandboxProcess& sandbox() {
    return SandboxProcess::shared();
}

// Gathers the result of either handler. A wait on done() ends on success and failure alike, so a
// test must still check which of them it got. Only registrations fill the code and the pass.
struct Outcome {
    std::optional<WexaResponseCode> code;
    std::optional<WexaPass> pass;
    bool succeeded = false;
    std::optional<AppError> error;
    bool mismatch = false;
    bool done() const { return succeeded || error.has_value(); }
};

/// A whole second of the real clock plus 0.9 s, so the cut-off fraction shows in the signature.
QDateTime nowWithFraction() {
    // For second 10 this gives 10900 ms. Cutting the fraction signs second 10, while rounding
    // would sign 11 and give another signature.
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() * 1000 + 900, QTimeZone::utc());
}

struct Wexa : ::testing::Test {
    WexaSettings settings;
    ManualClock clock{nowWithFraction()};
    // The adapter gets a function that returns the settings, not the settings themselves, so it
    // can be built here before SetUp has filled them in.
    WexaAdapter adapter{[this] { return settings; }, clock};
    // The time in milliseconds gives each test an address of its own. The sandbox is shared and
    // remembers registrations, so a used address would be answered as already registered where a
    // new one is expected.
    ValidEmail email =
        *ValidEmail::make(QStringLiteral("pass+%1@ostrel.test").arg(QDateTime::currentMSecsSinceEpoch()));

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // sandbox.
        ASSERT_TRUE(sandbox().ok());
        settings.url = QUrl(QString::fromStdString(sandbox().origin() + "/wexa"));
        settings.apiKey = QStringLiteral("sandbox-ostrel-wexa-key");
        settings.secret = QStringLiteral("sandbox-ostrel-wexa-secret-not-real");
        settings.referrer = QStringLiteral("ios-phone.ostrel.example");
        settings.timeToleranceSeconds = 300;
    }
    // The handler writes through a reference, so the outcome must stay alive until the answer has
    // come. The helpers below wait for it before they return.
    WexaFailure failure(Outcome& out) {
        return [&out](const AppError& e, bool mismatch) {
            out.error = e;
            out.mismatch = mismatch;
        };
    }
    // Without a guid the request carries no asset_id at all, which the first test checks.
    Outcome subscribe(const std::optional<QString>& guid = std::nullopt) {
        Outcome out;
        adapter.registerUser(
            email, guid,
            [&out](const WexaRegistration& r) {
                out.code = r.code;
                out.pass = r.pass;
                out.succeeded = true;
            },
            failure(out));
        EXPECT_TRUE(waitUntil([&] { return out.done(); }));
        return out;
    }
    Outcome watch() {
        Outcome out;
        adapter.addWatchForUser(
            email, QStringLiteral("guid-7"), QStringLiteral("Pilot"), QStringLiteral("Harbour Lights"), 61.5,
            1320, [&out] { out.succeeded = true; }, failure(out));
        EXPECT_TRUE(waitUntil([&] { return out.done(); }));
        return out;
    }
    /// The decoded query items of the last journalled WEXA request.
    std::map<std::string, std::string> lastQuery() const {
        const auto& journal = sandbox().journal();
        // Goes from the newest entry back and skips those of other services. If there is no WEXA
        // request, the result is an empty map.
        for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry)
            if (entry->service == "wexa")
                return entry->query;
        return {};
    }
    // A missing item and an empty one both come back as an empty string, so tests that need an
    // item to be absent ask contains instead.
    static QString item(const std::map<std::string, std::string>& query, const char* name) {
        const auto found = query.find(name);
        return found == query.end() ? QString() : QString::fromStdString(found->second);
    }
};

TEST(WexaSignature, DigestsKeySecretAndWholeSecondsInLowerCaseHex) {
    const QString key = QStringLiteral("sandbox-ostrel-wexa-key");
    const QString secret = QStringLiteral("sandbox-ostrel-wexa-secret-not-real");
    // Fixed digests are needed because the next test compares the sent signature with signature()
    // itself, which alone would not show a change in how it is made. Two neighbouring seconds show
    // that the time is part of it.
    EXPECT_EQ(WexaAdapter::signature(key, secret, 1798761600),
              QStringLiteral("e16433a0749579582099a3acafb7a82291e60f609ac012b7fd79d1e7de8189ab"));
    EXPECT_EQ(WexaAdapter::signature(key, secret, 1798761601),
              QStringLiteral("33e38b0f56ec45efd6b56aac42d98261f009e39b0a126121a78136076c5a8b4f"));
    EXPECT_EQ(wexaResponseCodeFromRaw(101), WexaResponseCode::emailAlreadyRegistered);
    // A number without a matching code gives nothing, so an unknown answer cannot pass as a known
    // one.
    EXPECT_FALSE(wexaResponseCodeFromRaw(102));
}

TEST_F(Wexa, RegistersOnceThenKnowsTheAddressAndSignsWithTheCutSecond) {
    const Outcome first = subscribe();
    ASSERT_TRUE(first.succeeded) << (first.error ? first.error->summary() : "");
    EXPECT_EQ(first.code, WexaResponseCode::newEmailRegistered);
    const auto query = lastQuery();
    EXPECT_FALSE(query.contains("asset_id"));
    EXPECT_EQ(item(query, "email"), email.emailString());
    EXPECT_EQ(item(query, "referrer"), settings.referrer);
    // The clock stands at a whole second plus 900 ms, and the conversion to seconds drops the 900.
    EXPECT_EQ(item(query, "sig"),
              WexaAdapter::signature(settings.apiKey, settings.secret, clock.now().toSecsSinceEpoch()));

    // Moves on by one full second, the smallest step that must change the signature. The check at
    // the end shows that the adapter signs each request anew.
    clock.advance(1000);
    const Outcome again = subscribe(QStringLiteral("guid-7"));
    EXPECT_EQ(again.code, WexaResponseCode::emailAlreadyRegistered);
    EXPECT_EQ(item(lastQuery(), "asset_id"), QStringLiteral("guid-7"));
    EXPECT_NE(item(lastQuery(), "sig"), item(query, "sig"));
}

/// The activation link of the newest mail to the address, from the sandbox's mailbox.
QUrl activationLink(const ValidEmail& email) {
    QUrl url(QString::fromStdString(sandbox().origin() + "/wexa/mailbox"));
    // The address holds a plus sign, which many servers read as a space in a query, so it has to
    // be percent-encoded.
    url.setQuery(QStringLiteral("format=json&to=") + QUrl::toPercentEncoding(email.emailString()));
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    const auto doc = json::parse(reply->readAll().toStdString());
    reply->deleteLater();
    // An unreadable answer, one without mails and an empty mailbox all give an empty link, which
    // then fails the caller's check of the host.
    if (!doc || !json::member(*doc, "mails") || (*doc)["mails"].empty())
        return {};
    return QUrl(QString::fromStdString((*doc)["mails"][0]["link"].get<std::string>()));
}

TEST_F(Wexa, TheServiceJudgesItsOwnActivationLinkAndActivatesOnce) {
    const Outcome registered = subscribe(QStringLiteral("guid-9"));
    ASSERT_TRUE(registered.succeeded);
    ASSERT_TRUE(registered.pass);
    EXPECT_EQ(registered.pass->state, WexaPass::State::pending);
    const QUrl link = activationLink(email);
    // The link names its action in the place where a web address has its host.
    ASSERT_EQ(link.host(), QStringLiteral("activate")) << link.toString().toStdString();
    const QUrlQuery query(link);
    // Full decoding turns an encoded plus sign back into itself, so that the text can be compared
    // with the address.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded), email.emailString());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("asset_id")), QStringLiteral("guid-9"));
    const QString sig = query.queryItemValue(QStringLiteral("sig"), QUrl::FullyDecoded);

    // Returns the verdict, or nothing if the request itself failed. An empty result equals no
    // verdict, so the comparisons below fail in that case too.
    const auto check = [&](const QString& linkSig, const std::optional<QString>& asset,
                           const QString& profile) {
        std::optional<WexaActivationVerdict> verdict;
        std::optional<AppError> error;
        adapter.checkActivation(
            email, linkSig, asset, profile, [&](WexaActivationVerdict v) { verdict = v; },
            [&](const AppError& e, bool) { error = e; });
        EXPECT_TRUE(waitUntil([&] { return verdict || error; }));
        return verdict;
    };
    const QString owner = email.emailString();
    // The order matters, because the one valid check uses up the link. The refused attempts come
    // first and must leave it unused, or the valid one below would be answered as already
    // activated.
    EXPECT_EQ(check(sig + QLatin1Char('0'), QStringLiteral("guid-9"), owner), WexaActivationVerdict::forged);
    EXPECT_EQ(check(sig, QStringLiteral("guid-8"), owner), WexaActivationVerdict::forged); // another episode
    EXPECT_EQ(check(QStringLiteral("not-a-signature"), std::nullopt, owner), WexaActivationVerdict::forged);
    // Signature and episode are right here, so the answer depends on the profile alone: none, or
    // one with another address, asks for a sign-in.
    EXPECT_EQ(check(sig, QStringLiteral("guid-9"), QString()), WexaActivationVerdict::profileSignInNeeded);
    EXPECT_EQ(check(sig, QStringLiteral("guid-9"), QStringLiteral("someone@else.test")),
              WexaActivationVerdict::profileSignInNeeded);
    // The address is compared without regard to case, so the owner in capitals still activates the
    // pass.
    EXPECT_EQ(check(sig, QStringLiteral("guid-9"), owner.toUpper()), WexaActivationVerdict::valid);
    EXPECT_EQ(check(sig, QStringLiteral("guid-9"), owner), WexaActivationVerdict::alreadyActivated);
    // Registers again only to read the pass, which was pending before and is now active with 3
    // credits.
    const Outcome again = subscribe();
    ASSERT_TRUE(again.pass);
    EXPECT_EQ(again.pass->state, WexaPass::State::active);
    EXPECT_EQ(again.pass->credits, 3);
}

TEST_F(Wexa, WatchesNeedARegisteredAddressAndProviderSignInSendsNoAsset) {
    // This address has not been registered yet, so the service refuses the watch. The same call
    // succeeds below, after the registration.
    const Outcome early = watch();
    ASSERT_TRUE(early.error);
    EXPECT_EQ(early.error->definition().code, ErrorCode::serviceAPIError);
    ASSERT_TRUE(early.error->rootCauseError());
    EXPECT_FALSE(early.mismatch) << "the server's clock agrees with the device's";

    ASSERT_TRUE(subscribe().succeeded);
    EXPECT_TRUE(watch().succeeded);
    const auto query = lastQuery();
    // The fraction is kept: 61.5 is sent as that text, neither cut to 61 nor padded with zeros.
    EXPECT_EQ(item(query, "asset_elapsed"), QStringLiteral("61.5"));
    EXPECT_EQ(item(query, "asset_series_title"), QStringLiteral("Harbour Lights"));

    Outcome signIn;
    adapter.updateMvpdForUser(
        email, [&] { signIn.succeeded = true; }, failure(signIn));
    ASSERT_TRUE(waitUntil([&] { return signIn.done(); }));
    EXPECT_TRUE(signIn.succeeded);
    EXPECT_FALSE(lastQuery().contains("asset_id"));
}

TEST_F(Wexa, AStaleDeviceClockIsRefusedAndReportedAsAMismatch) {
    // Sets the device 600 seconds back, twice the tolerance of 300, so the request is refused and
    // the difference is large enough to be named as the cause.
    clock.setNow(clock.now().addSecs(-600));
    const Outcome out = subscribe();
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(out.mismatch);
}

TEST_F(Wexa, LoggedRequestsHideTheKeySignatureAndAddress) {
    testing::LogCapture log;
    // Lets debug lines through as well, so that the search covers the most detailed logging.
    Log::setFilter(LogLevelFilter::debug);
    const Outcome out = subscribe();
    ASSERT_TRUE(out.succeeded);
    // Taken from what the sandbox received, so the search is for the signature that was really
    // sent.
    const std::string sig = item(lastQuery(), "sig").toStdString();
    // Guards against an empty success: if no line about the request were logged, the loop would
    // find nothing to object to and prove nothing.
    bool sawRequest = false;
    for (const std::string& line : log.lines) {
        sawRequest |= line.find("/wexa/subscribe") != std::string::npos;
        EXPECT_EQ(line.find(settings.apiKey.toStdString()), std::string::npos) << line;
        EXPECT_EQ(line.find(sig), std::string::npos) << line;
        // Looks for the domain only, as it reads the same whether or not the address is
        // percent-encoded.
        EXPECT_EQ(line.find("ostrel.test"), std::string::npos) << line;
    }
    EXPECT_TRUE(sawRequest);
}

/// A server whose answers and clock the test sets.
struct ScriptedWexa : ::testing::Test {
    LocalHttpServer server;
    // The handler reads status, body and date at each request, so a test can change them between
    // two calls.
    int status = 200;
    std::string body = R"({"code": 100})";
    std::string date;
    // A fixed time makes the difference from the Date header exact, however long the test takes.
    // This matters for the cases of 299 and 300 seconds.
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1798761600, QTimeZone::utc())};
    WexaSettings settings;
    WexaAdapter adapter{[this] { return settings; }, clock};
    ValidEmail email = *ValidEmail::make(QStringLiteral("viewer@ostrel.test"));

    void SetUp() override {
        // The pattern answers every path below /wexa/, so a wrong path would still get an answer.
        // That is why a test reads the path from the recorded requests.
        server.get(R"(/wexa/.*)", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            if (!date.empty())
                res.set_header("Date", date);
            res.set_content(body, "application/json");
        });
        server.start();
        // This address ends in a slash while the one in the Wexa fixture does not; both are
        // expected to lead to /wexa/subscribe.
        settings.url = server.url("/wexa/");
        settings.timeToleranceSeconds = 300;
    }
    // HTTP dates have English day and month names and are given in GMT, so the C locale is used
    // rather than the user's. Second 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
    static std::string httpDate(qint64 secs) {
        return QLocale::c()
            .toString(QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()),
                      "ddd, dd MMM yyyy HH:mm:ss 'GMT'")
            .toStdString();
    }
    Outcome subscribe() {
        Outcome out;
        adapter.registerUser(
            email, std::nullopt,
            [&out](const WexaRegistration& r) {
                out.code = r.code;
                out.pass = r.pass;
                out.succeeded = true;
            },
            [&out](const AppError& e, bool mismatch) {
                out.error = e;
                out.mismatch = mismatch;
            });
        EXPECT_TRUE(waitUntil([&] { return out.done(); }));
        return out;
    }
};

TEST_F(ScriptedWexa, UnknownCodesAndBodiesWithoutACodeFail) {
    // A readable number without a known meaning is a service error that names the number, unlike
    // the bodies below, which count as parse errors.
    body = R"({"code": 102})";
    Outcome out = subscribe();
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->definition().code, ErrorCode::serviceAPIError);
    EXPECT_EQ(out.error->summary(), "Unrecognized WEXA response code: 102");
    EXPECT_FALSE(out.mismatch);

    // Two ways of having no code: text where a number is needed, and a body that is not JSON at
    // all.
    for (const char* bad : {R"({"code": "100"})", "not json"}) {
        body = bad;
        out = subscribe();
        ASSERT_TRUE(out.error) << bad;
        EXPECT_EQ(out.error->definition().code, ErrorCode::serviceJSONParseError) << bad;
    }
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().target.rfind("/wexa/subscribe?", 0), 0u)
        << "the path is one more segment of the configured address";
}

TEST_F(ScriptedWexa, TheClockDifferenceCountsOnlyForFailuresFromTheToleranceOn) {
    const qint64 start = clock.now().toSecsSinceEpoch();
    struct Case {
        int status;
        // How many seconds the server's Date header is ahead of the device's clock; negative if it
        // is behind.
        qint64 offset;
        bool withDate;
        bool mismatch;
    };
    // The tolerance is 300. A difference of 600 counts, and so does -300, since the limit itself
    // is included and the sign does not matter, while 299 does not. Without a Date header there is
    // nothing to compare. The last case succeeds, so even 6000 seconds are not reported.
    for (const Case c : {Case{500, 600, true, true}, Case{500, -300, true, true}, Case{500, 299, true, false},
                         Case{500, 600, false, false}, Case{200, 6000, true, false}}) {
        status = c.status;
        date = c.withDate ? httpDate(start + c.offset) : std::string();
        const Outcome out = subscribe();
        EXPECT_EQ(out.succeeded, c.status == 200) << c.offset;
        EXPECT_EQ(out.mismatch, c.mismatch) << c.offset << " date " << c.withDate;
    }
}

// Notes each call in order and answers before the call returns. Its failures carry a true clock
// flag, so a test can see whether the manager passes that flag on.
struct RecordingWexa final : WexaService {
    std::vector<std::string> calls;
    bool fail = false;
    /// The next registration's answer; none fails it.
    std::optional<WexaRegistration> registration;
    void registerUser(const ValidEmail&, const std::optional<QString>& guid,
                      std::function<void(const WexaRegistration&)> ok, WexaFailure failed) override {
        calls.push_back("subscribe" + (guid ? " " + guid->toStdString() : std::string()));
        if (registration)
            ok(*registration);
        else
            failed(AllErrorDefinitions::serviceAPIError.makeError(), true);
    }
    void checkActivation(const ValidEmail&, const QString&, const std::optional<QString>&, const QString&,
                         std::function<void(WexaActivationVerdict)>, WexaFailure) override {
        // Runs neither handler, so a caller of this check hears nothing.
        calls.push_back("check");
    }
    void addWatchForUser(const ValidEmail& email, const QString& guid, const QString&, const QString&, double,
                         double, std::function<void()> ok, WexaFailure failed) override {
        calls.push_back("watch " + email.emailString().toStdString() + " " + guid.toStdString());
        if (fail)
            failed(AllErrorDefinitions::serviceAPIError.makeError(), true);
        else
            ok();
    }
    // Succeeds whatever fail says, so a test can have watches fail and still see a provider
    // sign-in recorded.
    void updateMvpdForUser(const ValidEmail& email, std::function<void()> ok, WexaFailure) override {
        calls.push_back("provider " + email.emailString().toStdString());
        ok();
    }
};

// The rig is a base class, so its manager is complete before the members here are built. The
// recording service is therefore attached afterwards, in SetUp.
struct TrialTracking : ::testing::Test, ManagerRig {
    RecordingWexa wexa;
    // The closing false marks the episode as not free; the test of free episodes copies this value
    // and changes only that.
    TrialWatch paid{"guid-7", "Pilot", "Harbour Lights", 60, 1320, false};

    void SetUp() override { manager.setWexaService(&wexa); }
    void signInProfile() {
        ProfileUser user;
        user.email = "viewer@ostrel.test";
        user.userId = "u-1";
        // These are the credits that the last test starts from.
        user.episodeCount = 3;
        manager.loginToIDM(user);
    }
};

TEST_F(TrialTracking, WithProfilesSwitchedOffAStoredProfileCountsForNothing) {
    bool profilesOn = false;
    manager.setIdmSwitch([&profilesOn] { return profilesOn; });
    // The profile is handed over while profiles are switched off. It is kept all the same, as it
    // counts at the end without a second sign-in.
    signInProfile();
    EXPECT_FALSE(manager.isIDMEnabled());
    EXPECT_FALSE(manager.isProfileUserSignedIn());
    manager.trackWatchInWexa(paid);
    EXPECT_TRUE(wexa.calls.empty());
    profilesOn = true; // asked each time: a new configuration takes effect at once
    EXPECT_TRUE(manager.isProfileUserSignedIn());
}

TEST_F(TrialTracking, OnlyPaidEpisodesOfAProfileWithoutAProviderAreReported) {
    manager.trackWatchInWexa(paid);
    EXPECT_TRUE(wexa.calls.empty()) << "no profile user";

    signInProfile();
    TrialWatch free = paid;
    free.isFree = true;
    manager.trackWatchInWexa(free);
    EXPECT_TRUE(wexa.calls.empty()) << "a free episode";

    manager.trackWatchInWexa(paid);
    EXPECT_EQ(wexa.calls, std::vector<std::string>{"watch viewer@ostrel.test guid-7"});

    // The earlier note is not cleared, so a size of 1 below means that this watch added none.
    manager.markMvpdAuthenticationPending();
    manager.trackWatchInWexa(paid);
    EXPECT_EQ(wexa.calls.size(), 1u) << "a pending provider sign-in counts as signed in";
}

TEST_F(TrialTracking, AFailureIsLoggedWithTheClockWordingAndAProviderSignInIsRecorded) {
    signInProfile();
    // The failure brings the clock flag with it, and the flag leads to the wording about device
    // and server time.
    wexa.fail = true;
    // Starts after the sign-in, so the last line caught comes from the watch.
    testing::LogCapture log;
    manager.trackWatchInWexa(paid);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("WEXA Service error: Difference between device and server time exceeded "
                                    "tolerance"),
              std::string::npos)
        << log.lines.back();

    bool done = false;
    manager.completeProviderSignIn([&](ProviderSignInOutcome, std::optional<NimbrelError>) { done = true; });
    // The sign-in first asks the library, which holds the check until it is answered here. The
    // provider is noted although fail is still set, as that concerns only watches.
    ASSERT_TRUE(answerCheck(true, "stellarcable"));
    ASSERT_TRUE(done);
    EXPECT_EQ(wexa.calls.back(), "provider viewer@ostrel.test");
}

TEST_F(TrialTracking, ARegistrationCallsExactlyOneHandlerWithWhatThePassSays) {
    using State = WexaPass::State;
    // An outcome lists active, expired and credits, so "ok 1 0 2" is an active pass with two left.
    // A waiting pass gives no credits although it holds 3, and an expired one gives none although
    // it holds 1. A spent pass still counts as active, with 0. A known address without a pass is a
    // failure with the clock flag down, while a refusal by the service passes its raised flag on.
    const struct {
        const char* name;
        std::optional<WexaRegistration> answer;
        std::string outcome;
    } cases[] = {
        {"new address", WexaRegistration{WexaResponseCode::newEmailRegistered, std::nullopt}, "ok 0 0 0"},
        {"known, waiting",
         WexaRegistration{WexaResponseCode::emailAlreadyRegistered, WexaPass{State::pending, 3}}, "ok 0 0 0"},
        {"known, active",
         WexaRegistration{WexaResponseCode::emailAlreadyRegistered, WexaPass{State::active, 2}}, "ok 1 0 2"},
        {"known, spent",
         WexaRegistration{WexaResponseCode::emailAlreadyRegistered, WexaPass{State::spent, 0}}, "ok 1 0 0"},
        {"known, expired",
         WexaRegistration{WexaResponseCode::emailAlreadyRegistered, WexaPass{State::expired, 1}}, "ok 0 1 0"},
        {"known, pass unsaid", WexaRegistration{WexaResponseCode::emailAlreadyRegistered, std::nullopt},
         "failed clock 0"},
        {"refused", std::nullopt, "failed clock 1"},
    };
    const auto email = *ValidEmail::make(QStringLiteral("pass@ostrel.test"));
    for (const auto& c : cases) {
        wexa.registration = c.answer;
        // Both handlers write to the same list, so comparing it with a single entry also catches a
        // handler called twice or both being called.
        std::vector<std::string> heard;
        manager.registerForTrial(
            email, QStringLiteral("guid-4"),
            [&](bool active, bool expired, std::int64_t credits) {
                heard.push_back("ok " + std::to_string(active) + " " + std::to_string(expired) + " " +
                                std::to_string(credits));
            },
            [&](const AppError& error, bool clock) {
                // The service failed with serviceAPIError, but the caller of the manager gets
                // wexaServiceError.
                EXPECT_EQ(error.definition().code, ErrorCode::wexaServiceError) << c.name;
                heard.push_back(std::string("failed clock ") + (clock ? "1" : "0"));
            });
        EXPECT_EQ(heard, std::vector<std::string>{c.outcome}) << c.name;
    }
    EXPECT_EQ(wexa.calls.back(), "subscribe guid-4");
    // The last registration was refused, and the manager still knows the address.
    ASSERT_TRUE(manager.trialEmail());
    EXPECT_EQ(manager.trialEmail()->emailString(), QStringLiteral("pass@ostrel.test"));
}

TEST_F(TrialTracking, CreditsAreTheProfilesWhileNoProviderIsSignedInOrPending) {
    EXPECT_EQ(manager.remainingTrialCredits(), 0) << "no profile user";
    signInProfile();
    EXPECT_EQ(manager.remainingTrialCredits(), 3);
    // The first call spends one of the 3 credits. The second names an episode already on the list,
    // so 2 remain.
    manager.addTrialEpisode("guid-1");
    manager.addTrialEpisode("guid-1");
    EXPECT_EQ(manager.remainingTrialCredits(), 2) << "an episode is spent once";
    manager.markMvpdAuthenticationPending();
    // The profile still has its 2 credits, but a pending provider sign-in makes the manager report
    // none.
    EXPECT_EQ(manager.remainingTrialCredits(), 0);
}

} // namespace
} // namespace ostrel
