// The tracker and its own clients against the sandbox's collection endpoints: what the journal
// shows is what the services received.

#include "analytics/AnalyticsTracker.h"
#include "analytics/delivery/AnalyticsSender.h"
#include "analytics/delivery/MParticleClient.h"
#include "analytics/delivery/MixpanelClient.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ostrel;
using namespace ostrel::analytics;
using ostrel::testing::LogCapture;
using ostrel::testing::waitUntil;

namespace {

/// A request to the analytics service as the journal has it, its body parsed.
struct Arrival {
    int status = 0;
    nlohmann::json body;
};

std::vector<Arrival> arrived(const ostrel::testing::SandboxProcess& sandbox, const std::string& path) {
    std::vector<Arrival> arrivals;
    for (const auto& entry : sandbox.journal())
        if (entry.path == "/analytics" + path)
            arrivals.push_back({entry.status, nlohmann::json::parse(entry.body, nullptr, false)});
    return arrivals;
}

std::vector<std::string> eventNames(const ostrel::testing::SandboxProcess& sandbox) {
    std::vector<std::string> names;
    for (const auto& line : arrived(sandbox, "/mixpanel/track"))
        if (line.status == 200)
            for (const auto& event : line.body["events"])
                names.push_back(event["event"]);
    return names;
}

struct Delivery : ::testing::Test {
    ostrel::testing::SandboxProcess sandbox;
    QTemporaryDir folder;
    SystemClock clock;

    std::unique_ptr<AnalyticsSender> sender(AnalyticsSender::Options options = {}) {
        return std::make_unique<AnalyticsSender>(QUrl(QString::fromStdString(sandbox.url("/analytics"))),
                                                 clock, options);
    }
    MParticleClient::Options mParticleOptions(const QString& deviceId) {
        return {"sandbox-ostrel-mparticle-key", "sandbox-ostrel-mparticle-id", "development", deviceId};
    }
    MixpanelClient::Options mixpanelOptions(const QString& session) {
        MixpanelClient::Options options;
        options.token = QStringLiteral("sandbox-ostrel-mixpanel-token");
        options.sessionId = session;
        options.productName = QStringLiteral("Ostrel App");
        return options;
    }
};

} // namespace

TEST_F(Delivery, EventsArriveInOrderWithSuperPropertiesThatSurviveARestart) {
    ASSERT_TRUE(sandbox.ok());
    const QString path = folder.filePath("defaults.json");
    QString firstId;
    {
        FileUserDefaults defaults(path);
        auto out = sender();
        AnalyticsTracker tracker(clock, defaults, DeviceIdentifiers::forInstallation(defaults));
        AnalyticsBackends backends;
        backends.mixpanel =
            std::make_unique<MixpanelClient>(mixpanelOptions(tracker.sessionId()), *out, defaults, clock);
        backends.answers = std::make_unique<AnswersClient>(*out);
        tracker.setBackends(std::move(backends));
        firstId = tracker.analyticsId();
        tracker.trackPageView("Home", {tracker.orientationAttributes()});
        AnalyticsVideo video;
        video.guid = "v-1";
        video.title = "The Lighthouse Keeper";
        video.videoType = "Full Episode";
        video.duration = 1200;
        const Properties playback{{"video", QVariant::fromValue(video)},
                                  {"playModeOrigin", QVariant::fromValue(PlayModeOrigin::Homepage)},
                                  {"streamingStatus", QVariant::fromValue(StreamingStatus{})},
                                  {"resumeTime", 0.0},
                                  {"currentTime", 1190.0},
                                  {"videoEndType", QVariant::fromValue(VideoEndType::Complete)}};
        tracker.playback().trackVideoStart(playback);
        tracker.playback().trackVideoEnd(playback);
        AnalyticsStation station;
        station.callSign = "KVRN";
        tracker.live().trackLinearStart({{"localAffiliateDTO", QVariant::fromValue(station)},
                                         {"playModeOrigin", QVariant::fromValue(PlayModeOrigin::Schedule)},
                                         {"streamingStatus", QVariant::fromValue(StreamingStatus{})}});
        tracker.session().trackSessionEnded(clock.now().addSecs(-60), clock.now());
        out->flush();
        ASSERT_TRUE(waitUntil([&] { return eventNames(sandbox).size() == 5; }));
        ASSERT_TRUE(waitUntil([&] { return !arrived(sandbox, "/answers/events").empty(); }));
        // The profile update goes in a request of its own, which a busy machine may journal later.
        ASSERT_TRUE(waitUntil([&] { return !arrived(sandbox, "/mixpanel/engage").empty(); }));
        EXPECT_EQ(out->queued(), 0u);
    }
    EXPECT_EQ(eventNames(sandbox), (std::vector<std::string>{"Page Load", "Video Start", "Video End",
                                                             "Linear Start", "Session End"}));
    const auto track = arrived(sandbox, "/mixpanel/track");
    const auto& end = track.back().body["events"][2]["properties"];
    EXPECT_EQ(end["% Complete"], 99);
    EXPECT_EQ(end["Total Video Completes"], 1);
    EXPECT_EQ(end["First Visit"], true);
    EXPECT_EQ(end["Platform"], "iOS");
    EXPECT_FALSE(arrived(sandbox, "/mixpanel/engage").empty());
    const auto view = arrived(sandbox, "/answers/events")[0];
    EXPECT_EQ(view.status, 200);
    EXPECT_EQ(view.body["events"][0]["contentId"], "v-1");
    EXPECT_EQ(view.body["events"][0]["contentType"], "Full Episode");
    const auto& linear = view.body["events"][1];
    EXPECT_EQ(linear["name"], "Linear View");
    EXPECT_EQ(linear["attributes"],
              (nlohmann::json{{"Station", "KVRN"}, {"contentName", "Not Set"}, {"contentType", "Live"}}));

    // The next launch keeps the identity and the counters, and is no first visit.
    FileUserDefaults defaults(path);
    auto out = sender();
    MixpanelClient again(mixpanelOptions("second"), *out, defaults, clock);
    EXPECT_EQ(again.analyticsId(), firstId);
    EXPECT_EQ(again.superProperties().value("First Visit").toBool(), false);
    EXPECT_EQ(again.superProperties().value("Total Video Starts").toLongLong(), 1);
    EXPECT_EQ(again.superProperties().value("First Visit Date").typeId(), QMetaType::QDateTime);
}

TEST_F(Delivery, AFailingServiceKeepsItsBatchAndAFullQueueDropsTheOldest) {
    ASSERT_TRUE(sandbox.ok());
    ASSERT_TRUE(sandbox.control(
        "POST", "/sandbox/faults",
        R"({"path": "^/analytics/mixpanel/track", "action": "fail", "status": 503, "times": 1})"));
    FileUserDefaults defaults;
    auto out = sender({.flushIntervalMsecs = 3'600'000, .batchSize = 50, .maxQueued = 20});
    MixpanelClient mixpanel(mixpanelOptions("s"), *out, defaults, clock);
    for (int i = 0; i < 30; ++i)
        mixpanel.trackEvent(QString("Event %1").arg(i), {}, std::nullopt);
    // The launch's profile updates share the bound; the longest queue loses its oldest.
    EXPECT_EQ(out->queued(), 20u);
    const std::size_t kept = 30 - out->dropped();
    ASSERT_GT(kept, 0u);
    out->flush();
    // Bounds for a slow machine (a sanitizer build under load): the order of events is what is
    // checked, not how soon they come.
    constexpr int kPatienceMsecs = 30'000;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto lines = arrived(sandbox, "/mixpanel/track");
            return !lines.empty() && lines[0].status == 503 && out->queued() == kept;
        },
        kPatienceMsecs));
    EXPECT_TRUE(eventNames(sandbox).empty());
    // The batch refused for now went back to the queue and goes out whole at the next flush
    // (asked again until the refused request has fully ended; a flush meanwhile waits its turn).
    ASSERT_TRUE(waitUntil(
        [&] {
            out->flush();
            return eventNames(sandbox).size() == kept;
        },
        kPatienceMsecs));
    EXPECT_EQ(eventNames(sandbox).front(), "Event " + std::to_string(30 - kept));
    EXPECT_EQ(eventNames(sandbox).back(), "Event 29");
}

TEST_F(Delivery, JoinExperimentsCallsBackWhenTheServiceIsSlowOrGone) {
    ASSERT_TRUE(sandbox.ok());
    ASSERT_TRUE(
        sandbox.control("POST", "/sandbox/faults",
                        R"({"path": "^/analytics/mixpanel/decide", "action": "delay", "delayMs": 5000})"));
    FileUserDefaults defaults;
    auto out = sender();
    auto options = mixpanelOptions("s");
    options.experimentsTimeoutMsecs = 300;
    MixpanelClient mixpanel(options, *out, defaults, clock);
    int calls = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    mixpanel.joinExperiments([&] { ++calls; });
    EXPECT_EQ(calls, 0); // never before the caller has returned
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }, 3000));
    EXPECT_LT(elapsed.elapsed(), 2000);

    // No service at all: still exactly one call.
    AnalyticsSender nowhere(QUrl("http://127.0.0.1:9/analytics"), clock, {});
    MixpanelClient offline(options, nowhere, defaults, clock);
    int offlineCalls = 0;
    offline.joinExperiments([&] { ++offlineCalls; });
    ASSERT_TRUE(waitUntil([&] { return offlineCalls == 1; }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(offlineCalls, 1);
}

namespace {

struct IdHandler : MParticleIdChangeHandler {
    std::vector<std::pair<QString, bool>> heard;
    bool onGuiThread = true;
    void mParticleIdDidChange(const QString& id, bool known) override {
        heard.emplace_back(id, known);
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
};

/// A tracker over the identity client alone, as the app's sign-ins reach it, with an id handler;
/// started, its answer still to come.
struct StartedIdentity {
    IdHandler handler;
    FileUserDefaults defaults;
    std::unique_ptr<AnalyticsSender> out;
    MParticleClient* client = nullptr;
    std::unique_ptr<AnalyticsTracker> tracker;

    StartedIdentity(std::unique_ptr<AnalyticsSender> sender, MParticleClient::Options options, Clock& clock)
        : out(std::move(sender)) {
        AnalyticsBackends backends;
        backends.mParticle = std::make_unique<MParticleClient>(std::move(options), *out, defaults, clock);
        client = static_cast<MParticleClient*>(backends.mParticle.get());
        tracker =
            std::make_unique<AnalyticsTracker>(clock, defaults, DeviceIdentifiers::forInstallation(defaults));
        tracker->setBackends(std::move(backends));
        tracker->identity().addMParticleIdChangeHandler(&handler);
        client->start();
    }
};

} // namespace

TEST_F(Delivery, MParticleIdentityLinksMixpanelOnceAndFollowsALogin) {
    ASSERT_TRUE(sandbox.ok());
    LogCapture log;
    FileUserDefaults defaults;
    auto out = sender();
    AnalyticsTracker tracker(clock, defaults, DeviceIdentifiers::forInstallation(defaults));
    auto mParticle =
        std::make_unique<MParticleClient>(mParticleOptions(tracker.device().vendorId), *out, defaults, clock);
    MParticleClient* client = mParticle.get();
    auto options = mixpanelOptions(tracker.sessionId());
    options.recordsInitialDistinctId = true;
    AnalyticsBackends backends;
    backends.mParticle = std::move(mParticle);
    backends.mixpanel = std::make_unique<MixpanelClient>(options, *out, defaults, clock);
    tracker.setBackends(std::move(backends));
    const QString deviceDistinctId = tracker.analyticsId();
    IdHandler handler;
    tracker.identity().addMParticleIdChangeHandler(&handler);
    client->start();
    ASSERT_TRUE(waitUntil([&] { return !handler.heard.empty(); }));
    const QString anonymous = handler.heard[0].first;
    EXPECT_FALSE(handler.heard[0].second);
    EXPECT_EQ(tracker.identity().mixpanelDistinctId(), anonymous);
    EXPECT_EQ(tracker.superProperties().value("mParticle ID").toString(), "Anonymous");
    EXPECT_EQ(tracker.superProperties().value("mParticle ID: Device").toString(), anonymous);
    EXPECT_EQ(defaults.boolean(AnalyticsIdentity::kMParticleInitializedKey), true);
    out->flush();
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& line : arrived(sandbox, "/mixpanel/track"))
            for (const auto& event : line.body["events"])
                if (event["event"] == "$create_alias")
                    return event["properties"]["distinct_id"] == deviceDistinctId.toStdString();
        return false;
    }));

    tracker.identity().loginToMParticle("idm-42", "viewer@example.test", true);
    ASSERT_TRUE(waitUntil([&] { return handler.heard.size() == 2; }));
    EXPECT_TRUE(handler.heard[1].second);
    EXPECT_NE(handler.heard[1].first, anonymous);
    EXPECT_EQ(tracker.superProperties().value("Ostrel Profile").toString(), "Free");
    EXPECT_FALSE(client->isRegisterEvent());
    EXPECT_EQ(client->storedUserIdIsKnown(), true);
    // Answers come back on the GUI thread, and neither ids nor the address reach the log.
    EXPECT_TRUE(handler.onGuiThread);
    EXPECT_TRUE(log.contains("mParticle calling login with isRegisterEvent:true"));
    for (const QString& secret : {QStringLiteral("idm-42"), QStringLiteral("viewer@example.test"), anonymous})
        EXPECT_FALSE(log.contains(secret.toStdString())) << secret.toStdString();
}

// A profile's sign-in reaches the tracker twice, from the app following the signed-in profile and
// from the screen that signed it in: one login goes out, and the registration told second counts.
// The same profile signing in again once a logout has been asked is a sign-in of its own.
TEST_F(Delivery, ALoginAskedAgainWhileItIsOnItsWayGoesOutOnce) {
    ASSERT_TRUE(sandbox.ok());
    StartedIdentity identity(sender(), mParticleOptions("device-2"), clock);
    IdHandler& handler = identity.handler;
    MParticleClient* client = identity.client;
    AnalyticsTracker& tracker = *identity.tracker;
    ASSERT_TRUE(waitUntil([&] { return !handler.heard.empty(); }));
    const auto logins = [&] { return arrived(sandbox, "/mparticle/login").size(); };

    LogCapture log;
    tracker.identity().loginToMParticle("idm-42", "viewer@example.test", false);
    tracker.identity().loginToMParticle("idm-42", "viewer@example.test", true);
    EXPECT_TRUE(client->isRegisterEvent());
    ASSERT_TRUE(waitUntil([&] { return handler.heard.size() == 2; }));
    EXPECT_FALSE(waitUntil([&] { return logins() > 1 || handler.heard.size() > 2; }, 500));
    EXPECT_EQ(logins(), 1u);
    EXPECT_EQ(log.count("mParticle calling login"), 1);
    EXPECT_FALSE(client->isRegisterEvent()) << "the answer's identity update took the registration";

    // Signed out and in again before the identity has answered the logout: both go out, in order.
    tracker.identity().logoutOfMParticle();
    tracker.identity().loginToMParticle("idm-42", "viewer@example.test", false);
    ASSERT_TRUE(waitUntil([&] { return handler.heard.size() == 4; }));
    EXPECT_TRUE(handler.heard[2].second == false && handler.heard[3].second);
    EXPECT_EQ(logins(), 2u);
}

// The screen that signed a profile in may tell it once the app's login for it has been answered
// (after its timeout screen): no second login, and a registration told so is still written once.
TEST_F(Delivery, ASignInToldAgainAfterItsLoginWasAnsweredSendsNoSecond) {
    ASSERT_TRUE(sandbox.ok());
    StartedIdentity identity(sender(), mParticleOptions("device-6"), clock);
    IdHandler& handler = identity.handler;
    MParticleClient* client = identity.client;
    AnalyticsTracker& tracker = *identity.tracker;
    ASSERT_TRUE(waitUntil([&] { return !handler.heard.empty(); }));
    const auto logins = [&] { return arrived(sandbox, "/mparticle/login").size(); };
    tracker.identity().loginToMParticle("idm-43", "late@example.test", false);
    ASSERT_TRUE(waitUntil([&] { return handler.heard.size() == 2; }));

    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "a registration" : "a sign-in");
        tracker.identity().loginToMParticle("idm-43", "late@example.test", registered);
        EXPECT_FALSE(waitUntil([&] { return logins() > 1; }, 500));
        EXPECT_FALSE(client->isRegisterEvent()) << "the registration was left for a later identity";
    }
    EXPECT_EQ(logins(), 1u);
    // The registration's identity update ran again on the answer in hand, with the same known id.
    ASSERT_EQ(handler.heard.size(), 3u);
    EXPECT_EQ(handler.heard[2], handler.heard[1]);

    // A sign-out in between makes the same profile's next sign-in one of its own.
    tracker.identity().logoutOfMParticle();
    tracker.identity().loginToMParticle("idm-43", "late@example.test", false);
    ASSERT_TRUE(waitUntil([&] { return logins() == 2; }));
}

// A sign-in made while the start's identify of the device is still unanswered, or before a refused
// start has been identified again, asks its login meanwhile: the login's answer comes last and is
// the identity in force.
TEST_F(Delivery, ALoginAskedBeforeTheStartIsAnsweredIsAnsweredAfterIt) {
    ASSERT_TRUE(sandbox.ok());
    struct Case {
        const char* name;
        const char* device; // each case another device, with an anonymous id of its own
        const char* fault;
    };
    for (const Case& c : {
             Case{"a late answer", "device-3",
                  R"({"path": "/mparticle/identify", "action": "delay", "delayMs": 1000, "times": 1})"},
             Case{"a refusal", "device-4",
                  R"({"path": "/mparticle/identify", "action": "fail", "status": 503, "times": 1})"},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sandbox.control("POST", "/sandbox/faults", c.fault));
        MParticleClient::Options options = mParticleOptions(c.device);
        options.restartMsecs = 200;
        StartedIdentity identity(sender(), options, clock);
        IdHandler& handler = identity.handler;
        MParticleClient* client = identity.client;
        identity.tracker->identity().loginToMParticle("idm-7", "back@example.test", false);

        ASSERT_TRUE(waitUntil([&] { return handler.heard.size() == 2; }, 10'000));
        EXPECT_FALSE(waitUntil([&] { return handler.heard.size() > 2; }, 300));
        EXPECT_FALSE(handler.heard[0].second);
        EXPECT_TRUE(handler.heard[1].second) << "the device's identify took the place of the login";
        EXPECT_EQ(client->customerId(), QStringLiteral("idm-7"));
        EXPECT_EQ(client->storedUserIdIsKnown(), true);
        EXPECT_EQ(client->storedUserId(), handler.heard[1].first);
    }
}

TEST_F(Delivery, AnEarlierVersionsFirstLaunchMovesToTheFirstVisit) {
    ASSERT_TRUE(sandbox.ok());
    const QString path = folder.filePath("defaults.json");
    const QDateTime installed = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        FileUserDefaults defaults(path);
        auto out = sender();
        MixpanelClient earlier(mixpanelOptions("first"), *out, defaults, clock);
        earlier.removeSuperProperty("First Visit");
        earlier.removeSuperProperty("First Visit Date");
        earlier.updateSuperProperties({{"First App Launch", true}, {"First App Launch Date", installed}});
    }
    LogCapture log;
    FileUserDefaults defaults(path);
    auto out = sender();
    MixpanelClient client(mixpanelOptions("second"), *out, defaults, clock);
    const Properties super = client.superProperties();
    EXPECT_FALSE(super.contains("First App Launch"));
    EXPECT_FALSE(super.contains("First App Launch Date"));
    EXPECT_EQ(super.value("First Visit").toBool(), false); // present, so no first visit
    EXPECT_EQ(super.value("First Visit Date").toDateTime().toMSecsSinceEpoch(),
              installed.toMSecsSinceEpoch());
    EXPECT_EQ(super.value("Days Since First Visit").toLongLong(), 3);
    EXPECT_TRUE(log.contains("Mixpanel Migration: removing FirstAppLaunch  true"));
    EXPECT_TRUE(log.contains("Mixpanel Migration: removing FirstAppLaunchDate  "));
}

namespace {

struct IdentityHeard : MParticleDelegate {
    std::vector<bool> started, updated;
    void didInitializeMParticle(bool isAnonymousId) override { started.push_back(isAnonymousId); }
    void didUpdateMParticleIdentity(bool isAnonymousId) override { updated.push_back(isAnonymousId); }
};

} // namespace

TEST_F(Delivery, MParticleIdentifiesAgainAfterAFailedStartAndRetriesFailedRequests) {
    ASSERT_TRUE(sandbox.ok());
    for (const char* fault :
         {R"({"path": "^/analytics/mparticle/identify", "action": "fail", "status": 503, "times": 1})",
          R"({"path": "^/analytics/mparticle/login", "action": "fail", "status": 503,
                                  "times": 2})"})
        ASSERT_TRUE(sandbox.control("POST", "/sandbox/faults", fault));
    FileUserDefaults defaults;
    auto out = sender();
    MParticleClient::Options options{"sandbox-ostrel-mparticle-key", "sandbox-ostrel-mparticle-id",
                                     "development", "device-1"};
    options.idmUserId = QStringLiteral("idm-7"); // without its e-mail the start names the device only
    options.retryUnitMsecs = 20;
    options.restartMsecs = 20;
    MParticleClient client(options, *out, defaults, clock);
    IdentityHeard heard;
    client.setDelegate(&heard);
    LogCapture log;
    client.start();
    ASSERT_TRUE(waitUntil([&] { return heard.started.size() == 1; }));
    EXPECT_TRUE(heard.started[0]);
    // The identify queued after the failed start is a request like any other: its first attempt
    // has its line, and names the start's identities, none here.
    EXPECT_TRUE(log.contains("executing identify(withRequest:) after delay=0.0 requestCount= 1"));
    const auto lines = log.snapshot();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("calling with idmUserId=") != std::string::npos && line.back() == ')';
    }));
    const auto identifies = arrived(sandbox, "/mparticle/identify");
    ASSERT_EQ(identifies.size(), 2u);
    EXPECT_EQ(identifies[0].status, 503);
    EXPECT_EQ(identifies[1].status, 200);
    EXPECT_EQ(identifies[1].body["identities"], nlohmann::json::object());
    EXPECT_EQ(client.storedUserId(), client.mParticleId());

    // A login that fails is sent again after a growing wait; the logout after it waits its turn.
    client.login("idm-7", "viewer@example.test", true);
    client.logout();
    EXPECT_TRUE(client.isRegisterEvent());
    ASSERT_TRUE(waitUntil([&] { return heard.updated.size() == 2; }));
    for (const char* line : {"executing login(with:email:isRegisterEvent:) after delay=0.0 requestCount= 1",
                             "executing login(with:email:isRegisterEvent:) after delay=0.02 requestCount= 2",
                             "executing login(with:email:isRegisterEvent:) after delay=0.06 requestCount= 3",
                             "executing logout() after delay=0.0 requestCount= 1"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_EQ(heard.updated, (std::vector<bool>{false, true}));
    const auto logins = arrived(sandbox, "/mparticle/login");
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[2].status, 200);
    EXPECT_FALSE(client.isRegisterEvent()); // the logout ends a registration
    EXPECT_EQ(client.storedUserIdIsKnown(), false);
}

// The identity service's code 1 (another request is in progress) drops the request after one
// attempt, whether or not another has been asked behind it, so a logout queued behind it goes out at
// once; any other code is tried again, and its retry's line gives the wait in seconds and the count
// of attempts with that one.
TEST_F(Delivery, MParticleDropsARequestRefusedAsInProgressAndRetriesOtherRefusals) {
    ASSERT_TRUE(sandbox.ok());
    FileUserDefaults defaults;
    auto out = sender();
    MParticleClient::Options options{"sandbox-ostrel-mparticle-key", "sandbox-ostrel-mparticle-id",
                                     "development", "device-1"};
    options.retryUnitMsecs = 200;
    MParticleClient client(options, *out, defaults, clock);
    IdentityHeard heard;
    client.setDelegate(&heard);
    client.start();
    ASSERT_TRUE(waitUntil([&] { return heard.started.size() == 1; }));

    struct Case {
        int code;
        bool logoutBehind;
        std::size_t loginsSent;
        std::vector<bool> updates; // anonymous or not, in order
    };
    for (const Case& c : {Case{1, true, 1, {true}}, Case{2, true, 2, {false, true}}, Case{1, false, 1, {}},
                          Case{2, false, 2, {false}}}) {
        SCOPED_TRACE(std::to_string(c.code) + (c.logoutBehind ? ", a logout behind" : ", nothing behind"));
        const std::size_t loginsBefore = arrived(sandbox, "/mparticle/login").size();
        const std::string fault = R"({"path": "^/analytics/mparticle/login", "action": "fail", "status": 409,
            "times": 1, "body": "{\"code\": )" +
                                  std::to_string(c.code) + R"(, \"message\": \"request in progress\"}"})";
        ASSERT_TRUE(sandbox.control("POST", "/sandbox/faults", fault));
        LogCapture log;
        heard.updated.clear();
        client.login("idm-7", "viewer@example.test", false);
        if (c.logoutBehind)
            client.logout();
        if (c.updates.empty()) {
            ASSERT_TRUE(
                waitUntil([&] { return log.contains("login(with:email:isRegisterEvent:) aborting."); }));
        }
        // The logout answers with the anonymous user; a retried login's success comes first.
        ASSERT_TRUE(waitUntil([&] { return heard.updated.size() == c.updates.size(); }, 5'000));
        EXPECT_FALSE(waitUntil([&] { return heard.updated.size() > c.updates.size(); }, 400));
        EXPECT_EQ(heard.updated, c.updates);
        EXPECT_EQ(arrived(sandbox, "/mparticle/login").size() - loginsBefore, c.loginsSent);
        EXPECT_EQ(log.contains("login(with:email:isRegisterEvent:) received requestInProgress. aborting."),
                  c.code == 1);
        EXPECT_EQ(
            log.contains("executing login(with:email:isRegisterEvent:) after delay=0.2 requestCount= 2"),
            c.code == 2);
        EXPECT_EQ(client.customerId(),
                  c.code == 2 && !c.logoutBehind ? std::optional(QStringLiteral("idm-7")) : std::nullopt);
        if (c.code == 2 && !c.logoutBehind)
            client.logout(); // back to the anonymous user for the next case
        ASSERT_TRUE(waitUntil([&] { return !client.customerId(); }));
        heard.updated.clear();
    }
}

namespace {

struct AttributionHeard : KochavaDelegate {
    QString tracker;
    std::optional<std::map<QString, QString>> properties;
    void didReceiveAttribution(const QString& name,
                               const std::optional<std::map<QString, QString>>& values) override {
        tracker = name;
        properties = values;
    }
};

} // namespace

TEST_F(Delivery, KochavaFillsTheAttributionItLacksAndKeepsItsAppIdOutOfTheLog) {
    ASSERT_TRUE(sandbox.ok());
    LogCapture log;
    FileUserDefaults defaults;
    auto out = sender();
    KochavaClient kochava("kosandbox-app-7", "device-1", true, *out, defaults);
    AttributionHeard heard;
    kochava.setDelegate(&heard);
    kochava.startTracking("distinct-1");
    EXPECT_TRUE(log.contains("initingKochavaWithParams="));
    EXPECT_FALSE(log.contains("kosandbox-app-7"));

    kochava.receiveAttribution({{"tracker", "Spring Promo"}, {"tier", "gold"}, {"campaign", 7}});
    EXPECT_EQ(heard.tracker, "Spring Promo");
    EXPECT_EQ(defaults.string(KochavaClient::kTrackerNameKey), "Spring Promo");
    ASSERT_TRUE(heard.properties);
    EXPECT_EQ(heard.properties->size(), 10u);
    EXPECT_EQ(heard.properties->at("Kochava Tier"), "gold");
    EXPECT_EQ(heard.properties->at("Kochava Campaign"), "Data Not Available"); // not text
    EXPECT_EQ(heard.properties->at("Kochava Tracker ID"), "Data Not Available");
    EXPECT_EQ(heard.properties->at("Kochava Site"), "");
    EXPECT_EQ(heard.properties->at("Acquisition Source"), "");

    for (const QVariantMap& organic :
         {QVariantMap{{"tracker", ""}}, QVariantMap{{"tracker", 3}}, QVariantMap{}}) {
        kochava.receiveAttribution(organic);
        EXPECT_EQ(heard.tracker, "Organic");
        EXPECT_FALSE(heard.properties);
        EXPECT_EQ(defaults.string(KochavaClient::kTrackerNameKey), "Organic");
    }
}
