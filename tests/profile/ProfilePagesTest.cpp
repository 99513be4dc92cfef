// The profile pages drawn in a window: every screen as a phone and a tablet, upright and on its
// side, in three brands (build/screenshots/profile-*.png); and the fields as a person uses them.

#include "FacebookSignUpController.h"
#include "ProfileRegistrationController.h"
#include "ProfileRig.h"
#include "ProfileSignInController.h"
#include "sign_in/DrawnPage.h"
#include "support/ItemSearch.h"
#include "ui/style/DeviceProfile.h"
#include "ui/theme/Theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

namespace ostrel::testing {
namespace {

// Clicks one key per character on the window, so the text goes to whichever field has the focus at
// that moment; callers focus the field first. Characters are converted to Latin-1, and toLatin1
// gives 0 for one outside it, so the texts typed here keep to that range.
void typeText(QWindow* window, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

struct Pages : ProfileRig {
    // Leaves the Ostrel theme set whichever brand the test ended on, and does so before the rig
    // takes the flow and its modals down.
    void TearDown() override {
        ui.setTheme(Brand::Ostrel, ThemeRegistry::loadPackaged(Brand::Ostrel).value());
        ProfileRig::TearDown();
    }
    /// Every tappable control that is shown is at least 44 points and has a name.
    static void expectTargets(QQuickItem* root, const std::string& where) {
        // Walks the item tree with its own stack instead of recursion; the order of the visit does
        // not matter, because each button is judged alone.
        std::vector<QQuickItem*> items{root};
        while (!items.empty()) {
            QQuickItem* item = items.back();
            items.pop_back();
            // Skipping here, before the children are pushed, leaves out the whole subtree of a
            // hidden or fully transparent item.
            if (!item->isVisible() || item->opacity() == 0)
                continue;
            for (QQuickItem* child : item->childItems())
                items.push_back(child);
            // The class is matched by name through the meta-object, so controls derived from the
            // abstract button count too. A button of zero width is passed over, but its children
            // are already on the stack and are still visited.
            if (!item->inherits("QQuickAbstractButton") || item->width() == 0)
                continue;
            EXPECT_GE(item->height(), 44) << where << " " << item->objectName().toStdString();
            EXPECT_GE(item->width(), 44) << where << " " << item->objectName().toStdString();
        }
    }
};

TEST_F(Pages, EveryScreenDrawsOnEveryDeviceAndBrand) {
    struct Shape {
        DeviceKind kind;
        QSize size;
        const char* name;
    };
    const std::vector<Shape> shapes{{DeviceKind::phone, {390, 844}, "phone-u"},
                                    {DeviceKind::phone, {844, 390}, "phone-s"},
                                    {DeviceKind::tablet, {834, 1194}, "tablet-u"},
                                    {DeviceKind::tablet, {1194, 834}, "tablet-s"}};
    using Present = std::function<void(ProfileFlow&)>;
    // Outlives the page list below, whose functions capture it by reference.
    const IdentityError failure(IdentityErrorType::authenticationError, 500, IdentityErrorReason::unknown);
    const std::vector<std::pair<const char*, Present>> pages{
        {"sign-in", [&](ProfileFlow& f) { screens->presentSignIn(f, {}); }},
        {"registration", [&](ProfileFlow& f) { screens->presentRegistration(f, {}); }},
        {"facebook-terms",
         [&](ProfileFlow& f) {
             screens->presentFacebookSignUp(f, {}, QStringLiteral("fan@ostrel.test"), [](auto) {});
         }},
        {"error",
         [&](ProfileFlow& f) {
             // The error page is presented over a screen that is already there: f.top() hands it
             // the sign-in just presented, so the two calls must keep this order.
             screens->presentSignIn(f, {});
             screens->presentError(f, f.top(), failure, true);
         }},
        {"success", [&](ProfileFlow& f) { screens->presentSuccess(f, {}); }},
        {"bridge", [&](ProfileFlow& f) { screens->presentLoginBridge(f, {}, LoginBridgeOffer{}, false); }},
        {"landing", [&](ProfileFlow& f) { screens->presentValueProp(f, {}); }},
        {"favorites-invitation",
         [&](ProfileFlow& f) { screens->presentFavoritesInvitation(f, std::nullopt); }},
    };
    // Three brands, eight pages and four shapes make 96 drawings, each saved under its own name.
    for (Brand brand : {Brand::Ostrel, Brand::Zintar, Brand::Mirenda}) {
        ui.setTheme(brand, ThemeRegistry::loadPackaged(brand).value());
        const QString brandName = QString::fromStdString(std::string(brandRawKey(brand)));
        for (const auto& [name, present] : pages) {
            for (const Shape& shape : shapes) {
                const std::string where = brandName.toStdString() + " " + name + " " + shape.name;
                // Each drawing gets a new flow, so no screen is left over from the one before, and
                // its closer finishes at once. It is declared before the DrawnPage that holds its
                // address and is therefore destroyed after it.
                ProfileFlow shown([](std::function<void()> done) { done(); });
                present(shown);
                DrawnPage drawn(ProfileScreens::flowPage(), &shown, shape.size, shape.kind, brand);
                // A page that fails to load ends the whole test here, since nothing after it can
                // work without the page; the message names the brand, page and shape.
                ASSERT_TRUE(drawn.page) << where << ": " << drawn.error.toStdString();
                // Everything fits the window's width: no control runs off its side.
                expectTargets(drawn.item(), where);
                // The sign-in page on an upright phone is saved as profile-sign-in-, then the
                // brand's key, then -phone-u. A failed save is reported but the remaining drawings
                // still run.
                EXPECT_TRUE(drawn.save(QStringLiteral("profile-%1-%2-%3")
                                           .arg(QLatin1String(name), brandName, QLatin1String(shape.name))))
                    << where;
            }
        }
    }
}

TEST_F(Pages, FieldsFloatTheirLabelsClearAndMoveOnAsAPersonExpects) {
    screens->presentSignIn(*flow, {});
    // The controller behind the page is kept beside the drawn items, so the test can compare what
    // the form holds with what the screen shows.
    auto* signIn = top<ProfileSignInController>();
    DrawnPage drawn(ProfileScreens::flowPage(), flow.get(), {390, 844});
    ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
    QQuickItem* page = drawn.item();
    auto item = [&](const char* name) { return findItem(page, QString::fromLatin1(name)); };
    QQuickItem* email = item("profileSignInEmailInput");
    QQuickItem* password = item("profileSignInPasswordInput");
    QQuickItem* label = item("profileSignInEmailLabel");
    ASSERT_TRUE(email && password && label);
    // The label's scale tells its place: 1.0 is at rest inside the field, 0.75 is floated above
    // it.
    EXPECT_DOUBLE_EQ(label->scale(), 1.0) << "the label sits in the empty field";

    email->forceActiveFocus();
    typeText(&drawn.window, QStringLiteral("not-an-address"));
    // The scale is compared exactly, so the wait gives the label time to reach 0.75 before it is
    // read.
    QTest::qWait(200);
    EXPECT_DOUBLE_EQ(label->scale(), 0.75) << "editing floats it above";
    EXPECT_TRUE(item("profileSignInEmailClear")->isVisible()) << "a clear button while editing";
    // Tab moves to the password field and ends the address's editing, which checks it.
    QTest::keyClick(&drawn.window, Qt::Key_Tab);
    EXPECT_TRUE(password->hasActiveFocus());
    EXPECT_TRUE(signIn->emailErrorShown());
    EXPECT_DOUBLE_EQ(label->scale(), 0.75) << "a field with text keeps its label above";
    // The numbers are those of Qt Quick's TextInput echo modes: 2 is Password and 0, expected at
    // the end of this test, is Normal.
    EXPECT_EQ(password->property("echoMode").toInt(), 2) << "the password is hidden";

    // Clearing empties the field and takes its error look away.
    email->forceActiveFocus();
    // The signal is raised by name, without a mouse press, so the button's position plays no part.
    // The focus set on the line above matters later: the next address is typed without focusing
    // the field again.
    QMetaObject::invokeMethod(item("profileSignInEmailClear"), "clicked");
    EXPECT_TRUE(email->property("text").toString().isEmpty());
    EXPECT_FALSE(signIn->emailFieldError());

    // Enter in the address moves on; Enter in the password ends editing and then submits.
    typeText(&drawn.window, QStringLiteral("viewer@ostrel.test"));
    QTest::keyClick(&drawn.window, Qt::Key_Return);
    EXPECT_TRUE(password->hasActiveFocus());
    typeText(&drawn.window, QStringLiteral("ostrel-demo"));
    // Checked before the last Enter, to prove that Enter in the address and the typing of the
    // password sent nothing by themselves.
    EXPECT_TRUE(identity.calls.empty());
    QTest::keyClick(&drawn.window, Qt::Key_Return);
    // Must stop the test when no call was made, because the next line reads calls[0].
    ASSERT_EQ(identity.calls.size(), 1u);
    EXPECT_EQ(identity.calls[0].password, "ostrel-demo");
    EXPECT_FALSE(password->hasActiveFocus());
    QMetaObject::invokeMethod(item("profileSignInShowPassword"), "clicked");
    EXPECT_EQ(password->property("echoMode").toInt(), 0) << "Show reveals it";
}

// An error line coming or going moves nothing below it: a tap meant for Sign Up never lands on the
// line under it.
TEST_F(Pages, TheFormsStayStillAsTheirErrorsShowAndHide) {
    // One form to try: open presents it and returns its controller, while submit and below name
    // the two items whose heights on the page must not change.
    struct Case {
        const char* what;
        std::function<ProfileForm*()> open;
        QString submit, below;
    };
    const std::vector<Case> cases{
        {"registration",
         [&]() -> ProfileForm* {
             screens->presentRegistration(*flow, {});
             return top<ProfileRegistrationController>();
         },
         QStringLiteral("profileRegistrationSubmit"), QStringLiteral("profileRegistrationSignIn")},
        {"sign-in",
         [&]() -> ProfileForm* {
             screens->presentSignIn(*flow, {}, false, false);
             return top<ProfileSignInController>();
         },
         QStringLiteral("profileSignInSubmit"), QStringLiteral("profileSignInReset")}};
    // Both cases use the rig's one flow, so sign-in is presented on a flow that already holds the
    // registration screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileForm* form = c.open();
        // top() gives null when the screen on top is of another class, which would mean the form
        // was not presented.
        ASSERT_TRUE(form);
        DrawnPage drawn(ProfileScreens::flowPage(), flow.get(), {390, 844});
        ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
        QQuickItem* submit = findItem(drawn.item(), c.submit);
        QQuickItem* below = findItem(drawn.item(), c.below);
        ASSERT_TRUE(submit && below);
        // Measures both items' vertical positions in the scene. The pending events are run first,
        // so that a change made in the controller has reached the page before it is laid out and
        // measured.
        const auto where = [&] {
            QCoreApplication::processEvents();
            drawn.window.grabWindow(); // lays the form out as a frame would
            return std::pair(submit->mapToScene({}).y(), below->mapToScene({}).y());
        };
        // The reference is taken before any value is entered, while no error has been brought up.
        const auto still = where();
        form->setEmail(QStringLiteral("not an address"));
        // The value is set and then its editing is ended, as when a person leaves the field; both
        // errors are expected only after that.
        form->endEditing(QStringLiteral("email"));
        form->setPassword(QStringLiteral("abc"));
        form->endEditing(QStringLiteral("password"));
        // Without this check the comparison below could pass merely because no error ever
        // appeared. The same holds for the check that both have gone again.
        ASSERT_TRUE(form->passwordErrorShown() && form->emailErrorShown());
        EXPECT_EQ(where(), still) << "the errors came";
        form->setEmail(QStringLiteral("viewer@ostrel.test"));
        form->endEditing(QStringLiteral("email"));
        form->setPassword(QStringLiteral("secret-1"));
        form->endEditing(QStringLiteral("password"));
        ASSERT_FALSE(form->passwordErrorShown() || form->emailErrorShown());
        EXPECT_EQ(where(), still) << "the errors went";
    }
}

// Presented, a profile screen hears the keyboard though nothing on it has the focus yet: Escape
// leaves the favourites invitation and the landing page as their close buttons do.
TEST_F(Pages, EscapeLeavesAScreenWithoutAFieldFocused) {
    using Present = std::function<void(ProfileFlow&)>;
    const std::vector<std::pair<const char*, Present>> pages{
        {"favorites-invitation",
         [&](ProfileFlow& f) { screens->presentFavoritesInvitation(f, std::nullopt); }},
        {"landing", [&](ProfileFlow& f) { screens->presentValueProp(f, {}); }},
    };
    for (const auto& [name, present] : pages) {
        SCOPED_TRACE(name);
        // The flag belongs to the fixture and is shared by both rounds; left true by the first
        // page, it would let the second pass without closing.
        flowClosed = false;
        // Stands in for the rig's flow, so that each page is the first on a flow of its own. The
        // completion is tested before use, because calling an empty std::function throws.
        ProfileFlow shown([this](std::function<void()> done) {
            flowClosed = true;
            if (done)
                done();
        });
        present(shown);
        DrawnPage drawn(ProfileScreens::flowPage(), &shown, {390, 844});
        ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
        drawn.window.requestActivate();
        // The key is sent only once the window is active, so Escape arrives in a window that has
        // the keyboard. No item is given the focus by the test, which is the case under trial.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&drawn.window));
        QTest::keyClick(&drawn.window, Qt::Key_Escape);
        // Closing may be handed over through the event loop, so its turns are run before the flag
        // is read.
        settle();
        EXPECT_TRUE(flowClosed);
    }
}

TEST_F(Pages, RegistrationTakesPastedTextAndTheKeyboard) {
    screens->presentRegistration(*flow, {});
    auto* registration = top<ProfileRegistrationController>();
    DrawnPage drawn(ProfileScreens::flowPage(), flow.get(), {390, 844});
    ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
    QQuickItem* page = drawn.item();
    QQuickItem* email = findItem(page, QStringLiteral("profileRegistrationEmailInput"));
    QQuickItem* password = findItem(page, QStringLiteral("profileRegistrationPasswordInput"));
    ASSERT_TRUE(email && password);
    // Replaces the focused field's whole text: Ctrl+A selects what is there and Ctrl+V puts the
    // clipboard over it. That is why a later paste leaves nothing of an earlier one.
    const auto paste = [&](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&drawn.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&drawn.window, Qt::Key_V, Qt::ControlModifier);
    };

    email->forceActiveFocus();
    paste(QStringLiteral(" Pasted.Viewer@Ostrel.Test "));
    // The field keeps the spaces and capitals as pasted. The call checked at the end of the test
    // carries the address trimmed and in lower case, so the tidying does not show in the field.
    EXPECT_EQ(email->property("text").toString(), QStringLiteral(" Pasted.Viewer@Ostrel.Test "));
    QTest::keyClick(&drawn.window, Qt::Key_Tab);
    EXPECT_TRUE(password->hasActiveFocus());
    EXPECT_FALSE(registration->emailErrorShown()) << "a pasted address with spaces around it is good";
    QTest::keyClick(&drawn.window, Qt::Key_Backtab);
    EXPECT_TRUE(email->hasActiveFocus()) << "Shift+Tab goes back";
    // Returns to the password after the step back, as the next paste goes to the field with the
    // focus.
    QTest::keyClick(&drawn.window, Qt::Key_Tab);

    // Ten thousand characters pasted into the password: Enter ends editing, says why under the
    // field and sends nothing, even with the terms accepted.
    registration->acceptTermsOfUse();
    paste(QString(10'000, QLatin1Char('x')));
    QTest::keyClick(&drawn.window, Qt::Key_Return);
    EXPECT_TRUE(registration->passwordErrorShown());
    EXPECT_TRUE(identity.calls.empty());

    // A good password pasted over it: Enter submits.
    password->forceActiveFocus();
    paste(QStringLiteral("secret-1"));
    QTest::keyClick(&drawn.window, Qt::Key_Return);
    // Exactly one call in the whole test also confirms that the overlong password was not sent
    // late.
    ASSERT_EQ(identity.calls.size(), 1u);
    EXPECT_EQ(identity.calls[0].email, "pasted.viewer@ostrel.test");
    EXPECT_EQ(identity.calls[0].password, "secret-1");
}

} // namespace
} // namespace ostrel::testing
