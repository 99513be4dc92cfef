#include "platform/FreedMemory.h"
#include "support/Wait.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace ostrel {
namespace {

qint64 residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

TEST(FreedMemory, WhatAFinishedThreadFreedBetweenLiveBlocksIsGivenBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator is its own";
#endif
    constexpr int kBlocks = 16 * 1024;
    constexpr size_t kBlockBytes = 4096;
    constexpr int kKeepEvery = 16;
    // As a player's streaming threads leave their arena: many buffers freed, with a few blocks
    // still in use among them, so that the arena cannot shrink by itself.
    std::vector<std::unique_ptr<char[]>> kept;
    std::thread([&] {
        std::vector<std::unique_ptr<char[]>> buffers;
        for (int i = 0; i < kBlocks; ++i) {
            buffers.emplace_back(new char[kBlockBytes]);
            std::memset(buffers.back().get(), 1, kBlockBytes);
            if (i % kKeepEvery == 0)
                kept.push_back(std::move(buffers.back()));
        }
    }).join();
    const qint64 before = residentBytes();
    ASSERT_GT(before, 0);

    returnFreedMemorySoon();
    returnFreedMemorySoon(); // shares the first one's return

    const qint64 freed = static_cast<qint64>(kBlocks) * static_cast<qint64>(kBlockBytes);
    EXPECT_TRUE(testing::waitUntil([&] { return residentBytes() < before - freed / 2; }))
        << "resident before " << before << ", now " << residentBytes();
}

} // namespace
} // namespace ostrel
