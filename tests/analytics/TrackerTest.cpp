/*
 * Feeds the tracker playback, live, browsing, session, link and identity input and checks what
 * comes out as events, super properties and profile writes. The identity tests that fake a backend
 * call setBackends a second time with only that backend filled in; the fixture's Mixpanel recorder
 * stays in use, and several of them go on reading it. They keep a pointer or reference to the fake
 * before its ownership moves to the tracker, then steer it through its fields and call the
 * identity or the delegate.
 */
#include "TrackerFixture.h"

#include "analytics/AnalyticsTracker.h"
#include "analytics/SignInVocabulary.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ostrel;
using namespace ostrel::analytics;
using ostrel::testing::TrackerFixture;

// The lookup is case-sensitive and yields nullopt for unmatched text, the empty string included,
// rather than a default value.
TEST(AnalyticsVocabulary, RawStringsTurnBackOnlyByExactMatch) {
    EXPECT_EQ(fromRaw<VideoTrackingEvent>("Video Start"), VideoTrackingEvent::VideoStart);
    EXPECT_EQ(fromRaw<VideoTrackingEvent>("video start"), std::nullopt);
    EXPECT_EQ(fromRaw<Referrer>(""), std::nullopt);
    EXPECT_EQ(fromRaw<Referrer>("Sign In"), Referrer::SignIn);
    EXPECT_EQ(rawValue(PlayModeOrigin::ShowListing), "Shows");
    EXPECT_EQ(rawValue(PlayModeOrigin::Deeplink), "Custom Schema Deep-Link");
    EXPECT_EQ(rawValue(MVPDTrackingEvent::OpenMVPDPSelector), "Open MVPD Selector");
    // Only the first entry spells out std::pair: it fixes the element type, and the bare braces
    // after it are converted to that type. "Midroll" shows that a name without the ZRAdBreakType
    // prefix falls back to "unknown".
    for (auto [name, expected] : {std::pair{"ZRAdBreakTypePostroll", "postroll"},
                                  {"ZRAdBreakTypeUnknown", "unknown"},
                                  {"", "unknown"},
                                  {"Midroll", "unknown"}})
        EXPECT_EQ(analyticsAdBreakType(name), expected) << name;
}

TEST(AnalyticsTracker, WithoutBackendsAnswersNeutralValuesAndStillCallsBack) {
    ManualClock clock;
    FileUserDefaults defaults;
    AnalyticsTracker tracker(clock, defaults, {});
    EXPECT_EQ(tracker.analyticsId(), "");
    EXPECT_EQ(tracker.distinctId(), "");
    EXPECT_TRUE(tracker.superProperties().isEmpty());
    EXPECT_EQ(tracker.identity().mixpanelDistinctId(), std::nullopt);
    bool ran = false, joined = false;
    // The people callback needs a Mixpanel profile to work on and is skipped without one, while
    // the experiments callback is a completion and must run anyway, or a caller waiting for it
    // would never go on.
    tracker.updatePeople([&](MixpanelPeople&) { ran = true; });
    tracker.joinExperiments([&] { joined = true; });
    tracker.trackPageView("Home");
    EXPECT_FALSE(ran);
    EXPECT_TRUE(joined);
    EXPECT_EQ(tracker.lastTrackedPageName(), "Home");
    EXPECT_EQ(tracker.sessionId().size(), 36);
    EXPECT_EQ(tracker.sessionId(), tracker.sessionId().toUpper());
}

TEST_F(TrackerFixture, VideoEndPercentCompleteAndCompletion) {
    struct Case {
        std::optional<double> duration;
        double currentTime;
        // Empty means that "% Complete" must be missing from the event, not sent as zero.
        std::optional<qint64> percent;
        bool completed;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2850 of 3000 is exactly 95 percent and counts as complete; 2834 of 3000 is 94.47, sent as 94
    // and not complete. A duration that is missing, zero, negative, infinite or NaN, or a NaN
    // position, gives no percentage and no completion.
    for (const Case& c :
         {Case{3000, 2850, 95, true}, Case{3000, 2834, 94, false}, Case{std::nullopt, 100, {}, false},
          Case{0, 100, {}, false}, Case{-5, 100, {}, false}, Case{inf, 100, {}, false},
          Case{nan, 100, {}, false}, Case{3000, nan, {}, false}}) {
        // Super properties hold running totals, so without clearing them the later rows would find
        // totals left by earlier ones.
        mixpanel->events.clear();
        mixpanel->super.clear();
        tracker.playback().trackVideoEnd(playback(c.duration, c.currentTime));
        ASSERT_EQ(mixpanel->events.size(), 1u);
        const Properties& sent = mixpanel->events[0].properties;
        EXPECT_EQ(sent.contains("% Complete"), c.percent.has_value());
        if (c.percent) {
            EXPECT_EQ(sent.value("% Complete").toLongLong(), *c.percent);
        }
        EXPECT_EQ(mixpanel->super.contains("Total Video Completes"), c.completed);
        EXPECT_EQ(mixpanel->super.value("Total Video Ends").toLongLong(), 1);
        EXPECT_EQ(sent.value("Video End Type").toString(), "Complete");
    }
}

TEST_F(TrackerFixture, VideoStartNeedsItsPropertiesAndReportsThePreviousVideo) {
    Properties missing = playback(3000, 0);
    // One missing property is enough to refuse the start: neither the event nor the total may
    // change.
    missing.remove("streamingStatus");
    tracker.playback().trackVideoStart(missing);
    EXPECT_TRUE(mixpanel->events.empty());
    EXPECT_FALSE(mixpanel->super.contains("Total Video Starts"));

    mixpanel->super.insert("Total Video Starts", QStringLiteral("7")); // text counts as 0
    // Both starts carry the same video, so the second reports v-1 as its own predecessor; the
    // refused start has left no trace, which is why the first says "Not Set".
    tracker.playback().trackVideoStart(playback(3000, 0));
    tracker.playback().trackVideoStart(playback(3000, 0));
    ASSERT_EQ(mixpanel->events.size(), 2u);
    EXPECT_EQ(mixpanel->events[0].properties.value("Previous Video").toString(), "Not Set");
    EXPECT_EQ(mixpanel->events[1].properties.value("Previous Video").toString(), "v-1");
    EXPECT_EQ(mixpanel->events[1].properties.value("Resume").toBool(), false);
    EXPECT_EQ(mixpanel->events[1].properties.value("Token Type").toString(), "Ostrel Credit");
    EXPECT_EQ(mixpanel->super.value("Total Video Starts").toLongLong(), 2);
    EXPECT_EQ(tracker.tally().videoPlays, 2);
}

TEST_F(TrackerFixture, SessionEndSumsTheSessionAsText) {
    // Only the 30 seconds count. NaN and infinity have to be ignored, because adding either would
    // spoil the sum for the rest of the session. 30 / 60 gives the "0.5" checked below.
    tracker.live().incrementLiveVideoPlayDuration(30);
    tracker.live().incrementLiveVideoPlayDuration(std::numeric_limits<double>::quiet_NaN());
    tracker.live().incrementLiveVideoPlayDuration(std::numeric_limits<double>::infinity());
    // Shows are counted by id: three calls with two distinct ids give "2", and a show without a
    // title still counts.
    tracker.browse().trackFavorite({"show-1", "Harbour Lights", {}}, false);
    tracker.browse().trackFavorite({"show-1", "Harbour Lights", {}}, false);
    tracker.browse().trackFavorite({"show-2", std::nullopt, {}}, false);
    const QDateTime start = clock.now();
    // 299 seconds are 4.98 minutes, cut to "4". The swapped dates give "-4", so the cut goes
    // towards zero and not down to -5.
    tracker.session().trackSessionEnded(start, start.addSecs(299));
    tracker.session().trackSessionEnded(start.addSecs(299), start);
    // The three favourites came first and sent events of their own; removing them puts the session
    // ends at indexes 0 and 1.
    mixpanel->events.erase(mixpanel->events.begin(), mixpanel->events.begin() + 3); // "Item Favorited"
    ASSERT_EQ(mixpanel->events.size(), 2u);
    const Properties& sent = mixpanel->events[0].properties;
    EXPECT_EQ(sent.value("Session Duration").toString(), "4");
    EXPECT_EQ(mixpanel->events[1].properties.value("Session Duration").toString(), "-4");
    EXPECT_EQ(sent.value("Live Duration").toString(), "0.5");
    EXPECT_EQ(sent.value("Shows Favorited").toString(), "2");
    EXPECT_FALSE(sent.contains("Page Name"));
    tracker.session().resetSessionProperties();
    // The reset has cleared the 30 seconds, so 80 / 60 remains, written with 15 significant
    // digits. Without it the sum would be 110 seconds, or 1.83 minutes.
    tracker.live().incrementLiveVideoPlayDuration(80);
    tracker.session().trackSessionEnded(start, start);
    EXPECT_EQ(mixpanel->events[2].properties.value("Live Duration").toString(), "1.33333333333333");
}

TEST_F(TrackerFixture, ActivationSendsLaunchWithTheLaunchLinksCampaign) {
    // The link's campaign is kept until the app becomes active, so the link must be handled first;
    // mpweb becomes a super property at once, before any event. UTM_MEDIUM is ignored because keys
    // are matched by exact case, and utm_term because it has no value.
    tracker.session().trackDeeplinkComponents(
        QUrl("ostreltve://show/"
             "1?utm_source=mail&UTM_MEDIUM=x&utm_term&utm_campaign=fall&referrer=friend&mpweb=w1"));
    EXPECT_EQ(mixpanel->super.value("mpweb").toString(), "w1");
    EXPECT_TRUE(mixpanel->events.empty());
    tracker.session().setOpenType("Push");
    tracker.session().appDidBecomeActive();
    tracker.session().appDidBecomeActive();
    ASSERT_EQ(mixpanel->events.size(), 2u);
    const Properties& launch = mixpanel->events[0].properties;
    EXPECT_EQ(mixpanel->events[0].event, "Launch");
    EXPECT_EQ(launch.value("utm_source").toString(), "mail");
    EXPECT_EQ(launch.value("utm_campaign").toString(), "fall");
    EXPECT_EQ(launch.value("referrer").toString(), "friend");
    EXPECT_FALSE(launch.contains("utm_medium"));
    EXPECT_FALSE(launch.contains("utm_term"));
    EXPECT_FALSE(mixpanel->super.contains("referrer"));
    // The campaign repeats on every later open of the process; the open type does not.
    EXPECT_EQ(mixpanel->events[1].properties.value("utm_source").toString(), "mail");
    EXPECT_EQ(mixpanel->super.value("Open Type").toString(), "Direct Open");
    EXPECT_EQ(mixpanel->super.value("Total App Opens").toLongLong(), 2);
}

namespace {

/// An mParticle backend whose current user the test sets.
struct FakeMParticle final : MParticleBackend {
    std::optional<QString> id;
    bool registering = false;
    MParticleDelegate* delegate = nullptr;
    void setDelegate(MParticleDelegate* d) override { delegate = d; }
    std::optional<QString> mParticleId() const override { return id; }
    std::optional<QString> userEmail() const override { return std::nullopt; }
    std::optional<bool> isKnownUser() const override { return std::nullopt; }
    std::optional<QString> customerId() const override { return std::nullopt; }
    bool isRegisterEvent() const override { return registering; }
    void setRegisterEvent(bool value) override { registering = value; }
    std::optional<QString> storedUserId() const override { return std::nullopt; }
    void setStoredUserId(const std::optional<QString>&) override {}
    std::optional<bool> storedUserIdIsKnown() const override { return std::nullopt; }
    void setStoredUserIdIsKnown(const std::optional<bool>&) override {}
    std::vector<std::string> requests;
    void login(const QString& customerId, const QString&, bool) override {
        requests.push_back("login " + customerId.toStdString());
    }
    void logout() override { requests.push_back("logout"); }
    /// Nothing is ever answered here: the latest request is still on its way.
    LatestLogin latestLogin(const QString& customerId, const QString&) const override {
        // After login("idm-1") the last entry is "login idm-1", so asking for that id gives
        // onItsWay; a logout or another login after it turns the answer to none.
        return !requests.empty() && requests.back() == "login " + customerId.toStdString()
                   ? LatestLogin::onItsWay
                   : LatestLogin::none;
    }
};

// Records both notices separately: asked holds the announced customer ids, with nullopt standing
// for a logout, and heard holds the ids that actually arrived.
struct Handler : MParticleIdChangeHandler {
    std::vector<std::pair<QString, bool>> heard;
    std::vector<std::optional<QString>> asked;
    void mParticleIdDidChange(const QString& id, bool known) override { heard.emplace_back(id, known); }
    void mParticleIdWillChange(const std::optional<QString>& customerId) override {
        asked.push_back(customerId);
    }
};

} // namespace

// The content API's user id follows the identity's answers: its handlers hear that one is on its
// way before the request goes, and hear nothing when there is no backend to ask.
TEST_F(TrackerFixture, IdHandlersHearOfALoginOrLogoutBeforeItIsSent) {
    // Notes how many requests had gone out when each notice came, which makes the order of notice
    // and request visible.
    struct Ordered : Handler {
        const FakeMParticle* backend = nullptr;
        std::vector<std::size_t> sentBefore;
        void mParticleIdWillChange(const std::optional<QString>& customerId) override {
            Handler::mParticleIdWillChange(customerId);
            sentBefore.push_back(backend ? backend->requests.size() : 0);
        }
    } handler;
    tracker.identity().addMParticleIdChangeHandler(&handler);
    // The fixture sets no mParticle backend, so neither call has anyone to ask and the handler
    // must stay silent.
    tracker.identity().loginToMParticle("idm-1", "viewer@example.org", false);
    tracker.identity().logoutOfMParticle();
    EXPECT_TRUE(handler.asked.empty());

    auto backend = std::make_unique<FakeMParticle>();
    handler.backend = backend.get();
    AnalyticsBackends backends;
    backends.mParticle = std::move(backend);
    tracker.setBackends(std::move(backends));
    tracker.identity().loginToMParticle("idm-1", "viewer@example.org", false);
    tracker.identity().logoutOfMParticle();
    EXPECT_EQ(handler.asked, (std::vector<std::optional<QString>>{QStringLiteral("idm-1"), std::nullopt}));
    // The login was announced with 0 requests sent and the logout with 1, the login itself.
    // Announcing after sending would give {1, 2}.
    EXPECT_EQ(handler.sentBefore, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(handler.backend->requests, (std::vector<std::string>{"login idm-1", "logout"}));
    EXPECT_TRUE(handler.heard.empty()) << "the change itself comes with the answer";
}

TEST_F(TrackerFixture, AnIdentityUpdateWithoutAnIdStoresNoneSoALaterIdIsTaken) {
    auto backend = std::make_unique<FakeMParticle>();
    FakeMParticle* mParticle = backend.get();
    AnalyticsBackends backends;
    backends.mParticle = std::move(backend);
    tracker.setBackends(std::move(backends));
    Handler handler;
    tracker.identity().addMParticleIdChangeHandler(&handler);

    // The fake has no id here. Listeners still hear of the initialisation, with an empty id, but
    // nothing may be identified or stored as the device id, since a stored one blocks the next.
    tracker.identity().didInitializeMParticle(true);
    ASSERT_EQ(handler.heard.size(), 1u);
    EXPECT_TRUE(handler.heard[0].first.isEmpty());
    EXPECT_TRUE(mixpanel->identified.isEmpty());
    EXPECT_FALSE(mixpanel->super.contains("mParticle ID: Device"));
    EXPECT_FALSE(mixpanel->peopleUnions.contains("mParticle ID: Device"));
    EXPECT_EQ(mixpanel->super.value("mParticle ID").toString(), "Anonymous");
    EXPECT_EQ(mixpanel->super.value("Authenticated").toBool(), false); // the migration still ran
    EXPECT_FALSE(defaults.boolean(AnalyticsIdentity::kMParticleInitializedKey).value_or(false));

    mParticle->id = "8800";
    tracker.identity().didUpdateMParticleIdentity(true);
    EXPECT_EQ(mixpanel->identified, QStringList{"8800"});
    EXPECT_EQ(mixpanel->super.value("mParticle ID: Device").toString(), "8800");

    // Another anonymous id later is refused, as designed; the super "mParticle ID" still moves.
    mParticle->id = "9900";
    tracker.identity().didUpdateMParticleIdentity(true);
    EXPECT_EQ(mixpanel->super.value("mParticle ID: Device").toString(), "8800");
    EXPECT_EQ(mixpanel->identified, QStringList{"8800"});
}

TEST_F(TrackerFixture, AKnownUserAfterRegistrationGetsTheRegistrationPropertiesOnce) {
    auto backend = std::make_unique<FakeMParticle>();
    FakeMParticle* mParticle = backend.get();
    AnalyticsBackends backends;
    backends.mParticle = std::move(backend);
    tracker.setBackends(std::move(backends));
    tracker.setUserSource([]() -> std::optional<AnalyticsUser> {
        return AnalyticsUser{"idm-1", "viewer@example.org", analytics::SignInType::facebook, 3};
    });
    mParticle->id = "5100";
    mParticle->registering = true;
    // "Anonymous" counts as having no id, so the known id 5100 may take its place and be
    // identified. The two Kochava values test the copy to the profile: the tracker is copied, the
    // tier is not.
    mixpanel->super.insert("mParticle ID", "Anonymous");
    mixpanel->super.insert("Kochava Tier", "gold");
    mixpanel->super.insert("Kochava Tracker", "spring");
    tracker.identity().didUpdateMParticleIdentity(false);
    EXPECT_EQ(mixpanel->identified, QStringList{"5100"});
    EXPECT_EQ(mixpanel->peopleSet.value("Ostrel Sign In Type").toString(), "Facebook");
    EXPECT_EQ(mixpanel->peopleSet.value("Episode Credits Left").toInt(), 3);
    EXPECT_EQ(mixpanel->peopleSet.value("VPPA Opt-In Platform").toString(), "iOS");
    EXPECT_EQ(mixpanel->peopleSet.value("Kochava Tracker").toString(), "spring");
    EXPECT_FALSE(mixpanel->peopleSet.contains("Kochava Tier"));
    // The group is not predictable, so only its range is checked; a missing value would read as 0
    // and fail.
    const auto group = mixpanel->peopleSet.value("ControlGroup").toUInt();
    EXPECT_TRUE(group >= 1 && group <= 100);
    // Clearing the flag is what limits the registration properties to one update; the second
    // update below finds it false and writes no "IDM ID".
    EXPECT_FALSE(mParticle->registering);
    EXPECT_EQ(mixpanel->super.value("Ostrel Profile").toString(), "Free");

    // A different known id already stored: no identify, but the super property follows.
    mixpanel->peopleSet.clear();
    mParticle->id = "5200";
    tracker.identity().didUpdateMParticleIdentity(false);
    EXPECT_EQ(mixpanel->identified, QStringList{"5100"});
    EXPECT_EQ(mixpanel->super.value("mParticle ID").toString(), "5200");
    EXPECT_FALSE(mixpanel->peopleSet.contains("IDM ID"));
}

TEST_F(TrackerFixture, AttributionCopiesOnlyNonEmptyValuesOfARealTracker) {
    // For "Organic" the tracker name alone reaches the profile and the site is dropped; comparing
    // the whole map proves nothing else was written.
    tracker.identity().didReceiveAttribution("Organic", std::map<QString, QString>{{"Kochava Site", "x"}});
    EXPECT_EQ(mixpanel->peopleSet, (Properties{{"Kochava Tracker", "Organic"}}));
    tracker.identity().didReceiveAttribution(
        "spring", std::map<QString, QString>{{"Kochava Site", ""}, {"Kochava Campaign", "c"}});
    EXPECT_EQ(mixpanel->super.value("Kochava Campaign").toString(), "c");
    EXPECT_FALSE(mixpanel->super.contains("Kochava Site"));
}

// The backends answer the tracker's identity: an identify answered and an install attribution found
// after `setBackends` reach the Mixpanel profile and the id's listeners.
TEST_F(TrackerFixture, TheBackendsAnswersReachTheIdentity) {
    struct FakeKochava final : KochavaBackend {
        KochavaDelegate* delegate = nullptr;
        void setDelegate(KochavaDelegate* d) override { delegate = d; }
        void startTracking(const QString&) override {}
    };
    auto mParticle = std::make_unique<FakeMParticle>();
    auto kochava = std::make_unique<FakeKochava>();
    // Bound before the moves. Moving a unique_ptr hands over the object without relocating it, so
    // the references stay good while the tracker owns the fakes.
    FakeMParticle& identity = *mParticle;
    FakeKochava& attribution = *kochava;
    AnalyticsBackends backends;
    backends.mParticle = std::move(mParticle);
    backends.kochava = std::move(kochava);
    tracker.setBackends(std::move(backends));
    Handler handler;
    tracker.identity().addMParticleIdChangeHandler(&handler);

    ASSERT_NE(identity.delegate, nullptr);
    ASSERT_NE(attribution.delegate, nullptr);
    identity.id = "5300";
    // Goes through the delegate rather than tracker.identity(), so it fails if setBackends does
    // not connect the two. The false argument means a known user, hence the true heard by the
    // listener.
    identity.delegate->didUpdateMParticleIdentity(false);
    attribution.delegate->didReceiveAttribution("spring", std::nullopt);
    EXPECT_EQ(handler.heard, (std::vector<std::pair<QString, bool>>{{"5300", true}}));
    EXPECT_EQ(mixpanel->super.value("mParticle ID").toString(), "5300");
    EXPECT_EQ(mixpanel->super.value("Kochava Tracker").toString(), "spring");
}
