// Scaling of the record store: saving, reading by key, and refreshing the same content.
#include "content/ContentEnvironment.h"
#include "content/build/RecordBuilders.h"
#include "content/load/VideoLoader.h"
#include "content/model/ContentSchema.h"
#include "support/Floors.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace ostrel;

namespace {

// The same number gives the same record on each call, which lets a repeated save stand for a
// refresh of unchanged content. Fixed instants, not the current time, keep the data equal between
// runs.
VideoDTO videoDTO(int i) {
    VideoDTO v;
    v.id = "video-" + std::to_string(i);
    v.guid = "guid-" + std::to_string(i);
    v.title = "Episode " + std::to_string(i);
    v.type = "Full Episode";
    v.available = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
    v.expiration = QDateTime::fromSecsSinceEpoch(4102444800, QTimeZone::utc());
    v.tveAuthWindows = {{"tve", "free", v.available, v.expiration}};
    return v;
}

// Takes the flag by reference to see it change when a callback runs inside processEvents. There is
// no time limit, so the awaited call has to set the flag on failure as well.
void waitFor(const bool& done) {
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

/// A store with its environment in a temporary folder.
struct Fixture {
    // Members are built in the order they are declared, not the order written here: the folder and
    // the clock exist before the store opens its file and the environment takes both. Destruction
    // runs backwards, so the folder goes after the store that has its file there.
    Fixture()
        : slot(DataStore::openFile(dir.filePath("bench.sqlite"), contentSchema()).value())
        , env(slot, clock, {}, [] { return ContentSettings{}; }, {}) {}

    /// True once every video was saved: a save that failed is quick too.
    bool saveVideos(int from, int count) {
        std::vector<VideoDTO> dtos;
        for (int i = from; i < from + count; ++i)
            dtos.push_back(videoDTO(i));
        bool done = false, saved = false;
        const BuildContext b = env.buildContext();
        env.records().saveAll<Video, VideoDTO>(
            std::move(dtos), [](const VideoDTO& d) { return Filter::of<Video>().eq("guid", d.guid); },
            [b](const VideoDTO& d, Video& v, Context& c) {
                build::configureVideo(c, v, d, nullptr, nullptr, false, b);
            },
            [&](Result<std::vector<Video>> videos) {
                // The result is tested before its size is read, and a shorter list than was asked
                // for counts as a failure.
                saved = videos && static_cast<int>(videos->size()) == count;
                done = true;
            });
        // The callback writes to locals of this function by reference, so it must not return
        // before the callback has run.
        waitFor(done);
        return saved;
    }

    /// True once the page was stored.
    bool savePage(int first, int count) {
        std::vector<VideoDTO> dtos;
        for (int i = first; i < first + count; ++i)
            dtos.push_back(videoDTO(i));
        bool done = false, saved = false;
        // The show and the other page arguments are the same on each call, so saving the same
        // range again refreshes one page instead of asking for another. Both a failed result and
        // an empty one count as not stored.
        PageStore::savePage(env, "show-1", true, std::nullopt, 1, false, "newestFirst", dtos, {},
                            [&](Result<std::optional<Page>> page) {
                                saved = page && page->has_value();
                                done = true;
                            });
        waitFor(done);
        return saved;
    }

    // Counts the links between pages and videos and the auth windows too, so leftovers there show
    // up even when the number of videos holds steady.
    std::int64_t rows() {
        auto& c = slot->mainContext();
        return c.count<Video>() + c.count<Page>() + c.count<AuthWindow>() +
               c.connection().scalar("SELECT count(*) FROM \"Page_videos\"");
    }
    // Pages of the SQLite file, free ones included, not the stored pages of videos counted above.
    std::int64_t pages() { return slot->mainContext().connection().scalar("PRAGMA page_count"); }

    bool ready = false; // storeOf's videos and page were saved
    QTemporaryDir dir;
    ManualClock clock;
    StoreSlot slot;
    ContentEnvironment env;
};

void BM_SaveVideos(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Opening a new store and deleting the old one stay outside the timing, and each iteration
        // saves into an empty store. The timer is running again when the loop takes its next step.
        state.PauseTiming();
        auto f = std::make_unique<Fixture>();
        state.ResumeTiming();
        const bool saved = f->saveVideos(0, n);
        state.PauseTiming();
        if (!saved) {
            state.SkipWithError("the videos were not saved");
            break;
        }
        f.reset();
        state.ResumeTiming();
    }
}
// The fixed iteration count becomes part of the benchmark's name, and main looks the times up
// under names ending in "/iterations:3".
BENCHMARK(BM_SaveVideos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Kept between calls because the library may run a benchmark function several times while it
// settles the iteration count, and both read benchmarks use the same sizes.
std::map<int, std::unique_ptr<Fixture>>& stores() {
    static std::map<int, std::unique_ptr<Fixture>> s;
    return s;
}

// A store of n videos, one stored page of twenty of them.
Fixture& storeOf(int n) {
    auto& f = stores()[n];
    // Filled once per size. A store whose filling failed stays in the map with `ready` false, so
    // later calls skip their benchmark instead of trying again.
    if (!f) {
        f = std::make_unique<Fixture>();
        bool done = false, saved = false;
        const BuildContext b = f->env.buildContext();
        // All n videos go in with one write and no search by guid, as the store is new and each
        // guid occurs once.
        f->slot->write(
            [n, b](Context& c) {
                for (int i = 0; i < n; ++i) {
                    Video v;
                    c.insert(v);
                    build::configureVideo(c, v, videoDTO(i), nullptr, nullptr, false, b);
                    c.update(v);
                }
            },
            [&](Result<void> written) {
                saved = written.ok();
                done = true;
            });
        waitFor(done);
        // The page is taken from the middle of the stored range: for 1,000 videos it holds numbers
        // 500 to 519.
        f->ready = saved && f->savePage(n / 2, 20);
    }
    return *f;
}

void BM_ReadVideoByGuid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fixture& f = storeOf(n);
    // A read that finds nothing is quick at any size.
    if (!f.ready ||
        !f.env.records().readFirst<Video>(Filter::of<Video>().eq("guid", "guid-" + std::to_string(n - 1)))) {
        state.SkipWithError("the stored videos were not found");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // The guids are read in turn and wrap around: with 1,000 stored, guid-999 is followed by
        // guid-0, so each read asks for a stored video.
        auto v = f.env.records().readFirst<Video>(
            Filter::of<Video>().eq("guid", "guid-" + std::to_string(i++ % n)));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ReadVideoByGuid)->Arg(1000)->Arg(100000);

void BM_ReadStoredPage(benchmark::State& state) {
    Fixture& f = storeOf(static_cast<int>(state.range(0)));
    Show show;
    show.id = "show-1";
    if (!f.ready ||
        VideoLoader::cachedVideosForShow(f.env, show, std::nullopt, true, true).data.size() != 20) {
        state.SkipWithError("the stored page was not found");
        return;
    }
    for (auto _ : state) {
        auto page = VideoLoader::cachedVideosForShow(f.env, show, std::nullopt, true, true);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ReadStoredPage)->Arg(1000)->Arg(100000);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A benchmark that did not run, or failed, leaves its ratio unmeasured rather than 0.
    bench::TimesReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    bench::Floors floors;
    std::printf("\n");
    // Ten times the videos would take ten times as long if the cost grew in step, so 12 leaves a
    // little room: 50 ms for 1,000 allows 600 ms for 10,000. The two reads below may only double
    // while the store grows a hundredfold.
    floors.atMost("saving 10,000 videos / saving 1,000:",
                  times.ratio("BM_SaveVideos/1000/iterations:3", "BM_SaveVideos/10000/iterations:3"), 12);
    floors.atMost("one video by guid, 100,000 stored / 1,000:",
                  times.ratio("BM_ReadVideoByGuid/1000", "BM_ReadVideoByGuid/100000"), 2);
    floors.atMost("a stored page, 100,000 stored / 1,000:",
                  times.ratio("BM_ReadStoredPage/1000", "BM_ReadStoredPage/100000"), 2);

    Fixture f;
    // Refreshes that stored nothing would grow nothing either.
    bool refreshed = f.savePage(0, 20);
    const auto rowsBefore = f.rows();
    const auto pagesBefore = f.pages();
    // The save stands before the && so that it runs even after an earlier one has failed; a single
    // failure leaves `refreshed` false for good.
    for (int i = 0; i < 100; ++i)
        refreshed = f.savePage(0, 20) && refreshed;
    f.slot->drain();
    auto growth = [&](const char* what, long long before, long long after) {
        // A starting count of 0 would mean that nothing was counted, so it fails like a refresh
        // that was not stored. Equal counts pass: 60 then 60 is ok, 60 then 61 misses.
        const bool measured = refreshed && before > 0;
        if (!measured || after > before)
            floors.fail();
        std::printf("%-58s %lld / %lld  (floor: no growth)%s\n", what, before, after,
                    !measured         ? "  NOT MEASURED (a refresh was not stored)"
                    : after <= before ? "  ok"
                                      : "  MISSES");
    };
    growth("rows after 1 refresh / after 100 more:", static_cast<long long>(rowsBefore),
           static_cast<long long>(f.rows()));
    growth("file pages after 1 refresh / after 100 more:", static_cast<long long>(pagesBefore),
           static_cast<long long>(f.pages()));
    // The map is static and would otherwise outlive `app`; clearing it closes the stores and
    // removes their folders while the application object still exists.
    stores().clear();
    return floors.met() ? 0 : 1;
}
