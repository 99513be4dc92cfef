/*
 * Exercises what is shown over the app: alerts, sheets, the parental gate, permission prompts and
 * sharing, all entries on one ModalStack. A test presents something through its service, reads the
 * stack's depth or its top entry, then answers or dismisses it and checks which callbacks ran. The
 * rule behind most cases is that an answer arrives once, however the entry leaves the stack. Later
 * tests put a ModalHost in a window and reach the same stack by mouse and keyboard. Waiting is
 * simulated with a ManualClock, which the gate must let go of before the test ends.
 */
#include "QmlFixture.h"

#include "platform/Clock.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/SystemSettings.h"
#include "ui/theme/Theme.h"

#include <QTest>

#include <functional>

#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

// Gives every test the stack that belongs to the fixture's own UI services, so services and tests
// see the same entries.
class ModalTest : public testing::QmlFixture {
protected:
    // Clears whatever a test left open, including one that stopped at a failed ASSERT.
    void TearDown() override { modals.dismissAll(); }
    // Can be initialised here because the base class, which provides ui(), is constructed first.
    ModalStack& modals = ui().modals();

    // Rows run from the bottom of the stack to the top. On an empty stack the row would be -1, so
    // something has to be presented before this is called.
    QVariantMap top() const {
        return modals.data(modals.index(modals.depth() - 1), ModalStack::EntryRole).toMap();
    }
    /// An alert of two buttons, "Later" (the cancel, 0) and "Now" (1), whose answer lands in `answered`.
    void showLaterOrNow(int& answered) {
        // The actions hold `answered` by reference, so the caller's variable must live until the
        // alert is gone.
        modals.showAlert(Alert{QStringLiteral("Title"),
                               QStringLiteral("Message"),
                               {{QStringLiteral("Later"), AlertAction::Role::cancel, [&] { answered = 0; }},
                                {QStringLiteral("Now"), AlertAction::Role::normal, [&] { answered = 1; }}}});
        // Lets a ModalHost, if one is shown, create the buttons before a test looks for them.
        processEvents();
    }
    // Builds a theme whose common style has the given custom properties, while the settings style
    // always turns gating off. The argument is spliced into the document as it is, so it must be a
    // complete JSON object; "{}" gives a common style without the flag.
    std::shared_ptr<const Theme> themeWithCommon(const char* customProperties) {
        const auto doc = Json::parse(
            std::string(R"({"color_palette": {}, "font_styles": {}, "screen_styles": {
            "common": {"custom_properties": )") +
            customProperties + R"(}, "settings": {"custom_properties": {"uses_parental_gating": false}}}})");
        return Theme::fromDocument(doc).value();
    }
};

TEST_F(ModalTest, AlertsCarryTheSharedTextsAndAnswerOnce) {
    const Alert error = errorAlert(QStringLiteral("Boom"));
    EXPECT_EQ(error.title, QStringLiteral("Error"));
    ASSERT_EQ(error.actions.size(), 1u);
    EXPECT_EQ(error.actions[0].title, QStringLiteral("OK"));

    int settings = 0, cancelled = 0;
    const Alert location = locationNeededAlert([&] { ++settings; }, [&] { ++cancelled; });
    EXPECT_EQ(location.title, QStringLiteral("Location Needed"));
    ASSERT_EQ(location.actions.size(), 2u);
    EXPECT_EQ(location.actions[1].role, AlertAction::Role::normal); // neither button is the cancel style

    const int id = modals.showAlert(location);
    // Index 1 is the second action, wired to `cancelled`. Answering also takes the alert off the
    // stack, so its id no longer matches anything.
    modals.answerAlert(id, 1);
    modals.answerAlert(id, 1); // a second tap finds no alert
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(modals.depth(), 0);
}

TEST_F(ModalTest, AnAlertDrawsOnePrimaryButton) {
    const AlertAction cancel{QStringLiteral("Cancel"), AlertAction::Role::cancel, {}};
    const AlertAction plain{QStringLiteral("OK"), AlertAction::Role::normal, {}};
    struct Case {
        const char* what;
        Alert alert;
        QList<bool> primary;
    };
    // The primary button is the first whose role is not cancel. In the fourth case the cancel is
    // skipped, the first plain action is chosen and the second is not; an alert with nothing but a
    // cancel has no primary button.
    const Case cases[] = {
        {"location: two plain actions, Settings first", locationNeededAlert({}, {}), {true, false}},
        {"a cancel, then the action", playbackNotAllowedAlert({}), {false, true}},
        {"one button", errorAlert(QStringLiteral("Boom")), {true}},
        {"three, the cancel first", Alert{{}, {}, {cancel, plain, plain}}, {false, true, false}},
        {"only a cancel", Alert{{}, {}, {cancel}}, {false}},
    };
    for (const Case& c : cases) {
        modals.showAlert(c.alert);
        QList<bool> primary;
        for (const QVariant& action : top().value(QStringLiteral("actions")).toList())
            primary.append(action.toMap().value(QStringLiteral("primary")).toBool());
        EXPECT_EQ(primary, c.primary) << c.what;
        // Without this the next case's alert would pile on top of this one.
        modals.dismissAll();
    }
}

TEST_F(ModalTest, DismissingTheStackAlwaysRunsItsCompletion) {
    int completed = 0;
    // The completion runs even when the stack is already empty; otherwise a caller that continues
    // from it would never go on.
    modals.dismissAll([&] { ++completed; });
    EXPECT_EQ(completed, 1);
    for (int i = 0; i < 3; ++i)
        modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/SystemSettingsSheet.qml")));
    // Three sheets go, but the completion belongs to the call and not to each sheet, so the count
    // rises by one.
    modals.dismissAll([&] { ++completed; });
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(modals.depth(), 0);
    // A caller with nothing to run afterwards hands in an empty completion.
    const int id = modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/SystemSettingsSheet.qml")));
    // Calling an empty std::function throws std::bad_function_call, so the stack has to test a
    // completion before running it. The last line asks the same for an id that has already been
    // dismissed.
    modals.whenDismissed(id, {});
    EXPECT_NO_THROW(modals.dismiss(id));
    EXPECT_NO_THROW(modals.whenDismissed(id, {}));
}

TEST_F(ModalTest, RefusedPlaybackShowsTheAlertWhoseSettingsButtonOpensTheSettingsPage) {
    int opened = 0;
    // Allowed playback returns true, shows nothing and leaves the callback alone.
    EXPECT_TRUE(validateVideoPlaybackAllowedOrDisplayError(true, modals, [&] { ++opened; }));
    EXPECT_EQ(modals.depth(), 0);
    EXPECT_FALSE(validateVideoPlaybackAllowedOrDisplayError(false, modals, [&] { ++opened; }));
    ASSERT_EQ(modals.depth(), 1);
    const QVariantList actions = top().value(QStringLiteral("actions")).toList();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].toMap().value(QStringLiteral("title")), QStringLiteral("Cancel"));
    EXPECT_EQ(actions[1].toMap().value(QStringLiteral("title")), QStringLiteral("Settings"));
    // Both calls share one counter, so 1 at the end also shows that the callback waited for this
    // button.
    modals.answerAlert(top().value(QStringLiteral("id")).toInt(), 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(ModalTest, ParentalGateFollowsTheStyleAndFailsClosed) {
    struct Case {
        const char* common;
        bool nearestIsSettings; // settings turns gating off
        bool gated;
    };
    const Case cases[] = {
        {R"({"uses_parental_gating": true})", false, true}, // no style of its own: the common one
        {R"({"uses_parental_gating": true})", true, false}, // the nearest style says no
        {R"({"uses_parental_gating": false})", false, false},
        {R"({})", false, true}, // the flag is missing: gate
    };
    for (const Case& c : cases) {
        const auto theme = themeWithCommon(c.common);
        ui().setTheme(Brand::Ostrel, theme);
        // The style is a pointer into the theme, so `theme` has to stay alive through the prompt.
        // Null stands for a screen without a style, and the gate then goes by the common one.
        const ScreenStyle* nearest =
            c.nearestIsSettings ? &theme->screenStyle(ScreenStyleType::Settings) : nullptr;
        int ran = 0;
        // Without gating the feature runs inside this call and nothing is presented; with it the
        // callback is held back and one entry appears.
        ui().gate().prompt(nearest, true, [&] { ++ran; });
        EXPECT_EQ(ran, c.gated ? 0 : 1) << c.common;
        EXPECT_EQ(modals.depth(), c.gated ? 1 : 0) << c.common;
        modals.dismissAll();
        EXPECT_EQ(ran, c.gated ? 0 : 1) << "closing the gate never runs the feature";
    }
}

TEST_F(ModalTest, HoldingTheNamedAnimalTwoSecondsRunsTheFeatureOnce) {
    ui().setTheme(Brand::Ostrel, themeWithCommon(R"({"uses_parental_gating": true})"));
    ManualClock clock;
    ParentalGate& gate = ui().gate();
    gate.setClock(&clock);
    // Fixes the wanted animal, so the test knows which press counts.
    gate.setAnimalPicker([] { return ParentalGate::Butterfly; });
    // The second argument of prompt() sets the order at the end: true runs the feature after the
    // gate has left the stack (depth 0), false while it is still there (depth 1).
    for (bool waits : {true, false}) {
        int ran = 0;
        int depthWhenRun = -1;
        gate.prompt(nullptr, waits, [&] {
            ++ran;
            depthWhenRun = modals.depth();
        });
        const int id = top().value(QStringLiteral("id")).toInt();
        EXPECT_EQ(gate.animal(id), ParentalGate::Butterfly);
        // 5000 ms is well past the two seconds, so only the choice of animal can hold the feature
        // back here.
        gate.press(id, ParentalGate::Owl); // another animal, held for any time
        clock.advance(5000);
        gate.press(id, ParentalGate::Butterfly);
        clock.advance(1900);
        // Released after 1900 ms. If the release did not cancel the hold, the next 1000 ms would
        // carry it past 2000 and run the feature.
        gate.release(id); // lifted too soon
        clock.advance(1000);
        EXPECT_EQ(ran, 0) << "waits " << waits;
        // The hold starts again from zero: the earlier 1900 ms do not count toward this one.
        gate.press(id, ParentalGate::Butterfly);
        clock.advance(2000); // still held: passes
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, 1) << "waits " << waits;
        EXPECT_EQ(depthWhenRun, waits ? 0 : 1);
        EXPECT_EQ(modals.depth(), 0);
        // The release after passing and another 5000 ms must not run the feature a second time.
        gate.release(id);
        clock.advance(5000);
        EXPECT_EQ(ran, 1);
    }
    // The gate belongs to the fixture and outlives the local clock, so the pointer has to be
    // cleared.
    gate.setClock(nullptr);
}

TEST_F(ModalTest, ClosingTheGateDuringAHoldNeverRunsTheFeature) {
    ui().setTheme(Brand::Ostrel, themeWithCommon(R"({"uses_parental_gating": true})"));
    ManualClock clock;
    ParentalGate& gate = ui().gate();
    gate.setClock(&clock);
    gate.setAnimalPicker([] { return ParentalGate::Ladybug; });
    // Both ways out have to stop a running hold: the gate's own close, and a dismissal that does
    // not go through the gate.
    for (bool byCancel : {true, false}) {
        int ran = 0;
        gate.prompt(nullptr, true, [&] { ++ran; });
        const int id = top().value(QStringLiteral("id")).toInt();
        gate.press(id, ParentalGate::Ladybug);
        // Halfway through the two seconds; the 5000 ms after closing would complete a hold that
        // was still being timed.
        clock.advance(1000);
        if (byCancel)
            gate.cancel(id); // the close button
        else
            modals.dismissAll(); // taken away by a navigation
        clock.advance(5000);
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, 0) << "by cancel " << byCancel;
        // Once closed, the id has no animal any more and the gate answers -1.
        EXPECT_EQ(gate.animal(id), -1);
    }
    gate.setClock(nullptr);
}

TEST_F(ModalTest, PermissionPromptAsksOnceAndRemembersTheAnswer) {
    auto& settings = ui().systemSettings();
    // Only an undetermined permission brings up a prompt, so the state is set first.
    settings.setState(SystemSettings::Notifications, SystemSettings::NotDetermined);
    std::vector<bool> answers;
    settings.request(SystemSettings::Notifications, [&](bool granted) { answers.push_back(granted); });
    // The second request joins the prompt already open, and the single answer below reaches both
    // callbacks.
    settings.request(SystemSettings::Notifications, [&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(modals.depth(), 1); // one prompt for both
    settings.answerPrompt(SystemSettings::Notifications, false);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    // The refusal is remembered, so this callback runs at once with no new prompt.
    settings.request(SystemSettings::Notifications, [&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(modals.depth(), 0);
}

TEST_F(ModalTest, APromptTakenAwayUnansweredAnswersNoAndAsksAgainNextTime) {
    auto& settings = ui().systemSettings();
    settings.setState(SystemSettings::Location, SystemSettings::NotDetermined);
    std::vector<bool> answers;
    settings.request(SystemSettings::Location, [&](bool granted) { answers.push_back(granted); });
    // Dismissal answers false like a refusal, but the state stays undetermined. That is what lets
    // the next request prompt again, where a real refusal would be answered from memory.
    modals.dismissAll();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(settings.location(), SystemSettings::NotDetermined);
    settings.request(SystemSettings::Location, [&](bool granted) { answers.push_back(granted); });
    ASSERT_EQ(modals.depth(), 1);
    settings.answerPrompt(SystemSettings::Location, true);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST(ShareItems, TheFirstUsableOfLinkPictureAndMessageIsOffered) {
    const QString link = QStringLiteral("https://example.test/s/1");
    const QString image = QStringLiteral("https://images.example.test/1.jpg");
    const QString message = QStringLiteral("Watch Night Harbor");
    // Candidates are tried in the order link, picture, message, and the first usable one becomes
    // the target. "not a link" is passed over for the picture, which still counts as a link. An
    // empty link and a picture address with a space in it are both passed over, leaving the
    // message, which is not a link. With nothing usable there is no target.
    struct Case {
        std::optional<QString> link, image, message, target;
        bool isLink;
    } cases[] = {
        {link, image, message, link, true},
        {QStringLiteral("not a link"), image, message, image, true},
        {QStringLiteral(""), QStringLiteral("ftp ://x"), message, message, false},
        {std::nullopt, std::nullopt, message, message, false},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const ShareItems items = shareItems({QStringLiteral("Night Harbor"), c.link, c.image, {}, c.message});
        EXPECT_EQ(items.target, c.target) << c.link.value_or("-").toStdString();
        EXPECT_EQ(items.targetIsLink, c.isLink);
        EXPECT_EQ(items.title, QStringLiteral("Night Harbor"));
    }
    EXPECT_TRUE(shareItems({}).empty());
}

TEST_F(ModalTest, ShareSheetCopiesItsTargetAndAnswersOnce) {
    std::vector<bool> done;
    ui().sharing().share({QStringLiteral("Night Harbor"),
                          QStringLiteral("https://example.test/s/1"),
                          {},
                          QStringLiteral("Night Harbor"),
                          QStringLiteral("Night Harbor")},
                         [&](bool completed) { done.push_back(completed); });
    EXPECT_EQ(top().value(QStringLiteral("properties")).toMap().value(QStringLiteral("target")).toString(),
              QStringLiteral("https://example.test/s/1"));
    const int sheet = top().value(QStringLiteral("id")).toInt();
    // Finishing gives the answer and takes the sheet away, so the dismissal after it finds nothing
    // and must not add a false.
    ui().sharing().finish(sheet, true);
    modals.dismissAll();
    EXPECT_EQ(done, std::vector<bool>{true});
    // Nothing to share: no sheet, and the answer is "not completed".
    ui().sharing().share({}, [&](bool completed) { done.push_back(completed); });
    EXPECT_EQ(modals.depth(), 0);
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
}

// A sheet whose own answer takes it away (the share sheet's) closes on a tap of the backdrop
// without reading itself after it has gone.
TEST_F(ModalTest, ATapOnTheBackdropClosesASheetThatTakesItselfAway) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item { ModalHost {} }
    )");
    std::vector<bool> done;
    // Repeated so that a sheet is also opened and closed after an earlier one has gone.
    for (int round = 0; round < 3; ++round) {
        ui().sharing().share({QStringLiteral("Night Harbor"),
                              QStringLiteral("https://example.test/s/1"),
                              {},
                              QStringLiteral("Night Harbor"),
                              QStringLiteral("Night Harbor")},
                             [&](bool completed) { done.push_back(completed); });
        processEvents();
        // A point in the window's corner, clear of the sheet, so the tap lands on the backdrop.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(4, 4));
        processEvents();
        EXPECT_EQ(modals.depth(), 0);
    }
    // A tap on the backdrop counts as not completed, and each round adds exactly one answer.
    EXPECT_EQ(done, (std::vector<bool>{false, false, false}));
}

TEST_F(ModalTest, TheHostDrawsAlertsAndTheirButtonsAnswer) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item { ModalHost {} }
    )");
    int answered = -1;
    showLaterOrNow(answered);
    QQuickItem* now = findByText(QStringLiteral("Now"));
    ASSERT_TRUE(now);
    // The point is taken inside the button and mapped to the scene, because the host decides where
    // the alert sits.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, now->mapToScene(QPointF(10, 10)).toPoint());
    processEvents();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(modals.depth(), 0);
}

// Return and Enter answer an alert with its default button, the primary one; a button the viewer
// moved the focus to takes them itself.
TEST_F(ModalTest, ReturnAndEnterChooseTheAlertsDefaultButtonOrTheFocusedOne) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item { ModalHost {} }
    )");
    struct Case {
        Qt::Key key;
        bool tabToTheOther;
        int answered;
    };
    // The first two cases leave the focus alone, so the primary "Now" answers 1. In the third the
    // focus is on "Later", and Return must give 0 instead of the default.
    for (const Case c :
         {Case{Qt::Key_Return, false, 1}, Case{Qt::Key_Enter, false, 1}, Case{Qt::Key_Return, true, 0}}) {
        int answered = -1;
        showLaterOrNow(answered);
        if (c.tabToTheOther) {
            QQuickItem* later = findByText(QStringLiteral("Later"));
            ASSERT_TRUE(later);
            later->forceActiveFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(window.get(), c.key);
        processEvents();
        EXPECT_EQ(answered, c.answered) << c.key;
        EXPECT_EQ(modals.depth(), 0);
    }
}

TEST_F(ModalTest, TheSettingsSwitchesLineUpWithTheSheetsTitleAndButton) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item { ModalHost {} }
    )");
    modals.present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/SystemSettingsSheet.qml")));
    processEvents();
    QQuickItem* title = nullptr;
    std::vector<QQuickItem*> switches;
    // A std::function, because the lambda has to call itself by name. It walks the whole item tree
    // and picks items by class, and the title also by its text.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->inherits("QQuickText") && item->property("text").toString() == QStringLiteral("Settings"))
            title = item;
        if (item->inherits("QQuickSwitch"))
            switches.push_back(item);
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    QQuickItem* done = findByText(QStringLiteral("Done"));
    ASSERT_TRUE(title && done);
    // The exact count keeps the loop below from passing over an empty or partial list.
    ASSERT_EQ(switches.size(), 3u);
    // Edges are compared in scene coordinates, since the items have different parents and their
    // own x values do not compare.
    const auto left = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).x(); };
    const auto right = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
    for (QQuickItem* row : switches) {
        SCOPED_TRACE(row->property("text").toString().toStdString());
        // The label inside the switch is measured, not the switch itself, whose edge may differ by
        // its padding; the same goes for the indicator on the right.
        EXPECT_EQ(left(row->property("contentItem").value<QQuickItem*>()), left(title));
        EXPECT_EQ(right(row->property("indicator").value<QQuickItem*>()), right(done));
    }
}

TEST_F(ModalTest, DismissedModalsLeaveTheWindow) {
    QQuickItem* item = show(R"(
        import QtQuick
        import Ostrel.Ui
        Item { ModalHost { objectName: "host" } }
    )");
    auto* host = item->findChild<QQuickItem*>(QStringLiteral("host"));
    ASSERT_TRUE(host);
    // Counts the items the host is showing. Its Repeater is a child item too and stays, so it is
    // left out.
    const auto shown = [&] {
        const QList<QQuickItem*> children = host->childItems();
        return std::count_if(children.cbegin(), children.cend(),
                             [](QQuickItem* child) { return !child->inherits("QQuickRepeater"); });
    };
    // A page that asks something as it is made, as the live player asks for the location.
    QQmlComponent asking(&engine);
    // The alert is raised while the page is still being created, so the stack grows in the middle
    // of handling the page's own arrival.
    asking.setData(R"(
        import QtQuick
        import Ostrel.Ui
        Item { Component.onCompleted: Modals.alert("Location", "Where are you?", [{ title: "OK" }]) }
    )",
                   QUrl());
    const int page = modals.presentComponent(&asking);
    processEvents();
    // One call, two entries: the page and, above it, the alert it raised.
    ASSERT_EQ(modals.depth(), 2);
    ASSERT_EQ(shown(), 2);
    // The alert goes first as the top entry, then the page by its id.
    modals.dismissTop();
    modals.dismiss(page);
    // Gone once the app's loop has turned, not merely hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == 0; }, 1500)) << shown() << " still in the window";
}

} // namespace
} // namespace ostrel
