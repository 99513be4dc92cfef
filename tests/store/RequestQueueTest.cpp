/*
 * Checks a queue that groups handlers under equal request keys, starts a load for them and hands
 * each submitted response or error to the group. The tests queue requests, submit an answer in
 * place of the load and compare the recorded strings. Loads and deliveries run from the event
 * loop, so test::settle() has to come between a call and the check of its effect.
 */
#include "store/Waiting.h"

#include "store/RequestQueue.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

using Manager = ModelQueueManager<std::string>;
using Handler = Manager::Handler;

// Turns each delivery into a string such as "a:v" or "a:error:down", so one comparison covers
// content and order. The handlers hold a pointer to the recorder, which must outlive them.
struct Recorder {
    std::vector<std::string> events;
    Handler handler(const std::string& name) {
        return std::make_shared<ResponseHandler<std::string>>(
            [this, name](const ResponseData<std::string>& r) {
                events.push_back(name + ":" + r.all.value_or("-"));
            },
            [this, name](const AppError& e) { events.push_back(name + ":error:" + e.details()); });
    }
};

// Name and function are fixed, so two keys from here differ only in their parameters.
ModelRequest key(std::vector<RequestParam> params) {
    return {"Loader", "load(user:)", std::move(params)};
}

ResponseData<std::string> response(std::string all, bool last = true) {
    ResponseData<std::string> r;
    r.all = std::move(all);
    r.lastUpdate = last;
    return r;
}

TEST(RequestQueueTest, EqualRequestsShareOneLoadAndBothHearTheAnswer) {
    Manager manager;
    Recorder rec;
    int loads = 0;
    manager.queueRequest(key({std::string("u1")}), rec.handler("a"), [&] { ++loads; });
    manager.queueRequest(key({std::string("u1")}), rec.handler("b"), [&] { ++loads; });
    test::settle();
    EXPECT_EQ(loads, 1);
    manager.submitResponse(key({std::string("u1")}), response("v"));
    test::settle();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a:v", "b:v"}));
    // A submission with the default arguments also ends the registration.
    EXPECT_FALSE(manager.isRegistered(key({std::string("u1")})));
}

TEST(RequestQueueTest, DifferentParameterValuesNeverShareALoad) {
    // Swapped values and values whose hashes combine alike are still different requests.
    Manager manager;
    Recorder rec;
    int loads = 0;
    const std::vector<std::vector<RequestParam>> params = {
        {std::string("u1"), std::string("u2")},
        {std::string("u2"), std::string("u1")},
        {std::int64_t(10), true},
        {std::int64_t(11), false},
    };
    for (const auto& p : params)
        manager.queueRequest(key(p), rec.handler("h"), [&] { ++loads; });
    test::settle();
    EXPECT_EQ(loads, 4);
}

TEST(RequestQueueTest, LateSubscribersGetTheKeptResponseAndEveryoneHearsItAgain) {
    Manager manager;
    Recorder rec;
    int loads = 0;
    const auto k = key({});
    manager.queueRequest(k, rec.handler("a"), [&] { ++loads; });
    test::settle();
    // The last argument, false, keeps the request registered after delivery, so the response is
    // there for a later subscriber.
    manager.submitResponse(k, response("page1", false), std::nullopt, false);
    test::settle();
    manager.queueRequest(k, rec.handler("b"), [&] { ++loads; });
    test::settle();
    manager.submitResponse(k, response("page2"));
    test::settle();
    EXPECT_EQ(loads, 1);
    // Handler b's arrival sends page1 to both, hence a's second copy; page2 then reaches each
    // once, all from a single load.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a:page1", "a:page1", "b:page1", "a:page2", "b:page2"}));
}

TEST(RequestQueueTest, TheSameHandlerRegisteringAgainRestartsTheLoad) {
    Manager manager;
    Recorder rec;
    int loads = 0;
    // One handler object is used twice on purpose. Two separate handlers would share a load, as in
    // the first test; the same one again counts as a retry.
    auto h = rec.handler("a");
    manager.queueRequest(key({}), h, [&] { ++loads; });
    manager.queueRequest(key({}), h, [&] { ++loads; });
    test::settle();
    EXPECT_EQ(loads, 2);
    manager.submitResponse(key({}), response("v"));
    test::settle();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a:v"})); // listed once
}

TEST(RequestQueueTest, ErrorsWinOverResponsesAndAnEmptySubmissionIsAnError) {
    Manager manager;
    Recorder rec;
    manager.queueRequest(key({}), rec.handler("a"), [] {});
    test::settle();
    static const ErrorDefinition failed{ErrorCode::serviceAPIError, "API Connector Error", false};
    // Response and error are given together and only the error is delivered. The false keeps
    // handler a registered for the next submission.
    manager.submitResponse(key({}), response("ignored"), failed.makeError(std::nullopt, "down"), false);
    manager.submitResponse(key({}), std::nullopt);
    test::settle();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"a:error:down", "a:error:Empty model response"}));
}

TEST(RequestQueueTest, HandlersNeverRunInsideTheCallersCall) {
    Manager manager;
    bool ran = false;
    manager.queueRequest(key({}), nullptr, [&] { ran = true; });
    // Checked before any events run, when a load started directly would already have set the flag.
    EXPECT_FALSE(ran);
    test::settle();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(manager.isRegistered(key({}))); // registered without a handler
}

} // namespace
