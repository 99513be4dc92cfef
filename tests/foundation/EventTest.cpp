/*
 * Exercises events whose handlers are tied to a target object, and a value holder that raises such
 * an event when it is set. Handlers write into a shared list of strings or add to a number, so the
 * tests can compare the exact calls and their order. The cases cover targets that die, handlers
 * added or disposed of during a raise, and entries that outlive their event.
 */
#include "foundation/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ostrel;

namespace {
// Does not own the list it writes to. Set calls before raising an event bound to onValue, which
// uses the pointer unchecked.
struct Listener : QObject {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void onValue(const int& v) { calls->push_back(name + std::to_string(v)); }
};
} // namespace

TEST(Event, CallsLiveTargetsInOrderAndSkipsDestroyedOnes) {
    std::vector<std::string> calls;
    Event<int> event;
    event.raise(0); // no handlers: nothing happens
    Listener a, c;
    a.calls = c.calls = &calls;
    a.name = "a";
    c.name = "c";
    auto b = std::make_unique<Listener>();
    b->calls = &calls;
    b->name = "b";
    event.addHandler(&a, &Listener::onValue);
    event.addHandler(b.get(), &Listener::onValue);
    event.addHandler(&c, &Listener::onValue);
    event.raise(1);
    // Destroyed without disposing of its handler, so the second raise must pass over the entry by
    // itself.
    b.reset();
    event.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(event.handlerCount(), 3u); // the entry stays until disposed of
}

TEST(Event, RaiseWorksOnTheListAsItWasWhenItBegan) {
    Event<int> event;
    Listener target;
    std::vector<std::string> calls;
    // Declared ahead of the handlers because the lambdas capture them by reference, while their
    // values only arrive when addHandler returns.
    Disposable second, self;
    int selfCalls = 0;
    event.addHandler(&target, [&](Listener&, const int& v) {
        calls.push_back("first" + std::to_string(v));
        second.dispose(); // disposed by an earlier handler: still called in this raise
        // Runs in both raises. The handler added during raise 1 is first heard in raise 2, and the
        // one added during raise 2 is not heard at all, which leaves a single "late2".
        event.addHandler(&target,
                         [&](Listener&, const int& w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = event.addHandler(
        &target, [&](Listener&, const int& v) { calls.push_back("second" + std::to_string(v)); });
    self = event.addHandler(&target, [&](Listener&, const int&) {
        ++selfCalls;
        self.dispose();
    });
    event.raise(1);
    event.raise(2);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "first2", "late2"}));
}

TEST(Event, DisposeIsByEntryAndIdempotent) {
    Event<int> event;
    auto target = std::make_shared<int>(0);
    auto add = [](int& t, const int& v) { t += v; };
    Disposable one = event.addHandler(target, add);
    // Same target and same callable as the first entry. Disposing of one twice must still leave
    // this one, so the sum is 5 and not 0 or 10.
    event.addHandler(target, add);
    one.dispose();
    one.dispose();
    event.raise(5);
    EXPECT_EQ(*target, 5);
    EXPECT_EQ(event.handlerCount(), 1u);
    Disposable orphan;
    {
        // The handle is kept beyond the inner block, so it is disposed of after its event has been
        // destroyed.
        Event<int> gone;
        orphan = gone.addHandler(target, add);
    }
    orphan.dispose(); // its event is gone: nothing to do
}

TEST(Observable, RaisesOldAndNewOnEverySetOnly) {
    Observable<std::string> status("idle");
    Listener target;
    std::vector<std::pair<std::string, std::string>> changes;
    status.didChange.addHandler(&target, [&](Listener&, const auto& change) { changes.push_back(change); });
    EXPECT_TRUE(changes.empty());
    status.set("playing");
    // Setting an equal value still raises, with old and new the same.
    status.set("playing");
    EXPECT_EQ(status.get(), "playing");
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"idle", "playing"},
                                                                         {"playing", "playing"}}));
}
