#include "FakeDevice.h"

#include "nimbrel/AdobePass.h"
#include "nimbrel/AuthorizationChain.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/NimbrelConfiguration.h"
#include "nimbrel/PlatformEntries.h"
#include "nimbrel/ProviderClient.h"

#include "platform/Clock.h"
#include "support/DeviceProviderAccount.h"
#include "support/ProviderLoginForm.h"
#include "support/SandboxListings.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QUuid>

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <utility>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

constexpr GeoPosition kHarborCity{37.8044, -122.2712};
constexpr GeoPosition kDornfield{41.8827, -87.6233};

SandboxProcess& sandbox() {
    return SandboxProcess::shared();
}

/// The library's HTTP, holding back the answers to the requests `hold` picks until `release()`: the
/// service has answered them, and the test lets something happen before the answers arrive.
struct HoldingHttp final : NimbrelHttp {
    QtNimbrelHttp real;
    std::function<bool(const QUrl&)> hold;
    std::vector<std::function<void()>> held;
    int underWay = 0; // sent and not yet answered

    void send(NimbrelHttpRequest request, QObject* context,
              std::function<void(NimbrelHttpResponse)> done) override {
        const bool holding = hold && hold(request.url);
        ++underWay;
        real.send(std::move(request), context, [this, holding, done](NimbrelHttpResponse response) {
            --underWay;
            if (holding)
                held.push_back([done, response] { done(response); });
            else
                done(std::move(response));
        });
    }
    void release() {
        for (auto& answer : std::exchange(held, {}))
            answer();
    }
};

struct Flows : ::testing::Test {
    QTemporaryDir cache;
    HoldingHttp http;
    ManualClock clock;
    FakeLocation location;
    std::vector<NimbrelLoadRequest> loads;
    std::vector<std::optional<std::string>> renewals; // media tokens handed to a playing live stream
    std::unique_ptr<Nimbrel> nim;

    void SetUp() override {
        ASSERT_TRUE(sandbox().ok());
        location.fix = kHarborCity;
        location.placemark = LocationSource::Placemark{"94607", "US"};
        nim = makeFacade(cache.path().toStdString());
    }

    std::unique_ptr<Nimbrel> makeFacade(const std::string& cacheDir,
                                        const std::string& origin = sandbox().origin()) {
        NimbrelDependencies deps;
        deps.http = &http;
        deps.clock = &clock;
        deps.location = &location;
        deps.settings = NimbrelEnvironmentSettings::forServicesOrigin(origin, cacheDir);
        auto facade = std::make_unique<Nimbrel>(deps);
        facade->setPlayerFactory([this](const std::string&, const std::string&, const Json&) {
            return std::make_unique<FakePlayer>(&loads, &renewals);
        });
        return facade;
    }

    std::optional<NimbrelAnyError> load(Nimbrel& facade, const std::string& secret = "ostrel-app-secret",
                                        const std::string& key = "ostrel-app-key") {
        bool done = false;
        std::optional<NimbrelAnyError> outcome;
        facade.loadConfiguration(key, secret, 0, "session-1", 5, [&](std::optional<NimbrelAnyError> e) {
            outcome = std::move(e);
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        if (outcome && std::holds_alternative<NimbrelError>(*outcome))
            std::cerr << "load: " << std::get<NimbrelError>(*outcome).nimbrelErrorString() << "\n";
        return outcome;
    }

    /// What the sign-in screen's web view does: opens the login page the library names and posts the
    /// account's credentials; the page answers with the app's own address.
    void signInOnTheWeb(const std::string& mvpd, const std::string& user) {
        std::optional<std::string> loginUrl;
        nim->setSelectedMVPD(mvpd, [&](std::string url) { loginUrl = url; });
        ASSERT_TRUE(waitUntil([&] { return loginUrl.has_value(); }));
        const QUrlQuery query(QUrl(QString::fromStdString(*loginUrl)));
        httplib::Client client(sandbox().origin());
        const auto page =
            client.Get(QUrl(QString::fromStdString(*loginUrl)).path(QUrl::FullyEncoded).toStdString() + "?" +
                       query.toString(QUrl::FullyEncoded).toStdString());
        ASSERT_TRUE(page && page->status == 200);
        EXPECT_NE(page->body.find("<form method=\"post\""), std::string::npos);
        const QUrl login(QString::fromStdString(*loginUrl));
        EXPECT_EQ(postProviderLogin(sandbox().origin(), login, user, "wrong").status, 401);
        const ProviderLoginAnswer accepted = postProviderLogin(sandbox().origin(), login, user, "ostrel");
        ASSERT_EQ(accepted.status, 302);
        EXPECT_EQ(accepted.location.rfind(ProviderClient::kRedirectUrl, 0), 0u);
        nim->completeAuthentication();
    }

    std::optional<NimbrelMVPD> signedIn() {
        std::optional<bool> ok;
        std::optional<NimbrelMVPD> record;
        nim->authenticationStatus([&](bool a, std::optional<NimbrelMVPD> m, std::optional<NimbrelError>) {
            ok = a;
            record = m;
        });
        EXPECT_TRUE(waitUntil([&] { return ok.has_value() && (!*ok || record); }));
        return ok && *ok ? record : std::nullopt;
    }

    /// Loads the library and signs the viewer in with Lumen Cable on the provider's page.
    void signInWithLumen() {
        ASSERT_FALSE(load(*nim));
        waitForRequestor();
        int answers = 0;
        nim->authenticationStatus([&](bool, auto, auto) { ++answers; });
        ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
        signInOnTheWeb("lumencable", "viewer@lumen.test");
        ASSERT_TRUE(waitUntil([&] { return nim->currentMVPD().has_value(); }));
    }

    /// The last answer of a preview-pass operation; take() hands out the operation's completion.
    struct PassAnswer {
        std::optional<NimbrelMVPD> record;
        std::optional<NimbrelError> error;
        bool done = false;
        NimbrelTrialCompletion take() {
            done = false;
            return [this](bool, std::optional<std::string>, std::optional<NimbrelError> e,
                          std::optional<NimbrelMVPD> m) {
                record = std::move(m);
                error = std::move(e);
                done = true;
            };
        }
    };
    /// How many requests for `path` the sandbox answered from its journal's entry `from` on.
    static std::ptrdiff_t journalHas(size_t from, const std::string& path) {
        const auto& journal = sandbox().journal();
        return std::count_if(journal.begin() + static_cast<std::ptrdiff_t>(from), journal.end(),
                             [&](const JournalEntry& entry) { return entry.path == path; });
    }
    /// Loads the library and waits for its own first check; a new pass address for the test.
    std::string loadForPass() {
        EXPECT_FALSE(load(*nim));
        waitForRequestor();
        return newPassEmail();
    }
    static std::string newPassEmail() {
        return "preview-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "@test";
    }

    void waitForRequestor() {
        ASSERT_TRUE(
            waitUntil([&] { return nim->auth().pass().requestorState() == AdobePass::RequestorState::Set; }));
        // The load's own silent check answers first; a caller's check must not meet its answer.
        ASSERT_TRUE(
            waitUntil([&] { return nim->auth().pass().checkState() != AdobePass::CheckState::Idle; }));
    }
};

} // namespace

// The testers' keys load documents of their own environments, which the debug menu shows; each
// key keeps its own cached copy, so that a change of key never revalidates another key's copy.
TEST_F(Flows, EachAppKeyLoadsItsOwnEnvironment) {
    for (const auto& [key, environment] :
         {std::pair{"ostrel-dev-app-key", "dev"}, std::pair{"ostrel-stage-app-key", "stage"},
          std::pair{"ostrel-app-key", "prod"}, std::pair{"ostrel-dev-app-key", "dev"}}) {
        SCOPED_TRACE(key);
        if (nim->environment())
            nim->unloadConfiguration();
        EXPECT_FALSE(load(*nim, "ostrel-app-secret", key));
        EXPECT_EQ(nim->environment(), environment);
    }
    nim->unloadConfiguration();
    EXPECT_TRUE(load(*nim, "ostrel-app-secret", "ostrel-test-app-key")) << "no such environment";
    EXPECT_FALSE(nim->environment());
}

TEST_F(Flows, ConfigurationLoadsOnceIsCachedAndRevalidated) {
    EXPECT_FALSE(load(*nim));
    EXPECT_EQ(nim->environment(), "prod");
    EXPECT_EQ(nim->contentSecurityLevelByChannelId("ostrel"), 2);
    EXPECT_EQ(nim->contentSecurityLevelByChannelId("nothing"), 0);
    EXPECT_TRUE(nim->isCableChannel("ostrel-cable"));
    EXPECT_TRUE(nim->exposeMetadataValue());
    EXPECT_TRUE(nim->state().serviceZipRequired);

    // Unloading and loading again observes each playback notification once.
    nim->unloadConfiguration();
    EXPECT_FALSE(load(*nim));
    EXPECT_EQ(nim->events().observerCount(ZREventTypeName(4)), 1);
    EXPECT_EQ(nim->events().observerCount(ZREventTypeName(5)), 1);

    auto second = load(*nim);
    ASSERT_TRUE(second);
    EXPECT_EQ(std::get<NimbrelError>(*second).errorCode, "C16");
    EXPECT_TRUE(QFile::exists(cache.filePath("caches/nimbrel/.ostrel-app-key.zrkc")));

    // Another start with the same cache: the server answers "not modified" and the cached copy serves.
    auto again = makeFacade(cache.path().toStdString());
    EXPECT_FALSE(load(*again));
    EXPECT_EQ(again->configuration()->allChannels().size(), 2u);

    // The copy names this sandbox's addresses; a sandbox on another port sends its own.
    SandboxProcess moved;
    ASSERT_TRUE(moved.ok());
    auto elsewhere = makeFacade(cache.path().toStdString(), moved.origin());
    EXPECT_FALSE(load(*elsewhere));
    const auto& answers = moved.journal();
    const auto asked = std::find_if(answers.begin(), answers.end(), [](const JournalEntry& entry) {
        return entry.path == "/platform/zrk/ws/services/config";
    });
    ASSERT_NE(asked, answers.end());
    EXPECT_EQ(asked->status, 200) << "the other sandbox's configuration is not the one cached";

    QTemporaryDir other;
    auto refused = makeFacade(other.path().toStdString());
    auto error = load(*refused, "not-the-secret");
    ASSERT_TRUE(error);
    const auto& http = std::get<NimbrelError>(*error);
    EXPECT_EQ(http.errorType, 6);
    EXPECT_EQ(http.sourceErrorCode, "401");
    EXPECT_FALSE(refused->isConfigurationLoaded());
}

TEST_F(Flows, RatingNotificationsReachThePlayerAfterTheCurrentWorkWhileLoaded) {
    ASSERT_FALSE(load(*nim));
    auto owned = std::make_unique<FakePlayer>(&loads);
    FakePlayer* player = owned.get();
    nim->setVideoPlayer(std::move(owned));
    nim->events().postNotification(kShowRatingsNotification);
    nim->events().postNotification(kHideRatingsNotification);
    EXPECT_TRUE(player->ratings.empty()); // on the main queue, after the poster's work
    ASSERT_TRUE(waitUntil([&] { return player->ratings.size() == 2; }));
    EXPECT_EQ(player->ratings, (std::vector<bool>{true, false}));
    nim->unloadConfiguration();
    EXPECT_EQ(nim->events().observerCount(kShowRatingsNotification), 0);
}

TEST_F(Flows, UnloadDropsALoadStillInFlight) {
    bool called = false;
    nim->loadConfiguration("ostrel-app-key", "ostrel-app-secret", 0, std::nullopt, 5,
                           [&](auto) { called = true; });
    nim->unloadConfiguration();
    EXPECT_FALSE(load(*nim));
    EXPECT_FALSE(called);
}

// The live stream was asked for, then the viewer closed its player and opened an episode before
// the live stream's checks answered: their late load must not hand the live stream to the
// episode's player, which would then play it on the episode's token.
TEST_F(Flows, ALoadOfAPlayRequestSinceSupersededPlaysNothing) {
    ASSERT_FALSE(load(*nim));
    nim->state().selectedAssetID = "OST1-1-ADC5";
    nim->state().selectedChannelID = "ostrel";
    nim->loadEvent(kLiveAssetId, "ostrel", true);
    nim->loadEvent("OST1-1-ADC5", "ostrel-cable", true);
    EXPECT_TRUE(loads.empty()) << "a superseded load reached the player";
    nim->loadEvent("OST1-1-ADC5", "ostrel", true);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads.front().assetId, "OST1-1-ADC5");
}

// The same, earlier: the live stream's checks were still under way when the episode was asked
// for, or the provider was authorizing it. The authorization would be bound to the episode's stream
// (which the live stream is then refused on), and its token, its refusal or a failed validation
// would reach the episode's player.
TEST_F(Flows, APlayRequestSupersededWhileItsChecksRunAsksForNoAuthorization) {
    ASSERT_NO_FATAL_FAILURE(signInWithLumen());
    ASSERT_TRUE(sandbox().control("POST", "/media/control/free-programmes?which=none"));
    auto askForTheLiveStream = [&] {
        nim->state().selectedAssetID = kLiveAssetId;
        nim->state().selectedChannelID = "ostrel";
    };
    auto askForTheEpisode = [&] { nim->state().selectedAssetID = "OST1-1-ADC5"; };

    // Superseded before the checks answered: nothing is authorized.
    askForTheLiveStream();
    size_t asked = sandbox().journal().size();
    nim->authorization().performRUVCheckAndPlayVideo("lumencable", kHarborCity, "94607", "ostrel",
                                                     kLiveAssetId, "ostrel", nullptr);
    askForTheEpisode();
    ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
    EXPECT_EQ(journalHas(asked, "/providers/authorize"), 0);
    EXPECT_FALSE(nim->state().mediaToken);

    // Superseded while the provider authorized: its token is neither kept nor validated.
    askForTheLiveStream();
    asked = sandbox().journal().size();
    http.hold = [](const QUrl& url) { return url.path().endsWith("/providers/authorize"); };
    nim->authorization().completePlayback(
        kLiveAssetId, "ostrel", 0, AuthorizationChain::generateMRSS("ostrel", "News", "99", "TV-G"), nullptr);
    const bool held = waitUntil([&] { return http.held.size() == 1; });
    http.hold = nullptr;
    askForTheEpisode();
    http.release();
    const bool settled = waitUntil([&] { return http.underWay == 0; });
    ASSERT_TRUE(sandbox().control("POST", "/media/control/free-programmes?which=schedule"));
    ASSERT_TRUE(held && settled);
    EXPECT_EQ(journalHas(asked, "/providers/tvs/v1/validate"), 0);
    EXPECT_FALSE(nim->state().mediaToken);
    EXPECT_TRUE(loads.empty());
}

TEST_F(Flows, EstimatedStationFollowsTheDevicePosition) {
    ASSERT_FALSE(load(*nim));
    struct Case {
        GeoPosition where;
        const char* callSign;
        bool rights;
    };
    for (const Case& c : {Case{kHarborCity, "KOST", true}, Case{kDornfield, "WDRN", false}}) {
        location.fix = c.where;
        int answers = 0;
        std::optional<NimbrelUserEntitlement> entitlement;
        std::optional<NimbrelProgramMetaData> metadata;
        nim->checkEstimatedStation("ostrel", [&](auto m, auto e, auto error) {
            ++answers;
            EXPECT_FALSE(error);
            metadata = m;
            entitlement = e;
        });
        ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
        ASSERT_TRUE(entitlement && metadata);
        ASSERT_EQ(entitlement->stationEntitlements.size(), 1u);
        EXPECT_EQ(entitlement->stationEntitlements[0].callSign, c.callSign);
        EXPECT_EQ(entitlement->stationEntitlements[0].hasTVERights, c.rights);
        EXPECT_EQ(entitlement->geoLookupType, "geo");
        EXPECT_EQ(nim->estimatedStationId(), c.callSign);
        EXPECT_EQ(answers, 1);
        // What the player says is on is what the station's listings have on air, "-TV" or not.
        for (const std::string& listed : {std::string(c.callSign), std::string(c.callSign) + "-TV"}) {
            const auto airing =
                listedAiring(sandbox().origin(), listed, (metadata->tsStart + metadata->tsEnd) / 2);
            ASSERT_TRUE(airing) << listed;
            EXPECT_EQ(metadata->title, airing->title) << listed;
            EXPECT_EQ(metadata->tsStart, airing->start) << listed;
            EXPECT_EQ(metadata->tsEnd, airing->end) << listed;
        }
    }
}

TEST_F(Flows, AFailedEntitlementRequestStillAnswersTheStationCheckOnce) {
    ASSERT_FALSE(load(*nim));
    // A failing status is reported with the status; an answer that never came, or is no JSON, as
    // the library's HTTP failure.
    struct Case {
        const char* fault;
        const char* errorCode;
        std::optional<std::string> sourceCode;
    };
    const Case cases[] = {
        {R"("action":"fail","status":500)", "HTTP Failure", "500"},
        {R"("action":"replace","status":200,"body":"<html>","contentType":"text/html")", "37", std::nullopt},
        {R"("action":"cutoff")", "37", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults",
                                      std::string(R"({"method":"POST","path":"^/platform/ruv/",)") + c.fault +
                                          R"(,"times":1})"));
        QObject receiver;
        std::optional<NimbrelError> httpError;
        nim->events().subscribe(ZREventType::ContentLoad, &receiver, [&](const NimbrelEvent& e) {
            if (e.subtype == kContentLoadHttpFailure && e.info)
                httpError = e.info->httpError;
        });
        nim->state().authKillCheck = true;
        int answers = 0;
        std::optional<PlatformError> error;
        nim->checkEstimatedStation("ostrel", [&](auto m, auto e, auto err) {
            ++answers;
            EXPECT_FALSE(m);
            EXPECT_FALSE(e);
            error = err;
        });
        ASSERT_TRUE(waitUntil([&] { return answers > 0 && httpError.has_value(); }));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, static_cast<long long>(nimbrel_code::kNoLiveMetadata));
        EXPECT_EQ(httpError->errorType, nimbrel_error_type::kHttpRuvCheck);
        EXPECT_EQ(httpError->errorCode, c.errorCode);
        if (c.sourceCode) {
            EXPECT_EQ(httpError->sourceErrorCode, c.sourceCode);
        }
        EXPECT_FALSE(nim->state().authKillCheck);
        EXPECT_EQ(answers, 1);
    }
}

TEST_F(Flows, ACheckAskedWhileAnotherWaitsLeavesNoCallerUnanswered) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    // A play asks interactively and the app's own silent check comes before the answer, in both
    // orders: each caller hears one answer.
    for (bool interactiveFirst : {true, false}) {
        SCOPED_TRACE(interactiveFirst);
        int interactive = 0;
        int silent = 0;
        auto ask = [&] { nim->authenticationStatus([&](bool, auto, auto) { ++interactive; }); };
        auto check = [&] { nim->checkAuthentication([&](bool, auto, auto) { ++silent; }); };
        if (interactiveFirst) {
            ask();
            check();
        } else {
            check();
            ask();
        }
        ASSERT_TRUE(waitUntil([&] { return interactive == 1 && silent == 1; }))
            << interactive << " interactive, " << silent << " silent";
    }
}

TEST_F(Flows, WebLoginThenEntitledStationThenAuthorizedLiveStream) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    EXPECT_FALSE(signedIn()) << "a new device starts signed out";
    ASSERT_FALSE(nim->mvpds().empty()) << "the provider whitelist arrived with the set-up";

    // The interactive check answers "not yet" with the provider list and stays waiting for the login.
    std::optional<NimbrelMVPD> record;
    int answers = 0;
    nim->authenticationStatus([&](bool ok, auto m, auto) {
        ++answers;
        if (ok)
            record = m;
    });
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
    signInOnTheWeb("lumencable", "viewer@lumen.test");
    ASSERT_TRUE(waitUntil([&] { return record.has_value(); }));
    EXPECT_EQ(record->ID, "lumencable");
    EXPECT_EQ(record->displayName, "Lumen Cable");
    EXPECT_FALSE(record->isTokenFromSSO);
    EXPECT_EQ(nim->currentMVPD()->ID, "lumencable");

    answers = 0;
    std::optional<NimbrelUserEntitlement> entitlement;
    nim->checkEntitledStation("ostrel", [&](auto, auto e, auto error) {
        ++answers;
        EXPECT_FALSE(error);
        entitlement = e;
    });
    ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
    ASSERT_TRUE(entitlement);
    EXPECT_TRUE(entitlement->tveAuthorized);
    EXPECT_EQ(entitlement->stationEntitlements[0].callSign, "KOST");

    nim->state().selectedAssetID = kLiveAssetId;
    nim->state().selectedChannelID = "ostrel";
    nim->authorization().performRUVCheckAndPlayVideo("lumencable", kHarborCity, "94607", "ostrel",
                                                     kLiveAssetId, "ostrel", nullptr);
    ASSERT_TRUE(waitUntil([&] { return !loads.empty(); }, 15'000));
    const auto& request = loads.front();
    EXPECT_EQ(request.channelId, "ostrel");
    EXPECT_EQ(request.appKey, "ostrel-live-key");
    if (request.isFree) {
        // The programme on air needs no provider while the kill switch is on.
        EXPECT_TRUE(nim->state().authKill);
        EXPECT_FALSE(request.mediaToken);
    } else {
        ASSERT_TRUE(request.mediaToken);
        EXPECT_EQ(request.mediaToken->rfind("live/ostrel~", 0), 0u);
        EXPECT_EQ(nim->state().entitledStation, "KOST");
    }

    bool loggedOut = false;
    nim->logout([&] { loggedOut = true; });
    ASSERT_TRUE(waitUntil([&] { return loggedOut; }));
    EXPECT_FALSE(signedIn());
}

TEST_F(Flows, AnInvalidMediaTokenStopsWithTheCodedError) {
    ASSERT_FALSE(load(*nim));
    QObject receiver;
    std::optional<NimbrelError> httpError;
    nim->events().subscribe(ZREventType::ContentLoad, &receiver, [&](const NimbrelEvent& e) {
        if (e.subtype == 11u && e.info)
            httpError = e.info->httpError;
    });
    std::optional<bool> valid;
    nim->validateAdobeMediaToken("live/ostrel~1~0000", "<rss/>", [&](bool v, PlatformError detail) {
        valid = v;
        EXPECT_EQ(detail.code, 21);
    });
    ASSERT_TRUE(waitUntil([&] { return valid.has_value() && httpError.has_value(); }));
    EXPECT_FALSE(*valid);
    EXPECT_EQ(httpError->errorType, 9);
    EXPECT_EQ(httpError->sourceErrorCode, "401");
}

TEST_F(Flows, PreviewPassSpendsEpisodesAndEndsCleanly) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    auto& pass = nim->auth();
    const std::string email = newPassEmail();
    PassAnswer answer;
    pass.getTrialAuthenticationWithEmail(email, answer.take());
    ASSERT_TRUE(waitUntil([&] { return answer.done; }));
    ASSERT_TRUE(answer.record);
    EXPECT_EQ(answer.record->ID, "ostrel-preview");
    EXPECT_EQ(answer.record->remainingAssets, "3");

    for (const char* expected : {"2", "1", "0"}) {
        pass.getTrialAuthorizationWithEmail(email, std::string("episode-") + expected, answer.take());
        ASSERT_TRUE(waitUntil([&] { return answer.done; }));
        ASSERT_TRUE(answer.record) << (answer.error ? answer.error->errorCode.value_or("") : "");
        EXPECT_EQ(answer.record->remainingAssets, expected);
    }
    pass.getTrialAuthorizationWithEmail(email, "episode-4", answer.take());
    ASSERT_TRUE(waitUntil([&] { return answer.done; }));
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->errorCode, "S-103");
    EXPECT_FALSE(pass.pass().tempPassMode()) << "a failed pass leaves no pass state behind";
    ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
    EXPECT_FALSE(signedIn()) << "a spent pass stays signed in with nobody's name";

    pass.getTrialAuthenticationWithEmail("", answer.take());
    ASSERT_TRUE(answer.done) << "input errors answer at once";
    EXPECT_EQ(answer.error->errorCode, "E-103");
}

// The pass signs the device in before it authorizes the episode; when the authorization fails that
// sign-in must end with it, or the next provider check finds the pass signed in as a TV provider.
TEST_F(Flows, AFailedPassAuthorizationLeavesNoProviderSignedIn) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    const std::string email = newPassEmail();
    PassAnswer answer;
    ASSERT_TRUE(
        sandbox().control("POST", "/sandbox/faults",
                          R"({"path":"^/providers/temppass/authorize","action":"fail","status":503})"));
    nim->auth().getTrialAuthorizationWithEmail(email, "episode-1", answer.take());
    const bool answered = waitUntil([&] { return answer.done; });
    ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(answered);
    EXPECT_FALSE(answer.record);
    EXPECT_TRUE(answer.error);
    ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
    const std::optional<NimbrelMVPD> provider = signedIn();
    EXPECT_FALSE(provider) << provider->ID.value_or("");
    EXPECT_FALSE(nim->currentMVPD());

    // The pass itself is whole: the same episode plays under it once the service answers.
    nim->auth().getTrialAuthorizationWithEmail(email, "episode-1", answer.take());
    ASSERT_TRUE(waitUntil([&] { return answer.done; }));
    ASSERT_TRUE(answer.record) << (answer.error ? answer.error->errorCode.value_or("") : "");
    EXPECT_EQ(answer.record->ID, "ostrel-preview");
    EXPECT_EQ(answer.record->remainingAssets, "2");
}

// The app's own silent check may still be on its way when an authorization under the pass starts,
// whose answers then belong to the pass: asked just before it, or while the pass signed the viewer
// in, as the player asks for the episode once that sign-in answers. The check is answered once,
// whether the authorization fails or succeeds.
TEST_F(Flows, ACheckOnItsWayWhenAPassAuthorizationStartsIsStillAnswered) {
    const std::string email = loadForPass();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        const char* asset;
        bool duringPassSignIn;
        bool refused;
        const char* remaining; // the pass's episodes left after a granted authorization
    };
    const Case cases[] = {
        {"asked before, refused", "episode-1", false, true, nullptr},
        {"asked before, granted", "episode-1", false, false, "2"},
        {"asked during the pass's sign-in, refused", "episode-2", true, true, nullptr},
        {"asked during the pass's sign-in, granted", "episode-2", true, false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused) {
            ASSERT_TRUE(sandbox().control(
                "POST", "/sandbox/faults",
                R"({"path":"^/providers/temppass/authorize","action":"fail","status":503})"));
        }
        std::vector<bool> checks;
        const auto check = [&] {
            nim->checkAuthentication([&](bool ok, auto, auto) { checks.push_back(ok); });
        };
        PassAnswer answer;
        const auto authorize = [&] {
            nim->auth().getTrialAuthorizationWithEmail(email, c.asset, answer.take());
        };
        if (c.duringPassSignIn) {
            nim->auth().getTrialAuthenticationWithEmail(email, [&](bool, auto, auto, auto) { authorize(); });
            check();
        } else {
            check();
            authorize();
        }
        const bool answered = waitUntil([&] { return answer.done && !checks.empty(); });
        ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
        ASSERT_TRUE(answered) << "pass answered " << answer.done << ", check answered " << !checks.empty();
        ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
        // Asked just before, the check is told at once that nobody signed in. Asked during the pass's
        // sign-in, the client may answer it before the authorization starts, with the pass's
        // provider signed in by then; either way it is answered once.
        ASSERT_EQ(checks.size(), 1u);
        if (!c.duringPassSignIn) {
            EXPECT_FALSE(checks.front());
        }
        ASSERT_EQ(answer.record.has_value(), !c.refused)
            << (answer.error ? answer.error->errorCode.value_or("") : "");
        if (c.remaining) {
            EXPECT_EQ(answer.record->remainingAssets, c.remaining);
        }
    }
}

// Another caller's check may meet a pass request on its way: answered while the pass signs the
// viewer in ("not signed in" yet), or while the episode's authorization is under way (signed in with
// the pass). Its answer is that caller's: the pass signs in once and authorizes once, and the check
// hears one answer.
TEST_F(Flows, ACheckMeetingAPassRequestStartsNoSecondSignInOrAuthorization) {
    const std::string email = loadForPass();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        const char* asset;
        bool duringAuthorization; // else during the pass's sign-in
        int signIns;              // the second request finds the pass signed in by the first
        const char* remaining;
    };
    const Case cases[] = {
        {"answered during the pass's sign-in", "episode-1", false, 1, "2"},
        {"answered during the episode's authorization", "episode-2", true, 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = sandbox().journal().size();
        std::vector<bool> checks;
        const auto check = [&] {
            nim->checkAuthentication([&](bool ok, auto, auto) { checks.push_back(ok); });
        };
        PassAnswer answer;
        if (c.duringAuthorization) {
            // The service grants the episode; the grant is held back while the check is answered.
            http.hold = [](const QUrl& url) { return url.path().endsWith("/temppass/authorize"); };
            nim->auth().getTrialAuthorizationWithEmail(email, c.asset, answer.take());
            ASSERT_TRUE(waitUntil([&] { return http.held.size() == 1; }));
            http.hold = nullptr;
            check();
            ASSERT_TRUE(waitUntil([&] { return !checks.empty(); }));
            http.release();
        } else {
            // The sign-in is slow: the check's "not signed in" comes back first.
            ASSERT_TRUE(sandbox().control(
                "POST", "/sandbox/faults",
                R"({"path":"^/providers/temppass/authenticate","action":"delay","delayMs":1500})"));
            nim->auth().getTrialAuthorizationWithEmail(email, c.asset, answer.take());
            check();
        }
        const bool answered = waitUntil([&] { return answer.done && http.underWay == 0; });
        ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
        ASSERT_TRUE(answered);
        EXPECT_EQ(checks.size(), 1u);
        EXPECT_EQ(journalHas(from, "/providers/temppass/authenticate"), c.signIns);
        EXPECT_EQ(journalHas(from, "/providers/temppass/authorize"), 1);
        ASSERT_TRUE(answer.record) << (answer.error ? answer.error->errorCode.value_or("") : "");
        EXPECT_EQ(answer.record->remainingAssets, c.remaining);
    }
}

// A second Watch Now while the first still signs the viewer in with the pass: each is answered once
// and the pass spends one episode. The same episode again waits for the first; another episode takes
// the pass over, and the first is refused at once.
TEST_F(Flows, ASecondPassRequestDuringTheFirstLeavesNeitherUnanswered) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    struct Case {
        const char* name;
        const char* second;
        bool firstPlays;
    };
    const Case cases[] = {
        {"the same episode again", "episode-1", true},
        {"another episode", "episode-2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sandbox().control(
            "POST", "/sandbox/faults",
            R"({"path":"^/providers/temppass/authenticate","action":"delay","delayMs":800})"));
        const std::string email = newPassEmail();
        const size_t from = sandbox().journal().size();
        struct Answers {
            int count = 0;
            std::optional<NimbrelMVPD> record;
        } first, second;
        const auto into = [](Answers& a) -> NimbrelTrialCompletion {
            return [&a](bool, auto, auto, std::optional<NimbrelMVPD> m) {
                ++a.count;
                a.record = std::move(m);
            };
        };
        nim->auth().getTrialAuthorizationWithEmail(email, "episode-1", into(first));
        nim->auth().getTrialAuthorizationWithEmail(email, c.second, into(second));
        EXPECT_EQ(first.count, c.firstPlays ? 0 : 1) << "a request taken over is refused at once";
        const bool settled = waitUntil([&] { return first.count && second.count && http.underWay == 0; });
        ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
        ASSERT_TRUE(settled) << "answers: " << first.count << ", " << second.count;
        EXPECT_EQ(first.count, 1);
        EXPECT_EQ(second.count, 1);
        EXPECT_EQ(first.record.has_value(), c.firstPlays);
        ASSERT_TRUE(second.record);
        EXPECT_EQ(second.record->remainingAssets, "2");
        EXPECT_EQ(journalHas(from, "/providers/temppass/authorize"), 1);
        if (c.firstPlays) {
            EXPECT_EQ(journalHas(from, "/providers/temppass/authenticate"), 1);
        }
    }
}

// The caller refused as another episode takes the pass over may ask again from its refusal, as a
// player retrying its own episode does: the pass then plays that one, and each caller hears once.
TEST_F(Flows, ARequestAskedFromTheRefusalOfTheOneItReplacedIsAnswered) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
    const std::string email = newPassEmail();
    const size_t from = sandbox().journal().size();
    struct Answers {
        int count = 0;
        std::optional<NimbrelMVPD> record;
    } first, second, again;
    const auto into = [](Answers& a) -> NimbrelTrialCompletion {
        return [&a](bool, auto, auto, std::optional<NimbrelMVPD> m) {
            ++a.count;
            a.record = std::move(m);
        };
    };
    nim->auth().getTrialAuthorizationWithEmail(
        email, "episode-1", [&](bool, auto, auto, std::optional<NimbrelMVPD> m) {
            ++first.count;
            first.record = std::move(m);
            nim->auth().getTrialAuthorizationWithEmail(email, "episode-1", into(again));
        });
    nim->auth().getTrialAuthorizationWithEmail(email, "episode-2", into(second));
    const bool settled =
        waitUntil([&] { return first.count && second.count && again.count && http.underWay == 0; });
    ASSERT_TRUE(settled) << "answers: " << first.count << ", " << second.count << ", " << again.count;
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(again.count, 1);
    EXPECT_FALSE(first.record);
    EXPECT_FALSE(second.record) << "the episode taken over again is refused";
    ASSERT_TRUE(again.record);
    EXPECT_EQ(again.record->remainingAssets, "2");
    EXPECT_EQ(journalHas(from, "/providers/temppass/authorize"), 1);
}

// A check is answered once, also when two failures follow it: the network down, its own answer and a
// token fetch after it both fail.
TEST_F(Flows, TwoFailuresInARowAnswerACheckOnce) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
    ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults",
                                  R"({"path":"^/providers/authn","action":"fail","status":503})"));
    int answers = 0;
    nim->checkAuthentication([&](bool, auto, auto) { ++answers; });
    const bool answered = waitUntil([&] { return answers > 0 && http.underWay == 0; });
    nim->auth().pass().getAuthenticationToken();
    const bool settled = answered && waitUntil([&] { return http.underWay == 0; });
    ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(settled);
    EXPECT_EQ(answers, 1);
}

// A pass sign-in may end with no authorization after it: it fails, the pass is spent, the
// connection drops, or it succeeds and the viewer has left. A check asked while it signed the viewer
// in is answered at once all the same, as a check with nothing in flight would be: before the slow
// sign-in has answered, and once only.
TEST_F(Flows, ACheckAskedDuringAPassSignInIsAnsweredHoweverTheSignInEnds) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    struct Case {
        const char* name;
        Json fault; // laid on the pass's sign-in, which it slows down
        bool signedIn;
    };
    const Json slow{{"path", "^/providers/temppass/authenticate"}, {"delayMs", 1500}};
    const auto with = [&](Json more) {
        Json fault = slow;
        fault.update(more);
        return fault;
    };
    // Signed in last: the device then stays signed in with the pass.
    const Case cases[] = {
        {"the sign-in fails", with({{"action", "fail"}, {"status", 503}}), false},
        {"the pass is spent",
         with({{"action", "replace"},
               {"status", 403},
               {"contentType", "application/json"},
               {"body", R"({"errorId":"N111","code":"Temp Pass Expired"})"}}),
         false},
        {"the connection drops", with({{"action", "reset"}}), false},
        {"signed in, the viewer left", with({{"action", "delay"}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults", c.fault.dump()));
        std::vector<bool> checks;
        bool checkedFirst = false;
        std::optional<bool> signedIn;
        nim->auth().getTrialAuthenticationWithEmail(newPassEmail(),
                                                    [&](bool ok, auto, auto, auto) { signedIn = ok; });
        nim->checkAuthentication([&](bool ok, auto, auto) {
            checks.push_back(ok);
            checkedFirst = !signedIn.has_value();
        });
        const bool settled = waitUntil([&] { return signedIn && http.underWay == 0; });
        ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
        ASSERT_TRUE(settled);
        EXPECT_EQ(*signedIn, c.signedIn);
        EXPECT_EQ(checks, std::vector<bool>{false});
        EXPECT_TRUE(checkedFirst) << "the check waited for the pass";
    }
}

// Watch Now under the pass signs the viewer in with it first. When that cannot be done (the first
// check or the pass's sign-in fails, or the connection drops) the authorization is refused at once,
// with nobody signed in and no episode spent: the same address then plays the episode. Each case
// starts on a device of its own, signed out.
struct PassSignInFailure : Flows, ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(PassSignInFailure, RefusesTheAuthorization) {
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    const std::string email = newPassEmail();
    ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults", GetParam().second));
    PassAnswer answer;
    nim->auth().getTrialAuthorizationWithEmail(email, "episode-1", answer.take());
    const bool answered = waitUntil([&] { return answer.done; }, 5'000);
    ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(answered) << "the authorization was left waiting";
    EXPECT_FALSE(answer.record);
    EXPECT_TRUE(answer.error);
    ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
    const std::optional<NimbrelMVPD> provider = signedIn();
    EXPECT_FALSE(provider) << provider->ID.value_or("");

    nim->auth().getTrialAuthorizationWithEmail(email, "episode-1", answer.take());
    ASSERT_TRUE(waitUntil([&] { return answer.done; }));
    ASSERT_TRUE(answer.record) << (answer.error ? answer.error->errorCode.value_or("") : "");
    EXPECT_EQ(answer.record->remainingAssets, "2");
}

INSTANTIATE_TEST_SUITE_P(
    Flows, PassSignInFailure,
    ::testing::Values(
        std::pair{"FirstCheckFails",
                  R"({"path":"^/providers/authn","action":"fail","status":503,"times":1})"},
        std::pair{"SignInFails",
                  R"({"path":"^/providers/temppass/authenticate","action":"fail","status":503})"},
        std::pair{"ConnectionDrops", R"({"path":"^/providers/temppass/authenticate","action":"reset"})"}),
    [](const auto& info) { return std::string(info.param.first); });

// The pass's authorization may also find the pass expired (N111: its episodes are spent) or refused
// (Z100) after the pass signed the device in; that sign-in ends with the failure too. Each status
// starts on a device of its own: a check between them would name the pass's provider.
struct PassRefusal : Flows, ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(PassRefusal, LeavesNoProviderSignedIn) {
    const auto [status, code] = GetParam();
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    const Json fault{{"path", "^/providers/temppass/authorize"},
                     {"action", "replace"},
                     {"status", 403},
                     {"contentType", "application/json"},
                     {"body", Json{{"errorId", status}}.dump()}};
    ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults", fault.dump()));
    PassAnswer answer;
    nim->auth().getTrialAuthorizationWithEmail(newPassEmail(), "episode-1", answer.take());
    const bool answered = waitUntil([&] { return answer.done; });
    ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(answered);
    EXPECT_FALSE(answer.record);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->errorCode, code);
    ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
    const std::optional<NimbrelMVPD> provider = signedIn();
    EXPECT_FALSE(provider) << provider->ID.value_or("");
    EXPECT_FALSE(nim->currentMVPD());
}

INSTANTIATE_TEST_SUITE_P(Flows, PassRefusal,
                         ::testing::Values(std::pair{"N111", "S-103"}, std::pair{"Z100", "S-102"}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(Flows, ARefusedRequestorAnswersTheWaitingCheck) {
    NimbrelEventBus events;
    ProviderClient client(http, {sandbox().url("/providers"), sandbox().url("/providers")}, "device-x", "");
    AdobePass pass(client, http, events);
    pass.setUpAdobePass({{"requestorID", "ostrel"}, {"signedRequestorID", "forged"}}, nullptr);
    std::optional<NimbrelError> error;
    bool answered = false;
    pass.authenticationStatus([&](bool ok, auto, std::optional<NimbrelError> e) {
        EXPECT_FALSE(ok);
        error = e;
        answered = true;
    });
    EXPECT_EQ(pass.checkState(), AdobePass::CheckState::AuthenticationDeferred);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(pass.requestorState(), AdobePass::RequestorState::NotSet);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, "C-101");

    bool loggedOut = false;
    pass.logout([&] { loggedOut = true; });
    EXPECT_TRUE(loggedOut) << "nobody signed in: nothing to wait for";
}

TEST_F(Flows, PlatformEntriesTellAFailedLookupFromAnEmptyOne) {
    struct Case {
        std::string path;
        bool entries;
        std::optional<std::string> errorCode;
        std::optional<std::string> sourceCode;
    };
    const Case cases[] = {
        {"/platform/entries/episode-1", true, std::nullopt, std::nullopt},
        {"/platform/entries/Not_An_Asset", true, "0", "200"},
        {"/providers/logout-complete", false, "0", "200"}, // a 200 that is no JSON object
        {"/platform/entries", false, "37", "404"},
        {"/platform/entries/two words", false, "37", "0"}, // refused here, never sent mangled
    };
    for (const auto& c : cases) {
        ZRKPlatformManager feed(http, sandbox().url(c.path));
        bool done = false;
        std::optional<Json> entries;
        std::optional<NimbrelError> error;
        feed.requestPlatformEntries([&](auto e, auto err) {
            entries = e;
            error = err;
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; })) << c.path;
        EXPECT_EQ(entries.has_value(), c.entries) << c.path;
        EXPECT_EQ(error ? error->errorCode : std::nullopt, c.errorCode) << c.path;
        EXPECT_EQ(error ? error->sourceErrorCode : std::nullopt, c.sourceCode) << c.path;
    }
    ZRKPlatformManager none(http, std::nullopt);
    bool answered = false;
    none.requestPlatformEntries([&](auto e, auto err) { answered = !e && !err; });
    EXPECT_TRUE(answered);
}

TEST_F(Flows, ChecksAskedWhileAnotherIsUnderWayAreEachAnswered) {
    ASSERT_NO_FATAL_FAILURE(signInWithLumen());
    // The play flow asks while the app's own silent check is still on its way, and the other way
    // round: each caller hears that the viewer is signed in.
    for (bool interactiveFirst : {true, false}) {
        SCOPED_TRACE(interactiveFirst ? "interactive first" : "silent first");
        std::optional<bool> interactive, silent;
        auto askInteractive = [&] {
            nim->authenticationStatus([&](bool ok, auto, auto) { interactive = ok; });
        };
        auto askSilent = [&] { nim->checkAuthentication([&](bool ok, auto, auto) { silent = ok; }); };
        if (interactiveFirst) {
            askInteractive();
            askSilent();
        } else {
            askSilent();
            askInteractive();
        }
        ASSERT_TRUE(waitUntil([&] { return interactive && silent; }))
            << "interactive " << interactive.has_value() << ", silent " << silent.has_value();
        EXPECT_TRUE(*interactive);
        EXPECT_TRUE(*silent);
    }
}

// A check under way when the viewer signs out reads the record of a viewer still signed in; its
// answers arrive after the sign-out, when the next check is waiting.
TEST_F(Flows, ACheckUnderWayAtASignOutSignsNobodyInAgain) {
    ASSERT_NO_FATAL_FAILURE(signInWithLumen());
    http.hold = [](const QUrl& url) { return url.path().endsWith("/providers/metadata"); };
    std::vector<bool> before, after;
    nim->checkAuthentication([&](bool ok, auto, auto) { before.push_back(ok); });
    ASSERT_TRUE(waitUntil([&] { return http.held.size() == 4; })) << http.held.size();
    http.hold = nullptr;
    bool loggedOut = false;
    nim->logout([&] { loggedOut = true; });
    ASSERT_TRUE(waitUntil([&] { return loggedOut; }));
    nim->checkAuthentication([&](bool ok, auto, auto) { after.push_back(ok); });
    http.release();
    ASSERT_TRUE(waitUntil([&] { return !before.empty() && !after.empty(); }));
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(before, std::vector<bool>{false});
    EXPECT_EQ(after, std::vector<bool>{false});
    EXPECT_FALSE(nim->currentMVPD());

    // An outage just after the sign-out is told to the caller, not taken for the sign-out's echo.
    ASSERT_TRUE(waitUntil([&] { return http.underWay == 0; }));
    ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults",
                                  R"({"path":"^/providers/authn","action":"fail","status":503,"times":1})"));
    std::optional<NimbrelError> outage;
    nim->checkAuthentication(
        [&](bool, auto, std::optional<NimbrelError> e) { outage = e.value_or(NimbrelError{}); });
    const bool told = waitUntil([&] { return outage.has_value(); });
    ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(told);
    EXPECT_EQ(outage->sourceErrorCode, "Generic Authentication Error");
}

TEST_F(Flows, ANewProgrammeIsReCheckedOnceAndASecondStartCostsNothing) {
    ASSERT_NO_FATAL_FAILURE(signInWithLumen());

    // The live stream of the network's channel is playing.
    nim->setVideoPlayer(std::make_unique<FakePlayer>(&loads));
    NimbrelLoadRequest live;
    live.assetId = kLiveAssetId;
    live.channelId = "ostrel";
    nim->videoPlayer()->load(live);
    nim->state().entitledStation = "KOST";

    QObject receiver;
    std::vector<std::optional<NimbrelUserEntitlement>> completes;
    nim->events().subscribe(ZREventType::PlaybackProgressObserver, &receiver, [&](const NimbrelEvent& e) {
        if (e.subtype == static_cast<unsigned>(ZRPlaybackProgress::NewProgramComplete))
            completes.push_back(e.info ? e.info->userEntitlement : std::nullopt);
    });
    auto programmeStarts = [&](const std::string& id) {
        NimbrelEventInfo info;
        info.extra["id"] = id;
        nim->events().postEvent(ZREventType::PlaybackProgressObserver,
                                static_cast<unsigned>(ZRPlaybackProgress::NewProgramStart), info);
    };
    programmeStarts("1");
    ASSERT_TRUE(waitUntil([&] { return !completes.empty(); }, 15'000));
    ASSERT_TRUE(completes.front());
    EXPECT_EQ(completes.front()->stationEntitlements.at(0).callSign, "KOST");
    ASSERT_TRUE(nim->state().liveEventAsset);

    // The same programme again: answered from what is known, at once.
    completes.clear();
    programmeStarts(*nim->state().liveEventAsset);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_TRUE(nim->videoPlayer()) << "the station did not change: the stream plays on";
}

TEST_F(Flows, AFreeProgrammeThatGivesWayToAnEntitledOneHandsThePlayingStreamAToken) {
    struct PinnedProgrammes {
        explicit PinnedProgrammes(const char* which) { set(which); }
        ~PinnedProgrammes() { set("schedule"); }
        static bool set(const std::string& which) {
            return sandbox().control("POST", "/media/control/free-programmes?which=" + which);
        }
    } pinned("all");
    ASSERT_NO_FATAL_FAILURE(signInWithLumen());

    // A programme open to everyone: the live stream plays free, without a token.
    nim->state().selectedAssetID = kLiveAssetId;
    nim->state().selectedChannelID = "ostrel";
    nim->authorization().performRUVCheckAndPlayVideo("lumencable", kHarborCity, "94607", "ostrel",
                                                     kLiveAssetId, "ostrel", nullptr);
    ASSERT_TRUE(waitUntil([&] { return !loads.empty(); }, 15'000));
    EXPECT_TRUE(loads.front().isFree);
    EXPECT_FALSE(loads.front().mediaToken);
    ASSERT_TRUE(nim->state().authKill);
    auto* player = dynamic_cast<FakePlayer*>(nim->videoPlayer());
    ASSERT_TRUE(player && player->renewal);

    // The next programme needs a provider, so the media service refuses the stream: the re-check
    // authorizes that programme and the playing stream gets its token.
    ASSERT_TRUE(PinnedProgrammes::set("none"));
    player->renewal();
    ASSERT_TRUE(waitUntil([&] { return !renewals.empty(); }, 15'000));
    ASSERT_TRUE(renewals.back()) << "the refusal stood";
    EXPECT_EQ(renewals.back()->rfind("live/ostrel~", 0), 0u);
    EXPECT_FALSE(nim->state().authKill);
    EXPECT_EQ(nim->videoPlayer(), player) << "the stream plays on";
    EXPECT_EQ(loads.size(), 1u) << "and is not loaded again";

    // Signed out, the re-check brings no token: the refusal stands, or the stream stops.
    bool loggedOut = false;
    nim->logout([&] { loggedOut = true; });
    ASSERT_TRUE(waitUntil([&] { return loggedOut; }));
    ASSERT_EQ(nim->videoPlayer(), player);
    renewals.clear();
    player->renewal();
    ASSERT_TRUE(waitUntil([&] { return !renewals.empty() || !nim->videoPlayer(); }, 15'000));
    if (!renewals.empty()) {
        EXPECT_FALSE(renewals.back());
    }
}

TEST_F(Flows, ACableChannelIsCheckedAtTheGeoEndPointAndARestrictedPlaceIsRefused) {
    ASSERT_NO_FATAL_FAILURE(signInWithLumen());

    QObject receiver;
    std::optional<NimbrelError> refusal;
    nim->events().subscribe(ZREventType::ContentLoad, &receiver, [&](const NimbrelEvent& e) {
        if (e.subtype == static_cast<unsigned>(ZRContentLoadStatus::TVEEntitlementError) && e.info)
            refusal = e.info->tveEntitlementError;
    });
    nim->state().selectedAssetID = kLiveAssetId;
    nim->state().selectedChannelID = "ostrel-cable";
    nim->authorization().performRUVCheckAndPlayVideo("lumencable", kHarborCity, "94607", "ostrel-cable",
                                                     kLiveAssetId, "ostrel", nullptr);
    ASSERT_TRUE(waitUntil([&] { return !loads.empty(); }, 15'000));
    EXPECT_EQ(nim->state().entitledStation, "ostrel-cable-west");
    if (!loads.front().isFree) {
        ASSERT_TRUE(loads.front().mediaToken);
        EXPECT_EQ(loads.front().mediaToken->rfind("live/ostrel-cable~", 0), 0u);
    }
    EXPECT_FALSE(refusal);

    loads.clear();
    nim->authorization().performRUVCheckAndPlayVideo("lumencable", kDornfield, "94607", "ostrel-cable",
                                                     kLiveAssetId, "ostrel", nullptr);
    ASSERT_TRUE(waitUntil([&] { return refusal.has_value(); }));
    EXPECT_EQ(refusal->errorType, 12);
    EXPECT_EQ(refusal->errorCode, "S-101");
    EXPECT_FALSE(nim->videoPlayer()) << "a restricted place stops the stream";
    EXPECT_TRUE(loads.empty());
}

TEST_F(Flows, TheDevicesProviderAccountSignsInWithoutAPage) {
    giveDeviceProviderAccount(cache.path());
    ASSERT_FALSE(load(*nim));
    waitForRequestor();
    auto record = signedIn();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ID, "northwire");
    EXPECT_TRUE(record->isTokenFromSSO);

    // The check of a returning viewer reads the viewer's record in one round trip: with each read
    // answering 300 ms late, one after the other would hold the check (and the stream after it) 1.2 s.
    ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults",
                                  R"({"path":"^/providers/metadata","action":"delay","delayMs":300})"));
    QElapsedTimer timer;
    timer.start();
    record = signedIn();
    const qint64 took = timer.elapsed();
    ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(record);
    EXPECT_LT(took, 900);
    EXPECT_TRUE(record->isTokenFromSSO);
    EXPECT_TRUE(record->authNttl && !record->authNttl->empty());
    EXPECT_TRUE(record->maxRating.has_value());
}
