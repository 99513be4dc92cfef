/*
 * Builds a disk cache of synthetic media by running ffmpeg once per asset and rendition, and tells
 * callers when it can be used. prepare() either accepts a finished cache or starts a background
 * thread on generate(), which writes captions, shares the encodes among a small pool and puts down
 * a marker file last. waitReady() blocks on the condition variable until that thread reports
 * success or failure. The state flags are guarded by m_mutex, while the profile and folder path
 * stay fixed after construction, so workers read them without a lock.
 */
#include "media/MediaLibrary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

extern char** environ;

namespace sandbox::media {
namespace fs = std::filesystem;

namespace {

// Bump when the encoding or layout changes, so that old caches are not reused.
constexpr const char* kCacheVersion = "v3";

std::string fontFile() {
    for (const char* f : {"/usr/share/fonts/opentype/inter/Inter-Bold.otf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
        if (fs::exists(f))
            return f;
    return {};
}

// Starts the program directly, without a shell, so quotes and percent signs in an argument reach
// it unchanged. Blocks until the child ends and returns its exit code, or -1 when it could not be
// started or was ended by a signal.
int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // These pointers refer to the strings in args, which must stay unchanged until the child has
    // been spawned.
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whole seconds only: 3725 gives 01:02:05.000.
std::string vttTime(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.000", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace

// The folder name is built from m_profile because profile has already been moved from; this relies
// on m_profile being declared before m_dir. Only the profile's name and the cache version tell
// caches apart, so changed asset lengths or labels under the same name need a new version.
MediaLibrary::MediaLibrary(MediaProfile profile, fs::path cacheRoot)
    : m_profile(std::move(profile))
    , m_dir(cacheRoot / ("media-" + m_profile.name + "-" + kCacheVersion)) {}

// The worker uses this object, so destruction waits for a running generation to finish.
MediaLibrary::~MediaLibrary() {
    if (m_worker.joinable())
        m_worker.join();
}

void MediaLibrary::prepare() {
    std::lock_guard lock(m_mutex);
    if (m_started)
        return;
    // Stays set after a failure too, so one object makes a single attempt.
    m_started = true;
    if (fs::exists(m_dir / "ready")) {
        m_ready = true;
        return;
    }
    m_worker = std::thread([this] { generate(); });
}

bool MediaLibrary::ready() const {
    std::lock_guard lock(m_mutex);
    return m_ready;
}

bool MediaLibrary::waitReady(int seconds) {
    // Must come before the lock below, since prepare() takes the same non-recursive mutex.
    prepare();
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_ready || m_failed; });
    return m_ready;
}

bool MediaLibrary::failed() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

fs::path MediaLibrary::renditionDir(const std::string& asset, const std::string& rendition) const {
    return m_dir / asset / rendition;
}

fs::path MediaLibrary::captionDir(const std::string& asset) const {
    return m_dir / asset / "captions";
}

void MediaLibrary::generate() {
    // Sandboxes sharing a data folder generate one at a time; the later one finds the cache.
    std::error_code ec;
    fs::create_directories(m_dir.parent_path(), ec);
    // The lock file sits beside the cache folder because that folder is deleted further down.
    // O_CLOEXEC keeps the ffmpeg children from inheriting the descriptor, which would hold the
    // lock open.
    const int lock = ::open((m_dir.string() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    struct Unlock {
        int fd;
        ~Unlock() {
            if (fd >= 0)
                ::close(fd);
        }
    } unlock{lock};
    // Looked up again because another process may have finished the cache while this one waited
    // for the lock.
    if (fs::exists(m_dir / "ready")) {
        {
            std::lock_guard guard(m_mutex);
            m_ready = true;
        }
        m_changed.notify_all();
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    // Without the marker, whatever is here comes from an incomplete run, so encoding starts from
    // an empty folder.
    fs::remove_all(m_dir, ec);
    fs::create_directories(m_dir, ec);

    std::vector<std::pair<const Asset*, const Rendition*>> jobs;
    std::vector<const Asset*> assets;
    assets.reserve(m_profile.episodes.size() + m_profile.ads.size() + 1);
    for (const auto& a : m_profile.episodes)
        assets.push_back(&a);
    for (const auto& a : m_profile.ads)
        assets.push_back(&a);
    assets.push_back(&m_profile.live);
    for (const Asset* a : assets) {
        writeCaptions(*a);
        for (const auto& r : m_profile.renditions)
            jobs.emplace_back(a, &r);
    }

    std::fprintf(stderr, "media: generating %zu renditions (%s profile) in %s\n", jobs.size(),
                 m_profile.name.c_str(), m_dir.c_str());
    std::atomic<size_t> next{0}, done{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // The atomic increment hands each index to exactly one thread. A failed encode does not
        // stop the others; it only clears ok for the final result.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            if (!encode(*jobs[i].first, *jobs[i].second))
                ok = false;
            const size_t finished = ++done;
            std::fprintf(stderr, "media: [%3zu%%] %s %s\n", finished * 100 / jobs.size(),
                         jobs[i].first->id.c_str(), jobs[i].second->name.c_str());
        }
    };
    constexpr int kWorkers = 4;
    std::vector<std::thread> pool;
    pool.reserve(kWorkers);
    for (int i = 0; i < kWorkers; ++i)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();

    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    // Written only after all threads have joined and every encode succeeded, since its presence
    // alone makes later runs trust the folder.
    if (ok)
        std::ofstream(m_dir / "ready") << took << "\n";
    std::fprintf(stderr, "media: %s in %.1f s\n", ok ? "ready" : "generation FAILED", took / 1000.0);
    {
        std::lock_guard lock(m_mutex);
        m_ready = ok;
        m_failed = !ok;
    }
    m_changed.notify_all();
}

bool MediaLibrary::encode(const Asset& asset, const Rendition& r) const {
    const fs::path dir = renditionDir(asset.id, r.name);
    fs::create_directories(dir);
    // Scales with the picture but stays readable: a height of 360 gives 25, while 90 would give 6
    // and is raised to 8.
    const int fontSize = std::max(8, r.height / 14);
    std::string draw = "drawtext=fontfile='" + fontFile() + "':fontsize=" + std::to_string(fontSize) +
                       ":fontcolor=white:box=1:boxcolor=black@0.6:x=(w-tw)/2:y=h-th-" +
                       std::to_string(fontSize / 2) + ":text='" + asset.label + "  %{pts\\:hms}'";
    const std::string seconds = std::to_string(asset.seconds);
    // Frames per segment. Used as both the longest and shortest keyframe distance, with scene-cut
    // keyframes turned off, it puts a keyframe at each segment start, where the HLS muxer can cut.
    const std::string gop = std::to_string(m_profile.frameRate * m_profile.segmentSeconds);
    const std::vector<std::string> args = {
        "ffmpeg",
        "-hide_banner",
        "-loglevel",
        "error",
        "-nostdin",
        "-y",
        "-f",
        "lavfi",
        "-i",
        "testsrc2=size=" + std::to_string(r.width) + "x" + std::to_string(r.height) +
            ":rate=" + std::to_string(m_profile.frameRate) + ":duration=" + seconds,
        "-f",
        "lavfi",
        "-i",
        "sine=frequency=" + std::to_string(asset.toneHz) + ":sample_rate=48000:duration=" + seconds,
        "-vf",
        draw,
        "-c:v",
        "libx264",
        "-preset",
        "ultrafast",
        "-profile:v",
        "baseline",
        "-pix_fmt",
        "yuv420p",
        "-g",
        gop,
        "-keyint_min",
        gop,
        "-sc_threshold",
        "0",
        "-b:v",
        std::to_string(r.videoKbps) + "k",
        "-maxrate",
        std::to_string(r.videoKbps) + "k",
        "-bufsize",
        std::to_string(r.videoKbps * 2) + "k",
        "-c:a",
        "aac",
        "-b:a",
        "64k",
        "-ac",
        "2",
        "-threads",
        "2",
        "-f",
        "hls",
        "-hls_time",
        std::to_string(m_profile.segmentSeconds),
        "-hls_playlist_type",
        "vod",
        "-hls_segment_filename",
        (dir / "s%03d.ts").string(),
        (dir / "index.m3u8").string()};
    return run(args) == 0 && fs::exists(dir / "s000.ts");
}

// One WebVTT file per segment, each holding the cues that overlap it. Cue times are content
// time; the stream playlists map them with X-TIMESTAMP-MAP.
void MediaLibrary::writeCaptions(const Asset& asset) const {
    const fs::path dir = captionDir(asset.id);
    fs::create_directories(dir);
    const int seg = m_profile.segmentSeconds;
    const int cueEvery = 2, cueLength = 2;
    for (int i = 0; i < m_profile.segmentCount(asset); ++i) {
        std::ofstream out(dir / ("c" +
                                 std::string(i < 10    ? "00"
                                             : i < 100 ? "0"
                                                       : "") +
                                 std::to_string(i) + ".vtt"));
        out << "WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:126000,LOCAL:00:00:00.000\n\n";
        // The header-only file stays, so an asset without captions still has one file per segment.
        if (!asset.captions)
            continue;
        for (int start = 0; start < asset.seconds; start += cueEvery) {
            const int end = std::min(start + cueLength, asset.seconds);
            // Skips cues that merely touch the segment's edge. With 5-second segments, the cue
            // from 4 to 6 lands in both c000 and c001, while the one from 8 to 10 is left out of
            // c002.
            if (end <= i * seg || start >= (i + 1) * seg)
                continue;
            out << vttTime(start) << " --> " << vttTime(end) << "\n"
                << asset.label << " caption " << vttTime(start).substr(3, 5) << "\n\n";
        }
    }
}

} // namespace sandbox::media
