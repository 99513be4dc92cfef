// Makes the sandbox's media for the named profiles ("test", "full") and exits: 0 once every profile
// is ready, 1 when one cannot be made. The test run makes them first, so that no suite waits for
// ffmpeg while its own timeouts run.
#include "support/SandboxProcess.h"

#include <QCoreApplication>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A media request waits up to two minutes for the media and answers 503 when it is not ready by
// then; an earlier 503 means generation failed.
bool waitForMedia(const ostrel::testing::SandboxProcess& sandbox, const std::string& profile,
                  Clock::time_point deadline) {
    httplib::Client client(sandbox.origin());
    client.set_read_timeout(std::chrono::seconds(180));
    while (Clock::now() < deadline) {
        const Clock::time_point asked = Clock::now();
        const httplib::Result result = client.Get("/media/clips/warm-up/master.m3u8");
        if (result && result->status == 200)
            return true;
        if (result && result->status == 503 && Clock::now() - asked < std::chrono::seconds(110)) {
            std::fprintf(stderr, "make-media: the %s media could not be made\n", profile.c_str());
            return false;
        }
        if (!result)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::fprintf(stderr, "make-media: the %s media was not ready in time\n", profile.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> profiles(argv + 1, argv + argc);
    if (profiles.empty())
        profiles = {"test", "full"};
    // The profile is read from the environment when each sandbox starts; they then make their media
    // side by side.
    std::vector<std::unique_ptr<ostrel::testing::SandboxProcess>> sandboxes;
    for (const std::string& profile : profiles) {
        qputenv("OSTREL_MEDIA_PROFILE", profile.c_str());
        sandboxes.push_back(std::make_unique<ostrel::testing::SandboxProcess>(4));
        if (!sandboxes.back()->ok()) {
            std::fprintf(stderr, "make-media: the sandbox did not start\n");
            return 1;
        }
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(18);
    std::vector<std::future<bool>> waits;
    for (size_t i = 0; i < profiles.size(); ++i)
        waits.push_back(std::async(std::launch::async, waitForMedia, std::cref(*sandboxes[i]),
                                   std::cref(profiles[i]), deadline));
    bool ok = true;
    for (auto& wait : waits)
        ok = wait.get() && ok;
    if (ok)
        std::fprintf(stderr, "make-media: ready\n");
    return ok ? 0 : 1;
}
