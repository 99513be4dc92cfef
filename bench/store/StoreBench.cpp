// Scaling of the record store: saving, reading by key, and refreshing the same content.
#include "content/ContentEnvironment.h"
#include "content/build/RecordBuilders.h"
#include "content/load/VideoLoader.h"
#include "content/model/ContentSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace ostrel;

namespace {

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

void waitFor(const bool& done) {
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

/// A store with its environment in a temporary folder.
struct Fixture {
    Fixture()
        : slot(DataStore::openFile(dir.filePath("bench.sqlite"), contentSchema()).value())
        , env(slot, clock, {}, [] { return ContentSettings{}; }, {}) {}

    void saveVideos(int from, int count) {
        std::vector<VideoDTO> dtos;
        for (int i = from; i < from + count; ++i)
            dtos.push_back(videoDTO(i));
        bool done = false;
        const BuildContext b = env.buildContext();
        env.records().saveAll<Video, VideoDTO>(
            std::move(dtos), [](const VideoDTO& d) { return Filter::of<Video>().eq("guid", d.guid); },
            [b](const VideoDTO& d, Video& v, Context& c) {
                build::configureVideo(c, v, d, nullptr, nullptr, false, b);
            },
            [&](Result<std::vector<Video>>) { done = true; });
        waitFor(done);
    }

    void savePage(int first, int count) {
        std::vector<VideoDTO> dtos;
        for (int i = first; i < first + count; ++i)
            dtos.push_back(videoDTO(i));
        bool done = false;
        PageStore::savePage(env, "show-1", true, std::nullopt, 1, false, "newestFirst", dtos, {},
                            [&](Result<std::optional<Page>>) { done = true; });
        waitFor(done);
    }

    std::int64_t rows() {
        auto& c = slot->mainContext();
        return c.count<Video>() + c.count<Page>() + c.count<AuthWindow>() +
               c.connection().scalar("SELECT count(*) FROM \"Page_videos\"");
    }
    std::int64_t pages() { return slot->mainContext().connection().scalar("PRAGMA page_count"); }

    QTemporaryDir dir;
    ManualClock clock;
    StoreSlot slot;
    ContentEnvironment env;
};

void BM_SaveVideos(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>();
        state.ResumeTiming();
        f->saveVideos(0, n);
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveVideos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

std::map<int, std::unique_ptr<Fixture>>& stores() {
    static std::map<int, std::unique_ptr<Fixture>> s;
    return s;
}

// A store of n videos, one stored page of twenty of them.
Fixture& storeOf(int n) {
    auto& f = stores()[n];
    if (!f) {
        f = std::make_unique<Fixture>();
        bool done = false;
        const BuildContext b = f->env.buildContext();
        f->slot->write(
            [n, b](Context& c) {
                for (int i = 0; i < n; ++i) {
                    Video v;
                    c.insert(v);
                    build::configureVideo(c, v, videoDTO(i), nullptr, nullptr, false, b);
                    c.update(v);
                }
            },
            [&](Result<void>) { done = true; });
        waitFor(done);
        f->savePage(n / 2, 20);
    }
    return *f;
}

void BM_ReadVideoByGuid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fixture& f = storeOf(n);
    int i = 0;
    for (auto _ : state) {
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
    for (auto _ : state) {
        auto page = VideoLoader::cachedVideosForShow(f.env, show, std::nullopt, true, true);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ReadStoredPage)->Arg(1000)->Arg(100000);

class Figures : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Figures figures;
    benchmark::RunSpecifiedBenchmarks(&figures);
    auto ratio = [&](const char* a, const char* b) { return figures.times[b] / figures.times[a]; };
    bool met = true;
    auto line = [&](const char* what, double value, double floor) {
        met = met && value <= floor;
        std::printf("%s %6.2f  (floor: at most %g)%s\n", what, value, floor,
                    value <= floor ? "  ok" : "  MISSES");
    };
    std::printf("\n");
    line("saving 10,000 videos / saving 1,000:          ",
         ratio("BM_SaveVideos/1000/iterations:3", "BM_SaveVideos/10000/iterations:3"), 12);
    line("one video by guid, 100,000 stored / 1,000:    ",
         ratio("BM_ReadVideoByGuid/1000", "BM_ReadVideoByGuid/100000"), 2);
    line("a stored page, 100,000 stored / 1,000:        ",
         ratio("BM_ReadStoredPage/1000", "BM_ReadStoredPage/100000"), 2);

    Fixture f;
    f.savePage(0, 20);
    const auto rowsBefore = f.rows();
    const auto pagesBefore = f.pages();
    for (int i = 0; i < 100; ++i)
        f.savePage(0, 20);
    f.slot->drain();
    auto growth = [&](const char* what, long long before, long long after) {
        met = met && after <= before;
        std::printf("%s %lld / %lld  (floor: no growth)%s\n", what, before, after,
                    after <= before ? "  ok" : "  MISSES");
    };
    growth("rows after 1 refresh / after 100 more:         ", static_cast<long long>(rowsBefore),
           static_cast<long long>(f.rows()));
    growth("file pages after 1 refresh / after 100 more:   ", static_cast<long long>(pagesBefore),
           static_cast<long long>(f.pages()));
    stores().clear();
    return met ? 0 : 1;
}
