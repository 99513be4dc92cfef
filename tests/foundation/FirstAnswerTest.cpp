/*
 * Tests wrappers that let a single call through to a callable and ignore later ones. The answered
 * state is shared by copies of a wrapper, and by the success and failure halves of a pair, so
 * whichever is called first settles it for the rest. Answering also releases what the callables
 * captured, which the tests watch through weak pointers. The last test joins several callers into
 * one function that passes the first answer on to each.
 */
#include "foundation/FirstAnswer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ostrel;

TEST(FirstAnswer, OnlyTheFirstCallRunsAcrossCopiesAndReentry) {
    std::vector<int> heard;
    // Captured by reference while still empty, because the wrapper it will hold does not exist
    // until the callable has been wrapped.
    std::function<void(int)> again;
    auto answer = firstAnswer([&](int value) {
        heard.push_back(value);
        again(value + 10); // a provider calling back from inside the answer
    });
    again = answer;
    auto copy = answer;
    EXPECT_FALSE(copy.answered());
    // Records 1 and then re-enters through again with 11. That call must be dropped, so the
    // wrapper has to count as answered before the callable runs, or the calls would recurse
    // without end.
    copy(1);
    answer(2);
    copy(3);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_TRUE(answer.answered());
}

TEST(FirstAnswer, TheCallableIsLetGoOnceAnswered) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    // The move leaves the callable as the sole owner, so the weak pointer expires exactly when the
    // callable is destroyed.
    auto answer = firstAnswer([captured = std::move(captured)](const std::string&) { ++*captured; });
    ASSERT_FALSE(watch.expired());
    answer("first");
    EXPECT_TRUE(watch.expired()); // though the wrapper is still held
    answer("second");
}

TEST(FirstAnswer, AnEmptyFunctionTakesTheAnswer) {
    // Calling an empty std::function throws std::bad_function_call, so the wrapper has to note the
    // answer without making the call.
    auto answer = firstAnswer(std::function<void(int)>());
    answer(1);
    EXPECT_TRUE(answer.answered());
}

TEST(FirstAnswer, ASuccessAndAFailureShareOneAnswer) {
    // Success is called with 7 and failure with "gone", so heard names both the callable that ran
    // and its value.
    struct Case {
        const char* name;
        std::vector<std::string> calls;
        std::string heard;
    } cases[] = {
        {"success first", {"success", "failure", "success"}, "success:7"},
        {"failure first", {"failure", "success", "failure"}, "failure:gone"},
        {"success only, twice", {"success", "success"}, "success:7"},
        {"neither", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string heard;
        // Once moved from below, this local holds nothing and only the callables keep the number
        // alive.
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> watch = held;
        auto [success, failure] = firstAnswerOf(
            [&heard, held](int value) { heard += "success:" + std::to_string(value); },
            [&heard, held = std::move(held)](const std::string& why) { heard += "failure:" + why; });
        for (const std::string& call : c.calls) {
            if (call == "success")
                success(7);
            else
                failure("gone");
        }
        EXPECT_EQ(heard, c.heard);
        // With no calls the pair stays unanswered and the captured number stays alive.
        EXPECT_EQ(success.answered(), !c.calls.empty());
        EXPECT_EQ(failure.answered(), success.answered());
        // Both callables go with the first answer, not only the one that ran.
        EXPECT_EQ(watch.expired(), !c.calls.empty());
    }
}

TEST(FirstAnswer, BothCallersHearTheFirstAnswerEachOnce) {
    std::vector<std::string> heard;
    std::function<void(const std::string&)> first = [&](const std::string& a) {
        heard.push_back("first " + a);
    };
    std::function<void(const std::string&)> then = [&](const std::string& a) {
        heard.push_back("then " + a);
    };
    // The pair counts as one answer: "yes" reaches both in argument order, then "no" reaches
    // neither.
    std::function<void(const std::string&)> both = answerBoth(first, then);
    both("yes");
    both("no");
    EXPECT_EQ(heard, (std::vector<std::string>{"first yes", "then yes"}));

    // A third caller joining while the first two wait hears the same answer; an empty one is skipped.
    heard.clear();
    std::function<void(const std::string&)> waiting = answerBoth(first, then);
    // The joined function becomes the first half of a new pair, so earlier callers still hear
    // before later ones.
    waiting = answerBoth(waiting, [&](const std::string& a) { heard.push_back("third " + a); });
    waiting = answerBoth(waiting, std::function<void(const std::string&)>());
    waiting("late");
    waiting("later");
    EXPECT_EQ(heard, (std::vector<std::string>{"first late", "then late", "third late"}));
}
