// What masking costs every log line, and what a whole line costs with one sink. The project holds
// logging to no floor of its own: the figures are printed for what they tell.
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "support/Floors.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kPlainLine =
    "ConnectionService connection type changed from wifi to none after 3 reports in the "
    "last minute; the banner shows and downloads pause until the link is back";
// Holds a key in the query and again after a line break, beside a signature and an escaped email
// address, so masking meets several kinds of value in one call; the plain line has none of these.
const std::string kRequestLine =
    "GET https://content.example/v1/shows?filter[active]=1&page[size]=50&api_key=K123"
    "&sig=abcdef&email=a%40b.c\napi_key: K123\nAccept: application/vnd.api+json";

void maskPlainLine(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ostrel::mask::text(kPlainLine));
}
BENCHMARK(maskPlainLine);

void maskRequestLine(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ostrel::mask::text(kRequestLine));
}
BENCHMARK(maskRequestLine);

// Adds up the sizes of the lines and does no I/O, so the sink itself adds next to nothing to the
// time of a logged line.
struct NullSink : ostrel::LogSink {
    size_t bytes = 0;
    void write(ostrel::LogLevel, const std::string& line) override { bytes += line.size(); }
};

void logOneLine(benchmark::State& state) {
    NullSink sink;
    ostrel::Log::addSink(&sink);
    for (auto _ : state)
        LOG_INFO(kRequestLine);
    // The log was given a pointer to a local object, which has to be taken out before this
    // function returns.
    ostrel::Log::removeSink(&sink);
    benchmark::DoNotOptimize(sink.bytes);
}
BENCHMARK(logOneLine);

void filteredDebugLine(benchmark::State& state) {
    ostrel::Log::setFilter(ostrel::LogLevelFilter::info);
    for (auto _ : state)
        LOG_DEBUG(kRequestLine + kPlainLine);
    // The filter is shared by the process, so it is opened up again for whatever logs after this
    // benchmark.
    ostrel::Log::setFilter(ostrel::LogLevelFilter::verbose);
}
BENCHMARK(filteredDebugLine);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    std::printf("\n");
    // Times come in seconds: 0.000002 times 1e6 prints as 2 us, and the filtered line below uses
    // 1e9 for nanoseconds.
    bench::Floors::informative("masking a plain line:", times.seconds("maskPlainLine") * 1e6, "us");
    bench::Floors::informative("masking a request with its keys:", times.seconds("maskRequestLine") * 1e6,
                               "us");
    bench::Floors::informative("one line logged, masked, to one sink:", times.seconds("logOneLine") * 1e6,
                               "us");
    bench::Floors::informative("a debug line filtered out:", times.seconds("filteredDebugLine") * 1e9, "ns");
    return 0;
}
