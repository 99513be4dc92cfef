/*
 * Checks how a provider directory fetches its list, keeps it in a file for later launches and
 * words failures from the mappings that come with the list. The fixture's server answers with the
 * current body and counts requests in served, so a test can change body and then tell from the
 * names and the count whether an answer came from the file or the network. Several directories
 * built over one file act as successive launches, and their age checks follow a manual clock. The
 * last test checks the wording rules alone, without a server.
 */
#include "account/ProviderRecords.h"
#include "platform/Clock.h"
#include "support/LocalHttpServer.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

namespace ostrel {
namespace {

using testing::LocalHttpServer;
using testing::waitUntil;

// Keeps what a getProviders callback was given. The done flag is separate because the callback may
// bring a list or an error, and the wait must end for both.
struct Answer {
    std::optional<std::vector<ProviderRecord>> list;
    std::optional<std::string> error;
    bool done = false;
    // A missing list gives no names and a provider without a name gives an empty string, so a
    // failed answer and an empty list look the same here.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const ProviderRecord& p : list.value_or(std::vector<ProviderRecord>{}))
            out.push_back(p.name.value_or(""));
        return out;
    }
};

struct StoredProviders : ::testing::Test {
    LocalHttpServer server;
    // Atomic because cpp-httplib runs its handlers on threads of its own while the test reads the
    // count.
    std::atomic<int> served{0};
    std::string body = R"({"mvpdWhitelist": [{"mvpd": "stellar", "mvpd_display_name": "Stellar Cable",
        "tier": 1, "mvpd_url": "https://stellar.example", "apppickerImage_2x": "s.png",
        "apploggedInImage_2x": "s-in.png"}]})";
    QTemporaryDir dir;
    ManualClock clock;
    // Counted in seconds, while the clock is advanced in milliseconds: 599'000 leaves a stored
    // list young, and 1'000 more brings it to exactly 600.
    qint64 ttl = 600;

    void SetUp() override {
        server.get("/providers/whitelist", [this](const httplib::Request&, httplib::Response& res) {
            // Counts before the body is set, so a higher count does not mean that the directory
            // has its answer yet.
            ++served;
            res.set_content(body, "application/json");
        });
        server.start();
    }
    QString file() const { return dir.filePath(QStringLiteral("providers.json")); }
    // Each call gives a directory with nothing in memory that shares the file and the clock with
    // the earlier ones. What it knows without asking the server can only come from the file.
    std::unique_ptr<ProviderDirectory> directory() {
        return std::make_unique<ProviderDirectory>(
            server.origin() + "/providers/whitelist",
            ProviderDirectory::Storage{file(), &clock, [this] { return ttl; }});
    }
    Answer get(ProviderDirectory& d) {
        Answer a;
        d.getProviders([&a](auto list, auto error) {
            a.list = std::move(list);
            a.error = std::move(error);
            a.done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return a.done; }));
        return a;
    }
};

TEST_F(StoredProviders, AFirstLoadIsStoredAndALaterLaunchUsesItUntilItsTimeToLive) {
    auto first = directory();
    const Answer fetched = get(*first);
    EXPECT_EQ(fetched.names(), std::vector<std::string>{"Stellar Cable"});
    EXPECT_EQ(served, 1);
    // Masks the two read bits for group and others; both must be off.
    EXPECT_EQ(QFile(file()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // The next launch reads the stored list and asks nobody while it is young.
    body = R"({"mvpdWhitelist": [{"mvpd": "kestrel", "mvpd_display_name": "Kestrel TV", "tier": 2}]})";
    auto relaunched = directory();
    clock.advance(599'000);
    // The server now offers Kestrel TV, so the old name together with an unchanged count shows
    // that the file answered.
    const Answer young = get(*relaunched);
    EXPECT_EQ(young.names(), std::vector<std::string>{"Stellar Cable"});
    EXPECT_EQ(young.list->front().url, "https://stellar.example");
    EXPECT_EQ(young.list->front().tier, 1);
    EXPECT_EQ(served, 1);

    // At its time-to-live the stored list still answers at once; the refresh serves the next request.
    clock.advance(1'000);
    const Answer old = get(*relaunched);
    EXPECT_EQ(old.names(), std::vector<std::string>{"Stellar Cable"});
    ASSERT_TRUE(waitUntil([&] { return served == 2; }));
    // Waiting for the count alone would be too early, as the answer still has to arrive and be
    // decoded. The cached list shows when the refresh has taken effect.
    ASSERT_TRUE(waitUntil([&] { return relaunched->cached().front().name == "Kestrel TV"; }));
    EXPECT_EQ(get(*relaunched).names(), std::vector<std::string>{"Kestrel TV"});
    EXPECT_EQ(get(*directory()).names(), std::vector<std::string>{"Kestrel TV"}) << "the refresh was stored";
    // Neither of the last two requests reached the server: the first was answered by the refreshed
    // directory, the second by a new one reading the rewritten file.
    EXPECT_EQ(served, 2);
}

TEST_F(StoredProviders, RequestsDuringALoadShareItAndAnAnswerWithoutAListFails) {
    // Valid JSON, but without the mvpdWhitelist key, so the request succeeds and still yields no
    // list.
    body = R"({"providers": []})";
    auto d = directory();
    Answer a, b;
    d->getProviders([&a](auto list, auto error) {
        a.list = std::move(list);
        a.error = std::move(error);
        a.done = true;
    });
    // Asked before the test waits for anything, so the first load is still under way. One request
    // for two answers shows that they shared it.
    d->getProviders([&b](auto list, auto error) {
        b.list = std::move(list);
        b.error = std::move(error);
        b.done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return a.done && b.done; }));
    EXPECT_EQ(served, 1);
    EXPECT_FALSE(a.list);
    EXPECT_EQ(a.error, "No MVPDProviders returned");
    // A failed answer must leave no file, or the next launch would start from it.
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(StoredProviders, AnUnreadableStoredListIsFetchedAgain) {
    {
        // The inner block ends the life of the file object, which closes it and writes out its
        // text before the directory reads it.
        QFile broken(file());
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // Broken in two ways: the timestamp is text and the array is never closed.
        broken.write(R"({"timestamp": "yesterday", "mvpdWhitelist": [)");
    }
    auto d = directory();
    EXPECT_EQ(get(*d).names(), std::vector<std::string>{"Stellar Cable"});
    EXPECT_EQ(served, 1);
}

TEST_F(StoredProviders, AListStoredFromAnotherServiceOrWithoutItsAddressIsFetchedAgain) {
    // A sandbox names its logos under its own origin, which moves with its port.
    testing::SandboxProcess& first = testing::SandboxProcess::shared();
    testing::SandboxProcess moved;
    ASSERT_TRUE(first.ok() && moved.ok());
    // Does the same as directory(), over the same file and clock, but for a service address that
    // the test chooses.
    auto at = [this](const std::string& origin) {
        return std::make_unique<ProviderDirectory>(
            origin + "/providers/whitelist",
            ProviderDirectory::Storage{file(), &clock, [this] { return ttl; }});
    };
    auto logosUnder = [](const Answer& a, const std::string& origin) {
        // Without this check an empty list would pass, as the loop below would have nothing to
        // compare.
        if (!a.list || a.list->empty())
            return false;
        // Searching backwards from position 0 can match only at the start, so each test is for a
        // prefix.
        for (const ProviderRecord& p : *a.list)
            if (p.pickerImage.rfind(origin + "/providers/logos/", 0) != 0 ||
                p.loggedInImage.rfind(origin + "/providers/logos/", 0) != 0)
                return false;
        return true;
    };
    ASSERT_TRUE(logosUnder(get(*at(first.origin())), first.origin()));
    clock.advance(1'000); // still young
    // The file is one second old against a time to live of 600, so age cannot be the reason for a
    // new fetch; only the other address can.
    EXPECT_TRUE(logosUnder(get(*at(moved.origin())), moved.origin()))
        << "the list stored from " << first.origin() << " was handed out for " << moved.origin();
    EXPECT_TRUE(logosUnder(get(*at(moved.origin())), moved.origin())) << "the new list was stored";

    // A list stored before its address was noted is fetched again too.
    {
        QFile stored(file());
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        // The opening text is put in front of the number, so the parts join into one object whose
        // timestamp is the clock's present second. The list is therefore young, and only the
        // missing address speaks against it.
        stored.write(QByteArray::number(clock.now().toSecsSinceEpoch()).prepend(R"({"timestamp": )") +
                     R"(, "mvpdWhitelist": [{"mvpd": "kestrel", "mvpd_display_name": "Kestrel TV",
            "apppickerImage_2x": "http://127.0.0.1:1/providers/logos/kestrel.svg"}]})");
    }
    EXPECT_EQ(get(*directory()).names(), std::vector<std::string>{"Stellar Cable"});
    // Counts the fixture's own server only. The sandboxes answered the earlier requests
    // themselves, so the one request is the last fetch.
    EXPECT_EQ(served, 1);
}

TEST_F(StoredProviders, AFailureIsWordedByTheProvidersMappingThenTheGlobalOneAlsoAfterARestart) {
    body = R"({"mvpdWhitelist": [
        {"mvpd": "stellar", "mvpd_display_name": "Stellar Cable", "tier": 1,
         "adobePassErrorMappings": {"Denied": {"title": "Stellar says no", "body": "Call Stellar.",
                                                "useAdobeDesc": 0},
                                    "Broken": {"title": 7}}},
        {"mvpd": "other", "mvpd_display_name": "Other TV"}],
      "globalSettings": {"adobePassErrorMappings": {
        "Denied": {"title": "Not authorised", "body": "Not in your package.", "useAdobeDesc": 0},
        "Outage": {"title": "", "body": "", "useAdobeDesc": 1}}}})";
    // Turns a look-up into one text: the title, a bar, then "own" if the failure's own texts are
    // to be shown or "mapped" if the mapping's are. No mapping gives "none".
    auto lookUp = [](ProviderDirectory& d, const std::string& key, const std::string& mvpd) {
        std::optional<ProviderErrorMessage> found;
        bool done = false;
        d.findErrorMessage(key, mvpd, [&](std::optional<ProviderErrorMessage> m) {
            found = std::move(m);
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return found ? found->title + "|" + (found->useAdobeDesc ? "own" : "mapped") : std::string("none");
    };
    // The first pass fetches and stores the list, the second starts a new directory from the file
    // and must find the same mappings.
    for (int launch = 0; launch < 2; ++launch) {
        auto d = directory();
        EXPECT_EQ(lookUp(*d, "Denied", "stellar"), "Stellar says no|mapped");
        EXPECT_EQ(lookUp(*d, "Denied", "other"), "Not authorised|mapped");
        // Stellar has mappings, but none for this key, so the global one is used. Its title is
        // empty, hence nothing before the bar.
        EXPECT_EQ(lookUp(*d, "Outage", "stellar"), "|own");
        EXPECT_EQ(lookUp(*d, "Broken", "stellar"), "none"); // a mapping that does not decode
        EXPECT_EQ(lookUp(*d, "Unknown", "stellar"), "none");
    }
    EXPECT_EQ(served.load(), 1); // the second launch read the mappings from the stored list

    // The player's alert: a failure without its own texts keeps the defaults without a look-up.
    auto d = directory();
    std::vector<std::string> alerts;
    auto show = [&](ProviderErrorAlert a) { alerts.push_back(a.title + "|" + a.message); };
    // The failure has no message, so the defaults are shown although "Denied" is mapped for this
    // provider. The alert comes within the call, so the check below needs no wait.
    d->wordFailure("Denied", std::nullopt, "stellar", {"Title", "Message"}, show);
    ASSERT_EQ(alerts, std::vector<std::string>{"Title|Message"});
    d->wordFailure("Outage", "The network is down", "stellar", {"Title", "Message"}, show);
    d->wordFailure("Denied", "Refused", "stellar", {"Title", "Message"}, show);
    ASSERT_TRUE(waitUntil([&] { return alerts.size() == 3; }));
    // The "Outage" mapping asks for the failure's own texts, so both are shown as given. The
    // "Denied" mapping does not, so its texts replace "Refused".
    EXPECT_EQ(alerts[1], "Outage|The network is down");
    EXPECT_EQ(alerts[2], "Stellar says no|Call Stellar.");
}

TEST(ProviderFailureWording, MappingOrTheFailuresOwnTextsOverTheDefaults) {
    const ProviderErrorAlert defaults{"Default title", "Default message"};
    struct Case {
        std::optional<ProviderErrorMessage> mapping;
        std::optional<std::string> description, message;
        std::string title, text;
    };
    // Without a mapping the defaults win even over the failure's own texts. Title and body fall
    // back separately: an empty mapped title gives the default title beside "Only a body". With
    // the flag true the failure's own texts replace "Mapped", but if the description is missing
    // both defaults are used, although a message is there.
    const std::vector<Case> cases = {
        {std::nullopt, "Denied", "No access", "Default title", "Default message"},
        {ProviderErrorMessage{"k", "Mapped", "Mapped body", false}, "Denied", "No access", "Mapped",
         "Mapped body"},
        {ProviderErrorMessage{"k", "", "Only a body", false}, "Denied", "No access", "Default title",
         "Only a body"},
        {ProviderErrorMessage{"k", "Mapped", "Mapped body", true}, "Denied", "No access", "Denied",
         "No access"},
        {ProviderErrorMessage{"k", "Mapped", "Mapped body", true}, std::nullopt, "No access", "Default title",
         "Default message"},
    };
    for (const Case& c : cases) {
        const ProviderErrorAlert alert = wordProviderFailure(c.mapping, c.description, c.message, defaults);
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.message, c.text);
    }
}

} // namespace
} // namespace ostrel
