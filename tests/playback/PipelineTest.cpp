// The GStreamer pipeline on its own, off screen, against the sandbox's HLS: its messages reach the
// GUI thread as they come, and a pipeline replaced or destroyed while they are on their way leaves
// nothing behind that runs (the address sanitizer build catches what the release build may not).
#include "nimbrel/playback/VideoPipeline.h"
#include "playback/MediaSandbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThreadPool>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace ostrel {
namespace {

using testing::MediaSandbox;
using testing::waitExactly;
using testing::waitUntil;

/// Counts what the pipeline reports; `onPrerolled` may act on the pipeline from within its report.
struct Counter final : PipelineListener {
    void pipelinePrerolled() override {
        ++prerolled;
        if (onPrerolled)
            onPrerolled();
    }
    void pipelinePlaying() override { ++playing; }
    void pipelinePaused() override { ++paused; }
    void pipelineBuffering(int percent) override { buffering = percent < 100; }
    void pipelineSeekDone() override { ++sought; }
    void pipelineEnded() override {}
    void pipelineFailed(PipelineFailure, const QString&) override { ++failed; }
    void pipelineCaption(const QString&, double, double) override {}

    int prerolled = 0;
    int playing = 0;
    int paused = 0;
    bool buffering = false;
    int sought = 0;
    int failed = 0;
    std::function<void()> onPrerolled;
};

/// Counts the timer events the GUI thread delivers.
struct TimerEvents final : QObject {
    TimerEvents() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            ++count;
        return false;
    }
    int count = 0;
};

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = MediaSandbox::shared();
        ASSERT_NE(sandbox, nullptr) << "the sandbox did not start";
        sandbox->clearFaults();
    }
    QUrl clip(const char* guid) const {
        return sandbox->url(QStringLiteral("/media/clips/%1/master.m3u8").arg(QLatin1String(guid)));
    }
    /// A pipeline reporting to `heard`, asked to play that clip from its start.
    std::unique_ptr<VideoPipeline> play(const char* guid, Counter& heard) const {
        auto pipeline = makeGstVideoPipeline();
        pipeline->setListener(&heard);
        pipeline->load(clip(guid), 0);
        pipeline->play();
        return pipeline;
    }
    MediaSandbox* sandbox = nullptr;
};

TEST_F(PipelineTest, ReportsAsMessagesArriveAndWakesNobodyWhileNothingHappens) {
    Counter heard;
    auto pipeline = makeGstVideoPipeline();
    pipeline->setListener(&heard);
    pipeline->load(clip("quiet"), 0);
    ASSERT_TRUE(waitUntil([&] { return heard.prerolled == 1; }, 15000));
    // Paused on its first picture, the pipeline has nothing to say and no reason to look.
    waitExactly([] { return false; }, 300);
    TimerEvents timers;
    waitExactly([] { return false; }, 1000);
    EXPECT_EQ(timers.count, 0);
    pipeline->play();
    ASSERT_TRUE(waitUntil([&] { return heard.playing == 1; }, 5000));
    EXPECT_EQ(heard.failed, 0);
    pipeline->setListener(nullptr);
}

TEST_F(PipelineTest, APipelineReplacedOrDestroyedWithItsMessagesUnderWayLeavesNothingToRun) {
    // A prerolled pipeline posts as it fills its buffers and starts to play. Each round waits a
    // little longer before the pipeline is replaced and then destroyed; anything still posted to
    // the dead pipeline runs in the last wait. (Torn down in the middle of its first downloads, the
    // media library's own download thread may crash; these rounds stay clear of that moment.)
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        auto heard = std::make_unique<Counter>();
        auto pipeline = play("replaced", *heard);
        ASSERT_TRUE(waitUntil([&] { return heard->prerolled == 1; }, 15000));
        waitExactly([] { return false; }, round * 7);
        pipeline->load(clip("replacing"), 0);
        pipeline->play();
        ASSERT_TRUE(waitUntil([&] { return heard->prerolled == 2; }, 15000));
        waitExactly([] { return false; }, round * 7);
        EXPECT_EQ(heard->failed, 0);
        pipeline.reset();
        heard.reset();
    }
    waitExactly([] { return false; }, 300);
}

TEST_F(PipelineTest, SeeksAskedInQuickSuccessionEndAtTheLastAndAreReportedOnceItIsReached) {
    Counter heard;
    auto pipeline = play("tapped-back", heard);
    ASSERT_TRUE(waitUntil([&] { return heard.playing == 1; }, 15000));
    // As the stream has just started, and again as the first round has just been reported.
    for (const double last : {8.0, 4.0}) {
        SCOPED_TRACE(last);
        const int reported = heard.sought;
        pipeline->seek(12);
        pipeline->seek(last - 2);
        pipeline->seek(last);
        ASSERT_TRUE(waitUntil([&] { return heard.sought > reported; }, 8000));
        const double at = pipeline->position().value_or(-1);
        EXPECT_GE(at, last - 0.1);
        EXPECT_LT(at, last + 1.5);
        if (last == 4.0)
            waitExactly([] { return false; }, 600);
        EXPECT_EQ(heard.sought, reported + 1) << "only the last seek is reported";
    }
    const double later = pipeline->position().value_or(-1);
    EXPECT_TRUE(later >= 4 && later < 5.5) << "a seek left behind was sent after all: " << later;
    EXPECT_EQ(heard.failed, 0);
    pipeline->setListener(nullptr);
}

TEST_F(PipelineTest, APauseWhileTheStreamBuffersIsReportedThoughBufferingHadPausedItAlready) {
    Counter heard;
    auto pipeline = play("paused-buffering", heard);
    ASSERT_TRUE(waitUntil([&] { return heard.playing == 1; }, 15000));
    // The segments still to come arrive slowly, and the picture runs out of them.
    ASSERT_TRUE(sandbox->delayRequests(QStringLiteral("^/media/clips/paused-buffering/.*seg/"), 3000, 20));
    pipeline->seek(6);
    ASSERT_TRUE(waitUntil([&] { return heard.sought == 1; }, 15000));
    heard.buffering = false;
    // Buffering pauses the pipeline itself, which is reported as any pause (the engine, still
    // wanting the picture, takes it for no pause of the viewer's).
    ASSERT_TRUE(waitUntil([&] { return heard.buffering && heard.paused == 1; }, 15000));
    pipeline->pause();
    EXPECT_TRUE(waitUntil([&] { return heard.paused == 2; }, 1000))
        << "the viewer's pause was never reported";
    pipeline->setListener(nullptr);
}

TEST_F(PipelineTest, ALoadFromWithinAReportStopsTheOldPipelinesMessagesAndPlaysTheNewOne) {
    Counter heard;
    std::unique_ptr<VideoPipeline> pipeline;
    heard.onPrerolled = [&] {
        if (heard.prerolled == 1) {
            pipeline->load(clip("second"), 0); // the first pipeline's other messages are never heard
            pipeline->play();
        }
    };
    pipeline = play("first", heard);
    ASSERT_TRUE(waitUntil([&] { return heard.playing > 0; }, 20000));
    EXPECT_EQ(heard.prerolled, 2);
    EXPECT_EQ(heard.playing, 1) << "the first pipeline was replaced before it played";
    EXPECT_EQ(heard.failed, 0);
    pipeline->setListener(nullptr);
}

// A stream about to be asked for has the plugins it plays through loaded beside the GUI thread,
// while its address is still being authorised. In a process of its own, where no stream has
// loaded them yet.
TEST(PipelinePrepareDeathTest, LoadsTheStreamsPluginsBeforeAnyStreamIsAskedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            gst_init(nullptr, nullptr);
            auto loaded = [](const char* name) {
                GstPlugin* plugin = gst_registry_find_plugin(gst_registry_get(), name);
                const bool is = plugin && gst_plugin_is_loaded(plugin);
                if (plugin)
                    gst_object_unref(plugin);
                return is;
            };
            // The decoders' plugin, the largest, and the HTTP source's.
            if (loaded("libav") || loaded("soup"))
                std::exit(1);
            auto pipeline = makeGstVideoPipeline();
            pipeline->prepare();
            pipeline->prepare(); // once is enough, however often a player starts
            QElapsedTimer waited;
            waited.start();
            while (!(loaded("libav") && loaded("soup")) && waited.elapsed() < 30'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const bool both = loaded("libav") && loaded("soup");
            // The loading goes on past these two, on the application's thread pool, which the
            // application object waits for as it goes. This child ends without it: a plugin loaded
            // while the process tears down has its libraries set up again (GLib then aborts).
            if (!QThreadPool::globalInstance()->waitForDone(30'000))
                std::exit(3);
            std::exit(both ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SoftwareRasteriser, IsKnownByTheRasterisersOwnNamesNotByTheCompilerACardsDriverNames) {
    for (const char* software :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa DRI swrast"})
        EXPECT_TRUE(isSoftwareRasteriser(software)) << software;
    for (const char* card :
         {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
          "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1650/PCIe/SSE2", ""})
        EXPECT_FALSE(isSoftwareRasteriser(card)) << card;
}

} // namespace
} // namespace ostrel
