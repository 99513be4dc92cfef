// The player screen's controller against the library's notification bus, with a video service
// and a store of our own: what it refuses, what it records and which alert ends it.
#include "screens/player/PlayerController.h"
#include "api/ContentServices.h"
#include "api/ImageDTO.h"
#include "foundation/ErrorDefinitions.h"
#include "nimbrel/FakeDevice.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelProgramMetaData.h"
#include "nimbrel/NimbrelUserEntitlement.h"
#include "nimbrel/ReceiverCastManager.h"
#include "platform/Clock.h"
#include "screens/player/WatchProgress.h"
#include "support/SandboxProcess.h"
#include "support/UnservedVideos.h"
#include "support/Wait.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ostrel {
namespace {

using testing::waitUntil;

// Answers each request inside the call itself, so a player that asks for its video has the result
// before `start()` returns. Tests change `video`, `shows`, `next` and `images` before the start,
// because the answer copies them at the time of the call.
class FakeVideos final : public testing::UnservedVideos {
public:
    std::optional<VideoDTO> video;
    /// The show the video belongs to, and the episode aired after it.
    ById<ShowDTO> shows;
    std::optional<VideoDTO> next;
    /// The pictures the video's relationships name.
    ById<ImageDTO> images;
    // Counts lookups by guid and nothing else. Zero therefore shows that the player stopped before
    // it asked for its video, whatever the end card may have requested.
    int asked = 0;
    void getVideoByGuid(const std::string&, Completion<VideoWithIncludes> done) override {
        ++asked;
        if (!video)
            return done(none());
        // Pictures and shows travel beside the video, keyed by id. The video refers to them
        // through its relationships, so a test must fill both sides for a picture to be found.
        done(VideoWithIncludes{*video, images, shows});
    }
    /// A season of the show: the video, then the episode aired after it.
    void getVideos(const std::string&, std::optional<int>, bool fullEpisodes, bool, int,
                   Completion<VideoPage> done) override {
        // The page stays empty unless full episodes are asked for and both episodes are set. The
        // order matters: the current video comes first and the one aired after it second, which is
        // how the end card can find its successor.
        VideoPage page;
        if (fullEpisodes && video && next)
            page.videos = {*video, *next};
        done(page);
    }
    // Gives `next` whatever show and date are asked for, so a test using it proves nothing about
    // how the date is chosen. The answer brings no pictures or shows.
    void getVideoAfterDate(const std::string&, const QDateTime&,
                           Completion<VideoWithIncludes> done) override {
        if (next)
            return done(VideoWithIncludes{*next, {}, {}});
        done(none());
    }
};

// Keeps every report, and runs the completion before returning, so a caller that waits for the
// record to be stored goes straight on. The resume position is the same for any guid.
class FakeWatches final : public WatchRecorder {
public:
    std::vector<WatchReport> recorded;
    std::optional<double> resume;
    void record(const WatchReport& p, std::function<void()> done) override {
        recorded.push_back(p);
        done();
    }
    std::optional<double> resumePosition(const std::string&) const override { return resume; }
};

// Turns the player's analytics calls into plain values and short text lines that a test can
// compare as a whole list. The lists grow over the life of the fixture and `SetUp` does not empty
// them, so a test that builds several players must clear them or compare the accumulated list.
class FakeReporter final : public PlaybackReporter {
public:
    std::vector<double> resumeTimes;
    std::vector<QString> fCodes;
    void videoStarted(const QString&, const QString&, double resumeTime, bool) override {
        resumeTimes.push_back(resumeTime);
    }
    int ends = 0;
    void videoEnded(const QString&, double, double) override { ++ends; }
    void playbackError(const QString&, const QString& fCode, const QString&) override {
        fCodes.push_back(fCode);
    }
    std::vector<std::pair<double, double>> givenUp; // seconds waited, resume time
    void closedBeforeVideoPlayed(const QString&, double waited, double resumeTime) override {
        givenUp.emplace_back(waited, resumeTime);
    }
    std::vector<std::string> ads;
    /// The programme title of each station record reported with a change of programme.
    std::vector<std::string> programmes;
    double liveSeconds = 0;
    // The position is cut to whole seconds, so the line for an ad at 600 s reads "start ad-77
    // ZRAdBreakTypeMidroll @600". The end line gives the length in place of the break type, with
    // -1 for an ad without one.
    void adStarted(const QString&, double position, const Ad& ad) override {
        ads.push_back("start " + ad.id.toStdString() + " " + ad.breakType.toStdString() + " @" +
                      std::to_string(int(position)));
    }
    void adEnded(const QString&, double position, const Ad& ad) override {
        ads.push_back("end " + ad.id.toStdString() + " " + std::to_string(int(ad.duration.value_or(-1))) +
                      " @" + std::to_string(int(position)));
    }
    // An empty title is kept for a station record without a current programme, so that such a
    // report still shows up in the list and is not mistaken for no report.
    void programmeChanged(const LocalAffiliateDTO& station) override {
        programmes.push_back(station.currentEvent ? station.currentEvent->title : "");
    }
    void liveSecondsPlayed(double seconds) override { liveSeconds += seconds; }
    std::optional<QString> knownHomeStation;
    std::vector<std::string> homeStations;
    // Empty parts keep their slashes. A provider and a user with neither market area nor home
    // station therefore give "auth harbourcable/fan-1//", which shows exactly which of the four
    // were missing.
    void streamAuthorised(const QString& mvpd, const QString& passGuid, const QString& dma,
                          const QString& home) override {
        homeStations.push_back("auth " + mvpd.toStdString() + "/" + passGuid.toStdString() + "/" +
                               dma.toStdString() + "/" + home.toStdString());
    }
    void homeStation(const QString& callSign) override { homeStations.push_back(callSign.toStdString()); }
    // What this returns decides whether the player looks the home station up: a known call sign
    // makes the lookup needless.
    std::optional<QString> homeCallSign() const override { return knownHomeStation; }
    /// The origin and recommendation kind of each video the end card chose.
    std::vector<std::string> nextChosen;
    void nextVideoChosen(const QString& origin, const std::optional<std::string>& type) override {
        nextChosen.push_back(origin.toStdString() + " " + type.value_or("-"));
    }
    std::vector<std::string> endCards;
    // Puts one exit from the end card on one line, for example "OST12-101-A1 Play Now 3/10
    // OST12-102-B2 Mid-Series": the video that ended, the way out, seconds run down of the total,
    // the video on offer and the kind of recommendation. A dash stands for a missing offer or
    // kind.
    void endCardLeft(const QString& guid, const EndCardOutcome& left) override {
        endCards.push_back(guid.toStdString() + " " + left.outcome.toStdString() + " " +
                           std::to_string(left.secondsRunDown) + "/" + std::to_string(left.totalSeconds) +
                           " " + (left.next ? left.next->guid : "-") + " " +
                           left.recommendationType.value_or("-"));
    }
};

/// Keeps each piece of now-playing information the player hands the system.
class RecordingNowPlaying final : public NowPlayingCentre {
public:
    // A copy of each update is kept in order, so a test can tell a change of rate from the
    // information that came before it.
    std::vector<NowPlayingInfo> set;
    int cleared = 0;
    void setNowPlaying(const NowPlayingInfo& info) override { set.push_back(info); }
    void clear() override { ++cleared; }
};

// Builds a controller on fakes and drives it through events on the library's bus. The fakes, the
// clock and the library are declared before `player` because it holds their addresses and must be
// destroyed first. Many tests call `SetUp` again for a fresh player; the library, the clock, the
// fakes and the recorded lists carry over from the one before.
struct PlayerControllerTest : ::testing::Test {
    // The library gets no dependencies, so it cannot load anything. An attempt to play ends in an
    // alert of its own, which is why many tests dismiss the alerts right after the start.
    Nimbrel nim{NimbrelDependencies{}};
    ManualClock clock;
    FakeVideos videos;
    FakeWatches watches;
    FakeReporter reporter;
    RecordingNowPlaying nowPlaying;
    ModalStack modals{nullptr};
    // The player reads this through a callback, so a change takes effect at once, even in the
    // middle of a test. `mainBrand` and `settingsScreen` below are used only while `SetUp` builds
    // the services, so they must be set before it runs.
    bool cellularAllowed = true;
    bool mainBrand = true;
    bool settingsScreen = false;
    /// The provider's wording of a failure, as the provider list answers; none keeps the defaults.
    std::optional<ErrorWording> providerWording;
    std::vector<std::string> wordingAsked;
    std::vector<QString> shared;
    std::vector<SignInContext> signIns;
    std::vector<PlayerExitStatus> exits;
    /// Whether the cast mini-controls answer that they stand in for a minimised player, and the
    /// pages taken away.
    bool miniControls = true;
    std::vector<const QObject*> dismissed;
    // Assigning a new controller builds it before the old one is destroyed, so during a repeated
    // `SetUp` both exist for a moment.
    std::unique_ptr<PlayerController> player;
    /// The preview pass: credits left, the profile's address, and the credit prompts asked.
    std::int64_t passCredits = 0;
    std::string passEmail = "viewer@ostrel.test";
    std::vector<std::string> passPrompts;
    std::function<void()> passCancel;

    void SetUp() override {
        // The stack outlives the player, so alerts from an earlier run would still be counted in
        // `depth()` and could be answered by mistake.
        modals.dismissAll();
        VideoDTO video;
        video.guid = "OST12-101-A1";
        video.title = "Harbour Lights";
        video.type = "Full Episode";
        video.entitlement = "free";
        video.seasonNumber = "1";
        video.episodeNumber = "7";
        // The free episode is put back on each call. A test that wants another entitlement, type
        // or title must change it after `SetUp` and before the start.
        videos.video = video;
        PlayerServices services;
        services.nimbrel = &nim;
        services.clock = &clock;
        services.videos = &videos;
        services.watches = &watches;
        services.reporter = &reporter;
        services.nowPlaying = &nowPlaying;
        services.modals = &modals;
        services.playbackAllowed = [this] { return cellularAllowed; };
        services.closed = [this](PlayerExitStatus s) { exits.push_back(s); };
        services.dismiss = [this](const QObject* page) { dismissed.push_back(page); };
        services.minimized = [this] { return miniControls; };
        services.mainBrand = mainBrand;
        // Without a settings screen the callback stays empty, and its presence is what gives the
        // cellular alert its second button. Setting a callback that does nothing is therefore
        // enough for the test.
        if (settingsScreen)
            services.openCellularSetting = [] {};
        // Stands in for the provider's table of messages. It notes what it was asked and answers
        // inside the call, with the defaults it was handed unless the test has set a wording, so
        // the alert is up as soon as the failure has been delivered.
        services.wordProviderFailure =
            [this](const std::optional<std::string>& type, const std::optional<std::string>& message,
                   const std::string& mvpd, ErrorWording defaults, std::function<void(ErrorWording)> done) {
                // Type, description and provider go on one line, as in "-202 Not entitled to this
                // channel harbourcable". A dash marks a missing type or description.
                wordingAsked.push_back(type.value_or("-") + " " + message.value_or("-") + " " + mvpd);
                done(providerWording.value_or(defaults));
            };
        services.providerId = [] { return std::optional<std::string>("harbourcable"); };
        services.providerUserId = [] { return std::optional<std::string>("fan-1"); };
        services.share = [this](const QString& link, const QString&) { shared.push_back(link); };
        // The completion is dropped, so a sign-in begun in these tests stays open and neither
        // succeeds nor fails.
        services.signIn = [this](const SignInContext& context, std::function<void(bool)>) {
            signIns.push_back(context);
        };
        services.shareLinks = {std::string("https://watch.example/v/#{guid}"), std::string("?src=app"),
                               std::string("https://watch.example/")};
        // These answers let the end card offer and start a next episode: automatic play is on, the
        // viewer is known, and the show has the single season 1. The season list is answered
        // within the call.
        services.endCard.autoNextEnabled = [] { return true; };
        services.endCard.userKnown = [] { return true; };
        services.endCard.seasons = [](const EndCardShow&, auto done) { done({1}); };
        services.pass.credits = [this] { return passCredits; };
        services.pass.email = [this] { return passEmail; };
        // Keeps only the way to decline. The callback for agreeing is dropped, so after a prompt a
        // test can cancel, but nothing can go on to play.
        services.pass.prompt = [this](const std::string& guid, std::function<void()>,
                                      std::function<void()> cancel) {
            passPrompts.push_back(guid);
            passCancel = std::move(cancel);
        };
        player = std::make_unique<PlayerController>(std::move(services));
    }
    void TearDown() override { modals.dismissAll(); }

    /// The video belongs to a show of that title.
    void belongsToShow(const std::string& title) {
        ShowDTO show;
        show.id = "show-1";
        show.shortTitle = title;
        videos.shows = {{"show-1", show}};
    }
    // The top alert is the last row of the model. With no alert an empty map comes back, so
    // reading a field of it gives an empty value instead of touching an invalid row.
    QVariantMap topAlert() const {
        if (modals.depth() == 0)
            return {};
        return modals.data(modals.index(modals.depth() - 1), ModalStack::EntryRole).toMap();
    }
    // Looks up the id of the last row, since alerts are answered by id and not by position. Call
    // it only while an alert is open: with an empty stack there is no row to ask.
    void answerTopAlert(int action) {
        modals.answerAlert(modals.data(modals.index(modals.depth() - 1), ModalStack::IdRole).toInt(), action);
    }
    QString topAlertMessage() const {
        if (modals.depth() == 0)
            return {};
        return modals.data(modals.index(modals.depth() - 1), ModalStack::EntryRole)
            .toMap()
            .value(QStringLiteral("message"))
            .toString();
    }
    // Events are processed after the post, so that work the listeners queue is done before the
    // test checks its result.
    void post(ZREventType type, unsigned subtype, std::optional<NimbrelEventInfo> info = std::nullopt) {
        nim.events().postEvent(type, subtype, std::move(info));
        QCoreApplication::processEvents();
    }
    // Reports one position and then moves the clock on by 6 s, which is past the five seconds
    // between two records of progress. Each call is therefore recorded by itself, and in a live
    // stream two calls in a row count as 6 s of viewing.
    void streamTimes(double position, double duration, bool contentTime = true) {
        NimbrelEventInfo info;
        info.position = position;
        info.extra = {{"duration", duration}, {"contentTime", contentTime}};
        post(ZREventType::StreamTimes, 0, info);
        clock.advance(6000);
    }
    /// A fresh player starts the video, whose content load then fails with the library's error.
    void failContentLoad(NimbrelError error) {
        SetUp();
        player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
        player->start();
        modals.dismissAll();
        NimbrelEventInfo info;
        info.error = std::move(error);
        post(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::Failure), info);
    }
};

// Nothing has been configured or started here, so these are the values that a page reading the
// controller early gets.
TEST_F(PlayerControllerTest, AFreshPlayerHasMadeNoAttemptAndHasNothingToOffer) {
    EXPECT_EQ(player->playVideoAttempts(), 0);
    EXPECT_EQ(player->liveMessaging().rawValue, 0);
    EXPECT_FALSE(player->endCardModel().hasNextContent());
    EXPECT_TRUE(player->rack()->isVisible()) << "the rack counts as shown until its first hide";
}

// The check comes before the lookup, so no request goes out over a connection the viewer has ruled
// out. The exit is reported together with the alert, without waiting for it to be answered.
TEST_F(PlayerControllerTest, RefusesCellularPlaybackBeforeAskingForTheVideo) {
    cellularAllowed = false;
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    EXPECT_EQ(videos.asked, 0);
    EXPECT_TRUE(topAlertMessage().contains(QStringLiteral("Allow Video over Cellular")));
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].error, PlayerErrorType::CellularData);
}

TEST_F(PlayerControllerTest, ATapOnAPausedOrStoppedPicturePlaysOnlyWhereTheConnectionMay) {
    player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    player->start();
    // The episode must count as started before it can be paused or stopped. Without this event the
    // taps would meet a player that is still loading.
    post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
    for (auto status : {ZRPlaybackStatus::Paused, ZRPlaybackStatus::Stopped}) {
        SCOPED_TRACE(static_cast<int>(status));
        post(ZREventType::PlaybackStatus, static_cast<unsigned>(status));
        player->rack()->update(true, false, false);
        // The alert from the library's failed load may still be open, so the count is compared
        // with this starting value and not with zero.
        const int alerts = modals.depth();
        // Cellular playback switched off: the tap only toggles the controls, with no alert.
        cellularAllowed = false;
        // Two taps in a row must hide the controls and bring them back. That shows each tap did no
        // more than toggle them: an attempt to play would have kept them up or raised the cellular
        // alert.
        player->tapPicture();
        EXPECT_FALSE(player->rack()->isVisible());
        EXPECT_EQ(modals.depth(), alerts) << topAlertMessage().toStdString();
        player->tapPicture();
        EXPECT_TRUE(player->rack()->isVisible());
        // Allowed again: the tap plays, and the controls stay up instead of toggling away.
        cellularAllowed = true;
        player->tapPicture();
        EXPECT_TRUE(player->rack()->isVisible());
        EXPECT_EQ(modals.depth(), alerts);
    }
}

TEST_F(PlayerControllerTest, OnlyAPaidEpisodeWithCreditsLeftAsksBeforeItSpendsOne) {
    struct Case {
        const char* name;
        const char* entitlement;
        std::int64_t credits;
        const char* email;
        bool agreed;
        bool asks;
    };
    // Only the first case asks. Each of the others differs from it in one value, so it shows that
    // this value alone is enough to skip the prompt.
    const Case cases[] = {
        {"paid, credits left", "auth", 2, "viewer@ostrel.test", false, true},
        {"free episode", "free", 2, "viewer@ostrel.test", false, false},
        {"no credits left", "auth", 0, "viewer@ostrel.test", false, false},
        {"no profile address", "auth", 2, "", false, false},
        {"agreed on a credit screen already", "auth", 2, "viewer@ostrel.test", true, false},
    };
    for (const Case& c : cases) {
        passCredits = c.credits;
        passEmail = c.email;
        passPrompts.clear();
        SetUp();
        // The entitlement is changed after `SetUp`, which puts the free episode back, and before
        // the start, when the player reads it.
        videos.video->entitlement = c.entitlement;
        player->setPassUseAgreed(c.agreed);
        player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
        player->start();
        EXPECT_EQ(passPrompts.size(), c.asks ? 1u : 0u) << c.name;
    }
}

TEST_F(PlayerControllerTest, DecliningTheCreditPromptClosesThePlayerAndPlaysNothing) {
    passCredits = 1;
    SetUp();
    videos.video->entitlement = "auth";
    player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    player->start();
    ASSERT_EQ(passPrompts, std::vector<std::string>{"OST12-101-A1"});
    // The episode needs a provider, yet sign-in has to wait for the answer. Opening both would ask
    // the viewer two things at once.
    EXPECT_TRUE(signIns.empty()) << "no provider sign-in while the viewer decides";
    ASSERT_TRUE(passCancel);
    // Declining closes the player with one exit. The second look at `signIns` makes sure that
    // refusing the credit does not fall through to the provider's sign-in.
    passCancel();
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_TRUE(signIns.empty());
}

TEST_F(PlayerControllerTest, AVideoThatDoesNotLoadEndsInTheGenericAlertAndItsWayOut) {
    // Without a video the fake answers with an empty result and not with an error, so this covers
    // a guid that finds nothing.
    videos.video.reset();
    player->configureForVOD("OST12-999", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    EXPECT_EQ(player->state(), ContentState::Failed);
    ASSERT_EQ(modals.depth(), 1);
    EXPECT_EQ(topAlertMessage(), Strings::text(QStringLiteral("Video-Player-Alert-Generic-Error-Message")));
    // Unlike the refusal over cellular, this failure leaves the player open until the alert is
    // answered. The exit is reported by the answer and carries the Unknown category.
    modals.answerAlert(modals.data(modals.index(0), ModalStack::IdRole).toInt(), 0);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].error, PlayerErrorType::Unknown);
}

TEST_F(PlayerControllerTest, AStartWaitingForALibraryThatFailsToLoadEndsInTheGenericAlert) {
    // The failure may come before or after the start, and both orders must end alike. An early one
    // has to be remembered until the start, and a late one has to end the wait that is under way.
    for (const bool failsBeforeTheStart : {false, true}) {
        SCOPED_TRACE(failsBeforeTheStart);
        SetUp();
        player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
        player->setLibraryReady(false);
        if (failsBeforeTheStart)
            player->libraryFailed();
        player->start();
        // Until the library answers, a started player stays in Loading and asks for nothing. Only
        // the late order can show this, because after an early failure the start fails at once.
        if (!failsBeforeTheStart) {
            EXPECT_EQ(player->state(), ContentState::Loading);
            player->libraryFailed();
        }
        EXPECT_EQ(player->state(), ContentState::Failed);
        ASSERT_EQ(modals.depth(), 1);
        EXPECT_EQ(topAlertMessage(),
                  Strings::text(QStringLiteral("Video-Player-Alert-Generic-Error-Message")));
        EXPECT_EQ(videos.asked, 0) << "nothing is loaded without the library";
    }
    // A library that loads after all plays as usual.
    SetUp();
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->setLibraryReady(false);
    player->start();
    player->setLibraryReady(true);
    player->libraryFailed(); // a later failure of another load changes nothing
    // The held-back start may go on through the event loop once the library is ready, so the
    // request is waited for. Exactly one is expected.
    EXPECT_TRUE(waitUntil([&] { return videos.asked == 1; }));
}

TEST_F(PlayerControllerTest, EachPlaybackErrorGivesItsMappedAlert) {
    struct Case {
        const char* fCode;
        const char* key;
        PlayerErrorType type;
    };
    // The first three codes have alerts of their own. "F1" does not, so it takes the provider's
    // default words, while the exit still carries its own category, Authorization.
    const Case cases[] = {
        {"F3", "Video-Player-Alert-Provider-Not-Authorized-Error", PlayerErrorType::Homezip},
        {"F6", "Video-Player-Alert-Discontinued-Device-Error", PlayerErrorType::Retrans},
        {"F4", "Sorry, the live stream is not available in your current location.",
         PlayerErrorType::Geolocation},
        // Any other failure of loading the content is the provider's, in its default words here.
        {"F1", "Video-Player-Generic-MVPD-Error-Message", PlayerErrorType::Authorization},
    };
    for (const auto& c : cases) {
        NimbrelError error;
        error.omnitureCode = c.fCode;
        failContentLoad(error);
        EXPECT_EQ(topAlertMessage(), Strings::text(QString::fromUtf8(c.key))) << c.fCode;
        ASSERT_EQ(modals.depth(), 1) << c.fCode;
        modals.answerAlert(modals.data(modals.index(0), ModalStack::IdRole).toInt(), 0);
        // `exits` and `fCodes` keep growing over the loop because a new player does not clear
        // them, so only the last entry belongs to this case.
        ASSERT_FALSE(exits.empty());
        EXPECT_EQ(exits.back().error, c.type) << c.fCode;
        EXPECT_EQ(reporter.fCodes.back(), QString::fromUtf8(c.fCode));
    }
}

TEST_F(PlayerControllerTest, RecordsProgressOnlyWithAUsableDurationAndReportsTheResumeTime) {
    // No start position is given below, so the player takes the stored 42 s and reports it with
    // the first picture.
    watches.resume = 42;
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    modals.dismissAll(); // the library has no configuration here and says so
    post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
    ASSERT_EQ(reporter.resumeTimes, std::vector<double>{42});
    int updates = 0;
    QObject::connect(player.get(), &PlayerController::didUpdateProgress, [&] { ++updates; });
    // None of these durations can divide a position: zero and not-a-number have no meaningful
    // quotient, and an endless duration would make any place a share of 0. The position is still
    // recorded, only without a share.
    for (double duration : {0.0, std::numeric_limits<double>::infinity(), std::nan("")})
        streamTimes(30, duration);
    streamTimes(30, 120);
    // Four stream times 6 s apart give four records. The last has the one usable duration, and its
    // share is 30 / 120 = 0.25.
    ASSERT_EQ(watches.recorded.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(watches.recorded[i].share) << "a duration without a share is not a finished episode";
    EXPECT_DOUBLE_EQ(watches.recorded[3].share.value_or(-1), 0.25);
    EXPECT_EQ(watches.recorded[3].guid, "OST12-101-A1");
    EXPECT_EQ(watches.recorded[3].type, "Full Episode");
    EXPECT_EQ(updates, 4);
}

// Without the ad cue list the library gives the stream's own time, ads and all: 30 s of a 120 s
// stream may be 22 s of 100 s of content, and keeping it would set the viewer's share back and
// resume them past what they have not seen.
TEST_F(PlayerControllerTest, KeepsNoPlaceGivenInTheStreamsOwnTime) {
    watches.resume = 20;
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    modals.dismissAll();
    post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
    // The flag says that these 30 s of 120 s count the ads. The position is still reported to the
    // recorder, but the share must be missing in both the timed record and the one made on
    // closing.
    streamTimes(30, 120, false);
    player->close();
    ASSERT_EQ(watches.recorded.size(), 2u); // every five seconds, and as the player closes
    for (const WatchReport& report : watches.recorded)
        EXPECT_FALSE(report.share) << "kept " << report.position << " s of the stream's " << report.duration;
    // Once the cue list has answered, the same numbers are the content's.
    watches.recorded.clear();
    SetUp();
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    modals.dismissAll();
    // The first report counts the ads and the second does not, with the same numbers. Only the
    // second may carry a share, 30 / 120 = 0.25, so the player has to judge each report by its own
    // flag.
    streamTimes(30, 120, false);
    streamTimes(30, 120, true);
    ASSERT_EQ(watches.recorded.size(), 2u);
    EXPECT_DOUBLE_EQ(watches.recorded.back().share.value_or(-1), 0.25);
}

// Only a place the picture played at is the viewer's: not the end of a stream that showed no
// picture, not a place told while none had come, and not the target of a seek that never played.
TEST_F(PlayerControllerTest, KeepsOnlyAPlaceThePictureReachedAndNothingForAVideoThatShowedNone) {
    struct Case {
        const char* name;
        std::function<void(PlayerControllerTest&)> play;
        std::optional<double> kept; // the last position recorded, none for nothing recorded
    };
    // Unlike `streamTimes`, this leaves the clock where it is and tells whether a picture was
    // showing. The cases can thus separate a place that was merely announced from one that was
    // seen.
    const auto times = [](PlayerControllerTest& t, double position, bool pictures) {
        NimbrelEventInfo info;
        info.position = position;
        info.extra = {{"duration", 120.0}, {"contentTime", true}, {"pictures", pictures}};
        t.post(ZREventType::StreamTimes, 0, info);
    };
    const auto end = [](PlayerControllerTest& t) {
        t.post(ZREventType::PlaybackProgressObserver,
               static_cast<unsigned>(ZRPlaybackProgress::ReachedTheEnd));
    };
    // What counts is the last recorded place after the player has closed. No expected value means
    // that nothing at all may have been recorded, not even a zero.
    const Case cases[] = {
        {"ended with no picture told", [&](PlayerControllerTest& t) { end(t); }, std::nullopt},
        {"ended after times told without a picture",
         [&](PlayerControllerTest& t) {
             // The stream names its last second, but without a picture. Keeping 120 of 120 would
             // mark as finished an episode that the viewer did not see.
             times(t, 120, false);
             end(t);
         },
         std::nullopt},
        {"closed after times told without a picture", [&](PlayerControllerTest& t) { times(t, 40, false); },
         std::nullopt},
        {"a seek that never played, then closed",
         [&](PlayerControllerTest& t) {
             times(t, 30, true);
             // The seek aims at 0.75 * 120 = 90 s. No picture arrives from there, so closing must
             // keep the 30 s that did play.
             t.player->seekTo(0.75);
         },
         30.0},
        {"a seek the stream reopened for, then played",
         [&](PlayerControllerTest& t) {
             times(t, 30, true);
             t.player->seekTo(0.75);
             // The reopened stream first names the target without a picture and then plays at 90.5
             // s. Only the second report moves the kept place away from 30 s.
             times(t, 90, false);
             times(t, 90.5, true);
         },
         90.5},
        {"played to the end",
         [&](PlayerControllerTest& t) {
             // The last report is a second short of the end. Reaching the end after a picture was
             // seen moves the place to the full 120 s, so the episode counts as finished.
             times(t, 119, true);
             end(t);
         },
         120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        watches.recorded.clear();
        player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
        player->start();
        modals.dismissAll();
        post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
        c.play(*this);
        player->close();
        if (!c.kept) {
            // The message after the check is evaluated only when the check fails, that is, when
            // there is an entry. With an empty list `back()` is not called.
            EXPECT_TRUE(watches.recorded.empty()) << watches.recorded.back().position;
            continue;
        }
        ASSERT_FALSE(watches.recorded.empty());
        EXPECT_DOUBLE_EQ(watches.recorded.back().position, *c.kept);
    }
}

TEST_F(PlayerControllerTest, AFreshStartReportsResumeTimeZero) {
    // There is neither a stored position nor one given to the player, so the start is reported
    // with 0 and not left out.
    videos.video->type = "Clip";
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
    EXPECT_EQ(reporter.resumeTimes, std::vector<double>{0});
}

TEST_F(PlayerControllerTest, OnlyAStartedPlaybackReportsItsEnd) {
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    modals.dismissAll();
    // Closing without the Started event must not report an end, since analytics would then see an
    // end with no beginning. The second half adds only that event and expects exactly one end.
    player->close();
    EXPECT_EQ(reporter.ends, 0) << "closed before the first frame";
    SetUp();
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    modals.dismissAll();
    post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
    player->close();
    EXPECT_EQ(reporter.ends, 1);
}

TEST_F(PlayerControllerTest, AViewerWhoGivesUpWaitingForTheVideoIsReportedOnlyAfterFiveSeconds) {
    struct Case {
        qint64 waitMsec;
        bool started;
        size_t reports;
    };
    // The three cases mark out the rule: 4 s without a picture is too short to report, 6.5 s is
    // reported, and the same 6.5 s after a start is ordinary viewing.
    for (const Case& c : {Case{4000, false, 0}, Case{6500, false, 1}, Case{6500, true, 0}}) {
        SetUp();
        watches.resume = 42;
        player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
        player->start();
        modals.dismissAll();
        if (c.started)
            post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
        clock.advance(c.waitMsec);
        player->close();
        ASSERT_EQ(reporter.givenUp.size(), c.reports) << c.waitMsec << " ms, started " << c.started;
        if (c.reports) {
            // The wait goes out in seconds, so 6500 ms becomes 6.5. Beside it stands the place
            // where the video would have resumed, here the stored 42 s.
            EXPECT_DOUBLE_EQ(reporter.givenUp[0].first, c.waitMsec / 1000.0);
            EXPECT_DOUBLE_EQ(reporter.givenUp[0].second, 42);
        }
        reporter.givenUp.clear();
    }
}

TEST_F(PlayerControllerTest, LeavingTheEndCardReportsHowItWasLeftAndWhatItOffered) {
    // Takes an episode from its start to its end, where the card comes up, and returns whether it
    // did. The caller asserts the result, so a missing card stops the test before its buttons are
    // used.
    auto endCardShown = [this] {
        SetUp(); // a new player for each way out
        // The end card needs the air date and the show to look for a later episode. The one
        // offered aired a week afterwards, and together they make the "Mid-Series" recommendation.
        videos.video->airdate = QDateTime(QDate(2026, 3, 2), QTime(21, 0), Qt::UTC);
        ShowDTO show;
        show.id = "show-1";
        show.urlAlias = "harbour-lights";
        videos.shows = {{"show-1", show}};
        VideoDTO next;
        next.guid = "OST12-102-B2";
        next.title = "The Keeper's Log";
        next.type = "Full Episode";
        next.airdate = QDateTime(QDate(2026, 3, 9), QTime(21, 0), Qt::UTC);
        videos.next = next;
        player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
        player->start();
        modals.dismissAll();
        post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
        post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::ReachedTheEnd));
        return player->endCard()->isShown();
    };
    ASSERT_TRUE(endCardShown());
    // The card counts down from 10 s. Three seconds in, "Play Now" is reported as 3/10.
    clock.advance(3000);
    player->endCard()->playNow();
    // The next video's start goes out with how the card found it.
    EXPECT_EQ(reporter.nextChosen, std::vector<std::string>{"EndCard Mid-Series"});
    ASSERT_TRUE(endCardShown());
    // The clock is moved well past the countdown, yet the report must read 10/10: the seconds run
    // down stop at the total. The origin changes from EndCard to AutoPlay because nobody chose.
    clock.advance(20'000); // the countdown runs out
    EXPECT_EQ(reporter.nextChosen, (std::vector<std::string>{"EndCard Mid-Series", "AutoPlay Mid-Series"}));
    ASSERT_TRUE(endCardShown());
    player->endCard()->close();
    ASSERT_TRUE(endCardShown());
    // Closing the player over the card has to give the same line as the card's own Close, 0/10
    // included, and must give it once only.
    player->close(); // the player's own close, or Escape, over the card
    EXPECT_EQ(reporter.endCards,
              (std::vector<std::string>{"OST12-101-A1 Play Now 3/10 OST12-102-B2 Mid-Series",
                                        "OST12-101-A1 Auto-Play 10/10 OST12-102-B2 Mid-Series",
                                        "OST12-101-A1 Close 0/10 OST12-102-B2 Mid-Series",
                                        "OST12-101-A1 Close 0/10 OST12-102-B2 Mid-Series"}));
    // Closing the player while no end card shows reports none.
    reporter.endCards.clear();
    SetUp();
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    player->close();
    EXPECT_TRUE(reporter.endCards.empty());
}

TEST_F(PlayerControllerTest, ReportsEachAdOfAVideoWithItsIdTypeAndLength) {
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
    // The ad events carry no position of their own. The player takes it from the last stream time,
    // which is why both lines end in @600.
    streamTimes(600, 2400);
    NimbrelEventInfo info;
    info.extra = {{"adId", "ad-77"}, {"adBreakType", "ZRAdBreakTypeMidroll"}, {"adDuration", 30}};
    post(ZREventType::AdObserver, static_cast<unsigned>(ZRAdObserver::AdBreakInstance), info);
    post(ZREventType::AdObserver, static_cast<unsigned>(ZRAdObserver::AdBreakInstanceEnded), info);
    EXPECT_EQ(reporter.ads,
              (std::vector<std::string>{"start ad-77 ZRAdBreakTypeMidroll @600", "end ad-77 30 @600"}));
    EXPECT_TRUE(reporter.programmes.empty());
    EXPECT_EQ(reporter.liveSeconds, 0) << "an on-demand video adds no live seconds";
}

// A failure during an ad ends the ad on screen: no chip, and no "Visit Advertiser" for an ad that
// is no longer there.
TEST_F(PlayerControllerTest, AnErrorOverAnAdTakesTheAdsChipAndAdvertiserLinkAway) {
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Homepage"));
    player->start();
    post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
    NimbrelEventInfo ad;
    ad.extra = {{"adId", "ad-77"},
                {"adBreakType", "ZRAdBreakTypePreroll"},
                {"adDuration", 30},
                {"clickThroughURL", "https://advertiser.example/offer"}};
    // The break opens first and the ad inside it second, the order in which the player learns of
    // them. The link address is what makes the advertiser button available.
    post(ZREventType::AdObserver, static_cast<unsigned>(ZRAdObserver::AdBreak), ad);
    post(ZREventType::AdObserver, static_cast<unsigned>(ZRAdObserver::AdBreakInstance), ad);
    ASSERT_TRUE(player->ads()->inAd());
    ASSERT_TRUE(player->ads()->canVisitAdvertiser());
    NimbrelEventInfo failure;
    failure.error = NimbrelError{};
    // The failure is posted while the ad is still running, with no event that ends the ad. The
    // player has to clear the ad state by itself.
    failure.error->omnitureCode = "F8";
    post(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::Failure), failure);
    EXPECT_FALSE(player->ads()->inAd());
    EXPECT_FALSE(player->ads()->canVisitAdvertiser());
    EXPECT_EQ(modals.depth(), 1) << "the failure's alert";
}

TEST_F(PlayerControllerTest, TheLiveStreamReportsProgrammesAndOnlyTheSecondsItPlayed) {
    player->configureForLive(QStringLiteral("Homepage"));
    player->start();
    modals.dismissAll();
    // Seconds are counted only while the stream plays, so this status has to come before the first
    // stream time.
    post(ZREventType::PlaybackStatus, static_cast<unsigned>(ZRPlaybackStatus::Playing));
    streamTimes(10, 0); // the first stream time only starts the count; each one moves the clock 6 s
    streamTimes(16, 0);
    streamTimes(22, 0);
    // Three reports span two gaps of 6 s each, hence 12. The time comes from the clock and not
    // from the reported positions, which here happen to move by the same amount.
    EXPECT_DOUBLE_EQ(reporter.liveSeconds, 12);
    post(ZREventType::PlaybackStatus, static_cast<unsigned>(ZRPlaybackStatus::Paused));
    clock.advance(60'000);
    post(ZREventType::PlaybackStatus, static_cast<unsigned>(ZRPlaybackStatus::Playing));
    // The first report after the pause only starts the count again, and the second adds 6 s to
    // make 18. Neither the minute of the pause nor the 6 s between the last report and the pause
    // is counted.
    streamTimes(23, 0);
    streamTimes(29, 0);
    EXPECT_DOUBLE_EQ(reporter.liveSeconds, 18) << "the pause is not counted";
    // A programme begins: the library checks the station again and hands over the programme on air.
    // The title follows it, and a check that brings the same programme again changes nothing.
    post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::NewProgramStart));
    EXPECT_TRUE(reporter.programmes.empty()) << "a programme is reported once the station check brings it";
    auto checked = [](const char* title) {
        NimbrelEventInfo info;
        NimbrelProgramMetaData programme;
        // Both programmes carry this same event id. The change from one to the other is therefore
        // recognised by more than the id, since the titles are all that differ.
        programme.eventId = 899'000'001;
        programme.title = title;
        programme.callSign = "WVLN";
        info.programMetadata = programme;
        NimbrelStationEntitlement station;
        station.kind = NimbrelStationEntitlement::Kind::geo;
        station.callSign = "WVLN";
        info.userEntitlement = NimbrelUserEntitlement{};
        info.userEntitlement->stationEntitlements = {station};
        return info;
    };
    const unsigned complete = static_cast<unsigned>(ZRPlaybackProgress::NewProgramComplete);
    post(ZREventType::PlaybackProgressObserver, complete, checked("The Copper Valley"));
    EXPECT_EQ(player->title(), QStringLiteral("The Copper Valley"));
    // The same programme is checked a second time and must not be reported again. The player
    // compares it with the one it already shows.
    post(ZREventType::PlaybackProgressObserver, complete, checked("The Copper Valley"));
    EXPECT_EQ(reporter.programmes, std::vector<std::string>{"The Copper Valley"});
    post(ZREventType::PlaybackProgressObserver, complete, checked("Harbour Lights"));
    EXPECT_EQ(player->title(), QStringLiteral("Harbour Lights"));
    // Each change goes out with the programme it brought, not the station as it was at the start.
    EXPECT_EQ(reporter.programmes, (std::vector<std::string>{"The Copper Valley", "Harbour Lights"}));
    NimbrelEventInfo ad;
    ad.extra = {{"adId", "ad-1"}};
    post(ZREventType::AdObserver, static_cast<unsigned>(ZRAdObserver::AdBreakInstance), ad);
    EXPECT_TRUE(reporter.ads.empty()) << "ads of the live stream are not reported as video ads";
}

TEST_F(PlayerControllerTest, TheSystemIsToldWhatPlaysUntilThePlayerClosesButNothingOfTheLiveStream) {
    videos.video->title = "The Lantern Keeper";
    videos.video->runTime = 1800;
    // The picture is found in three steps: the video's relationship names "img-1", the included
    // images hold that id, and its derivative gives the address. A gap in any of them would leave
    // the picture out.
    videos.video->relationships = Relationships{{"image", RelationshipDTO{"", {{"images", "img-1"}}}}};
    ImageDTO image;
    image.id = "img-1";
    image.derivatives = std::map<Derivative, std::string>{
        {Derivative::SixteenNine350x2, "http://127.0.0.1:8080/images/img-1-350.jpg"}};
    videos.images = {{"img-1", image}};
    belongsToShow("Harbour Lights");
    player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    player->start();
    modals.dismissAll();
    // Sets the position before playback is announced, so the first information already says 120 s
    // elapsed. The stream time alone tells the system nothing: one entry exists only after the
    // Playing status.
    streamTimes(120, 1800);
    post(ZREventType::PlaybackStatus, static_cast<unsigned>(ZRPlaybackStatus::Playing));
    ASSERT_EQ(nowPlaying.set.size(), 1u);
    // This refers into the recorder's vector, and a further update may move its elements. It must
    // not be read after the pause is posted below.
    const NowPlayingInfo& playing = nowPlaying.set[0];
    EXPECT_EQ(playing.contentId, "OST12-101-A1");
    EXPECT_EQ(playing.userProfileId, std::optional<std::string>("fan-1"));
    EXPECT_EQ(playing.elapsed, 120);
    EXPECT_EQ(playing.duration, std::optional<int>(1800));
    EXPECT_FLOAT_EQ(playing.rate, 1.0f);
    EXPECT_EQ(playing.title, "The Lantern Keeper");
    EXPECT_EQ(playing.show, "Harbour Lights");
    EXPECT_EQ(playing.picture, "http://127.0.0.1:8080/images/img-1-350.jpg");
    post(ZREventType::PlaybackStatus, static_cast<unsigned>(ZRPlaybackStatus::Paused));
    ASSERT_EQ(nowPlaying.set.size(), 2u);
    // The pause sends a whole new entry with rate 0, so the system stops its clock but keeps
    // showing the episode. Clearing is left to the close.
    EXPECT_FLOAT_EQ(nowPlaying.set[1].rate, 0.0f);
    EXPECT_EQ(nowPlaying.cleared, 0);
    player->close();
    EXPECT_EQ(nowPlaying.cleared, 1) << "the information goes with the player";
    post(ZREventType::PlaybackStatus, static_cast<unsigned>(ZRPlaybackStatus::Playing));
    EXPECT_EQ(nowPlaying.set.size(), 2u) << "a closed player tells nothing more";

    // The live stream leaves the system's information alone, from its start to its close.
    nowPlaying = {};
    SetUp();
    player->configureForLive(QStringLiteral("Homepage"));
    player->start();
    modals.dismissAll();
    post(ZREventType::PlaybackStatus, static_cast<unsigned>(ZRPlaybackStatus::Playing));
    streamTimes(10, 0);
    post(ZREventType::PlaybackStatus, static_cast<unsigned>(ZRPlaybackStatus::Paused));
    player->close();
    EXPECT_TRUE(nowPlaying.set.empty());
    EXPECT_EQ(nowPlaying.cleared, 0);
}

TEST_F(PlayerControllerTest, AContentLoadFailureTakesTheProvidersWordingUnlessItIsARestriction) {
    auto fail = [this](const char* fCode, std::optional<std::string> typeDescription) {
        NimbrelError error;
        error.omnitureCode = fCode;
        error.sourceErrorCode = std::move(typeDescription);
        error.message = {{"Description", "Not entitled to this channel"}, {"MvpdID", "harbourcable"}};
        failContentLoad(error);
    };
    providerWording =
        ErrorWording{QStringLiteral("Upgrade Needed"), QStringLiteral("Your package lacks it.")};
    // An error with a source code is put to the provider's table together with its description and
    // provider. The table's words replace the alert's title and message, but the exit still
    // carries the category from the F-code.
    fail("F1", std::string("-202"));
    EXPECT_EQ(wordingAsked, std::vector<std::string>{"-202 Not entitled to this channel harbourcable"});
    EXPECT_EQ(topAlert().value(QStringLiteral("title")).toString(), QStringLiteral("Upgrade Needed"));
    EXPECT_EQ(topAlertMessage(), QStringLiteral("Your package lacks it."));
    ASSERT_EQ(modals.depth(), 1) << "one alert for one failure";
    answerTopAlert(0);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].error, PlayerErrorType::Authorization);

    // Without a type description the defaults show at once.
    wordingAsked.clear();
    // The provider's wording is still set in the fixture, and yet the default text shows. Without
    // a source code there is nothing to look up, so the table is not asked.
    fail("F2", std::nullopt);
    EXPECT_TRUE(wordingAsked.empty());
    EXPECT_EQ(topAlertMessage(), Strings::text(QStringLiteral("Video-Player-Generic-MVPD-Error-Message")));

    // Home-area restrictions keep the category's own alert.
    fail("F3", std::string("-202"));
    EXPECT_TRUE(wordingAsked.empty());
    EXPECT_EQ(topAlertMessage(),
              Strings::text(QStringLiteral("Video-Player-Alert-Provider-Not-Authorized-Error")));
    EXPECT_TRUE(player->errors().didLogVideoPlaybackError());
}

// Only the home-area, location and provider restrictions have an alert of their own when the
// content fails to load; a stream that broke off, could not be read, or a failed request of the
// library is worded by the provider's table, or its defaults, and the OK closes the player.
TEST_F(PlayerControllerTest, AFailedStreamOrRequestTakesTheProvidersWordingAndClosesThePlayer) {
    struct Case {
        const char* name;
        NimbrelError error;
        bool asksTheProvider; // else the defaults show at once
        PlayerErrorType closesWith;
    };
    // Only the failure code varies, so any difference in the result comes from how that code is
    // classified: -999 gives NetworkConnection and -112 gives Unknown.
    auto streamFailure = [](const char* code) {
        return NimbrelError::playerFailure(code, "the stream broke off", "harbourcable", std::nullopt,
                                           std::nullopt, "Harbour Lights", std::nullopt, false);
    };
    NimbrelError httpError;
    httpError.errorType = 7;
    // The F-code of a home-area restriction is given on purpose. The error type makes this a
    // failed request, so the code must not bring up the restriction's alert. Having no source
    // code, it takes the defaults without asking.
    httpError.omnitureCode = "F3";
    const Case cases[] = {
        {"network", streamFailure("-999"), true, PlayerErrorType::NetworkConnection},
        {"undecodable", streamFailure("-112"), true, PlayerErrorType::Unknown},
        {"http", httpError, false, PlayerErrorType::HTTPError},
    };
    providerWording = ErrorWording{QStringLiteral("Provider"), QStringLiteral("Provider words.")};
    for (const auto& c : cases) {
        wordingAsked.clear();
        failContentLoad(c.error);
        EXPECT_EQ(wordingAsked.size(), c.asksTheProvider ? 1u : 0u) << c.name;
        ASSERT_EQ(modals.depth(), 1) << c.name;
        EXPECT_EQ(topAlert().value(QStringLiteral("title")).toString(),
                  c.asksTheProvider ? QStringLiteral("Provider")
                                    : Strings::text(QStringLiteral("Video-Player-Generic-MVPD-Error-Title")))
            << c.name;
        EXPECT_EQ(topAlertMessage(),
                  c.asksTheProvider
                      ? QStringLiteral("Provider words.")
                      : Strings::text(QStringLiteral("Video-Player-Generic-MVPD-Error-Message")))
            << c.name;
        answerTopAlert(0);
        ASSERT_EQ(exits.size(), 1u) << c.name;
        EXPECT_EQ(exits[0].error, c.closesWith) << c.name;
        // The next case expects exactly one exit, and the new player it builds does not empty this
        // list.
        exits.clear();
    }
}

TEST_F(PlayerControllerTest, AFailureIsLoggedWithWhatPlayedAndTheLibrarysOwnFields) {
    player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    player->start();
    NimbrelError error;
    error.errorCode = "1200";
    error.omnitureCode = "F8";
    // The first line joins what the player knows of the video with the error's fields, and the
    // second gives the library's error as it came. Missing values still keep their names, as in
    // "ErrorSubCode=," and "Show=Not Set", so the fields stay in a fixed order.
    auto lines = player->errors().logLines(VideoErrorInformation::from(error));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("ErrorCode=1200, ErrorSubCode=, ZRKErrorType="), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(", Home Call Sign=, MPXGUID=OST12-101-A1, Type=VOD, MVPD=harbourcable, Ent.=F, "
                            "Show=Not Set, Episode=Harbour Lights "),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1], "NimbrelError: Video Playback Error: errorCode=Optional(\"1200\"), omnitureCode="
                        "Optional(\"F8\") sourceErrorCode=nil message=Optional({}) ");
    // A failure the library gave no error for has the first line only.
    EXPECT_EQ(
        player->errors().logLines(VideoErrorInformation::unknown(PlayerErrorType::Unknown, "x", "y")).size(),
        1u);
}

TEST_F(PlayerControllerTest, TheLiveStreamsAuthorisationLooksUpTheHomeStationOnce) {
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known);
        SetUp();
        reporter.homeStations.clear();
        reporter.knownHomeStation = known ? std::optional<QString>(QStringLiteral("WVLN")) : std::nullopt;
        player->configureForLive(QStringLiteral("Homepage"));
        player->start();
        post(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::AuthZTokenVerified));
        // Both events tell of a successful authorisation, and both arrive for one stream. The list
        // must still hold a single "auth" line, so the second one may not start another lookup.
        post(ZREventType::ContentLoad, static_cast<unsigned>(ZRContentLoadStatus::AuthZVerifiedwithIDM));
        QCoreApplication::processEvents();
        if (known)
            EXPECT_TRUE(reporter.homeStations.empty());
        else
            EXPECT_EQ(reporter.homeStations,
                      (std::vector<std::string>{"auth harbourcable/fan-1//", "Not Set"}));
    }
}

TEST_F(PlayerControllerTest, CaptionsTellTheViewerWhereTheyAreSetWhenTheyCannotBeSwitchedHere) {
    struct Case {
        bool deviceCaptions, casting, mainBrand;
        const char* alert; // none: the tap switches captions
    };
    // The device's own captions setting blocks the switch, and so does casting for the main brand.
    // Casting for another brand, or neither condition, lets the tap through.
    const Case cases[] = {
        {true, false, true, "Player-ClosedCaptioning-Alert-Default"},
        {false, true, true, "Player-ClosedCaptioning-Alert-GoogleCast"},
        {false, true, false, nullptr},
        {false, false, true, nullptr},
    };
    for (const auto& c : cases) {
        // The brand is copied into the services by `SetUp`, so it has to be set first. The
        // captions flag belongs to the library, which is kept from case to case, so each case sets
        // it again.
        mainBrand = c.mainBrand;
        SetUp();
        nim.setDeviceClosedCaptionDisplayEnabled(c.deviceCaptions);
        player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
        player->start();
        modals.dismissAll();
        if (c.casting)
            post(ZREventType::Chromecast, static_cast<unsigned>(ZRChromecast::DidConnectToDevice));
        const bool before = player->captionsEnabled();
        player->toggleCaptions();
        if (c.alert) {
            EXPECT_EQ(topAlertMessage(), Strings::text(QString::fromLatin1(c.alert)));
            // An alert instead of a switch means that the state must not have moved. Comparing it
            // with the value from before the tap keeps the check independent of the default.
            EXPECT_EQ(player->captionsEnabled(), before);
        } else {
            EXPECT_EQ(modals.depth(), 0);
            EXPECT_NE(player->captionsEnabled(), before);
            // Switches back, so the case leaves captions as it found them.
            player->toggleCaptions();
        }
    }
}

TEST_F(PlayerControllerTest, ThePictureOnAnotherScreenKeepsTheRackUpAndPausesWhenItComesBack) {
    player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    player->start();
    post(ZREventType::AirplaySession, static_cast<unsigned>(ZRAirplaySession::Started));
    EXPECT_TRUE(player->rack()->isAirplay());
    // A minute is meant to outlast any hiding delay. The controls may stay up only because the
    // AirPlay session is on, as nothing else here holds them.
    clock.advance(60'000);
    EXPECT_TRUE(player->rack()->isVisible()) << "no hiding while the picture plays elsewhere";
    post(ZREventType::AirplaySession, static_cast<unsigned>(ZRAirplaySession::Ended));
    EXPECT_FALSE(player->rack()->isStreaming());
    post(ZREventType::Chromecast, static_cast<unsigned>(ZRChromecast::DidResumeSession));
    EXPECT_TRUE(player->rack()->isCasting());
    // Only a change of session may alter the casting state. A new device list arrives in the
    // middle of a session and must leave it on, while a suspended session ends it just like a
    // disconnect.
    post(ZREventType::Chromecast, static_cast<unsigned>(ZRChromecast::DeviceListUpdated));
    EXPECT_TRUE(player->rack()->isCasting());
    post(ZREventType::Chromecast, static_cast<unsigned>(ZRChromecast::DidSuspendSession));
    EXPECT_FALSE(player->rack()->isCasting());
}

TEST_F(PlayerControllerTest, OnlyACastingPlayerMinimisesAndOnlyWhereTheMiniControlsStandIn) {
    player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    player->start();
    player->minimize();
    EXPECT_FALSE(player->isMinimized()) << "not casting";
    post(ZREventType::Chromecast, static_cast<unsigned>(ZRChromecast::DidConnectToDevice));
    // The answer is read at the moment of minimising. Even while casting, the player refuses when
    // no mini-controls would be there to restore it.
    miniControls = false;
    player->minimize();
    EXPECT_FALSE(player->isMinimized()) << "nothing would bring it back";
    miniControls = true;
    player->minimize();
    EXPECT_TRUE(player->isMinimized());
    EXPECT_TRUE(exits.empty()) << "the receiver plays on";

    player->restore();
    EXPECT_FALSE(player->isMinimized());
    EXPECT_TRUE(player->rack()->isVisible()) << "back with its controls";

    // Closed while minimised, it takes its own page away, wherever that lies.
    player->minimize();
    // The page is dismissed by handing over the player itself, so the right page goes even when
    // others lie above it. The close still gives one exit, as it does for a player that was not
    // minimised.
    player->close(true, false, true);
    EXPECT_EQ(dismissed, std::vector<const QObject*>{player.get()});
    EXPECT_EQ(exits.size(), 1u);
}

/// A receiver still playing what an earlier run cast to it.
class PlayingReceiver final : public NimbrelCastManager {
public:
    bool casting = true;
    unsigned status() const override { return casting ? 3 : 0; }
    std::optional<std::pair<std::string, std::string>> castMedia() const override {
        return std::pair<std::string, std::string>{"ostrel", "OST12-101-A1"};
    }
    std::optional<NimbrelCastPlayback> playback() const override {
        if (!casting)
            return std::nullopt;
        return NimbrelCastPlayback{ZRPlaybackStatus::Playing, 754, 2671, false, "Harbour Lights"};
    }
};

/// A fresh player brought back for a resumed session takes up what the receiver plays, at 754 s of
/// the stream; the session then ends, left from here or stopped at the receiver.
void takeUpThenEnd(PlayerControllerTest& t, bool live, bool leftFromHere) {
    auto made = std::make_unique<PlayingReceiver>();
    PlayingReceiver* receiver = made.get();
    t.nim.setCastManager(std::move(made));
    t.SetUp();
    if (live)
        t.player->configureForLive(QStringLiteral("Unknown"));
    else
        t.player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Unknown"));
    t.player->configureForResumeCasting();
    t.player->start();
    ASSERT_TRUE(t.player->hasStarted());

    // The receiver stops playing before the event goes out, so a player that asks it while
    // handling the event finds the session over.
    receiver->casting = false;
    NimbrelEventInfo ended;
    ended.sessionEndTime = 754;
    ended.extra = {{"didOriginateCastSession", leftFromHere}};
    t.post(ZREventType::Chromecast, static_cast<unsigned>(ZRChromecast::DidDisconnectFromDevice), ended);
}

// Brought back for a resumed session, the player takes up what the receiver plays rather than
// loading it again; once the session ends it plays here only when it was left from here.
TEST_F(PlayerControllerTest, InTheResumeCastingModeThePlayerFollowsTheReceiverUntilTheSessionEnds) {
    struct Case {
        bool live;
        bool castingAtStart;
        bool leftFromHere;
        int attemptsAtStart, attemptsAtEnd;
    };
    // With a receiver playing, the start makes no attempt of its own. The first and last cases
    // then load once because the session was left from here, and the second stays at 0. In the
    // third the receiver was already idle, so the start loads at once.
    for (const Case c : {Case{false, true, true, 0, 1}, Case{false, true, false, 0, 0},
                         Case{false, false, false, 1, 1}, Case{true, true, true, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.live) + std::to_string(c.castingAtStart) +
                     std::to_string(c.leftFromHere));
        auto made = std::make_unique<PlayingReceiver>();
        PlayingReceiver* receiver = made.get();
        receiver->casting = c.castingAtStart;
        nim.setCastManager(std::move(made));
        SetUp();
        if (c.live)
            player->configureForLive(QStringLiteral("Unknown"));
        else
            player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Unknown"));
        player->configureForResumeCasting();
        player->start();
        EXPECT_EQ(player->playVideoAttempts(), c.attemptsAtStart);
        if (!c.castingAtStart)
            continue; // the session went while the player opened: it plays here as any other
        // The player counts as started and playing without any event having been posted. The state
        // and the 754 s were read from the receiver during `start()`.
        EXPECT_TRUE(player->hasStarted());
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(player->position(), 754);
        EXPECT_TRUE(player->rack()->isCasting());

        receiver->casting = false;
        NimbrelEventInfo ended;
        ended.extra = {{"didOriginateCastSession", c.leftFromHere}};
        post(ZREventType::Chromecast, static_cast<unsigned>(ZRChromecast::DidDisconnectFromDevice), ended);
        EXPECT_EQ(player->playVideoAttempts(), c.attemptsAtEnd);
        EXPECT_FALSE(player->rack()->isCasting());
        // A session stopped at the receiver leaves the player halted with nothing loaded, and it
        // takes a tap to go on. Left from here, it plays on without one.
        EXPECT_EQ(player->isHalted(), !c.leftFromHere) << "stopped at the receiver, it waits here";
    }
}

// A taken-up session's end plays the episode here from where the receiver was, a place the
// receiver counts in the stream's own time: left from here at once; stopped at the receiver once
// the viewer plays, from wherever they moved the scrubber meanwhile.
TEST_F(PlayerControllerTest, ATakenUpSessionsEndPlaysHereFromTheReceiversPlaceInTheStreamsTime) {
    struct Case {
        const char* name;
        bool leftFromHere;
        std::function<void(PlayerController&)> play;
        double from;
    };
    const auto played = [](PlayerController& p) { p.togglePlayPause(); };
    // The first case has no action because it loads by itself. The two plain ways to play must
    // agree on 754 s, and the last one seeks to half of 2671 s first, so it starts from 1335.5 s.
    const Case cases[] = {
        {"left from here", true, nullptr, 754},
        {"stopped, then played", false, played, 754},
        {"stopped, then the picture tapped", false, [](PlayerController& p) { p.tapPicture(); }, 754},
        {"stopped, scrubbed, then played", false,
         [](PlayerController& p) {
             p.seekTo(0.5);
             p.togglePlayPause();
         },
         2671 / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(takeUpThenEnd(*this, false, c.leftFromHere));
        if (c.play) {
            EXPECT_EQ(player->playVideoAttempts(), 0) << "loaded before the viewer asked";
            EXPECT_TRUE(player->isHalted());
            c.play(*player);
        }
        ASSERT_EQ(player->playVideoAttempts(), 1) << "nothing here to play";
        // The place goes to the library unchanged together with the flag below, which says that
        // the ads are in it. Without that flag 754 s would be read as content, and the episode
        // would start too late by the length of the ads before it.
        EXPECT_DOUBLE_EQ(nim.state().resumeFrom, c.from);
        EXPECT_TRUE(nim.state().resumeInStreamTime) << "a place that counts the ads, taken for content";
        // Loaded once: the viewer's next play is the player's own.
        player->togglePlayPause();
        // The halt ended with the first load. A second load from these taps would throw the stream
        // away and start it again.
        player->tapPicture();
        EXPECT_EQ(player->playVideoAttempts(), 1);
    }
}

// Taken up, the player reports no start of its own while the receiver plays; once the session has
// ended and what it played is loaded here, that load's first picture is a start like any other,
// and an episode's start tells where it resumed in its own seconds, not in the receiver's.
TEST_F(PlayerControllerTest, ATakenUpSessionsLoadHereReportsItsStartFromTheContentsPlace) {
    struct Case {
        const char* name;
        bool live;
        bool leftFromHere;
        double resumeTime;
    };
    // For the episode the receiver's 754 s lose the 30 s of ads before them, which gives 724. The
    // live stream has no place to resume, so it reports 0 even though it went through the same
    // steps.
    for (const Case c :
         {Case{"left from here", false, true, 754 - 30}, Case{"stopped, then played", false, false, 754 - 30},
          Case{"live, left from here", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        reporter.resumeTimes.clear();
        ASSERT_NO_FATAL_FAILURE(takeUpThenEnd(*this, c.live, c.leftFromHere));
        if (!c.leftFromHere)
            player->togglePlayPause();
        modals.dismissAll(); // the library has no configuration here and says so
        EXPECT_TRUE(reporter.resumeTimes.empty()) << "a start before a picture here";
        // The player here holds it now, with 30 s of ads before the receiver's place.
        std::vector<NimbrelLoadRequest> loads;
        auto here = std::make_unique<ostrel::testing::FakePlayer>(&loads);
        here->adSeconds = 30;
        NimbrelLoadRequest load;
        load.assetId = c.live ? "#LIVE" : "OST12-101-A1";
        load.channelId = "ostrel";
        here->load(load);
        nim.setVideoPlayer(std::move(here));
        // The picture is announced twice and the start may be reported only once. The same
        // expectation also catches a start that was wrongly reported while the receiver was
        // playing.
        for (int picture = 0; picture < 2; ++picture)
            post(ZREventType::PlaybackProgressObserver, static_cast<unsigned>(ZRPlaybackProgress::Started));
        EXPECT_EQ(reporter.resumeTimes, std::vector<double>{c.resumeTime});
    }
}

// Taken up, the player holds the receiver's times, which count the ads, from the start and after
// the session was left from here until the episode plays here: closed before a report says how
// they count, it keeps no share of the episode, which continue watching would resume.
TEST_F(PlayerControllerTest, ATakenUpPlayerClosedBeforeAnyReportKeepsNoShareFromTheReceiversPlace) {
    // The first round closes while the receiver still plays, and the second after the session was
    // left and one load was attempted. In both, the last time known is the receiver's.
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "left from here" : "following the receiver");
        auto made = std::make_unique<PlayingReceiver>();
        PlayingReceiver* receiver = made.get();
        nim.setCastManager(std::move(made));
        SetUp();
        watches.recorded.clear();
        player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Unknown"));
        player->configureForResumeCasting();
        player->start();
        ASSERT_TRUE(player->hasStarted());
        if (left) {
            receiver->casting = false;
            NimbrelEventInfo ended;
            ended.extra = {{"didOriginateCastSession", true}};
            post(ZREventType::Chromecast, static_cast<unsigned>(ZRChromecast::DidDisconnectFromDevice),
                 ended);
            ASSERT_EQ(player->playVideoAttempts(), 1);
        }
        player->close();
        ASSERT_FALSE(watches.recorded.empty());
        // The position is recorded as it stands, but the share is withheld. It would come to 754 /
        // 2671, about 0.28, with the ads counted on both sides.
        EXPECT_EQ(watches.recorded.back().position, 754);
        EXPECT_FALSE(watches.recorded.back().share) << "754 of 2671 s, the ads counted";
    }
}

// A session taken up at start has no player here that knows where the cast stream's ads lie: the
// receiver's times stay the stream's, ads and all, and the player keeps no share of the episode
// from them. Once a player here holds the media and knows its ads, they read as the content's.
TEST_F(PlayerControllerTest, ATakenUpCastSessionKeepsNoShareFromTheReceiversStreamTime) {
    testing::SandboxProcess sandbox(12, 2);
    ASSERT_TRUE(sandbox.ok());
    QNetworkAccessManager network;
    QtNimbrelHttp http{&network};
    SystemClock wall;
    std::vector<NimbrelLoadRequest> loads;
    struct Leave { // the library lets go of the receiver and the player before what they use goes
        Nimbrel& nim;
        ~Leave() {
            nim.setVideoPlayer(nullptr);
            nim.setCastManager(nullptr);
        }
    } leave{nim};
    auto made =
        std::make_unique<ReceiverCastManager>(nim.events(), http, wall, sandbox.url("/cast/receivers"));
    ReceiverCastManager* receiver = made.get();
    nim.setCastManager(std::move(made));
    receiver->configure("5EB4A1C0", "", "", "en");
    receiver->startScanning();
    // The list of devices arrives through the event loop, so the test waits until it is complete
    // before it connects to one by name.
    ASSERT_TRUE(waitUntil([&] { return receiver->availableDevices().size() >= 2; }));
    NimbrelCastMedia media;
    media.channelId = "ostrel";
    media.eventId = "OST12-101-A1";
    media.address = sandbox.url("/media/clips/OST3-CAST-1/master.m3u8");
    media.position = 20;
    media.title = "Harbour Lights";
    receiver->connect("Living Room TV", media);
    ASSERT_TRUE(waitUntil(
        [&] {
            // Connecting is not enough: the player below takes up the playback as it finds it, so
            // the receiver must already be playing and must know its length.
            const auto there = receiver->playback();
            return there && there->status == ZRPlaybackStatus::Playing && there->duration;
        },
        20'000));

    SetUp();
    player->configureForVOD("OST12-101-A1", std::nullopt, QStringLiteral("Unknown"));
    player->configureForResumeCasting();
    player->start();
    ASSERT_TRUE(player->hasStarted());
    ASSERT_TRUE(waitUntil([&] { return !watches.recorded.empty(); }, 10'000));
    EXPECT_GE(watches.recorded.back().position, 20) << "the receiver's own time";
    EXPECT_FALSE(watches.recorded.back().share) << "a share of a length with the ads in it";

    auto here = std::make_unique<testing::FakePlayer>(&loads);
    // From here on a player in this process holds the same channel and event as the receiver, with
    // 10 s of ads. That match lets the receiver's times be turned into the content's.
    here->adSeconds = 10;
    NimbrelLoadRequest request;
    request.assetId = media.eventId;
    request.channelId = media.channelId;
    here->load(request);
    nim.setVideoPlayer(std::move(here));
    watches.recorded.clear();
    // Clearing the list and then moving the clock past the five-second interval makes sure that
    // the next record was made with the ads known.
    clock.advance(6000);
    ASSERT_TRUE(waitUntil([&] { return !watches.recorded.empty(); }, 10'000));
    const WatchReport& content = watches.recorded.back();
    ASSERT_TRUE(content.share);
    // Ten seconds of ads come off the receiver's time. The check asks for a little over nine,
    // which leaves a second of slack between the two readings.
    EXPECT_LT(content.position, receiver->playback()->position - 9) << "the ads before it left out";
    // The share has to be the recorded position over the recorded duration, so both must be in
    // content time. Mixing one with the receiver's length would move the quotient far beyond this
    // tolerance.
    EXPECT_NEAR(*content.share, content.position / content.duration, 1e-9);

    receiver->disconnect();
}

TEST_F(PlayerControllerTest, SharesTheVideosLinkAndTheCellularAlertOffersSettingsOnlyWhereThereAreSome) {
    player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    player->start();
    player->shareVideo();
    EXPECT_EQ(shared, std::vector<QString>{QStringLiteral("https://watch.example/v/OST12-101-A1?src=app")});

    for (const bool settings : {false, true}) {
        // The setting goes before `SetUp`, which decides there whether the callback exists. The
        // cellular switch may follow it, because it is read when the player starts.
        settingsScreen = settings;
        SetUp();
        cellularAllowed = false;
        player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
        player->start();
        EXPECT_EQ(topAlert().value(QStringLiteral("actions")).toList().size(), settings ? 2 : 1) << settings;
    }
}

TEST_F(PlayerControllerTest, SignInIsToldWhatTheViewerWantedToWatch) {
    belongsToShow("Harbour Lights");
    player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
    player->start();
    // The episode is free, so starting it asked for no sign-in. The single entry expected below
    // comes from this call.
    player->beginSignIn();
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_FALSE(signIns[0].live);
    EXPECT_EQ(signIns[0].show, "Harbour Lights");
    EXPECT_EQ(signIns[0].season, "1");

    // Emptied so that the live sign-in is again the only entry. A live stream has no episode
    // behind it, so its season must be absent and not the "1" of the video before.
    signIns.clear();
    SetUp();
    player->configureForLive(QStringLiteral("Homepage"));
    player->start();
    player->beginSignIn();
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_TRUE(signIns[0].live);
    EXPECT_EQ(signIns[0].season, std::nullopt);
}

} // namespace
} // namespace ostrel
