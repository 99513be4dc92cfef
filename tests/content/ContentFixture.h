/*
 * Opens a fresh content database for each test and makes the store's asynchronous writes look
 * synchronous: write() hands over a block, waits in runUntil until the completion has filled its
 * result, and returns the value, while main() serves the reads.
 */
#pragma once

#include "store/Waiting.h"

#include "content/model/ContentSchema.h"
#include "store/DataStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel::test {

/// A fresh content store in a temporary folder, with a helper that runs a write and waits for it.
class ContentStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened = DataStore::openFile(dir.filePath("content.sqlite"), contentSchema());
        ASSERT_TRUE(opened.ok()) << opened.error().description();
        store = opened.value();
    }

    template <typename R> R write(std::function<R(Context&)> block) {
        std::optional<Result<R>> out;
        store->write<R>(std::move(block), [&](Result<R> r) { out.emplace(std::move(r)); });
        EXPECT_TRUE(runUntil([&] { return out.has_value(); }));
        EXPECT_TRUE(out->ok()) << out->error().description();
        return std::move(*out).value();
    }
    // Returns a dummy true because the waiting overload needs a value to hand back.
    void write(std::function<void(Context&)> block) {
        write<bool>([&](Context& c) {
            block(c);
            return true;
        });
    }
    Context& main() { return store->mainContext(); }

    template <typename T> static T inserted(Context& c, T record) {
        c.insert(record);
        return record;
    }

    // Declared before store, so the fixture lets go of the store before the folder is deleted.
    QTemporaryDir dir;
    std::shared_ptr<DataStore> store;
};

} // namespace ostrel::test
