/*
 * Follows a support request from the viewer's text to the HTTP body, and the desk's answer back to
 * what the form does next. A fake transport keeps each request and its completion until the test
 * answers, so the time in between can be checked too. The help desk client is tested first, on its
 * own, then the device facts added to each text, then the contact and feedback forms over the same
 * fake. The two forms differ in when they close: the contact form waits for the desk to take the
 * request and for its banner, the feedback form closes at once.
 */
#include "ContactFormController.h"
#include "DeviceInformation.h"
#include "FeedbackFormController.h"
#include "HelpDesk.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "foundation/Json.h"

#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

/// A help desk that keeps what it was sent and answers when the test says.
struct FakeDesk {
    // Grows with each request and is never trimmed, so an index stays valid after the answers; the
    // list of completions below shrinks with each one.
    std::vector<HttpRequest> sent;
    std::vector<std::function<void(const HttpExchange&)>> waiting;

    // The client is given this function in place of a network, so nothing leaves the test. The
    // function points back at the desk, which must outlive whatever may still send.
    HelpDeskClient client() {
        return HelpDeskClient({QStringLiteral("app-1"), QUrl(QStringLiteral("http://127.0.0.1:9/support/")),
                               QStringLiteral("client-1")},
                              [this](HttpRequest request, std::function<void(const HttpExchange&)> done) {
                                  sent.push_back(request);
                                  waiting.push_back(std::move(done));
                              });
    }
    void answer(int status, const std::string& body) {
        HttpExchange exchange;
        // A response without an error, whatever the status: a refusal such as 422 is still an
        // answer.
        exchange.response = HttpResponseHead{status, {}};
        exchange.data = QByteArray::fromStdString(body);
        // Copied out and removed before it is called, because the completion may send again and
        // add to the same list.
        auto done = waiting.front();
        waiting.erase(waiting.begin());
        done(exchange);
    }
    /// The oldest request gets no answer: the connection gave up with that error, or was never
    /// made.
    void noAnswer(const std::string& error, bool unsent = false) {
        HttpExchange exchange;
        exchange.error = HttpFailure{HttpFailure::Kind::transport, error};
        // Set when the request never left, which is what lets the client rule out that it was
        // filed.
        exchange.unsent = unsent;
        auto done = waiting.front();
        waiting.erase(waiting.begin());
        done(exchange);
    }
    Json body(std::size_t i = 0) const { return Json::parse(sent.at(i).body.toStdString()); }
};

TEST(HelpDesk, IsSetUpOnlyWithAllThreeValuesAndAnEmptyOneCounts) {
    const auto some = std::optional<QString>(QStringLiteral("x"));
    EXPECT_FALSE(HelpDeskSettings::from(some, some, std::nullopt));
    EXPECT_FALSE(HelpDeskSettings::from(std::nullopt, some, some));
    // An empty text is a value; only an absent one means that the desk is not set up.
    EXPECT_TRUE(HelpDeskSettings::from(QString(), some, some));
}

TEST(HelpDesk, SendsOneRequestAndAnswersItsIdOrWhyNot) {
    FakeDesk desk;
    const HelpDeskClient client = desk.client();
    std::vector<std::pair<std::optional<qint64>, QString>> answers;
    auto record = [&](const HelpDeskAnswer& a) { answers.emplace_back(a.requestId, a.failure); };
    HelpDeskRequest request{QStringLiteral("App Feedback"),
                            QStringLiteral("It froze\n\n\nApp Version: 4.2"),
                            {QStringLiteral("t_live_issues")},
                            QStringLiteral("viewer@ostrel.test")};
    client.create(request, record);
    // No address given: the body must then lack the requester key altogether, not carry an empty
    // one.
    client.create(HelpDeskRequest{QStringLiteral("S"), QStringLiteral("D"), {}, std::nullopt}, record);
    client.create(request, record);
    // All three are on their way at once. The answers below go to the oldest each time: an id, a
    // refusal, and a success that cannot be read.
    ASSERT_EQ(desk.sent.size(), 3U);
    EXPECT_EQ(desk.sent[0].url.toString(), QStringLiteral("http://127.0.0.1:9/support/api/v2/requests"));
    EXPECT_EQ(desk.sent[0].method, HttpMethod::post);
    const Json first = desk.body(0);
    EXPECT_EQ(first["app_id"], "app-1");
    EXPECT_EQ(first["client_id"], "client-1");
    EXPECT_EQ(first["request"]["description"], "It froze\n\n\nApp Version: 4.2");
    EXPECT_EQ(first["request"]["tags"], Json::array({"t_live_issues"}));
    EXPECT_EQ(first["request"]["requester"]["email"], "viewer@ostrel.test");
    EXPECT_FALSE(desk.body(1)["request"].contains("requester"));
    desk.answer(201, R"({"request": {"id": 1001, "status": "new"}})");
    desk.answer(422, R"({"error": "bad"})");
    desk.answer(201, "not json");
    ASSERT_EQ(answers.size(), 3U);
    EXPECT_EQ(answers[0].first, 1001);
    EXPECT_FALSE(answers[1].first);
    // The reason names the status, so the number can be found again in a log or report.
    EXPECT_TRUE(answers[1].second.contains(QStringLiteral("422")));
    // A 201 whose body gives no id does not count as filed.
    EXPECT_FALSE(answers[2].first);
}

// A desk that answered no has kept nothing; without an answer to read, the request may be filed.
TEST(HelpDesk, OnlyARequestWithoutAReadableAnswerMayHaveBeenFiled) {
    struct Case {
        const char* what;
        // Without a status the request gets no response at all, and the body text serves as the
        // error of the connection.
        std::optional<int> status;
        std::string body;
        bool filed;
        // Apart from success or failure, this tells whether sending again could file the same
        // request twice.
        bool mayHaveBeenFiled;
        bool unsent = false;
    };
    // Pairs to compare: the 503 has a JSON body and is a plain no, while the 504 has an HTML page
    // and leaves the outcome open. A closed connection leaves it open as well, but a refused one
    // does not, being the one case marked as unsent.
    const Case cases[] = {
        {"taken", 201, R"({"request": {"id": 1001}})", true, false},
        {"refused", 422, R"({"error": "bad"})", false, false},
        {"failing", 503, R"({"error": "InternalError"})", false, false},
        {"timed out", std::nullopt, "The request timed out.", false, true},
        {"cut off", std::nullopt, "Connection closed", false, true},
        {"never sent: no connection", std::nullopt, "Connection refused", false, false, true},
        {"a gateway that timed out", 504, "<html>Gateway Time-out</html>", false, true},
        {"a yes without an id", 201, "not json", false, true},
    };
    for (const Case& c : cases) {
        FakeDesk desk;
        // Stays empty if the completion is never called, which the assertion below would catch.
        std::optional<HelpDeskAnswer> answer;
        // The client is a temporary and is gone when this statement ends, before the desk answers;
        // the completion must work without it.
        desk.client().create(HelpDeskRequest{QStringLiteral("S"), QStringLiteral("D"), {}, std::nullopt},
                             [&](const HelpDeskAnswer& a) { answer = a; });
        if (c.status)
            desk.answer(*c.status, c.body);
        else
            desk.noAnswer(c.body, c.unsent);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->requestId.has_value(), c.filed) << c.what;
        EXPECT_EQ(answer->mayHaveBeenFiled, c.mayHaveBeenFiled) << c.what;
        // A reason is given exactly when there is no id, so a form can rely on either one.
        EXPECT_EQ(answer->failure.isEmpty(), c.filed) << c.what;
        EXPECT_EQ(desk.sent.size(), 1U) << c.what << ": never sent again by itself";
    }
}

TEST(DeviceInformation, EndsEveryRequestWithItsFactsOrTheirFallbacks) {
    // Call sign, connection type and provider are left unset and must read "None"; the advertising
    // id is unset too, but then has no line at all.
    DeviceFacts facts;
    facts.appVersion = QStringLiteral("4.2");
    facts.deviceModel = QStringLiteral("Varn Phone 12");
    facts.systemName = QStringLiteral("Linux");
    facts.systemVersion = QStringLiteral("12");
    facts.sessionId = QStringLiteral("S-1");
    // The block opens with three line breaks, since it is appended directly to what the viewer
    // wrote.
    EXPECT_EQ(deviceInformationBlock(facts),
              QStringLiteral("\n\n\nApp Version: 4.2\nDevice: Varn Phone 12\nOS Version: Linux (phone) 12"
                             "\nCall Sign: None\nConnection Type: None\nMVPD: None\nSessionID: S-1"));
    facts.callSign = QStringLiteral("WVLN");
    facts.connectionType = QStringLiteral("WWAN");
    facts.providerId = QStringLiteral("lumen");
    facts.tablet = true;
    facts.advertisingId = QStringLiteral("00000000-0000-0000-0000-000000000000");
    const QString block = deviceInformationBlock(facts);
    EXPECT_TRUE(block.contains(QStringLiteral("OS Version: Linux (tablet) 12")));
    EXPECT_TRUE(block.contains(QStringLiteral("\nCall Sign: WVLN\nConnection Type: WWAN\nMVPD: lumen\n")));
    // When there is an advertising id, its line comes last, after the session.
    EXPECT_TRUE(block.endsWith(QStringLiteral("\nIDFA: 00000000-0000-0000-0000-000000000000")));
}

/// A contact form over a fake desk, counting banners, refusals and closes.
struct ContactFixture {
    FakeDesk desk;
    int banners = 0;
    // Kept and not called, so the test decides when the banner is over.
    std::function<void()> bannerDone;
    std::vector<QString> refusals;
    int closed = 0;

    std::unique_ptr<ContactFormController> make(bool configured = true) {
        ContactFormController::Parts parts;
        // Without a client the form behaves as in an app that has no help desk set up.
        if (configured)
            parts.client = desk.client();
        parts.deviceInformation = [] { return QStringLiteral("\n\n\nApp Version: 4.2"); };
        parts.sentBanner = [this](std::function<void()> done) {
            ++banners;
            bannerDone = std::move(done);
        };
        parts.notSent = [this](const QString&, const QString& message) { refusals.push_back(message); };
        parts.close = [this] { ++closed; };
        return std::make_unique<ContactFormController>(std::move(parts));
    }
    /// A form filled in and sent once.
    std::unique_ptr<ContactFormController> sent() {
        // On return the request is still waiting at the desk, so the caller chooses how it ends.
        auto form = make();
        form->chooseTopic(0);
        form->proposeDescription(QStringLiteral("No picture"));
        form->submit(QStringLiteral("viewer@ostrel.test"));
        return form;
    }
};

TEST(ContactForm, ChecksTheAddressThenTheDescriptionThenTheTopic) {
    ContactFixture f;
    auto form = f.make();
    // Records each request to move the focus, with the number of the field.
    QSignalSpy focus(form.get(), &ContactFormController::focusField);
    EXPECT_EQ(form->remainingText(), QStringLiteral("Characters remaining: 5000"));
    EXPECT_EQ(form->selectedTopicTitle(), QStringLiteral("Select Topic"));
    form->submit(QString()); // both empty: only the address is reported
    EXPECT_TRUE(form->emailError());
    EXPECT_FALSE(form->descriptionError());
    // The middle one begins with a good address, but a line break and more text follow: the whole
    // text has to be an address, not just its start. The last one has no dot after the @.
    for (const char* bad : {"not an address", "viewer@ostrel.test\nBcc: x@y.test", "a@b"}) {
        form->submit(QString::fromLatin1(bad));
        EXPECT_TRUE(form->emailError()) << bad;
    }
    // Leaving the field takes the error away without checking again; the next submit decides anew.
    form->emailEditingFinished();
    EXPECT_FALSE(form->emailError());
    // Blank text is accepted while typing and is refused only on submit, where it counts as empty.
    ASSERT_TRUE(form->proposeDescription(QStringLiteral("  \n \n ")));
    form->submit(QStringLiteral("  viewer@ostrel.test "));
    EXPECT_FALSE(form->emailError());
    EXPECT_TRUE(form->descriptionError());
    // One for the empty address, three for the bad ones and one for the blank description. That
    // last one names field 1.
    EXPECT_EQ(focus.count(), 5);
    EXPECT_EQ(focus.last().at(0).toInt(), 1);
    form->proposeDescription(QStringLiteral("The live stream stops"));
    form->submit(QStringLiteral("viewer@ostrel.test"));
    EXPECT_TRUE(f.desk.sent.empty()) << "no topic chosen: nothing is sent";
    form->toggleTopicPicker();
    EXPECT_TRUE(form->pickerOpen());
    // Choosing also closes the picker, so the view needs no second call.
    form->chooseTopic(5);
    EXPECT_FALSE(form->pickerOpen());
    EXPECT_EQ(form->selectedTopicTitle(), QStringLiteral("The app is crashing or failing to open"));
    form->submit(QStringLiteral("  viewer@ostrel.test "));
    ASSERT_EQ(f.desk.sent.size(), 1U);
    const Json body = f.desk.body();
    EXPECT_EQ(body["request"]["tags"], Json::array({"technical_problem", "external_ticket",
                                                    "ostrel_app__ios___android_", "t_app_crashing"}));
    // Submitted with spaces around it; the desk gets the trimmed address.
    EXPECT_EQ(body["request"]["requester"]["email"], "viewer@ostrel.test");
    EXPECT_EQ(body["request"]["description"], "The live stream stops\n\n\nApp Version: 4.2");
    EXPECT_EQ(body["request"]["subject"], "App Feedback");
}

TEST(ContactForm, ClosesOnlyAfterTheDeskTookTheRequestAndSendsOneAtATime) {
    ContactFixture f;
    auto form = f.sent();
    form->submit(QStringLiteral("viewer@ostrel.test")); // a second tap while the first is on its way
    EXPECT_EQ(f.desk.sent.size(), 1U);
    EXPECT_TRUE(form->sending());
    // A refusal frees the form again: no longer sending, text kept, and a new submit allowed.
    f.desk.answer(503, R"({"errors": []})");
    EXPECT_EQ(f.banners, 0);
    EXPECT_EQ(f.closed, 0);
    ASSERT_EQ(f.refusals.size(), 1U);
    EXPECT_FALSE(form->sending());
    EXPECT_EQ(form->description(), QStringLiteral("No picture")) << "the text stays";
    // Makes a second request. The first was answered and left the waiting list, so the next answer
    // belongs to this one.
    form->submit(QStringLiteral("viewer@ostrel.test"));
    ASSERT_EQ(f.desk.sent.size(), 2U);
    f.desk.answer(201, R"({"request": {"id": 1002}})");
    EXPECT_EQ(f.banners, 1);
    EXPECT_EQ(f.closed, 0) << "the form stays while the banner shows";
    // The desk has taken the request but the form is still open, so another tap must not file it
    // again.
    form->submit(QStringLiteral("viewer@ostrel.test"));
    EXPECT_EQ(f.desk.sent.size(), 2U);
    // Only the end of the banner closes the form.
    f.bannerDone();
    EXPECT_EQ(f.closed, 1);
}

// A request the desk holds past the time-out is often filed in the end: the viewer who was told
// it failed sent it again, and the desk filed it twice.
TEST(ContactForm, ARequestLeftUnansweredIsNotCalledUnsent) {
    ContactFixture f;
    auto form = f.sent();
    f.desk.noAnswer("The request timed out.");
    ASSERT_EQ(f.refusals.size(), 1U);
    EXPECT_TRUE(f.refusals[0].contains(QStringLiteral("may still reach us"))) << f.refusals[0].toStdString();
    // Inviting the viewer to try again could lead to a second copy, so the wording must differ
    // from that of a plain failure.
    EXPECT_FALSE(f.refusals[0].contains(QStringLiteral("try again")));
    EXPECT_EQ(f.desk.sent.size(), 1U) << "the form does not send it again by itself";
    EXPECT_EQ(f.banners, 0);
    EXPECT_EQ(f.closed, 0);
    EXPECT_FALSE(form->sending());
    EXPECT_EQ(form->description(), QStringLiteral("No picture")) << "the text stays";
}

TEST(ContactForm, WithoutAHelpDeskSaysSoAndKeepsTheForm) {
    ContactFixture f;
    auto form = f.make(false);
    // Topic, text and address are all good here, so the lack of a desk is the only reason left to
    // refuse.
    form->chooseTopic(6);
    form->proposeDescription(QStringLiteral("Hello"));
    form->submit(QStringLiteral("viewer@ostrel.test"));
    ASSERT_EQ(f.refusals.size(), 1U);
    EXPECT_TRUE(f.refusals[0].contains(QStringLiteral("can't be sent")));
    EXPECT_EQ(f.closed, 0);
    EXPECT_EQ(f.banners, 0);
}

TEST(ContactForm, CountsAndLimitsTheResultingText) {
    ContactFixture f;
    auto form = f.make();
    const QString full(5000, QLatin1Char('a'));
    EXPECT_TRUE(form->proposeDescription(full));
    EXPECT_EQ(form->remaining(), 0);
    // Refused by the return value, while the limit flag goes up; the next text that fits takes it
    // down again.
    EXPECT_FALSE(form->proposeDescription(full + QLatin1Char('b'))) << "typing at the limit";
    EXPECT_TRUE(form->tooLong());
    // Typing over a selection at the limit replaces it: the result fits.
    EXPECT_TRUE(form->proposeDescription(full.left(4990) + QStringLiteral("bbbbbbbbbb")));
    EXPECT_FALSE(form->tooLong());
    // Deleting 100 selected characters gives back 100.
    EXPECT_TRUE(form->proposeDescription(full.left(4900)));
    // Counted from the whole new text and not from the change: 5000 - 4900 = 100.
    EXPECT_EQ(form->remaining(), 100);
    // A paste over the limit is refused whole; the text stays as it was.
    EXPECT_FALSE(form->proposeDescription(full.left(4900) + QString(101, QLatin1Char('c'))));
    // The paste would have made 4900 + 101 = 5001, one too many, and no part of it is kept.
    EXPECT_EQ(form->description().size(), 4900);
    EXPECT_FALSE(form->proposeDescription(QString(10000, QLatin1Char('x'))));
    EXPECT_EQ(form->remaining(), 100);
    // Characters are what the viewer sees: a family emoji or an accented letter counts once.
    EXPECT_TRUE(
        form->proposeDescription(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467e\u0301")));
    // Three emoji joined into one family and an e with a combining accent make two visible
    // characters, so 5000 - 2 = 4998. Counting the 10 UTF-16 units of the string would give 4990.
    EXPECT_EQ(form->remaining(), 4998);
    EXPECT_TRUE(form->proposeDescription(QString()));
    EXPECT_EQ(form->remaining(), 5000);
}

TEST(ContactForm, ControlCharactersDoNotReachTheDesk) {
    ContactFixture f;
    auto form = f.make();
    form->chooseTopic(1);
    // Holds a bell, an escape and a null character among ordinary text. The literal takes its
    // length from the array, so the null does not cut it short.
    form->proposeDescription(QStringLiteral("Stops\u0007 at\u001b[2J 10 minutes\nevery time\u0000."));
    form->submit(QStringLiteral("viewer@ostrel.test"));
    ASSERT_EQ(f.desk.sent.size(), 1U);
    // Only the control characters themselves go: "[2J" after the escape is ordinary text and
    // stays, and so does the line break the viewer typed.
    EXPECT_EQ(f.desk.body()["request"]["description"],
              "Stops at[2J 10 minutes\nevery time.\n\n\nApp Version: 4.2");
}

/// A feedback form over a fake desk.
struct FeedbackFixture {
    FakeDesk desk;
    // What was reported to analytics, without the device block.
    std::vector<QString> tracked;
    int closed = 0;
    int privacy = 0;

    std::unique_ptr<FeedbackFormController> make() {
        FeedbackFormController::Parts parts;
        parts.client = desk.client();
        parts.deviceInformation = [] { return QStringLiteral("\n\n\nApp Version: 4.2"); };
        parts.track = [this](const QString& text) { tracked.push_back(text); };
        parts.openPrivacyPolicy = [this] { ++privacy; };
        parts.close = [this] { ++closed; };
        return std::make_unique<FeedbackFormController>(std::move(parts));
    }
};

TEST(FeedbackForm, ChecksAGivenAddressFirstAndSendsTrimmedFeedback) {
    FeedbackFixture f;
    auto form = f.make();
    // Both fields are wrong, yet only the address is reported, so it is checked before the text.
    form->submit(QString(), QStringLiteral("not an address"));
    EXPECT_TRUE(form->emailError());
    EXPECT_TRUE(f.tracked.empty());
    form->emailEditingFinished();
    EXPECT_FALSE(form->emailError());
    form->submit(QStringLiteral("  \n "), QStringLiteral("viewer@ostrel.test"));
    EXPECT_TRUE(f.desk.sent.empty()) << "blank feedback does nothing";
    EXPECT_FALSE(form->emailError());
    // The address is optional here. Spaces alone count as none given, so the request is sent
    // without a requester.
    form->submit(QStringLiteral("  More captions please \n"), QStringLiteral("   "));
    ASSERT_EQ(f.desk.sent.size(), 1U);
    EXPECT_EQ(f.tracked, std::vector<QString>{QStringLiteral("More captions please")});
    const Json body = f.desk.body();
    EXPECT_EQ(body["request"]["description"], "More captions please\n\n\nApp Version: 4.2");
    EXPECT_FALSE(body["request"].contains("requester"));
    EXPECT_EQ(body["request"]["tags"], Json::array());
    EXPECT_EQ(f.closed, 1) << "closes at once, before the desk answers";
    // The form has closed but still exists, and the first request is unanswered: a second submit
    // must send nothing.
    form->submit(QStringLiteral("Again"), QString());
    EXPECT_EQ(f.desk.sent.size(), 1U);
    // Arrives after the form asked to close, so the completion must cope with a form that is
    // already done.
    f.desk.answer(500, "{}"); // only logged
}

TEST(FeedbackForm, TheAlertLeadsToThePrivacyPolicyAndFadesOut) {
    FeedbackFixture f;
    auto form = f.make();
    form->showInfo();
    EXPECT_TRUE(form->alertShown());
    // Opens the policy and takes the alert away in one step, so the viewer does not come back to
    // it.
    form->showPrivacyPolicy();
    EXPECT_EQ(f.privacy, 1);
    EXPECT_FALSE(form->alertShown());
    form->showInfo();
    form->dismissInfo();
    EXPECT_FALSE(form->alertShown());
    // Closes in the same way as sending does, but leaves the desk untouched.
    form->cancel();
    EXPECT_EQ(f.closed, 1);
    EXPECT_TRUE(f.desk.sent.empty());
}

} // namespace
} // namespace ostrel
