// The provider sign-in's content state: the provider list's load, on fake actions.

#include "SignInController.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

/// Actions whose provider list answers when the test says.
struct PendingList {
    // Completions wait here in the order the list was asked for, and answer() hands out the oldest
    // first.
    std::vector<ProviderDirectory::Completion> waiting;

    // The action captures this, so a PendingList must outlive the controller that holds its
    // actions and must stay at the same address. Only getProviders is set.
    SignInActions actions() {
        SignInActions a;
        a.getProviders = [this](ProviderDirectory::Completion done) { waiting.push_back(std::move(done)); };
        return a;
    }
    void answer(std::optional<std::vector<ProviderRecord>> list) {
        ASSERT_FALSE(waiting.empty());
        // The completion leaves the queue before it is called, so a callback that asks for the
        // list again can append without disturbing this one.
        auto done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(std::move(list), std::nullopt);
    }
};

ProviderRecord provider(const char* id) {
    ProviderRecord p;
    p.id = id;
    p.name = id;
    p.tier = 1;
    return p;
}

TEST(SignInListState, TheListsLoadIsTheFlowsContentState) {
    struct Case {
        const char* name;
        std::optional<std::vector<ProviderRecord>> list;
        ContentState::Value settled;
    };
    for (const Case& c : {Case{"a list", std::vector{provider("lumencable")}, ContentState::Ready},
                          Case{"no list", std::nullopt, ContentState::Failed},
                          // An empty list offers no way in: it fails as a missing one does.
                          Case{"an empty list", std::vector<ProviderRecord>{}, ContentState::Failed}}) {
        SCOPED_TRACE(c.name);
        PendingList list;
        SignInController flow(list.actions(), nullptr, [](SignInController::Outcome) {});
        QSignalSpy changes(&flow, &SignInController::stateChanged);
        flow.start();
        EXPECT_EQ(flow.state(), ContentState::Loading);
        list.answer(c.list);
        EXPECT_EQ(flow.state(), c.settled);
        // The spy is attached before start(), so start and answer together must give exactly one
        // change, whichever way the list settles.
        EXPECT_EQ(changes.count(), 1);
    }
}

TEST(SignInListState, ARetryLoadsAFailedListAgainAndKeepsAShownOne) {
    PendingList list;
    SignInController flow(list.actions(), nullptr, [](SignInController::Outcome) {});
    flow.start();
    list.answer(std::nullopt);
    ASSERT_EQ(flow.state(), ContentState::Failed);
    flow.retry();
    EXPECT_EQ(flow.state(), ContentState::Loading);
    // This answers the request made by retry(); the first one left the queue with the failed
    // answer.
    list.answer(std::vector{provider("lumencable")});
    ASSERT_EQ(flow.state(), ContentState::Ready);
    EXPECT_EQ(flow.step(), SignInController::Step::Picker);
    // Nothing answers this retry, so the next line sees the state while the request is still open.
    flow.retry();
    EXPECT_EQ(flow.state(), ContentState::Ready) << "the list shown stays while it is read again";
}

} // namespace
} // namespace ostrel
