#include "support/SandboxProcess.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Every answer of the sandbox is written as its head and then its body. Were the body held back
// until the client acknowledged the head (which a client delays by 40 ms or more), most requests on
// a kept-alive connection would take that long, and every figure measured against the sandbox
// (the app's sign-in checks before a stream above all) would carry it.
TEST(KeptAliveAnswers, ComeWithoutWaitingForTheClientsAcknowledgement) {
    ostrel::testing::SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.ok());
    httplib::Client client(sandbox.origin());
    client.set_keep_alive(true);
    constexpr int kRequests = 20;
    int prompt = 0;
    for (int i = 0; i < kRequests; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto answer = client.Get("/health");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(20))
            ++prompt;
    }
    // Without the fault nearly all come within a few milliseconds; with it, two in five at most.
    EXPECT_GE(prompt, kRequests * 3 / 4);
}

} // namespace
