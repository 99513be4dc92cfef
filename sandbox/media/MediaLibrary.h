#pragma once

#include "media/MediaProfile.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace sandbox::media {

/// The encoded media on disk. Generated once with ffmpeg into the data folder and reused on
/// later runs; generation runs in the background, and requests wait for it.
class MediaLibrary {
public:
    MediaLibrary(MediaProfile profile, std::filesystem::path cacheRoot);
    ~MediaLibrary();

    /// Starts generation, once, unless a finished cache is found. Sandboxes that never serve media
    /// (most test runs) never generate it.
    void prepare();
    bool ready() const;
    /// Prepares, then waits up to `seconds` for the media; false when it is not ready (or failed) by then.
    bool waitReady(int seconds);
    bool failed() const;

    const MediaProfile& profile() const { return m_profile; }
    /// The folder of one asset in one rendition ("ep0", "hi"): segments s000.ts...
    std::filesystem::path renditionDir(const std::string& asset, const std::string& rendition) const;
    /// The folder of one asset's caption segments c000.vtt...
    std::filesystem::path captionDir(const std::string& asset) const;

private:
    void generate();
    bool encode(const Asset& asset, const Rendition& rendition) const;
    void writeCaptions(const Asset& asset) const;

    MediaProfile m_profile;
    std::filesystem::path m_dir;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ready = false;
    bool m_failed = false;
    bool m_started = false;
    std::thread m_worker;
};

} // namespace sandbox::media
