// The engine against the sandbox's real HLS: real pictures decoded off screen.
#include "nimbrel/playback/PlaybackEngine.h"
#include "platform/Clock.h"
#include "playback/MediaSandbox.h"
#include "support/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gst/gst.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace ostrel {
namespace {

using testing::JournalEntry;
using testing::MediaSandbox;
using testing::waitExactly;
using testing::waitUntil;

/// Records the engine's signals as one line each, in order.
struct Recorder {
    explicit Recorder(PlaybackEngine& e) {
        QObject::connect(&e, &PlaybackEngine::loaded, [this] { log.push_back("loaded"); });
        QObject::connect(&e, &PlaybackEngine::started, [this] { log.push_back("started"); });
        QObject::connect(&e, &PlaybackEngine::ended, [this] { log.push_back("ended"); });
        QObject::connect(&e, &PlaybackEngine::adBreakStarted,
                         [this](int b) { log.push_back("break " + std::to_string(b)); });
        QObject::connect(&e, &PlaybackEngine::adStarted, [this](int b, int a) {
            log.push_back("ad " + std::to_string(b) + "." + std::to_string(a));
        });
        QObject::connect(&e, &PlaybackEngine::adEnded, [this](int b, int a) {
            log.push_back("ad end " + std::to_string(b) + "." + std::to_string(a));
        });
        QObject::connect(&e, &PlaybackEngine::adBreakEnded,
                         [this](int b) { log.push_back("break end " + std::to_string(b)); });
        QObject::connect(&e, &PlaybackEngine::programmeStarted, [this](const QString& id) {
            programmes.push_back(id.toStdString());
            programmeReportedAt.push_back(QDateTime::currentMSecsSinceEpoch() / 1000.0);
        });
        QObject::connect(&e, &PlaybackEngine::failed, [this](PlaybackFailure f, const QString& message) {
            failure = f;
            failureMessage = message.toStdString();
            log.push_back(std::string("failed ") + playbackFailureCode(f));
        });
        QObject::connect(&e, &PlaybackEngine::captionChanged, [this, &e] {
            if (!e.caption().isEmpty()) {
                captions.push_back(e.caption().toStdString());
                captionAt.push_back(e.contentPosition());
            }
        });
    }
    bool has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    std::vector<std::string> log;
    std::vector<std::string> programmes;
    std::vector<double> programmeReportedAt; // real Unix seconds
    std::vector<std::string> captions;
    std::vector<double> captionAt; // content position when each caption appeared
    std::optional<PlaybackFailure> failure;
    std::string failureMessage;
};

class ScriptedPipeline;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = MediaSandbox::shared();
        ASSERT_NE(sandbox, nullptr) << "the sandbox did not start";
        sandbox->clearFaults();
        engine = std::make_unique<PlaybackEngine>(makeGstVideoPipeline(), network, clock);
        PlaybackEngine::Tuning tuning;
        tuning.stallMsec = 3000;
        tuning.probeMsec = 1000;
        engine->setTuning(tuning);
        recorder = std::make_unique<Recorder>(*engine);
    }
    void TearDown() override {
        engine.reset();
        if (sandbox)
            sandbox->clearFaults();
    }
    PlaybackRequest vod(const QString& guid, bool entitled = false) {
        const QString base = QStringLiteral("/media/%1/%2/").arg(entitled ? "vod" : "clips", guid);
        PlaybackRequest r;
        r.url = sandbox->url(base + "master.m3u8");
        r.cueList = sandbox->url(base + "cues.json");
        r.rating = QStringLiteral("TV-PG");
        return r;
    }
    /// The network's live channel, with its programme list unless `programmes` is false.
    PlaybackRequest live(bool programmes = true) {
        PlaybackRequest r;
        r.live = true;
        r.url = sandbox->url(QStringLiteral("/media/live/ostrel/master.m3u8"));
        r.url.setQuery(QStringLiteral("token=") + QString::fromStdString(MediaSandbox::token("live/ostrel")));
        if (programmes)
            r.programmes = sandbox->url(QStringLiteral("/media/live/ostrel/programmes.json"));
        return r;
    }
    /// The engine made again over a scripted pipeline, a stream of `length` seconds loaded.
    ScriptedPipeline& loadScripted(double length);

    MediaSandbox* sandbox = nullptr;
    QNetworkAccessManager network;
    SystemClock clock;
    std::unique_ptr<PlaybackEngine> engine;
    std::unique_ptr<Recorder> recorder;
};

TEST_F(EngineTest, PlaysAnEpisodeWithItsAdsToTheEndCountingContentTimeOnly) {
    engine->setCaptionsEnabled(true);
    engine->load(vod(QStringLiteral("episode-one")));
    ASSERT_TRUE(waitUntil([&] { return recorder->has("started"); }, 15000))
        << ::testing::PrintToString(recorder->log);
    EXPECT_TRUE(engine->ratingVisible());
    ASSERT_TRUE(waitUntil([&] { return recorder->has("ended") || recorder->failure; }, 40000));
    EXPECT_FALSE(recorder->failure);
    // The rating shown again after the mid-roll does not stand over what follows the end.
    EXPECT_FALSE(engine->ratingVisible());
    // Pre-roll, then a mid-roll after 6 s of content.
    const std::vector<std::string> ads(recorder->log.begin() + 2, recorder->log.end() - 1);
    EXPECT_EQ(ads, (std::vector<std::string>{"break 0", "ad 0.0", "ad end 0.0", "break end 0", "break 1",
                                             "ad 1.0", "ad end 1.0", "break end 1"}));
    EXPECT_GT(engine->framesShown(), 100u);
    const double content = engine->timeline().contentDuration();
    EXPECT_NEAR(engine->contentDuration(), content, 0.5);
    // Each caption names the content second it belongs to ("... caption 00:04") and shows then.
    ASSERT_GE(recorder->captions.size(), 3u);
    for (size_t i = 0; i < recorder->captions.size(); ++i) {
        const std::string& text = recorder->captions[i];
        const auto at = text.rfind("caption ");
        ASSERT_NE(at, std::string::npos) << text;
        const int seconds = std::stoi(text.substr(at + 8, 2)) * 60 + std::stoi(text.substr(at + 11, 2));
        EXPECT_NEAR(recorder->captionAt[i], seconds, 0.75) << text;
    }
}

TEST_F(EngineTest, ResumesAtAContentPositionPastTheAdsBeforeIt) {
    PlaybackRequest r = vod(QStringLiteral("resume-me"));
    r.resumeFrom = 7;
    engine->load(r);
    ASSERT_TRUE(waitUntil([&] { return recorder->has("started"); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return engine->contentPosition() > 7.5; }, 8000));
    EXPECT_FALSE(recorder->has("break 0"));
    EXPECT_LT(engine->contentPosition(), 10.5);
    EXPECT_GT(engine->streamPosition(), 14.5); // 4 s pre-roll and 4 s mid-roll lie before it
}

// A receiver's place counts the ads it played. Loaded here from one, the episode plays from the
// content the place stood at, past the ads before it, or from the start of the break it stood in.
TEST_F(EngineTest, AResumeFromAPlaceInTheStreamsOwnTimeCountsTheAdsBeforeIt) {
    // "resume-me": a 4 s pre-roll, 6 s of content, a 4 s mid-roll, then the rest.
    struct Case {
        double stream;
        double content;
        bool preRoll;
    };
    for (const Case c : {Case{9, 5, false}, Case{15, 7, false}, Case{2, 0, true}}) {
        SCOPED_TRACE(c.stream);
        SetUp();
        PlaybackRequest r = vod(QStringLiteral("resume-me"));
        r.resumeFrom = c.stream;
        r.resumeInStreamTime = true;
        engine->load(r);
        ASSERT_TRUE(waitUntil([&] { return recorder->has("started"); }, 15000))
            << ::testing::PrintToString(recorder->log);
        ASSERT_TRUE(engine->knowsContentTime());
        // Until a break starts or the content moves on.
        ASSERT_TRUE(waitUntil(
            [&] { return recorder->has("break 0") || engine->contentPosition() > c.content + 0.5; }, 8000));
        EXPECT_EQ(recorder->has("break 0"), c.preRoll) << ::testing::PrintToString(recorder->log);
        EXPECT_GE(engine->contentPosition(), c.content - 0.5);
        EXPECT_LT(engine->contentPosition(), c.content + 2);
        EXPECT_LT(engine->streamPosition(), std::max(c.stream, 4.0) + 2) << "the ads counted twice";
    }
}

TEST_F(EngineTest, FromTheBeginningThePictureDoesNotWaitForTheCueListAndASeekWaitsForIt) {
    // The cue list answers late, within the engine's wait for it.
    ASSERT_TRUE(sandbox->delayRequests(QStringLiteral("^/media/clips/late-cues/cues\\.json"), 4000, 1));
    // What the engine told, by the millisecond, for the message of a failure.
    QElapsedTimer clock;
    clock.start();
    std::vector<std::string> told;
    const auto tell = [&](const std::string& what) {
        told.push_back(std::to_string(clock.elapsed()) + " " + what);
    };
    QObject::connect(engine.get(), &PlaybackEngine::statusChanged,
                     [&](int status) { tell("status " + std::to_string(status)); });
    QObject::connect(engine.get(), &PlaybackEngine::buffering, [&] { tell("buffering"); });
    QObject::connect(engine.get(), &PlaybackEngine::ended, [&] { tell("ended"); });
    QObject::connect(engine.get(), &PlaybackEngine::failed, [&](PlaybackFailure, const QString& message) {
        tell("failed: " + message.toStdString());
    });
    engine->load(vod(QStringLiteral("late-cues")));
    ASSERT_TRUE(waitUntil([&] { return engine->framesShown() > 0; }, 15000));
    EXPECT_TRUE(engine->timeline().breaks().empty()) << "the picture waited for the cue list";
    EXPECT_FALSE(engine->knowsContentTime());
    // Content time is known only from the cue list: 8 s of content lie past the pre-roll and the
    // first mid-roll.
    tell("seek");
    engine->seek(8);
    ASSERT_TRUE(waitUntil([&] { return !engine->timeline().breaks().empty(); }, 8000));
    tell("cue list");
    EXPECT_TRUE(engine->knowsContentTime());
    const uint64_t framesAtCues = engine->framesShown();
    // The place is reached within a second. A picture that stands still is recovered by the 3 s
    // stall watchdog well within this wait, so a failure here points to a seek never carried out:
    // the status left at seeking while pictures still come, the content held at the place asked.
    ASSERT_TRUE(waitUntil([&] { return engine->contentPosition() >= 8.2; }, 8000))
        << "content " << engine->contentPosition() << ", stream " << engine->streamPosition() << ", "
        << engine->framesShown() - framesAtCues << " pictures since the cue list; "
        << ::testing::PrintToString(told);
    EXPECT_GT(engine->streamPosition(), 15.5) << "content " << engine->contentPosition();
}

TEST_F(EngineTest, AResumeWaitsForTheCueListAndNoPlaceIsToldThatCountsTheAds) {
    // "resume-me" has a 4 s pre-roll and a 4 s mid-roll after 6 s of content.
    struct Case {
        const char* name;
        std::function<bool(MediaSandbox&)> fault;
        double resumeFrom;
        /// Plays on, from at least this stream position; or fails, telling no place at all.
        std::optional<double> fromStream;
    };
    const QString cues = QStringLiteral("^/media/clips/resume-me/cues\\.json");
    const Case cases[] = {
        // Held past the engine's wait: asked again, and resumed past the ads before the place.
        {"held", [&](MediaSandbox& s) { return s.delayRequests(cues, 7000, 1); }, 7, 14.5},
        // No list at all is a stream without ads, played as one.
        {"absent",
         [&](MediaSandbox& s) { return s.addFault(QStringLiteral("resume-me/cues.json"), "missing"); }, 7,
         6.5},
        // A storage host refuses a file it does not hold: the same stream without ads.
        {"refused",
         [&](MediaSandbox& s) { return s.addFault(QStringLiteral("resume-me/cues.json"), "forbidden"); }, 7,
         6.5},
        {"unreadable, resumed", [&](MediaSandbox& s) { return s.replaceAnswers(cues, "{\"breaks\": 3}"); }, 7,
         std::nullopt},
        {"unreadable, from the beginning",
         [&](MediaSandbox& s) { return s.replaceAnswers(cues, "{\"breaks\": 3}"); }, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(c.fault(*sandbox));
        std::vector<std::pair<double, double>> told;
        QObject::connect(engine.get(), &PlaybackEngine::progress,
                         [&](double at, double length) { told.emplace_back(at, length); });
        PlaybackRequest r = vod(QStringLiteral("resume-me"));
        r.resumeFrom = c.resumeFrom;
        engine->load(r);
        if (!c.fromStream) {
            ASSERT_TRUE(waitUntil([&] { return recorder->failure.has_value(); }, 15000));
            EXPECT_EQ(recorder->failure, PlaybackFailure::undecodable);
            EXPECT_TRUE(told.empty()) << "told " << told.front().first << " of " << told.front().second;
            if (c.resumeFrom > 0) {
                EXPECT_EQ(engine->framesShown(), 0u)
                    << "played from a content position taken for a stream one";
            }
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return told.size() >= 2 || recorder->failure; }, 20000));
        EXPECT_FALSE(recorder->failure) << recorder->failureMessage;
        EXPECT_GT(engine->streamPosition(), *c.fromStream) << "content " << engine->contentPosition();
        const double length = engine->contentDuration();
        for (const auto& [at, toldLength] : told) {
            EXPECT_GE(at, c.resumeFrom - 0.5);
            EXPECT_LT(at, c.resumeFrom + 4);
            EXPECT_DOUBLE_EQ(toldLength, length);
        }
        if (!engine->timeline().breaks().empty()) {
            EXPECT_NEAR(length, engine->timeline().contentDuration(), 0.5) << "the length counts the ads";
        }
    }
}

TEST_F(EngineTest, SeeksInContentTimePausesAndResumes) {
    engine->load(vod(QStringLiteral("seek-me")));
    // From the beginning the picture starts before the cue list is read, and a seek asked before
    // it waits for it, playing on meanwhile: this seek is asked once content time is known.
    ASSERT_TRUE(waitUntil([&] { return recorder->has("started") && engine->knowsContentTime(); }, 15000));
    std::vector<int> statuses;
    QObject::connect(engine.get(), &PlaybackEngine::statusChanged, [&](int s) { statuses.push_back(s); });
    engine->seek(8);
    ASSERT_TRUE(waitUntil([&] { return engine->status() == PlaybackEngine::Status::playing; }, 5000));
    ASSERT_FALSE(statuses.empty()) << "the seek told no status";
    EXPECT_EQ(statuses.front(), static_cast<int>(PlaybackEngine::Status::seeking));
    ASSERT_TRUE(waitUntil([&] { return engine->contentPosition() >= 8.2; }, 5000))
        << "content " << engine->contentPosition() << ", stream " << engine->streamPosition() << ", status "
        << int(engine->status()) << ", " << engine->framesShown() << " pictures; statuses "
        << ::testing::PrintToString(statuses);
    EXPECT_LT(engine->contentPosition(), 9.9);
    EXPECT_FALSE(engine->inAd());

    engine->pause();
    ASSERT_TRUE(waitUntil([&] { return engine->status() == PlaybackEngine::Status::paused; }, 5000));
    const uint64_t frames = engine->framesShown();
    const double at = engine->contentPosition();
    waitExactly([] { return false; }, 1500);
    EXPECT_LE(engine->framesShown(), frames + 2); // a pause is no stall: the picture holds, no recovery
    EXPECT_FALSE(recorder->failure);
    engine->setVolume(0.25);
    engine->setMuted(true);
    EXPECT_EQ(engine->volume(), 0.25);
    engine->play();
    ASSERT_TRUE(waitUntil([&] { return engine->contentPosition() > at + 0.5; }, 5000));
}

/// Makes every playbin3 refuse its next `count` seeks, as the media library does when one of its
/// streams cannot take a seek yet: each answers false, having gone on to the streams (`carried`) or
/// not. The class's own handler comes back when this goes.
class RefusedSeeks {
public:
    RefusedSeeks(int count, bool carried) {
        GstElement* playbin = gst_element_factory_make("playbin3", nullptr);
        m_class = GST_ELEMENT_CLASS(g_type_class_ref(G_OBJECT_TYPE(playbin)));
        gst_object_unref(playbin);
        s_original = m_class->send_event;
        s_left = count;
        s_carried = carried;
        s_refused = 0;
        m_class->send_event = &refuse;
    }
    ~RefusedSeeks() {
        m_class->send_event = s_original;
        g_type_class_unref(m_class);
    }
    RefusedSeeks(const RefusedSeeks&) = delete;
    RefusedSeeks& operator=(const RefusedSeeks&) = delete;
    static int refused() { return s_refused; }

private:
    static gboolean refuse(GstElement* element, GstEvent* event) {
        if (GST_EVENT_TYPE(event) != GST_EVENT_SEEK || s_left <= 0)
            return s_original(element, event);
        --s_left;
        ++s_refused;
        if (s_carried)
            s_original(element, event);
        else
            gst_event_unref(event);
        return FALSE;
    }
    GstElementClass* m_class = nullptr;
    static inline gboolean (*s_original)(GstElement*, GstEvent*) = nullptr;
    static inline std::atomic<int> s_left{0};
    static inline std::atomic<int> s_refused{0};
    static inline bool s_carried = false;
};

// A seek the media library refuses still reaches the place, the stream started again there, and
// one it keeps refusing ends in a failure told: never a player that believes itself seeking while
// the picture plays on.
TEST_F(EngineTest, ARefusedSeekStillReachesThePlaceAndOneAlwaysRefusedIsReported) {
    const struct {
        const char* name;
        int refusals;
        bool carried;
    } cases[] = {{"refused, the streams gone there all the same", 1, true},
                 {"refused twice, nothing done", 2, false},
                 {"refused every time", 1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        engine->load(vod(QStringLiteral("seek-me")));
        ASSERT_TRUE(waitUntil([&] { return recorder->has("started") && engine->knowsContentTime(); }, 15000));
        RefusedSeeks refusing(c.refusals, c.carried);
        engine->seek(8);
        if (c.refusals < 1000) {
            ASSERT_TRUE(
                waitUntil([&] { return engine->contentPosition() >= 8.2 || recorder->failure; }, 8000))
                << "content " << engine->contentPosition() << ", status " << int(engine->status());
            EXPECT_EQ(RefusedSeeks::refused(), c.refusals);
            EXPECT_FALSE(recorder->failure) << recorder->failureMessage;
            EXPECT_EQ(engine->status(), PlaybackEngine::Status::playing);
            EXPECT_LT(engine->contentPosition(), 9.9);
        } else {
            ASSERT_TRUE(waitUntil([&] { return recorder->failure.has_value(); }, 30000))
                << "content " << engine->contentPosition() << ", status " << int(engine->status());
            EXPECT_EQ(recorder->failure, PlaybackFailure::network) << recorder->failureMessage;
        }
    }
}

// A place past the stream's end (a resume point kept from a longer cut, a cast's place) is one
// the media library refuses to seek to: the stream ends or fails with its code, within the
// recoveries allowed, and is not opened again and again at the same place.
TEST_F(EngineTest, AStreamStartedPastItsEndEndsOrFailsWithinTheRecoveriesAllowed) {
    ASSERT_TRUE(sandbox->countRequests(QStringLiteral("^/media/clips/seek-me/master\\.m3u8")));
    PlaybackRequest r = vod(QStringLiteral("seek-me"));
    r.resumeFrom = 23; // the content ends before it
    engine->load(r);
    ASSERT_TRUE(waitUntil([&] { return recorder->has("ended") || recorder->failure; }, 30000))
        << "the master playlist asked for " << sandbox->requestsCounted() << " times";
    if (recorder->failure) {
        EXPECT_EQ(recorder->failure, PlaybackFailure::network) << recorder->failureMessage;
    }
    // Each recovery asks the media service about the stream, then opens it.
    const int asked = sandbox->requestsCounted();
    EXPECT_LE(asked, 1 + 2 * PlaybackEngine::Tuning{}.maxRecoveries);
    waitExactly([] { return false; }, 1500);
    EXPECT_EQ(sandbox->requestsCounted(), asked) << "opened again after it was over";
    EXPECT_EQ(engine->status(), PlaybackEngine::Status::stopped);
}

// A seek to the end of the content, or past it, ends the video at once: the end is told in
// content time and no ad or earlier picture plays again.
TEST_F(EngineTest, ASeekToOrPastTheEndEndsTheVideoAtOnce) {
    for (double past : {0.0, 30.0, -0.1}) {
        SCOPED_TRACE(past);
        SetUp();
        engine->load(vod(QStringLiteral("seek-me")));
        ASSERT_TRUE(
            waitUntil([&] { return recorder->has("started") && engine->contentDuration() > 0; }, 15000));
        ASSERT_TRUE(waitUntil([&] { return !engine->inAd(); }, 15000));
        double told = -1;
        const auto connection = QObject::connect(engine.get(), &PlaybackEngine::progress,
                                                 [&](double position, double) { told = position; });
        const double end = engine->contentDuration();
        const auto logged = recorder->log.size();
        engine->seek(end + past);
        ASSERT_TRUE(waitUntil([&] { return recorder->has("ended"); }, 2000)) << "the end card waits";
        EXPECT_DOUBLE_EQ(told, end);
        waitExactly([] { return false; }, 1000);
        const std::vector<std::string> after(recorder->log.begin() + long(logged), recorder->log.end());
        EXPECT_EQ(after, std::vector<std::string>{"ended"}) << "nothing plays after the end";
        EXPECT_EQ(engine->status(), PlaybackEngine::Status::stopped);
        QObject::disconnect(connection);
    }
}

TEST_F(EngineTest, EntitledStreamsNeedAValidTokenForTheirOwnResource) {
    struct Case {
        const char* name;
        std::string token;
        bool plays;
    };
    const long long now = QDateTime::currentSecsSinceEpoch();
    for (const Case& c :
         {Case{"none", "", false}, Case{"expired", MediaSandbox::token("vod/locked", now - 5), false},
          Case{"another asset", MediaSandbox::token("vod/other"), false},
          Case{"valid", MediaSandbox::token("vod/locked"), true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        PlaybackRequest r = vod(QStringLiteral("locked"), true);
        if (!c.token.empty())
            r.url.setQuery(QStringLiteral("token=") + QString::fromStdString(c.token).replace("~", "%7E"));
        engine->load(r);
        ASSERT_TRUE(waitUntil([&] { return recorder->has("started") || recorder->failure; }, 15000));
        EXPECT_EQ(recorder->has("started"), c.plays);
        if (!c.plays) {
            EXPECT_EQ(recorder->failure, PlaybackFailure::refused);
        }
    }
}

TEST_F(EngineTest, ATokenThatExpiresMidStreamEndsInTheRefusalCode) {
    // The token runs out after the first few requests: from then on everything is refused.
    ASSERT_TRUE(sandbox->addFault(QStringLiteral("/expiring/"), QStringLiteral("forbidden"), -1, 0, 6));
    engine->load(vod(QStringLiteral("expiring")));
    ASSERT_TRUE(waitUntil([&] { return recorder->failure.has_value(); }, 30000));
    EXPECT_EQ(recorder->failure, PlaybackFailure::refused) << recorder->failureMessage;
    EXPECT_EQ(engine->status(), PlaybackEngine::Status::stopped);
}

TEST_F(EngineTest, ARefusedLiveStreamAsksForAFreshAddressAndPlaysOnOnlyWithOne) {
    enum class Answer { freshAddress, none, silence, refusedAgain };
    struct Case {
        const char* name;
        Answer answer;
    };
    for (const Case& c :
         {Case{"fresh address", Answer::freshAddress}, Case{"none coming", Answer::none},
          Case{"no answer", Answer::silence}, Case{"every fresh address refused", Answer::refusedAgain}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        PlaybackEngine::Tuning tuning;
        tuning.stallMsec = 3000;
        tuning.probeMsec = 1000;
        tuning.renewalMsec = 2000;
        engine->setTuning(tuning);
        PlaybackRequest r = live(false);
        // Mid-play the media service starts refusing the stream, as when its programme comes to need
        // a provider.
        ASSERT_TRUE(
            sandbox->addFault(QStringLiteral("/live/ostrel/"), QStringLiteral("forbidden"), -1, 0, 8));
        int asked = 0;
        uint64_t framesAtRenewal = 0;
        QObject scope;
        QObject::connect(engine.get(), &PlaybackEngine::liveStreamRefused, &scope, [&] {
            ++asked;
            if (c.answer == Answer::silence)
                return;
            if (c.answer == Answer::none)
                return engine->renewAddress(std::nullopt);
            if (c.answer != Answer::refusedAgain)
                sandbox->clearFaults();
            QUrl fresh = r.url;
            fresh.setQuery(QStringLiteral("token=") +
                           QString::fromStdString(MediaSandbox::token("live/ostrel")) +
                           QStringLiteral("&n=%1").arg(asked + 1));
            engine->renewAddress(fresh);
            framesAtRenewal = engine->framesShown();
        });
        engine->load(r);
        ASSERT_TRUE(waitUntil([&] { return asked > 0 || recorder->failure; }, 30000))
            << ::testing::PrintToString(recorder->log);
        if (c.answer == Answer::refusedAgain) {
            // Each fresh address is refused in turn; the stream gives up rather than ask forever.
            ASSERT_TRUE(waitUntil([&] { return recorder->failure.has_value(); }, 30000)) << asked;
            EXPECT_EQ(recorder->failure, PlaybackFailure::refused) << recorder->failureMessage;
            EXPECT_EQ(asked, tuning.maxRenewals);
        } else if (c.answer == Answer::freshAddress) {
            EXPECT_EQ(asked, 1);
            ASSERT_TRUE(waitUntil(
                [&] { return engine->framesShown() > framesAtRenewal + 40 || recorder->failure; }, 20000));
            EXPECT_FALSE(recorder->failure) << recorder->failureMessage;
            EXPECT_GT(engine->framesShown(), framesAtRenewal + 40) << "the reopened stream plays";
        } else {
            EXPECT_EQ(asked, 1);
            ASSERT_TRUE(waitUntil([&] { return recorder->failure.has_value(); }, 10000));
            EXPECT_EQ(recorder->failure, PlaybackFailure::refused) << recorder->failureMessage;
        }
        sandbox->clearFaults();
    }
}

/// A pipeline that plays nothing: it keeps what it was told to load, and the test speaks for it.
class ScriptedPipeline final : public VideoPipeline {
public:
    struct Load {
        QUrl url;
        double startSeconds;
    };
    void setListener(PipelineListener* l) override { listener = l; }
    void setVideoItem(QQuickItem*) override {}
    void setMaxBitrate(int) override {}
    void load(const QUrl& url, double startSeconds) override { loads.push_back({url, startSeconds}); }
    void play() override {}
    void pause() override {}
    void stop() override {}
    void seek(double) override {}
    void setVolume(double) override {}
    void setMuted(bool) override {}
    std::optional<double> position() const override { return at; }
    std::optional<double> duration() const override { return length; }
    std::optional<std::pair<double, double>> seekableRange() const override {
        if (windows.empty())
            return std::nullopt;
        const auto window = windows.front();
        if (windows.size() > 1)
            windows.erase(windows.begin());
        return window;
    }
    uint64_t framesShown() const override { return frames; }
    void callAtNextPicture(std::function<void()> reached) override { atPicture = std::move(reached); }
    /// The next picture reaches the sink.
    void pictureReached() {
        if (auto reached = std::exchange(atPicture, {}))
            reached();
    }
    int pictureHeight() const override { return 0; }

    PipelineListener* listener = nullptr;
    std::vector<Load> loads;
    std::optional<double> at; // where the picture is, in stream seconds
    std::optional<double> length;
    uint64_t frames = 0; // pictures shown by the stream opened last
    std::function<void()> atPicture;
    /// The seekable windows the demuxer reports, one a look; the last stays.
    mutable std::vector<std::pair<double, double>> windows;
};

/// An engine over a scripted pipeline, on a clock the test moves.
struct ScriptedEngine {
    QNetworkAccessManager network;
    ManualClock clock;
    std::unique_ptr<ScriptedPipeline> owned = std::make_unique<ScriptedPipeline>();
    ScriptedPipeline& pipeline = *owned;
    PlaybackEngine engine{std::move(owned), network, clock};
};

/// A new engine and recorder on a scripted pipeline, which the engine owns; it waits long for a
/// picture, since none comes.
ScriptedPipeline& scripted(std::unique_ptr<PlaybackEngine>& engine, std::unique_ptr<Recorder>& recorder,
                           QNetworkAccessManager& network, Clock& clock) {
    auto owned = std::make_unique<ScriptedPipeline>();
    ScriptedPipeline& pipeline = *owned;
    engine = std::make_unique<PlaybackEngine>(std::move(owned), network, clock);
    PlaybackEngine::Tuning tuning;
    tuning.stallMsec = 60000;
    tuning.probeMsec = 2000;
    engine->setTuning(tuning);
    recorder = std::make_unique<Recorder>(*engine);
    return pipeline;
}

ScriptedPipeline& EngineTest::loadScripted(double length) {
    ScriptedPipeline& pipeline = scripted(engine, recorder, network, clock);
    pipeline.length = length;
    PlaybackRequest r;
    r.url = sandbox->url(QStringLiteral("/media/clips/episode-one/master.m3u8"));
    engine->load(r);
    return pipeline;
}

// Captions are the viewer's choice, not the stream's: they stay on through a seek and into the
// next video, and after a seek what shows is the cue of the new place, not the one left behind.
TEST_F(EngineTest, CaptionsStayOnThroughASeekAndIntoTheNextVideoShowingTheNewPlacesCue) {
    ScriptedPipeline& pipeline = scripted(engine, recorder, network, clock);
    pipeline.length = 60;
    engine->setCaptionsEnabled(true);
    PlaybackRequest r;
    r.url = sandbox->url(QStringLiteral("/media/clips/episode-one/master.m3u8"));
    engine->load(r);
    pipeline.at = 5;
    pipeline.listener->pipelinePrerolled();
    pipeline.listener->pipelinePlaying();
    pipeline.listener->pipelineCaption(QStringLiteral("before the seek"), 5, 4);
    ASSERT_EQ(engine->caption().toStdString(), "before the seek");

    engine->seek(40);
    pipeline.at = 40;
    pipeline.listener->pipelineSeekDone();
    EXPECT_EQ(engine->caption().toStdString(), "") << "the cue left behind goes with the seek";
    pipeline.listener->pipelineCaption(QStringLiteral("after the seek"), 40, 4);
    EXPECT_EQ(engine->caption().toStdString(), "after the seek");

    PlaybackRequest next = r;
    next.url = sandbox->url(QStringLiteral("/media/clips/resume-me/master.m3u8"));
    engine->load(next);
    pipeline.at = 3;
    pipeline.listener->pipelinePrerolled();
    pipeline.listener->pipelinePlaying();
    pipeline.listener->pipelineCaption(QStringLiteral("next video"), 3, 4);
    EXPECT_TRUE(engine->captionsEnabled());
    EXPECT_EQ(engine->caption().toStdString(), "next video");
}

// A stream that goes wrong near its end is no video watched to its end: a recovery that would
// skip past the end fails there, and only a picture that had already reached the end ends it.
TEST_F(EngineTest, ARecoveryPastTheEndFailsUnlessThePictureHadReachedIt) {
    struct Case {
        const char* what;
        double at;
        PipelineFailure failure;
        std::optional<PlaybackFailure> fails; // none: the video ends
    };
    for (const Case& c : {Case{"a bad segment a second before the end", 29, PipelineFailure::decode,
                               PlaybackFailure::undecodable},
                          Case{"a missing segment half a second before the end", 29.5,
                               PipelineFailure::notFound, PlaybackFailure::notFound},
                          Case{"a stall on the last picture", 30, PipelineFailure::network, std::nullopt}}) {
        SCOPED_TRACE(c.what);
        ScriptedPipeline& pipeline = loadScripted(30);
        pipeline.listener->pipelinePrerolled();
        pipeline.listener->pipelinePlaying();
        pipeline.at = c.at;
        ASSERT_TRUE(waitUntil([&] { return engine->contentPosition() == c.at; }, 5000));
        pipeline.listener->pipelineFailed(c.failure, QStringLiteral("the stream went wrong"));
        ASSERT_TRUE(waitUntil([&] { return recorder->has("ended") || recorder->failure; }, 10000));
        EXPECT_EQ(recorder->failure, c.fails) << ::testing::PrintToString(recorder->log);
        EXPECT_EQ(recorder->has("ended"), !c.fails.has_value()) << ::testing::PrintToString(recorder->log);
        EXPECT_EQ(pipeline.loads.size(), 1u) << "nothing reopened past the end";
        if (c.fails) {
            EXPECT_EQ(engine->contentPosition(), c.at) << "the place stays where the picture stood";
        }
        engine.reset();
    }
}

// The demuxer may tell a stream's end just after a seek, seconds short of it, its position jumped
// to the end: the video is not over. It opens again where the picture stood, and gives up only as
// any other broken stream does; an end told again at the same place is the stream's real end.
TEST_F(EngineTest, AnEndToldShortOfTheStreamsEndReopensItThereAndOnlyTheRealEndEndsIt) {
    struct Case {
        const char* what;
        std::vector<double> standsAt; // where the picture stands as the end is told, per stream opened
        std::optional<PlaybackFailure> fails; // none: the video ends
    };
    for (const Case& c :
         {Case{"at its length", {18}, std::nullopt},
          Case{"just before its length, as its sound ends", {17.2}, std::nullopt},
          Case{"once, after a seek", {16, 18}, std::nullopt},
          Case{"twice at the same place, where the stream does end", {16, 16.5}, std::nullopt},
          Case{"at a new place at each reopening", {4, 8, 12, 16}, PlaybackFailure::network}}) {
        SCOPED_TRACE(c.what);
        ScriptedPipeline& pipeline = loadScripted(18);
        for (size_t opened = 1; opened <= c.standsAt.size(); ++opened) {
            ASSERT_TRUE(waitUntil([&] { return pipeline.loads.size() == opened; }, 5000))
                << ::testing::PrintToString(recorder->log);
            if (opened > 1) {
                EXPECT_EQ(pipeline.loads.back().startSeconds, c.standsAt[opened - 2])
                    << "reopened where the picture stood";
            }
            pipeline.listener->pipelinePrerolled();
            pipeline.listener->pipelinePlaying();
            pipeline.at = c.standsAt[opened - 1];
            ASSERT_TRUE(waitUntil([&] { return engine->streamPosition() == pipeline.at; }, 5000));
            pipeline.at = 18; // the pipeline's own position goes to the end with it
            pipeline.listener->pipelineEnded();
        }
        ASSERT_TRUE(waitUntil([&] { return recorder->has("ended") || recorder->failure; }, 10000));
        EXPECT_EQ(recorder->failure, c.fails) << ::testing::PrintToString(recorder->log);
        EXPECT_EQ(pipeline.loads.size(), c.standsAt.size()) << "nothing reopened at the end";
        engine.reset();
    }
}

// The media library may hold a stream's end back well past its last picture: a caption cue it
// placed beyond the end (read before the first timestamp of its part's picture) keeps the stream
// running, its clock going on, until the cue's time. The picture standing still at the end ends
// the video, and the end the library tells at last is not told again.
TEST_F(EngineTest, AnEndHeldBackPastTheLastPictureEndsTheVideoOnce) {
    ScriptedPipeline& pipeline = loadScripted(30);
    PlaybackEngine::Tuning tuning;
    tuning.stallMsec = 500;
    tuning.probeMsec = 2000;
    engine->setTuning(tuning);
    pipeline.listener->pipelinePrerolled();
    pipeline.listener->pipelinePlaying();
    pipeline.at = 31.5;
    ASSERT_TRUE(waitUntil([&] { return recorder->has("ended") || recorder->failure; }, 10000));
    pipeline.at = 51;
    pipeline.listener->pipelineEnded();
    waitExactly([] { return false; }, 100);
    EXPECT_EQ(std::count(recorder->log.begin(), recorder->log.end(), "ended"), 1)
        << ::testing::PrintToString(recorder->log);
    EXPECT_FALSE(recorder->failure);
    EXPECT_EQ(pipeline.loads.size(), 1u) << "nothing reopened past the end";
}

TEST_F(EngineTest, ALiveStreamThatBreaksStartsAgainAtTheLiveEdgeWithTheFreshestAddress) {
    // The library may hand over a fresh address while the stream plays, just before the media service
    // refuses the old one; the demuxer then reports the refused playlist as a broken stream.
    struct Case {
        const char* name;
        PipelineFailure failure;
        bool renewedWhilePlaying;
    };
    for (const Case& c : {Case{"broken, fresh address waiting", PipelineFailure::other, true},
                          Case{"broken", PipelineFailure::decode, false},
                          Case{"segment missing", PipelineFailure::notFound, false}}) {
        SCOPED_TRACE(c.name);
        ScriptedPipeline& pipeline = scripted(engine, recorder, network, clock);
        bool refusedSignal = false;
        QObject::connect(engine.get(), &PlaybackEngine::liveStreamRefused, [&] { refusedSignal = true; });

        PlaybackRequest r = live(false);
        engine->load(r);
        pipeline.listener->pipelinePrerolled();
        pipeline.listener->pipelinePlaying();
        QUrl fresh = r.url;
        if (c.renewedWhilePlaying) {
            fresh.setQuery(QStringLiteral("token=") +
                           QString::fromStdString(MediaSandbox::token("live/ostrel")) +
                           QStringLiteral("&n=2"));
            engine->renewAddress(fresh);
            ASSERT_EQ(pipeline.loads.size(), 1u) << "a fresh address alone does not reopen a playing stream";
        }
        pipeline.listener->pipelineFailed(c.failure, QStringLiteral("Could not update playlist"));
        // The media service answers the fresh address; the stream reopens with it.
        ASSERT_TRUE(waitUntil([&] { return pipeline.loads.size() == 2 || recorder->failure; }, 10000));
        ASSERT_EQ(pipeline.loads.size(), 2u) << recorder->failureMessage;
        EXPECT_EQ(pipeline.loads[1].url, fresh);
        EXPECT_EQ(pipeline.loads[1].startSeconds, 0) << "a live stream starts again at its live edge";
        EXPECT_FALSE(refusedSignal) << "no second authorisation asked for";
        engine.reset();
    }
}

TEST_F(EngineTest, AProgrammeReportedAheadOfThePictureIsNotFollowedByTheOneBeforeIt) {
    // The live picture is dated by the playlist's dates against the demuxer's window. The first
    // looks (the master playlist's, then the first of the media playlist) find the demuxer's window
    // a playlist behind the one read beside it, here by two programmes, so the picture is dated
    // ahead; the next look corrects it.
    auto owned = std::make_unique<ScriptedPipeline>();
    ScriptedPipeline& pipeline = *owned;
    pipeline.at = 12; // the window's end: the picture is on air now, dated ahead
    pipeline.windows = {{0, 12}, {0, 12}, {16, 28}};
    engine = std::make_unique<PlaybackEngine>(std::move(owned), network, clock);
    PlaybackEngine::Tuning tuning;
    tuning.stallMsec = 60000; // no picture comes from this pipeline
    engine->setTuning(tuning);
    recorder = std::make_unique<Recorder>(*engine);
    engine->load(live());
    pipeline.listener->pipelinePrerolled();
    pipeline.listener->pipelinePlaying();
    ASSERT_TRUE(waitUntil([&] { return !recorder->programmes.empty(); }, 10000))
        << ::testing::PrintToString(recorder->log);
    // The first looks come a second apart, so the corrected dating comes within two seconds; the
    // programme list is read again for the picture's time five seconds after it was first read.
    waitExactly([] { return false; }, 8000);
    EXPECT_EQ(recorder->programmes.size(), 1u) << ::testing::PrintToString(recorder->programmes);
}

// A live stream loaded again while the programme list of the load before was still on its way
// asks for the list again: the answer to the old load is heard by no one.
TEST_F(EngineTest, ALiveStreamLoadedAgainAsksForItsProgrammesThoughTheLastLoadsListWasOnItsWay) {
    testing::LocalHttpServer lists;
    std::atomic<int> asked = 0;
    lists.get("/programmes.json", [&](const httplib::Request&, httplib::Response& response) {
        if (asked++ == 0)
            std::this_thread::sleep_for(std::chrono::seconds(3)); // the first answer comes late
        response.set_content(R"({"programmes": []})", "application/json");
    });
    lists.start();
    scripted(engine, recorder, network, clock);
    PlaybackRequest r = live(false);
    r.programmes = lists.url("/programmes.json");
    engine->load(r);
    ASSERT_TRUE(waitUntil([&] { return asked == 1; }, 5000));
    engine->load(r);
    EXPECT_TRUE(waitUntil([&] { return asked == 2; }, 2000)) << asked << " lists asked for";
}

TEST(EngineProgressTest, ThePositionIsToldWithTheNextPictureOrAtTheTickAfter) {
    // The player's labels follow the position: told as a picture arrives they change in the frame
    // that draws it, instead of in one of their own between two pictures.
    ScriptedEngine scripted;
    ManualClock& clock = scripted.clock;
    ScriptedPipeline& pipeline = scripted.pipeline;
    PlaybackEngine& engine = scripted.engine;
    PlaybackEngine::Tuning tuning;
    tuning.stallMsec = 1000 * 1000; // no picture is counted from this pipeline
    engine.setTuning(tuning);
    std::vector<double> told;
    QObject::connect(&engine, &PlaybackEngine::progress,
                     [&](double position, double) { told.push_back(position); });
    PlaybackRequest r;
    r.url = QUrl(QStringLiteral("http://127.0.0.1:9/master.m3u8"));
    engine.load(r);
    ASSERT_TRUE(waitUntil([&] { return !pipeline.loads.empty(); }, 5000));
    pipeline.at = 0;
    pipeline.listener->pipelinePrerolled();
    pipeline.listener->pipelinePlaying();

    clock.advance(250);
    EXPECT_TRUE(told.empty()) << "due, it waits for the picture";
    pipeline.at = 0.29;
    pipeline.pictureReached();
    EXPECT_EQ(told, std::vector<double>{0.29}) << "told from the position as the picture arrived";
    pipeline.pictureReached();
    EXPECT_EQ(told.size(), 1u) << "once a second, not with every picture";

    clock.advance(1000);
    EXPECT_EQ(told.size(), 1u);
    pipeline.at = 1.5;
    clock.advance(250);
    EXPECT_EQ(told, (std::vector<double>{0.29, 1.5})) << "no picture came: the next tick tells it";
    pipeline.pictureReached();
    EXPECT_EQ(told.size(), 2u) << "a late picture tells nothing again";

    engine.pause();
    pipeline.listener->pipelinePaused();
    clock.advance(1250);
    pipeline.pictureReached();
    EXPECT_EQ(told.size(), 2u) << "nothing is told while paused";
}

// Every road of recovery ends within its bounds. The real pipeline shows the picture it prerolled
// with, and is torn down, its length gone with it, before it tells a failure: a stream that breaks
// at each start counts each recovery, one started past its end ends, and only a stream that plays
// well for a while between its breaks has them forgiven.
TEST(EngineRecoveryTest, RecoveriesThatShowNoNewPictureCountUpAndAStartPastTheEndEnds) {
    struct Case {
        const char* what;
        double resumeFrom;
        std::optional<double> lengthAtStart; // told while the stream opens, gone when it fails
        int playedMsec;                      // pictures coming, before each failure
        int starts;                          // streams opened, the first included
        std::optional<PlaybackFailure> fails;
        bool ends;
    };
    const int allowed = PlaybackEngine::Tuning{}.maxRecoveries;
    for (const Case& c : {
             Case{"started past the end, its length told", 23, 20, 0, 1, std::nullopt, true},
             Case{"started past the end, its length never told", 23, std::nullopt, 0, 1 + allowed,
                  PlaybackFailure::network, false},
             Case{"broken at each start", 0, 20, 300, 1 + allowed, PlaybackFailure::network, false},
             Case{"broken now and then, playing well between", 0, std::nullopt, 16000, 2 + 2 * allowed,
                  std::nullopt, false},
         }) {
        SCOPED_TRACE(c.what);
        ScriptedEngine scripted;
        ManualClock& clock = scripted.clock;
        ScriptedPipeline& pipeline = scripted.pipeline;
        PlaybackEngine& engine = scripted.engine;
        Recorder recorder(engine);
        PlaybackRequest r;
        r.url = QUrl(QStringLiteral("http://127.0.0.1:9/master.m3u8"));
        r.resumeFrom = c.resumeFrom;
        engine.load(r);
        for (int opened = 1; opened <= c.starts; ++opened) {
            ASSERT_TRUE(waitUntil([&] {
                return pipeline.loads.size() == size_t(opened) || recorder.failure;
            })) << ::testing::PrintToString(recorder.log);
            ASSERT_EQ(pipeline.loads.size(), size_t(opened)) << recorder.failureMessage;
            pipeline.length = c.lengthAtStart;
            pipeline.frames = 1; // the picture it prerolled with
            clock.advance(250);
            for (int played = 0; played < c.playedMsec; played += 250) {
                ++pipeline.frames;
                clock.advance(250);
            }
            pipeline.length.reset();
            pipeline.listener->pipelineFailed(PipelineFailure::network,
                                              QStringLiteral("the stream refused a seek"));
        }
        // The last failure is answered: a failure, an end, or one stream more.
        ASSERT_TRUE(waitUntil([&] {
            return recorder.failure || recorder.has("ended") || pipeline.loads.size() > size_t(c.starts);
        })) << ::testing::PrintToString(recorder.log);
        waitExactly([] { return false; }, 200);
        EXPECT_EQ(recorder.failure, c.fails) << ::testing::PrintToString(recorder.log);
        EXPECT_EQ(recorder.has("ended"), c.ends) << ::testing::PrintToString(recorder.log);
        EXPECT_EQ(pipeline.loads.size(), size_t(c.starts + (c.fails || c.ends ? 0 : 1))) << "streams opened";
    }
}

TEST(EngineStateTest, AVideoEndedBeforeItPlayedStartsOnceWhenPlayedAgain) {
    // The viewer seeks a paused video to its end before it ever played, then plays it: it starts
    // over from the beginning and is told started once, not again after a later end and replay.
    ScriptedEngine scripted;
    ScriptedPipeline& pipeline = scripted.pipeline;
    PlaybackEngine& engine = scripted.engine;
    Recorder recorder(engine);
    PlaybackRequest r;
    r.url = QUrl(QStringLiteral("http://127.0.0.1:9/master.m3u8"));
    r.autoPlay = false;
    engine.load(r);
    ASSERT_EQ(pipeline.loads.size(), 1u);
    pipeline.length = 60;
    pipeline.at = 0;
    pipeline.listener->pipelinePrerolled();
    EXPECT_TRUE(engine.isLoaded());
    EXPECT_EQ(engine.status(), PlaybackEngine::Status::paused);

    engine.seek(60);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"loaded", "ended"}));
    engine.play();
    ASSERT_EQ(pipeline.loads.size(), 2u) << "played after its end, the video opens again";
    EXPECT_EQ(pipeline.loads.back().startSeconds, 0);
    pipeline.listener->pipelinePrerolled();
    pipeline.listener->pipelinePlaying();
    pipeline.at = 60;
    scripted.clock.advance(250); // the engine sees the picture reach the end
    pipeline.listener->pipelineEnded();
    engine.play();
    pipeline.listener->pipelinePrerolled();
    pipeline.listener->pipelinePlaying();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"loaded", "ended", "started", "ended"}));
    EXPECT_EQ(engine.status(), PlaybackEngine::Status::playing);
}

TEST(EngineCaptionTest, ACueComesOnScreenWithTheContentItBelongsTo) {
    // The demuxer hands some cues over at their content time instead of their time in the stream:
    // early by the ads before them, or long past after a mid-roll. With a 4 s pre-roll and a 4 s
    // mid-roll after 6 s of content, content second 6 shows at stream second 14.
    enum class Stream { withPreroll, midrollOnly, noAds, live };
    struct Case {
        const char* name;
        Stream stream;
        std::optional<double> seekTo;    // content seconds
        std::optional<double> cueBefore; // a cue shown before, in order, at this stream second
        double at;                       // the cue's time as the pipeline gives it
        double arrives;                  // the stream second at which it reaches the engine
        double shows;                    // the stream second at which it must come on screen
    };
    const Case cases[] = {
        {"on time", Stream::withPreroll, {}, {}, 5, 5, 5},
        {"at its content time, over the pre-roll", Stream::withPreroll, {}, {}, 1, 1, 5},
        {"at its content time, past, over the mid-roll", Stream::withPreroll, {}, 8, 6, 10.5, 14},
        {"at its content time, at the mid-roll's start", Stream::midrollOnly, {}, 4, 6, 6, 10},
        {"at its content time after a seek", Stream::withPreroll, 8, {}, 9, 16.1, 17},
        {"ending where a seek landed", Stream::withPreroll, 8, {}, 14, 16, 16},
        {"late in order, past the breaks", Stream::withPreroll, {}, 16, 18, 20.6, 20.6},
        {"exactly the slack before the cue before", Stream::withPreroll, {}, 8, 7.5, 9.5, 9.5},
        {"late, no ads", Stream::noAds, {}, 4, 6, 10.5, 10.5},
        {"late, live", Stream::live, {}, 4, 6, 10.5, 10.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QNetworkAccessManager network;
        ManualClock clock;
        auto owned = std::make_unique<ScriptedPipeline>();
        ScriptedPipeline& pipeline = *owned;
        PlaybackEngine engine(std::move(owned), network, clock);
        PlaybackEngine::Tuning tuning;
        tuning.stallMsec = 1000 * 1000; // no picture comes from this pipeline
        engine.setTuning(tuning);
        engine.setCaptionsEnabled(true);

        PlaybackRequest r;
        r.url = QUrl(QStringLiteral("http://127.0.0.1:9/master.m3u8"));
        r.live = c.stream == Stream::live;
        if (c.stream == Stream::withPreroll || c.stream == Stream::midrollOnly) {
            const bool preroll = c.stream == Stream::withPreroll;
            auto adBreak = [](const char* type, double start, double content) {
                return nlohmann::json{{"id", type},
                                      {"type", type},
                                      {"streamStart", start},
                                      {"duration", 4},
                                      {"contentPosition", content},
                                      {"ads", {{{"id", "ad"}, {"streamStart", start}, {"duration", 4}}}}};
            };
            nlohmann::json breaks = nlohmann::json::array();
            if (preroll)
                breaks.push_back(adBreak("ZRAdBreakTypePreroll", 0, 0));
            breaks.push_back(adBreak("ZRAdBreakTypeMidroll", preroll ? 10 : 6, 6));
            r.cueList = QUrl(
                QStringLiteral("data:application/json;base64,") +
                QString::fromLatin1(QByteArray::fromStdString(
                                        nlohmann::json{{"breaks", breaks}, {"contentDuration", 30}}.dump())
                                        .toBase64()));
        }
        engine.load(r);
        // The stream starts beside the cue list; where a cue lies follows the list once it has come.
        ASSERT_TRUE(waitUntil(
            [&] { return !pipeline.loads.empty() && (!r.cueList || !engine.timeline().breaks().empty()); },
            5000));
        pipeline.at = pipeline.loads[0].startSeconds;
        pipeline.listener->pipelinePrerolled();
        pipeline.listener->pipelinePlaying();
        if (c.seekTo) {
            engine.seek(*c.seekTo);
            pipeline.listener->pipelineSeekDone();
        }
        if (c.cueBefore) {
            pipeline.at = *c.cueBefore;
            pipeline.listener->pipelineCaption(QStringLiteral("before"), *c.cueBefore, 2);
            ASSERT_EQ(engine.caption(), QStringLiteral("before"));
        }
        pipeline.at = c.arrives;
        pipeline.listener->pipelineCaption(QStringLiteral("cue"), c.at, 2);
        if (c.shows <= c.arrives) {
            EXPECT_EQ(engine.caption(), QStringLiteral("cue")) << "shown as it came";
            continue;
        }
        EXPECT_NE(engine.caption(), QStringLiteral("cue")) << "shown before its content";
        // It waits for the picture, not the clock: held in the break for a while, it stays off.
        pipeline.at = c.shows - 0.3;
        clock.advance(10000);
        EXPECT_NE(engine.caption(), QStringLiteral("cue")) << "shown before its content";
        pipeline.at = c.shows;
        clock.advance(300);
        EXPECT_EQ(engine.caption(), QStringLiteral("cue"));
    }
}

TEST_F(EngineTest, RecoversFromAMissingOrCorruptSegmentAndPlaysOn) {
    for (const char* action : {"missing", "corrupt"}) {
        SCOPED_TRACE(action);
        SetUp();
        const QString guid = QStringLiteral("broken-") + action;
        // The third content segment of the episode goes bad once.
        ASSERT_TRUE(sandbox->addFault(guid + "/seg/ep", QString::fromLatin1(action), 1));
        engine->load(vod(guid));
        ASSERT_TRUE(waitUntil([&] { return recorder->has("ended") || recorder->failure; }, 45000))
            << ::testing::PrintToString(recorder->log);
        EXPECT_FALSE(recorder->failure) << ::testing::PrintToString(recorder->log);
        EXPECT_GT(engine->framesShown(), 50u);
    }
}

// A page served in place of every file of the episode is taken for captions alone: from the
// beginning it played no picture until the stall recovery gave up, and from a saved place its first
// seek never finished. Either way it fails as undecodable at once.
TEST_F(EngineTest, AStreamWithNeitherPictureNorSoundFailsAtOnceFromTheStartOrASavedPlace) {
    for (const double resumeFrom : {0.0, 10.0}) {
        SCOPED_TRACE(resumeFrom);
        SetUp();
        ASSERT_TRUE(sandbox->replaceAnswers(QStringLiteral("^/media/clips/episode-one/"),
                                            QStringLiteral("<html><body>502 Bad Gateway</body></html>")));
        PlaybackRequest request = vod(QStringLiteral("episode-one"));
        request.resumeFrom = resumeFrom;
        engine->load(request);
        ASSERT_TRUE(waitUntil([&] { return recorder->failure.has_value(); }, 30000));
        EXPECT_EQ(recorder->failure, PlaybackFailure::undecodable) << recorder->failureMessage;
        EXPECT_FALSE(recorder->has("started")) << ::testing::PrintToString(recorder->log);
    }
}

TEST_F(EngineTest, AStalledServerEndsInRecoveryOrTheStallCodeNotAFrozenPicture) {
    const int answeredBefore = sandbox->answered(QStringLiteral("/stalling/"));
    ASSERT_TRUE(sandbox->countRequests(QStringLiteral("/stalling/")));
    engine->load(vod(QStringLiteral("stalling")));
    ASSERT_TRUE(waitUntil([&] { return recorder->has("started"); }, 15000));
    // Every request hangs for longer than the engine waits for a picture.
    ASSERT_TRUE(sandbox->addFault(QStringLiteral("/stalling/"), QStringLiteral("stall"), -1, 5));
    ASSERT_TRUE(waitUntil([&] { return recorder->failure.has_value() || recorder->has("ended"); }, 60000));
    if (recorder->failure) {
        EXPECT_NE(recorder->failure, PlaybackFailure::refused);
        EXPECT_EQ(engine->status(), PlaybackEngine::Status::stopped);
    }
    engine.reset();
    // The server's stalled answers hold its workers; they run out before the next test.
    const int asked = sandbox->requestsCounted();
    ASSERT_GT(asked, 0);
    sandbox->clearFaults();
    EXPECT_TRUE(waitUntil(
        [&] { return sandbox->answered(QStringLiteral("/stalling/")) - answeredBefore >= asked; }, 15000))
        << asked << " asked, " << sandbox->answered(QStringLiteral("/stalling/")) - answeredBefore
        << " answered";
}

/// The elements made since it began that are still alive, by type, as GStreamer's leak tracer
/// counts them. It counts only when the tracer runs (GST_TRACERS=leaks(filters=GstElement)).
class ElementCensus {
public:
    ElementCensus() {
        gst_init(nullptr, nullptr); // the tracers start with GStreamer, which the first pipeline sets up
        GList* tracers = gst_tracing_get_active_tracers();
        for (GList* t = tracers; t && !m_tracer; t = t->next)
            if (g_str_equal(G_OBJECT_TYPE_NAME(t->data), "GstLeaksTracer"))
                m_tracer = GST_TRACER(gst_object_ref(t->data));
        g_list_free_full(tracers, gst_object_unref);
        if (m_tracer)
            g_signal_emit_by_name(m_tracer, "activity-start-tracking");
    }
    ~ElementCensus() {
        if (m_tracer) {
            g_signal_emit_by_name(m_tracer, "activity-stop-tracking");
            gst_object_unref(m_tracer);
        }
    }
    bool counting() const { return m_tracer != nullptr; }
    const std::map<std::string, int>& alive() {
        GstStructure* since = nullptr;
        g_signal_emit_by_name(m_tracer, "activity-get-checkpoint", &since);
        tally(since, "objects-created-list", 1);
        tally(since, "objects-removed-list", -1);
        gst_structure_free(since);
        std::erase_if(m_alive, [](const auto& type) { return type.second == 0; });
        return m_alive;
    }

private:
    void tally(const GstStructure* since, const char* list, int sign) {
        const GValue* entries = gst_structure_get_value(since, list);
        for (guint i = 0; entries && i < gst_value_list_get_size(entries); ++i) {
            const GstStructure* entry = gst_value_get_structure(gst_value_list_get_value(entries, i));
            m_alive[gst_structure_get_string(entry, "type-name")] += sign;
        }
    }

    GstTracer* m_tracer = nullptr;
    std::map<std::string, int> m_alive;
};

TEST_F(EngineTest, AStoppedStreamLeavesNoElementOfItsPipelineAlive) {
    ElementCensus census;
    if (!census.counting() && qEnvironmentVariableIsSet("GST_TRACERS"))
        FAIL() << "GStreamer's leak tracer is not running";
    if (!census.counting())
        GTEST_SKIP() << "counted under GST_TRACERS=leaks(filters=GstElement) (the playback_leaks suite)";
    for (int played = 1; played <= 3; ++played) {
        engine->load(vod(QStringLiteral("episode-one")));
        ASSERT_TRUE(waitUntil(
            [&] { return std::count(recorder->log.begin(), recorder->log.end(), "started") == played; },
            15000))
            << ::testing::PrintToString(recorder->log);
        engine->stop();
    }
    EXPECT_TRUE(waitUntil([&] { return census.alive().empty(); }, 5000))
        << ::testing::PrintToString(census.alive());
}

TEST_F(EngineTest, RefusesAddressesThatAreNotHttp) {
    for (const char* address :
         {"file:///etc/passwd", "qrc:/video.m3u8", "ftp://127.0.0.1/x.m3u8", "http://"}) {
        SCOPED_TRACE(address);
        SetUp();
        PlaybackRequest r;
        r.url = QUrl(QString::fromLatin1(address));
        engine->load(r);
        ASSERT_TRUE(waitUntil([&] { return recorder->failure.has_value(); }, 2000));
        EXPECT_EQ(recorder->failure, PlaybackFailure::unsupportedAddress);
    }
}

TEST_F(EngineTest, TheAdaptiveStreamFollowsTheAvailableBitRate) {
    for (auto [kbps, height] : {std::pair{0, 180}, {150, 90}}) {
        SCOPED_TRACE(kbps);
        SetUp();
        engine->setMaxBitrate(kbps);
        engine->load(vod(QStringLiteral("adaptive")));
        ASSERT_TRUE(waitUntil([&] { return recorder->has("started"); }, 15000));
        ASSERT_TRUE(waitUntil([&] { return engine->framesShown() > 20; }, 8000));
        EXPECT_EQ(engine->pictureHeight(), height);
    }
}

/// The device's clock, a minute fast.
class FastClock final : public Clock {
public:
    QDateTime now() const override { return m_real.now().addSecs(60); }
    std::unique_ptr<TimerHandle> after(int msec, QObject* context, std::function<void()> fn) override {
        return m_real.after(msec, context, std::move(fn));
    }
    std::unique_ptr<TimerHandle> every(int msec, QObject* context, std::function<void()> fn) override {
        return m_real.every(msec, context, std::move(fn));
    }

private:
    SystemClock m_real;
};

TEST_F(EngineTest, ALiveProgrammeStartsWhenThePictureReachesItWhateverTheDevicesClockSays) {
    FastClock fast;
    engine = std::make_unique<PlaybackEngine>(makeGstVideoPipeline(), network, fast);
    recorder = std::make_unique<Recorder>(*engine);
    engine->load(live());
    ASSERT_TRUE(waitUntil([&] { return recorder->programmes.size() >= 2; }, 40000))
        << ::testing::PrintToString(recorder->log);
    // Programmes are 8 s slots; the one reported second began on the picture just then, which runs
    // behind the live edge (the real clock) by about the playlist's 12 s window and the segments
    // on their way, and never ahead of it.
    const double start = std::stoll(recorder->programmes[1]) * 8.0;
    const double reportedAt = recorder->programmeReportedAt[1];
    EXPECT_GE(reportedAt, start) << reportedAt - start;
    EXPECT_LT(reportedAt, start + 20) << reportedAt - start;
}

TEST_F(EngineTest, ALiveProgrammeIsFollowedWhenThePictureRunsMoreThanAProgrammeBehindTheLiveEdge) {
    // The first segments come slowly, so the picture starts further behind the live edge than a
    // programme lasts: the programmes on air are not the ones on the picture.
    ASSERT_TRUE(sandbox->delayRequests(QStringLiteral("^/media/live/ostrel/seg/"), 3000, 2));
    PlaybackEngine::Tuning tuning;
    tuning.stallMsec = 20000;
    engine->setTuning(tuning);
    engine->load(live());
    ASSERT_TRUE(waitUntil([&] { return recorder->programmes.size() >= 2; }, 45000))
        << ::testing::PrintToString(recorder->log);
    EXPECT_EQ(std::stoll(recorder->programmes[1]), std::stoll(recorder->programmes[0]) + 1);
    // Reported when the picture reached it, a programme and more after it went on air.
    const double start = std::stoll(recorder->programmes[1]) * 8.0;
    EXPECT_GE(recorder->programmeReportedAt[1], start + 8) << recorder->programmeReportedAt[1] - start;
}

TEST_F(EngineTest, PlaysLiveAndReportsEachProgrammeAsItStarts) {
    engine->load(live());
    ASSERT_TRUE(waitUntil([&] { return recorder->has("started"); }, 20000))
        << ::testing::PrintToString(recorder->log);
    // Slots are 8 s, but a loaded machine may rebuffer the live edge for a while.
    ASSERT_TRUE(waitUntil([&] { return recorder->programmes.size() >= 2; }, 40000))
        << ::testing::PrintToString(recorder->log);
    EXPECT_EQ(std::stoll(recorder->programmes[1]), std::stoll(recorder->programmes[0]) + 1);
    // The new programme shows its own rating over the picture, the one its schedule gives it.
    const long long slot = std::stoll(recorder->programmes.back());
    const auto [status, body] =
        sandbox->getBody("/media/live/ostrel/programmes.json?count=1&at=" + std::to_string(slot * 8));
    ASSERT_EQ(status, 200);
    const auto listed = nlohmann::json::parse(body)["programmes"][0];
    ASSERT_EQ(listed["id"], std::to_string(slot));
    EXPECT_EQ(engine->rating().toStdString(), listed["rating"].get<std::string>());
    EXPECT_TRUE(engine->ratingVisible());
    EXPECT_FALSE(recorder->failure);
    const uint64_t frames = engine->framesShown();
    ASSERT_TRUE(waitUntil([&] { return engine->framesShown() > frames + 25; }, 10000));

    // The server splices a 4 s break into every 10 s of live time; the engine follows it by the
    // clock, reports it whole and tells the advertiser it was seen, while the picture plays on.
    auto wholeBreak = [&]() -> std::optional<std::string> {
        const auto& log = recorder->log;
        for (auto it = log.begin(); it != log.end(); ++it) {
            if (!it->starts_with("break ") || it->starts_with("break end"))
                continue;
            const std::string b = it->substr(6);
            const std::vector<std::string> rest{"ad " + b + ".0", "ad end " + b + ".0", "break end " + b};
            if (std::search(it + 1, log.end(), rest.begin(), rest.end()) != log.end())
                return b;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return wholeBreak().has_value(); }, 25000))
        << ::testing::PrintToString(recorder->log);
    for (const AdBreakCue& b : engine->timeline().breaks()) {
        EXPECT_EQ(static_cast<long long>(b.streamStart) % 10, 0);
        EXPECT_EQ(b.duration, 4);
        ASSERT_EQ(b.ads.size(), 1u);
        EXPECT_FALSE(b.ads[0].clickThrough.empty());
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const JournalEntry& entry : sandbox->journal())
                if (entry.path.ends_with("/track") && entry.queryItem("guid") == "live-ostrel" &&
                    entry.queryItem("event") == "impression")
                    return true;
            return false;
        },
        5000));
    const uint64_t afterBreak = engine->framesShown();
    EXPECT_TRUE(waitUntil([&] { return engine->framesShown() > afterBreak + 50; }, 10000));
    EXPECT_FALSE(recorder->failure);
}

} // namespace
} // namespace ostrel
