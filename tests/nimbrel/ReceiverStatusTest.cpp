// What the app takes from a receiver's status message and from the receivers' directory: rubbish
// is dropped, never shown.
#include "nimbrel/HttpTransport.h"
#include "nimbrel/ReceiverChannel.h"
#include "nimbrel/ReceiverDirectory.h"
#include "platform/Clock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ostrel;

// A successful read gives back something that tests true and holds the fields; a refused message
// tests false. The ASSERT has to come before the fields are looked at, since there is nothing to
// look at in a refused one.
TEST(ReceiverStatus, ReadsAStatusAndDropsRubbish) {
    const auto good = ReceiverStatus::read(nlohmann::json::parse(
        R"({"type":"status","state":"paused","position":12.5,"duration":600,"volume":0.4,"live":false,
            "captions":"en","media":{"channelId":"ostrel","eventId":"OST1-A"}})"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->state, "paused");
    EXPECT_DOUBLE_EQ(good->position, 12.5);
    EXPECT_EQ(good->duration, 600);
    EXPECT_DOUBLE_EQ(good->volume, 0.4);
    EXPECT_EQ(good->captions, "en");
    EXPECT_EQ(good->eventId, "OST1-A");
    // Here only the state, a null duration and the live flag are sent: a null duration reads as no
    // duration instead of making the message rubbish, and the missing position, volume, captions
    // and media do not refuse it either.
    const auto live =
        ReceiverStatus::read(nlohmann::json::parse(R"({"state":"playing","duration":null,"live":true})"));
    ASSERT_TRUE(live);
    EXPECT_FALSE(live->duration);
    EXPECT_TRUE(live->live);

    // Each text is well-formed JSON, so it is read() and not the parser that has to refuse it. One
    // wrong field drops the whole message, even beside a valid state, and a number sent as text,
    // "12", is not converted.
    const char* rubbish[] = {
        R"([1,2])",
        R"({"state":"dancing"})",
        R"({"state":7})",
        R"({"state":"playing","position":-3})",
        R"({"state":"playing","position":"12"})",
        R"({"state":"playing","volume":4})",
        R"({"state":"playing","duration":"long"})",
    };
    for (const char* text : rubbish)
        EXPECT_FALSE(ReceiverStatus::read(nlohmann::json::parse(text))) << text;
}

// Of the eight entries three survive, in their order: the first "a", "b" and "f". The
// 5000-character name, the missing port, port 70000, the repeated id and the bare string each cost
// only their own entry, not the document.
TEST(ReceiverDirectory, KeepsReceiversThatCanBeReachedAndNamesAsText) {
    const std::string document = nlohmann::json{
        {"receivers",
         {{{"id", "a"},
           {"name", "  Living Room TV "},
           {"model", "Screen"},
           {"host", "127.0.0.1"},
           {"port", 4100}},
          {{"id", "b"}, {"name", "<i>Den</i>"}, {"host", "127.0.0.1"}, {"port", 4101}},
          {{"id", "c"}, {"name", std::string(5000, 'x')}, {"host", "127.0.0.1"}, {"port", 4102}},
          {{"id", "d"}, {"name", "No port"}, {"host", "127.0.0.1"}},
          {{"id", "e"}, {"name", "Port past the range"}, {"host", "127.0.0.1"}, {"port", 70000}},
          {{"id", "a"}, {"name", "Twice"}, {"host", "127.0.0.1"}, {"port", 4103}},
          {{"id", "f"}, {"name", "   "}, {"host", "127.0.0.1"}, {"port", 4104}},
          "not a receiver"}}}.dump();
    const auto read = ReceiverDirectory::read(document);
    ASSERT_TRUE(read);
    const auto& found = *read;
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "Living Room TV");
    EXPECT_EQ(found[0].model, "Screen");
    EXPECT_EQ(found[1].name, "<i>Den</i>") << "shown as plain text by the menu";
    EXPECT_EQ(found[2].id, "f");
    EXPECT_FALSE(found[2].name) << "a blank name is no name";
    // A document that cannot be read has to differ from a valid one that lists nobody: the first
    // two give no result, the last gives a result holding an empty list.
    EXPECT_FALSE(ReceiverDirectory::read("<html>"));
    EXPECT_FALSE(ReceiverDirectory::read(R"({"receivers":{}})"));
    EXPECT_EQ(ReceiverDirectory::read(R"({"receivers":[]})"), std::vector<FoundReceiver>{});
}

namespace {

/// Answers every request at once with the next of its answers, the last one again and again.
struct DirectoryAnswers final : NimbrelHttp {
    // Needs at least one entry before the first send(), which indexes it without a check.
    std::vector<std::pair<int, std::string>> answers;
    std::size_t next = 0;
    void send(NimbrelHttpRequest, QObject*, std::function<void(NimbrelHttpResponse)> done) override {
        // With two answers the successive requests get entries 0, 1, 1, 1: the counter runs on,
        // and min() holds the index at the last entry.
        const auto& [status, body] = answers[std::min(next++, answers.size() - 1)];
        NimbrelHttpResponse response;
        response.status = status;
        response.body = QByteArray::fromStdString(body);
        // Called before send() returns, so a test can look at the outcome straight after the call,
        // with no event loop to wait for.
        done(response);
    }
};

} // namespace

TEST(ReceiverDirectory, AnAnswerThatIsNoDirectoryKeepsTheReceiversUntilItKeepsComing) {
    const std::string listed =
        R"({"receivers":[{"id":"a","name":"Bedroom","host":"127.0.0.1","port":4100}]})";
    // Each reading after the first: what the directory answers, and the receivers then known.
    struct Case {
        const char* what;
        std::pair<int, std::string> answer;
    };
    // The cut-off text ends just after the "name" key. The server error carries a perfectly good
    // list, so there the status alone must keep it from counting as a reading.
    const Case cases[] = {{"a page of markup", {200, "<html>"}},
                          {"a document of another shape", {200, R"({"receivers":{}})"}},
                          {"a cut-off document", {200, listed.substr(0, 30)}},
                          {"a server error", {500, listed}}};
    for (const Case& c : cases) {
        DirectoryAnswers http;
        // The first request fills the list; each later one gets the case's bad answer.
        http.answers = {{200, listed}, c.answer};
        ManualClock clock;
        ReceiverDirectory directory(http, clock, "http://127.0.0.1/cast/receivers");
        int went = 0;
        directory.onWent = [&went](const FoundReceiver&) { ++went; };
        directory.start();
        ASSERT_EQ(directory.receivers().size(), 1u) << c.what;
        // Stops one poll short of the limit: were kMissedPolls 3, two bad answers would have come
        // by now, and the next advance would bring the third.
        clock.advance(ReceiverDirectory::kPollMsec * (ReceiverDirectory::kMissedPolls - 1));
        EXPECT_EQ(directory.receivers().size(), 1u) << c.what << " does not take the receivers away";
        EXPECT_EQ(went, 0) << c.what;
        clock.advance(ReceiverDirectory::kPollMsec);
        EXPECT_TRUE(directory.receivers().empty()) << c.what << ", again and again, does";
        // One call for the one receiver lost, not one for each failed poll.
        EXPECT_EQ(went, 1) << c.what;
    }
}
