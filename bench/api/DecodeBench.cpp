// Decoding a page of videos with its included images and shows, against the bare JSON parse
// of the same bytes. The decode should cost at most twice the parse and grow linearly: from 250
// to 4,000 videos it may grow by at most half again as much as the parse of the same bytes does,
// which meets the larger page's cache misses too.

#include "api/JsonApiParser.h"
#include "support/Floors.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using ostrel::Json;

// A braced list whose elements are all pairs starting with a string becomes a JSON object, and
// other lists become arrays. The double braces around "self" are therefore what make "links" an
// object rather than a two-element array.
Json relationship(const std::string& type, const std::string& id) {
    return {{"links", {{"self", "/content/" + type + "/" + id}}}, {"data", {{"type", type}, {"id", id}}}};
}

// Builds the whole page in memory and returns its text. `included` gets one image per video and
// then the shows, which the videos share, so 250 videos come with 250 images and 12 shows, and
// 4,000 with 4,000 images and 200 shows. The same count gives the same bytes, which lets the two
// benchmarks be compared.
QByteArray page(int videos) {
    Json data = Json::array(), included = Json::array();
    // Integer division gives 0 below 20 videos, and the floor of 1 keeps the remainder taken by
    // `shows` from dividing by zero.
    const int shows = std::max(1, videos / 20);
    for (int i = 0; i < videos; ++i) {
        const std::string id = "video-" + std::to_string(i);
        const std::string show = "show-" + std::to_string(i % shows);
        Json attributes = {
            {"internalId", 10'000 + i},
            {"guid", "guid-" + std::to_string(i)},
            {"mediaId", "media-" + std::to_string(i)},
            {"description", "An episode in which the harbour town waits for a storm that never comes."},
            {"runTime", "2640"},
            {"entitlement", "auth"},
            {"externalAdId", nullptr},
            {"showNavigation", true},
            {"vChipRating", "TV-14"},
            {"mediaUrl", "http://127.0.0.1/media/vod/guid/master.m3u8"},
            {"embedUrl", nullptr},
            {"permalink", "http://127.0.0.1/shows/harbour/" + id},
            {"updated", "2026-12-01T10:00:00+00:00"},
            {"seasonNumber", "3"},
            {"episodeNumber", std::to_string(i % 22 + 1)},
            {"type", "Full Episode"},
            {"title", "The Long Wait, part " + std::to_string(i)},
            {"dayPart", "primetime"},
            {"genre", "Drama"},
            {"available", "2026-11-01T00:00:00+00:00"},
            {"expiration", "2027-11-01T00:00:00+00:00"},
            {"airdate", "2026-11-01T20:00:00-05:00"},
            {"categories", {"Drama", "Mystery"}},
            {"ostrelAuthWindow", Json::array()},
            {"tveAuthWindow",
             {{{"label", "tve"},
               {"type", "auth"},
               {"start", "2026-11-01T00:00:00+00:00"},
               {"end", "2027-11-01T00:00:00+00:00"}}}}};
        // The ids named here must match those in `included`: the image's is "image-" before the
        // video's id, and the show's number, being `i % shows`, stays within the range that the
        // loop over the shows writes out.
        data.push_back(
            {{"id", id},
             {"type", "videos"},
             {"attributes", attributes},
             {"relationships",
              {{"image", relationship("images", "image-" + id)}, {"show", relationship("shows", show)}}}});
        // All nine derivatives, as the server sends them.
        Json derivatives = Json::object();
        for (ostrel::Derivative d : ostrel::allDerivatives()) {
            const std::string raw(ostrel::rawValue(d));
            // Each dot in the raw value opens a nested object, so a value "a.b" would end as
            // derivatives["a"]["b"]["uri"]. Indexing with a missing key inserts a null, which
            // becomes an object at the next index. `at` returns to the root for each derivative,
            // so those with a common first part share a branch.
            Json* at = &derivatives;
            std::size_t start = 0;
            // The loop has no condition because the last part, which has no dot after it, must
            // still be indexed before the break. There `dot` is npos, and `substr` cuts the huge
            // count down to what remains.
            for (std::size_t dot = raw.find('.');; dot = raw.find('.', start)) {
                at = &(*at)[raw.substr(start, dot - start)];
                if (dot == std::string::npos)
                    break;
                start = dot + 1;
            }
            (*at)["uri"] = "http://127.0.0.1/content/artwork/image-" + id + "/" + raw + ".jpg";
        }
        included.push_back({{"id", "image-" + id},
                            {"type", "images"},
                            {"attributes",
                             {{"internalId", i},
                              {"displayName", "still"},
                              {"altText", nullptr},
                              {"caption", nullptr},
                              {"copyright", nullptr},
                              {"credit", nullptr},
                              {"keywords", nullptr},
                              {"path", "/art/" + id},
                              {"derivatives", derivatives}}}});
    }
    for (int s = 0; s < shows; ++s)
        included.push_back({{"id", "show-" + std::to_string(s)},
                            {"type", "shows"},
                            {"attributes",
                             {{"internalId", s},
                              {"urlAlias", "show-" + std::to_string(s)},
                              {"shortTitle", "Harbour"},
                              {"description", "A town by the sea."},
                              {"frontends", {"tv"}}}}});
    Json document = {{"data", data},
                     {"included", included},
                     {"links", {{"next", "/content/videos?page[number]=2"}}},
                     {"meta", {{"count", videos * 2}, {"version", "4.0.0"}}}};
    return QByteArray::fromStdString(document.dump());
}

void BareParse(benchmark::State& state) {
    // The page is made before the timed loop, so building and dumping it is not part of the
    // figure.
    const QByteArray bytes = page(int(state.range(0)));
    for (auto _ : state) {
        auto parsed = ostrel::json::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        // Without a visible use of the result the optimiser could drop the work being timed.
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

void DecodeVideoPage(benchmark::State& state) {
    const QByteArray bytes = page(int(state.range(0)));
    for (auto _ : state) {
        // A new parser in each pass keeps one pass from reusing what an earlier one decoded, and
        // its construction from the bytes counts towards the decode's time.
        auto parser = ostrel::JsonApiParser::parse(bytes);
        auto videos = parser->parseVideos();
        auto images = parser->parseIncludedImages();
        auto shows = parser->parseIncludedShows();
        auto next = parser->parseNextLink();
        // A decode that dropped videos would look faster, so their number is compared with the
        // number asked for. Images, shows and the next link are only checked for being there.
        if (!videos || videos->size() != std::size_t(state.range(0)) || !images || !shows || !next)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(videos);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

// The first and last sizes also serve as the two ends of the growth figure, 16 times apart, so
// they must stay the smallest and the largest.
constexpr int kSizes[] = {250, 1000, 4000};

BENCHMARK(BareParse)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeVideoPage)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMillisecond);

// This must equal the name the benchmark library gives the run, the registered function's name, a
// slash and the argument, as in "BareParse/250". Renaming the function means changing the text
// here too.
std::string parseOf(int videos) {
    return "BareParse/" + std::to_string(videos);
}
std::string decodeOf(int videos) {
    return "DecodeVideoPage/" + std::to_string(videos);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter times;
    // The ratios below are read from `times`, which this run fills, so it has to come first.
    benchmark::RunSpecifiedBenchmarks(&times);
    bench::Floors floors;
    std::printf("\n");
    for (int videos : kSizes) {
        const std::string what = "decoding / parsing a page of " + std::to_string(videos) + " videos:";
        // The base comes first in `ratio`: a parse of 10 ms and a decode of 18 ms give 1.8, which
        // is within the 2 allowed.
        floors.atMost(what.c_str(), times.ratio(parseOf(videos), decodeOf(videos)), 2);
    }
    const int small = kSizes[0], large = kSizes[2];
    std::printf("(from %d to %d videos: decoding grew %.2f x, parsing %.2f x)\n", small, large,
                times.ratio(decodeOf(small), decodeOf(large)), times.ratio(parseOf(small), parseOf(large)));
    // Dividing the two growths cancels what the larger page costs both: if decoding grew 20 times
    // and parsing 16 times, the figure is 1.25 and meets 1.5.
    floors.atMost("decoding's growth / parsing's, 250 to 4000 videos:",
                  times.ratio(decodeOf(small), decodeOf(large)) / times.ratio(parseOf(small), parseOf(large)),
                  1.5);
    return floors.met() ? 0 : 1;
}
