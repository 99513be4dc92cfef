/*
 * Covers small independent helpers: enums generated from a list of texts, list functions, regular
 * expressions, boxed values, an exception bridge and a guard that switches callbacks off.
 * Destructor counts and lists of heard calls show lifetimes and order where a return value would
 * not.
 */
#include "foundation/Collections.h"
#include "foundation/ExceptionBridge.h"
#include "foundation/LifetimeGuard.h"
#include "foundation/RegularExpression.h"
#include "foundation/TextVocabulary.h"
#include "foundation/ValueBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ostrel;

namespace {
// One list feeds both the declaring and the defining macro, so the cases and their texts cannot
// drift apart.
#define TEST_TIDES(X)                                                                                        \
    X(high, "High Tide")                                                                                     \
    X(low, "Low Tide")                                                                                       \
    X(slack, "")
OSTREL_DECLARE_TEXT_VOCABULARY(Tide, TEST_TIDES, tideFromRaw)
OSTREL_DEFINE_TEXT_VOCABULARY(Tide, TEST_TIDES, tideFromRaw)
} // namespace

TEST(TextVocabulary, EveryCasePrintsAndParsesBackExactly) {
    for (const Tide tide : {Tide::high, Tide::low, Tide::slack})
        EXPECT_EQ(tideFromRaw(rawValue(tide)), tide) << rawValue(tide);
    EXPECT_EQ(rawValue(Tide::low), "Low Tide");
    // Parsing compares the exact text: a change of case, a trailing space or line break, or a mere
    // beginning of the text gives no value.
    for (const char* other : {"low tide", "Low Tide ", "Low", "High Tide\n"})
        EXPECT_FALSE(tideFromRaw(other)) << other;
}

TEST(Collections, SafeIndexDuplicatesAndRemoval) {
    const std::vector<int> three{1, 2, 3};
    // A negative index and one equal to the size both give an empty result, so callers need no
    // range check of their own.
    EXPECT_FALSE(elementAt(three, -1));
    EXPECT_FALSE(elementAt(three, 3));
    EXPECT_EQ(elementAt(three, 2), 3);
    EXPECT_FALSE(elementAt(std::vector<int>{}, 0));
    // The first occurrence is kept and nothing is sorted, which is why 2 stays ahead of 1.
    EXPECT_EQ(removingDuplicates(std::vector<int>{2, 1, 2, 3, 1}), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(removingElements(std::vector<int>{1, 2, 2, 3}, {2}), (std::vector<int>{1, 3}));
    EXPECT_EQ(removingElements(three, {}), three);
    std::vector<int> list{1, 2, 3, 2};
    // Takes out a single match, so the second 2 remains, whereas removingElements above drops
    // both.
    removeFirst(list, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2}));
    appendIfPresent(list, std::optional<int>());
    appendIfPresent(list, std::optional<int>(7));
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2, 7}));
}

TEST(RegularExpression, EmailWithSpecialAndAdvertisingId) {
    // The whole text has to match, so trailing words fail. The last domain part may have six
    // letters but not seven. Double dots and spaces pass inside quotes, and outside them a
    // backslash may escape a space but not an x.
    struct Case {
        const char* text;
        bool matches;
    } emails[] = {
        {"ann@example.com", true},    {"a..b@example.com", false},      {".ann@example.com", false},
        {"ann.@example.com", false},  {"\"a b..c\"@example.com", true}, {"ann@example.abcdefg", false},
        {"ann@example.abcdef", true}, {"ann@-example.com", false},      {"ann@example.com and more", false},
        {"a\\ nn@example.com", true}, {"a\\xnn@example.com", false},    {"ann+tag@sub.example.io", true},
    };
    for (const auto& c : emails)
        EXPECT_EQ(matches(RegularExpression::EmailWithSpecial, c.text), c.matches) << c.text;
    EXPECT_TRUE(matches(RegularExpression::AdvertisingId, "abc_ANV_123"));
    // The marker needs at least one character on each side and is case-sensitive.
    for (const char* no : {"_ANV_123", "abc_ANV_", "abc_anv_123"})
        EXPECT_FALSE(matches(RegularExpression::AdvertisingId, no)) << no;
    // The lengths pin the patterns, so a character lost or added while editing one shows up here.
    EXPECT_EQ(rawValue(RegularExpression::Email).size(), 57);
    EXPECT_EQ(rawValue(RegularExpression::EmailWithSpecial).size(), 117);
    EXPECT_EQ(regularExpressionFromRawValue(".+_ANV_.+"), RegularExpression::AdvertisingId);
    EXPECT_FALSE(regularExpressionFromRawValue(".+_anv_.+"));
    // The backslash goes together with the character it escapes, which is why the space, quote and
    // @ vanish as well. The pair \x is not a recognised escape and stays.
    EXPECT_EQ(removingEscapeSequences("a\\ b\\\\c\\\"d\\@e\\x"), "abcde\\x");
}

TEST(ValueBox, HoldsItsOwnCopyAndIsDestroyedOnce) {
    // Declaring the copy constructor and destructor leaves the type without a move constructor, so
    // each object made on the way into a box is a copy that counts when destroyed.
    struct Counted {
        int* destroyed;
        std::string name;
        Counted(int* d, std::string n)
            : destroyed(d)
            , name(std::move(n)) {}
        Counted(const Counted& o) = default;
        ~Counted() { ++*destroyed; }
    };
    int destroyed = 0;
    {
        Counted original(&destroyed, "WKOS");
        auto a = box(original);
        auto b = box(original);
        original.name = "changed";
        EXPECT_EQ(a->value().name, "WKOS");
        // Compares the two pointers: boxing the same value twice gives two separate boxes.
        EXPECT_NE(a, b);
        // Read only after boxing, so that temporaries destroyed along the way do not enter the
        // comparison. From here on, only the release of the last owner may add one.
        const int before = destroyed;
        auto copy = a;
        a.reset();
        EXPECT_EQ(destroyed, before);
        copy.reset();
        EXPECT_EQ(destroyed, before + 1);
    }
}

TEST(ExceptionBridge, FinallyRunsOnceAndOnlyExceptionsAreCaught) {
    int finallyRuns = 0;
    std::string caught;
    // Without a handler the exception is swallowed, yet the final step still runs.
    tryRun([] { throwString("Boom"); }, nullptr, [&] { ++finallyRuns; });
    tryRun([] { throw std::runtime_error("bad"); }, [&](const std::exception& e) { caught = e.what(); },
           [&] { ++finallyRuns; });
    // All three steps may be absent, and then nothing happens.
    tryRun(nullptr, nullptr, nullptr);
    // An int is not a std::exception, so it passes the handler by and reaches the caller, after
    // the final step has run.
    EXPECT_THROW(
        tryRun([] { throw 42; }, [&](const std::exception&) { caught = "wrong"; }, [&] { ++finallyRuns; }),
        int);
    // An exception thrown by the handler itself also reaches the caller, and the final step runs
    // here too.
    EXPECT_THROW(
        tryRun([] { throwString("x"); }, [](const std::exception&) { throw 7; }, [&] { ++finallyRuns; }),
        int);
    // One run each for "Boom", "bad", 42 and "x". The call with no steps adds none.
    EXPECT_EQ(finallyRuns, 4);
    EXPECT_EQ(caught, "bad");

    try {
        // A raised string serves as both the name and the reason.
        throwString("T");
    } catch (const RaisedException& e) {
        EXPECT_EQ(e.name(), "T");
        EXPECT_EQ(e.reason(), "T");
    }

    // Filled in beforehand to show that a successful call leaves the caller's error untouched.
    PlatformError error{"earlier", 9, {}, ""};
    EXPECT_TRUE(catchError([] {}, &error));
    EXPECT_EQ(error.domain, "earlier");
    EXPECT_FALSE(catchError([] { throwException(RaisedException("N", "R", {{"k", "v"}})); }, &error));
    EXPECT_EQ(error.domain, "N");
    EXPECT_EQ(error.code, 0);
    // The exception's own entries are kept and joined by its reason as the description and its
    // name as the underlying error.
    EXPECT_EQ(error.userInfo, (std::map<std::string, std::string>{
                                  {"k", "v"}, {"NSLocalizedDescription", "R"}, {"NSUnderlyingError", "N"}}));
    // Without a reason there is no description entry. The R from the previous failure must not
    // linger, so the user info is replaced and not added to.
    EXPECT_FALSE(catchError([] { throwException(RaisedException("N")); }, &error));
    EXPECT_EQ(error.userInfo.count("NSLocalizedDescription"), 0u);
    EXPECT_THROW(catchError([] { throw 3; }, &error), int);
}

TEST(LifetimeGuard, BoundCallbacksEndWithTheGuardOrWhenSuperseded) {
    std::vector<std::string> heard;
    std::function<void(std::string)> early, late;
    // The guard lives only inside this immediately called lambda, while both callbacks and the
    // token outlive it. The token does not keep the guard alive.
    LifetimeGuard::Token token = [&] {
        auto guard = std::make_unique<LifetimeGuard>();
        early = guard->bind([&](std::string s) { heard.push_back("early " + s); });
        early("a");
        // Cuts off what was bound so far but leaves the guard usable, so late, bound afterwards,
        // still runs.
        guard->supersede(); // a newer request replaced the one `early` answers
        early("b");
        late = guard->bind([&](std::string s) { heard.push_back("late " + s); });
        late("c");
        return guard->token();
    }();
    // The guard has gone with its holder: nothing bound to it runs, whoever still holds it.
    late("d");
    EXPECT_FALSE(token.alive());
    EXPECT_EQ(heard, (std::vector<std::string>{"early a", "late c"}));
}

TEST(LifetimeGuard, MoveOnlyArgumentsPassThrough) {
    LifetimeGuard guard;
    int got = 0;
    // A unique_ptr cannot be copied, so the wrapper has to move its argument on to the callable.
    auto take = guard.bind([&](std::unique_ptr<int> value) { got = *value; });
    take(std::make_unique<int>(7));
    EXPECT_EQ(got, 7);
}
