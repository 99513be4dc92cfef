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

struct Outcome {
    std::optional<WexaResponseCode> code;
    bool succeeded = false;
    std::optional<AppError> error;
    bool mismatch = false;
    bool done() const { return succeeded || error.has_value(); }
};

/// A whole second of the real clock plus 0.9 s, so the cut-off fraction shows in the signature.
QDateTime nowWithFraction() {
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() * 1000 + 900, QTimeZone::utc());
}

struct Wexa : ::testing::Test {
    WexaSettings settings;
    ManualClock clock{nowWithFraction()};
    WexaAdapter adapter{[this] { return settings; }, clock};
    ValidEmail email =
        *ValidEmail::make(QStringLiteral("pass+%1@ostrel.test").arg(QDateTime::currentMSecsSinceEpoch()));

    void SetUp() override {
        ASSERT_TRUE(sandbox().ok());
        settings.url = QUrl(QString::fromStdString(sandbox().origin() + "/wexa"));
        settings.apiKey = QStringLiteral("sandbox-ostrel-wexa-key");
        settings.secret = QStringLiteral("sandbox-ostrel-wexa-secret-not-real");
        settings.referrer = QStringLiteral("ios-phone.ostrel.example");
        settings.timeToleranceSeconds = 300;
    }
    WexaFailure failure(Outcome& out) {
        return [&out](const AppError& e, bool mismatch) {
            out.error = e;
            out.mismatch = mismatch;
        };
    }
    Outcome subscribe(const std::optional<QString>& guid = std::nullopt) {
        Outcome out;
        adapter.registerUser(
            email, guid,
            [&out](WexaResponseCode c) {
                out.code = c;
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
        for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry)
            if (entry->service == "wexa")
                return entry->query;
        return {};
    }
    static QString item(const std::map<std::string, std::string>& query, const char* name) {
        const auto found = query.find(name);
        return found == query.end() ? QString() : QString::fromStdString(found->second);
    }
};

TEST(WexaSignature, DigestsKeySecretAndWholeSecondsInLowerCaseHex) {
    const QString key = QStringLiteral("sandbox-ostrel-wexa-key");
    const QString secret = QStringLiteral("sandbox-ostrel-wexa-secret-not-real");
    EXPECT_EQ(WexaAdapter::signature(key, secret, 1798761600),
              QStringLiteral("e16433a0749579582099a3acafb7a82291e60f609ac012b7fd79d1e7de8189ab"));
    EXPECT_EQ(WexaAdapter::signature(key, secret, 1798761601),
              QStringLiteral("33e38b0f56ec45efd6b56aac42d98261f009e39b0a126121a78136076c5a8b4f"));
    EXPECT_EQ(wexaResponseCodeFromRaw(101), WexaResponseCode::emailAlreadyRegistered);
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
    EXPECT_EQ(item(query, "sig"),
              WexaAdapter::signature(settings.apiKey, settings.secret, clock.now().toSecsSinceEpoch()));

    clock.advance(1000);
    const Outcome again = subscribe(QStringLiteral("guid-7"));
    EXPECT_EQ(again.code, WexaResponseCode::emailAlreadyRegistered);
    EXPECT_EQ(item(lastQuery(), "asset_id"), QStringLiteral("guid-7"));
    EXPECT_NE(item(lastQuery(), "sig"), item(query, "sig"));
}

TEST_F(Wexa, WatchesNeedARegisteredAddressAndProviderSignInSendsNoAsset) {
    const Outcome early = watch();
    ASSERT_TRUE(early.error);
    EXPECT_EQ(early.error->definition().code, ErrorCode::serviceAPIError);
    ASSERT_TRUE(early.error->rootCauseError());
    EXPECT_FALSE(early.mismatch) << "the server's clock agrees with the device's";

    ASSERT_TRUE(subscribe().succeeded);
    EXPECT_TRUE(watch().succeeded);
    const auto query = lastQuery();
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
    clock.setNow(clock.now().addSecs(-600));
    const Outcome out = subscribe();
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(out.mismatch);
}

TEST_F(Wexa, LoggedRequestsHideTheKeySignatureAndAddress) {
    testing::LogCapture log;
    Log::setFilter(LogLevelFilter::debug);
    const Outcome out = subscribe();
    ASSERT_TRUE(out.succeeded);
    const std::string sig = item(lastQuery(), "sig").toStdString();
    bool sawRequest = false;
    for (const std::string& line : log.lines) {
        sawRequest |= line.find("/wexa/subscribe") != std::string::npos;
        EXPECT_EQ(line.find(settings.apiKey.toStdString()), std::string::npos) << line;
        EXPECT_EQ(line.find(sig), std::string::npos) << line;
        EXPECT_EQ(line.find("ostrel.test"), std::string::npos) << line;
    }
    EXPECT_TRUE(sawRequest);
}

/// A server whose answers and clock the test sets.
struct ScriptedWexa : ::testing::Test {
    LocalHttpServer server;
    int status = 200;
    std::string body = R"({"code": 100})";
    std::string date;
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1798761600, QTimeZone::utc())};
    WexaSettings settings;
    WexaAdapter adapter{[this] { return settings; }, clock};
    ValidEmail email = *ValidEmail::make(QStringLiteral("viewer@ostrel.test"));

    void SetUp() override {
        server.get(R"(/wexa/.*)", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            if (!date.empty())
                res.set_header("Date", date);
            res.set_content(body, "application/json");
        });
        server.start();
        settings.url = server.url("/wexa/");
        settings.timeToleranceSeconds = 300;
    }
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
            [&out](WexaResponseCode c) {
                out.code = c;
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
    body = R"({"code": 102})";
    Outcome out = subscribe();
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->definition().code, ErrorCode::serviceAPIError);
    EXPECT_EQ(out.error->summary(), "Unrecognized WEXA response code: 102");
    EXPECT_FALSE(out.mismatch);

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
        qint64 offset;
        bool withDate;
        bool mismatch;
    };
    for (const Case c : {Case{500, 600, true, true}, Case{500, -300, true, true}, Case{500, 299, true, false},
                         Case{500, 600, false, false}, Case{200, 6000, true, false}}) {
        status = c.status;
        date = c.withDate ? httpDate(start + c.offset) : std::string();
        const Outcome out = subscribe();
        EXPECT_EQ(out.succeeded, c.status == 200) << c.offset;
        EXPECT_EQ(out.mismatch, c.mismatch) << c.offset << " date " << c.withDate;
    }
}

struct RecordingWexa final : WexaService {
    std::vector<std::string> calls;
    bool fail = false;
    void registerUser(const ValidEmail&, const std::optional<QString>&, std::function<void(WexaResponseCode)>,
                      WexaFailure) override {
        calls.push_back("subscribe");
    }
    void addWatchForUser(const ValidEmail& email, const QString& guid, const QString&, const QString&, double,
                         double, std::function<void()> ok, WexaFailure failed) override {
        calls.push_back("watch " + email.emailString().toStdString() + " " + guid.toStdString());
        if (fail)
            failed(AllErrorDefinitions::serviceAPIError.makeError(), true);
        else
            ok();
    }
    void updateMvpdForUser(const ValidEmail& email, std::function<void()> ok, WexaFailure) override {
        calls.push_back("provider " + email.emailString().toStdString());
        ok();
    }
};

struct TrialTracking : ::testing::Test, ManagerRig {
    RecordingWexa wexa;
    TrialWatch paid{"guid-7", "Pilot", "Harbour Lights", 60, 1320, false};

    void SetUp() override { manager.setWexaService(&wexa); }
    void signInProfile() {
        ProfileUser user;
        user.email = "viewer@ostrel.test";
        user.userId = "u-1";
        user.episodeCount = 3;
        manager.loginToIDM(user);
    }
};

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

    manager.markMvpdAuthenticationPending();
    manager.trackWatchInWexa(paid);
    EXPECT_EQ(wexa.calls.size(), 1u) << "a pending provider sign-in counts as signed in";
}

TEST_F(TrialTracking, AFailureIsLoggedWithTheClockWordingAndAProviderSignInIsRecorded) {
    signInProfile();
    wexa.fail = true;
    testing::LogCapture log;
    manager.trackWatchInWexa(paid);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("WEXA Service error: Difference between device and server time exceeded "
                                    "tolerance"),
              std::string::npos)
        << log.lines.back();

    bool done = false;
    manager.completeProviderSignIn([&](ProviderSignInOutcome, std::optional<NimbrelError>) { done = true; });
    ASSERT_TRUE(answerCheck(true, "stellarcable"));
    ASSERT_TRUE(done);
    EXPECT_EQ(wexa.calls.back(), "provider viewer@ostrel.test");
}

} // namespace
} // namespace ostrel
