#pragma once

#include "foundation/Result.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

namespace ostrel::testing {

/// An answer that arrives on a worker thread, waited for on the test's.
template <typename T> struct PoolAnswer {
    std::mutex mutex;
    std::optional<Result<T>> result;
    int calls = 0;
    Completion<T> handler() {
        return [this](Result<T> r) {
            std::lock_guard lock(mutex);
            ++calls;
            result.emplace(std::move(r));
        };
    }
    Result<T> wait() {
        EXPECT_TRUE(waitUntil([&] {
            std::lock_guard lock(mutex);
            return result.has_value();
        }));
        std::lock_guard lock(mutex);
        return *result;
    }
};

} // namespace ostrel::testing
