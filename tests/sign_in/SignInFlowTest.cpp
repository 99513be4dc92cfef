/*
 * Drives the provider sign-in flow against a sandbox server process, from the picker through the
 * provider's page to confirmation, cancellation, outage, refusal and device single sign-on. An
 * AppRun wires the library, request queue, manager and profiles over one data folder, so two runs
 * on the same folder stand for a launch and a relaunch. The fixture builds controllers on a run
 * and keeps the outcome they report; tests call the controller and then wait for the step they
 * expect. Faults posted to the sandbox stay in the shared process, so SetUp deletes them before a
 * test that uses the fixture.
 */
#include "DrawnPage.h"
#include "SignInController.h"

#include "account/AuthenticationManager.h"
#include "account/ProfileUser.h"
#include "account/ProviderLibrary.h"
#include "account/ProviderRecords.h"
#include "account/ProviderRequestQueue.h"
#include "account/SingleSignOnPermission.h"
#include "nimbrel/AdobePass.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelAuth.h"
#include "platform/Clock.h"
#include "platform/Keychain.h"
#include "support/ProviderLoginForm.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"
#include "ui/style/DeviceProfile.h"
#include "ui/theme/Theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A static QML plugin is registered only when something refers to it; without these imports the
// page's modules would not be found at run time.
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_SignInPlugin)

namespace ostrel {
namespace {

using testing::postProviderLogin;
using testing::SandboxProcess;
using testing::waitUntil;

SandboxProcess& sandbox() {
    return SandboxProcess::shared();
}

/// One app run: the library, the queue, the manager and the provider list over one data folder.
struct AppRun {
    // Member order matters. Members are destroyed from the last to the first, so the manager goes
    // before the profiles, queue and library it was built on, and nim goes before the http and
    // clock whose addresses it was given.
    QtNimbrelHttp http;
    ManualClock clock;
    std::unique_ptr<Nimbrel> nim;
    std::unique_ptr<NimbrelProviderLibrary> library;
    std::unique_ptr<ProviderRequestQueue> queue;
    MemoryKeychain keychain;
    ProfileUserStore profiles{keychain};
    std::unique_ptr<AuthenticationManager> manager;
    ProviderDirectory directory{sandbox().origin() + "/providers/whitelist"};

    // An empty libraryAccountFile keeps the device account path that the settings chose; the
    // single sign-on test passes its own.
    explicit AppRun(const QString& dataDir, const QString& libraryAccountFile = {}) {
        NimbrelDependencies deps;
        deps.http = &http;
        deps.clock = &clock;
        deps.settings =
            NimbrelEnvironmentSettings::forServicesOrigin(sandbox().origin(), dataDir.toStdString());
        if (!libraryAccountFile.isEmpty())
            deps.settings.deviceAccountFile = libraryAccountFile.toStdString();
        nim = std::make_unique<Nimbrel>(deps);
        library = std::make_unique<NimbrelProviderLibrary>(*nim);
        queue = std::make_unique<ProviderRequestQueue>(*library, clock);
        manager = std::make_unique<AuthenticationManager>(*library, *queue, profiles);
        bool loaded = false;
        nim->loadConfiguration("ostrel-app-key", "ostrel-app-secret", 0, "session-1", 5,
                               [&](std::optional<NimbrelAnyError> error) {
                                   EXPECT_FALSE(error);
                                   loaded = true;
                               });
        // EXPECT is used because the fatal ASSERT macros return from the function and do not
        // compile in a constructor.
        EXPECT_TRUE(waitUntil([&] { return loaded; }));
        // As the app does: the queue opens once the library has set itself up and run its own check.
        EXPECT_TRUE(waitUntil([&] {
            // Anything but Idle will do for the check state: the wait is for the check to have
            // left Idle, not for a particular result.
            return nim->auth().pass().requestorState() == AdobePass::RequestorState::Set &&
                   nim->auth().pass().checkState() != AdobePass::CheckState::Idle;
        }));
        queue->release();
    }
};

/// What a viewer does on the provider's page: types the account and its password.
int postLogin(const QUrl& loginUrl, const std::string& user, const std::string& password) {
    return postProviderLogin(sandbox().origin(), loginUrl, user, password).status;
}

struct SignIn : ::testing::Test {
    QTemporaryDir data;
    // Empty until a controller reports how it ended. Controllers made by this fixture all write
    // here, so a test that runs several must reset it before checking the next one.
    std::optional<SignInController::Outcome> outcome;

    void SetUp() override {
        ASSERT_TRUE(sandbox().ok());
        sandbox().control("DELETE", "/sandbox/faults");
    }
    // A test may bring its own provider list; without one the run's directory is used. The
    // callback writes to the fixture through this, so a controller must not outlive the test.
    std::unique_ptr<SignInController> controller(AppRun& run, SingleSignOnPermission* permission = nullptr,
                                                 ProviderDirectory* directory = nullptr) {
        return std::make_unique<SignInController>(
            signInActions(*run.manager, directory ? *directory : run.directory), permission,
            [this](SignInController::Outcome o) { outcome = o; });
    }
    bool reaches(SignInController& c, SignInController::Step step) {
        return waitUntil([&] { return c.step() == step; });
    }

    /// Draws the page as a phone and as a tablet into the screenshot folder.
    void shoot(SignInController& c, const QString& name) {
        for (const auto& [device, size] : {std::pair{QStringLiteral("phone"), QSize(390, 844)},
                                           std::pair{QStringLiteral("tablet"), QSize(1024, 1366)}}) {
            testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInPage.qml")), &c, size,
                                     device == "phone" ? DeviceKind::phone : DeviceKind::tablet);
            // A failed ASSERT leaves only shoot, not the test that called it, so the flow goes on
            // and the remaining sizes are skipped.
            ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
            EXPECT_TRUE(drawn.save("sign-in-" + name + "-" + device));
        }
    }
};

TEST_F(SignIn, PickSignInOnTheProvidersPageStaySignedInAndSignOut) {
    {
        // The enclosing block destroys this run before the second one opens the same folder. Each
        // run has its own MemoryKeychain object, so the relaunch starts with a new keychain beside
        // the old data folder.
        AppRun run(data.path());
        auto flow = controller(run);
        flow->start();
        ASSERT_TRUE(reaches(*flow, SignInController::Step::Picker)) << static_cast<int>(flow->step());
        EXPECT_GT(flow->featuredProviders()->rowCount(), 0);
        shoot(*flow, "picker");
        // On a phone on its side, the way to the full list stands whole above the step bar.
        {
            testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInPage.qml")), flow.get(),
                                     QSize(844, 390));
            auto* all = drawn.item()->findChild<QQuickItem*>(QStringLiteral("signInAllProviders"));
            ASSERT_TRUE(all);
            // The window is 390 high and the step bar is counted as its lowest 72, so the button's
            // bottom edge may reach 318 at most. The edge is mapped to the scene first, because
            // boundingRect is in the item's own coordinates.
            const qreal stepBarTop = 390 - 72;
            EXPECT_LE(all->mapRectToScene(all->boundingRect()).bottom(), stepBarTop);
            EXPECT_TRUE(drawn.save("sign-in-picker-phone-s"));
        }
        flow->showAllProviders();
        EXPECT_EQ(flow->allProviders()->rowCount(), 5); // the pass provider is no picker entry
        shoot(*flow, "list");
        // The side index keeps within the list and is one target along its whole length: the
        // letter under the finger is chosen by its place on the strip, upright as on its side,
        // where only every other letter is drawn.
        for (const QSize size : {QSize(390, 844), QSize(844, 390)}) {
            testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInPage.qml")), flow.get(),
                                     size);
            auto* index = drawn.item()->findChild<QQuickItem*>(QStringLiteral("providerIndex"));
            ASSERT_TRUE(index && index->parentItem());
            const QRectF frame = index->mapRectToItem(index->parentItem(), index->boundingRect());
            EXPECT_GE(frame.top(), 0);
            EXPECT_LE(frame.bottom(), index->parentItem()->height());
            EXPECT_GE(frame.width(), 44);
            const QStringList titles = flow->indexTitles();
            // One title for each letter from A to Z, and "#" as the last: index 0 is "A", 11 is
            // "L" and 26 is "#".
            ASSERT_EQ(titles.size(), 27);
            const QStringList marks = index->property("marks").toStringList();
            const bool upright = size.height() > size.width();
            // Upright, the drawn marks equal the titles. On its side the strip is too short for
            // that, and bullets appear among the marks while the titles stay the full 27.
            EXPECT_EQ(marks == titles, upright) << marks.join(' ').toStdString();
            EXPECT_EQ(marks.contains(QStringLiteral("\u2022")), !upright) << marks.join(' ').toStdString();
            const QRectF strip = index->mapRectToScene(index->boundingRect());
            const auto at = [&](double letter) { // in letters from the top, 0.5 the middle of "A"
                // Maps a place counted in letters to a point in the window. On a strip 540 high
                // each of the 27 titles has 20, so 11.5 lands 230 below the top, the middle of the
                // slot from 220 to 240, which is "L".
                return QPointF(strip.center().x(), strip.top() + letter * strip.height() / titles.size())
                    .toPoint();
            };
            const auto chosen = [&] { return index->property("chosen").toString(); };
            // The button stays down from here to the release, so this is one drag over the first,
            // twelfth and last slots. The choice has to follow the moves as well as the press.
            QTest::mousePress(&drawn.window, Qt::LeftButton, {}, at(0.5));
            EXPECT_EQ(chosen(), "A");
            QTest::mouseMove(&drawn.window, at(11.5));
            EXPECT_EQ(chosen(), "L");
            QTest::mouseMove(&drawn.window, at(26.5));
            EXPECT_EQ(chosen(), "#");
            QTest::mouseRelease(&drawn.window, Qt::LeftButton, {}, at(26.5));
        }

        flow->pickProvider("lumencable");
        ASSERT_TRUE(reaches(*flow, SignInController::Step::Login));
        EXPECT_EQ(flow->footerStep(), 1);
        // A wrong password stays on the provider's page, which says so itself.
        EXPECT_EQ(postLogin(flow->loginUrl(), "viewer@lumen.test", "wrong"), 401);
        // An ordinary page address is not claimed by the flow; only the adobepass address further
        // down returns true and leads to the confirmation.
        EXPECT_FALSE(flow->interceptNavigation(QUrl("http://127.0.0.1/providers/login")));
        // The 302 comes back as it is, with no redirect followed, so the next line hands the flow
        // the return address that a web view would have met.
        EXPECT_EQ(postLogin(flow->loginUrl(), "viewer@lumen.test", "ostrel"), 302);
        EXPECT_TRUE(flow->interceptNavigation(QUrl("adobepass://ios.app?status=signed-in")));
        ASSERT_TRUE(reaches(*flow, SignInController::Step::Confirmation)) << flow->message().toStdString();
        EXPECT_EQ(flow->providerName(), "Lumen Cable");
        EXPECT_TRUE(flow->providerLogo().toString().endsWith("lumencable.svg"))
            << flow->providerLogo().toString().toStdString();
        EXPECT_TRUE(run.manager->isAuthenticated());
        shoot(*flow, "confirmation");
        flow->done();
        EXPECT_EQ(outcome, SignInController::Outcome::signedIn);
    }
    // The next launch finds the sign-in; signing out ends it.
    AppRun relaunch(data.path());
    relaunch.manager->refreshMvpdAuthenticationStatus();
    ASSERT_TRUE(waitUntil([&] { return relaunch.manager->isAuthenticated(); }));
    // mvpd() is dereferenced here, which is why the wait above is an ASSERT: a failed restore ends
    // the test first.
    EXPECT_EQ(relaunch.manager->mvpd()->ID, "lumencable");
    bool out = false;
    relaunch.manager->signOutOfProvider([&] { out = true; });
    ASSERT_TRUE(waitUntil([&] { return out; }));
    EXPECT_EQ(relaunch.manager->mvpdAuthenticationState(), MvpdAuthenticationState::notAuthenticated);
    relaunch.manager->refreshMvpdAuthenticationStatus();
    // Nothing should change after this refresh, so there is no condition to wait for. Turning the
    // event loop 50 times gives a late answer the chance to arrive before the check.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(relaunch.manager->isAuthenticated());
}

TEST_F(SignIn, CancelOutageAndExpiryEachEndClearly) {
    AppRun run(data.path());
    auto flow = controller(run);
    flow->start();
    ASSERT_TRUE(reaches(*flow, SignInController::Step::Picker));
    flow->pickProvider("northwire");
    ASSERT_TRUE(reaches(*flow, SignInController::Step::Login));
    flow->close();
    EXPECT_EQ(outcome, SignInController::Outcome::closed);
    EXPECT_FALSE(run.manager->isAuthenticated());

    // The provider list is down, or holds no provider, and none is stored yet: an alert says so,
    // and its one button closes the whole flow.
    for (const char* fault : {R"({"path": "^/providers/whitelist", "action": "fail", "status": 503})",
                              R"({"path": "^/providers/whitelist", "action": "replace", "status": 200,
                                  "body": "{\"mvpdWhitelist\": [], \"globalSettings\": {}}",
                                  "contentType": "application/json"})"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults", fault));
        // The run's own directory has already filled a picker above, so the case with nothing
        // stored needs a new one on each pass.
        ProviderDirectory nothingStored{sandbox().origin() + "/providers/whitelist"};
        // The outcome still holds closed from the flow before; left there, the check that the
        // alert alone ends nothing would fail.
        outcome.reset();
        std::vector<Alert> alerts;
        auto down = controller(run, nullptr, &nothingStored);
        // The presenter is set before start so that no alert can be missed, and alerts is declared
        // before the controller so that it outlives the lambda's owner.
        down->setAlertPresenter([&](Alert alert) { alerts.push_back(std::move(alert)); });
        down->start();
        ASSERT_TRUE(waitUntil([&] { return !alerts.empty(); }));
        EXPECT_NE(down->step(), SignInController::Step::Failed) << "no in-page retry";
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Problem Retrieving TV Provider list");
        EXPECT_EQ(alerts[0].message,
                  "We're unable to retrieve a list of supported TV Providers right now. Please "
                  "check your network connection and try again. Thanks.");
        ASSERT_EQ(alerts[0].actions.size(), 1u);
        EXPECT_EQ(alerts[0].actions[0].title, "OK");
        // Showing the alert does not finish the flow. The outcome comes from the button's handler,
        // and it is there as soon as the handler returns.
        EXPECT_FALSE(outcome);
        alerts[0].actions[0].handler();
        EXPECT_EQ(outcome, SignInController::Outcome::closed);
        // Both faults match the same path, so the first must go before the second is posted, and
        // the expiry case below needs the list to work again.
        ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));
    }

    // An expired sign-in asks for the provider again and says why.
    ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults",
                                  R"({"path": "^/providers/authn", "action": "replace", "status": 410,
                                      "body": "{\"code\": \"User Not Authenticated Error\"}",
                                      "contentType": "application/json"})"));
    auto expired = controller(run);
    expired->start();
    // The picker alone would not tell an expired sign-in from a plain start, which also ends
    // there. The message is what sets the two apart, so both are awaited together.
    ASSERT_TRUE(waitUntil([&] {
        return expired->step() == SignInController::Step::Picker && !expired->message().isEmpty();
    })) << static_cast<int>(expired->step());
}

TEST_F(SignIn, ARefusalIsWordedByTheProvidersOwnMapping) {
    AppRun run(data.path());
    // A refusal after the provider's page is worded by that provider's own mapping.
    auto refused = controller(run);
    refused->start();
    ASSERT_TRUE(reaches(*refused, SignInController::Step::Picker));
    refused->pickProvider("blockedtv");
    ASSERT_TRUE(reaches(*refused, SignInController::Step::Login));
    // Posted only once the login step is reached, so that starting and picking run without it and
    // the 403 answers the request made after the provider's page.
    ASSERT_TRUE(sandbox().control("POST", "/sandbox/faults",
                                  R"({"path": "^/providers/authn", "action": "replace", "status": 403,
                                      "body": "{\"code\": \"User Not Authorized Error\"}",
                                      "contentType": "application/json"})"));
    // True means only that the address was claimed. Although it says signed-in, the provider's
    // answer decides the step, and here that is Failed.
    EXPECT_TRUE(refused->interceptNavigation(QUrl("adobepass://ios.app?status=signed-in")));
    ASSERT_TRUE(reaches(*refused, SignInController::Step::Failed));
    EXPECT_TRUE(refused->message().contains("does not include this channel"))
        << refused->message().toStdString();
    EXPECT_EQ(refused->failureTitle(), "Not Part of Your Package");
    shoot(*refused, "refused");
    ASSERT_TRUE(sandbox().control("DELETE", "/sandbox/faults"));

    refused->close();
    // A refusal must leave no sign-in behind: a new controller on the same run gets to the picker
    // and not to a confirmation.
    auto again = controller(run);
    again->start();
    EXPECT_TRUE(reaches(*again, SignInController::Step::Picker)) << static_cast<int>(again->step());
}

TEST(ProviderDetails, OneProvidersDetailsOrAnErrorForAnIdNotInTheList) {
    ASSERT_TRUE(sandbox().ok());
    ProviderDirectory directory{sandbox().origin() + "/providers/whitelist"};
    auto details = [&](const std::string& id) {
        // The outer optional tells whether the answer has come, the inner one whether it held a
        // provider. With a single optional, an error would look like a request still waiting.
        std::optional<std::optional<ProviderDetail>> out;
        directory.getProviderDetails(id,
                                     [&](std::optional<ProviderDetail> d, std::optional<std::string> error) {
                                         // Exactly one of the two is set: details without an
                                         // error, or an error without details.
                                         EXPECT_NE(d.has_value(), error.has_value());
                                         out = std::move(d);
                                     });
        EXPECT_TRUE(waitUntil([&] { return out.has_value(); }));
        return out.value_or(std::nullopt);
    };
    const auto lumen = details("lumencable");
    ASSERT_TRUE(lumen);
    EXPECT_EQ(lumen->name, "Lumen Cable");
    EXPECT_EQ(lumen->supportUrl, "https://lumencable.example.test/help/sign-in");
    // An id stays one path segment: it cannot reach the list or another route.
    for (const std::string id :
         {"unknown", "", "../whitelist", "lumencable/../../whitelist", "ostrel-preview"})
        EXPECT_FALSE(details(id)) << id;
}

TEST_F(SignIn, SingleSignOnAsksOnceThenUsesTheDeviceAccount) {
    // Two account files are in play: this one stands for the account on the device, while granted
    // must not exist until the viewer agrees.
    const QString device = data.filePath("device/provider-account.json");
    QDir().mkpath(data.filePath("device"));
    QFile account(device);
    ASSERT_TRUE(account.open(QIODevice::WriteOnly));
    account.write(R"({"mvpd": "northwire", "accountToken": "northwire-device-token"})");
    account.close();
    const QString granted = data.filePath("device/granted-provider-account.json");
    SingleSignOnPermission permission(device, data.filePath("device/provider-permission.json"), granted);

    // The library is pointed at the granted file, not at the device's own, so it has no account to
    // read before permission is given.
    AppRun run(data.path(), granted);
    auto declined = controller(run, &permission);
    declined->start();
    ASSERT_TRUE(reaches(*declined, SignInController::Step::SingleSignOn));
    EXPECT_EQ(declined->singleSignOnProvider(), "Northwire TV");
    shoot(*declined, "single-sign-on");
    declined->declineSingleSignOn();
    ASSERT_TRUE(reaches(*declined, SignInController::Step::Picker));
    EXPECT_FALSE(QFile::exists(granted));

    // Once denied, the question is not asked again; granted, the device account signs in.
    QFile::remove(data.filePath("device/provider-permission.json"));
    // The stored answer was just removed, so the same permission object has to ask again; with the
    // file in place, the denial would still hold.
    auto allowed = controller(run, &permission);
    allowed->start();
    ASSERT_TRUE(reaches(*allowed, SignInController::Step::SingleSignOn));
    allowed->allowSingleSignOn();
    EXPECT_TRUE(QFile::exists(granted));
    ASSERT_TRUE(reaches(*allowed, SignInController::Step::Confirmation)) << static_cast<int>(allowed->step());
    EXPECT_EQ(run.manager->mvpd()->ID, "northwire");
    EXPECT_EQ(allowed->providerName(), "Northwire TV");
    // Starts below zero so that a reported code of 0, the one expected here, can be told from no
    // answer yet.
    int quiet = -1;
    permission.quietCheck([&](int code) { quiet = code; });
    ASSERT_TRUE(waitUntil([&] { return quiet >= 0; }));
    EXPECT_EQ(quiet, 0);
    // The two mappings are not interchangeable: 7 becomes 4 in checkCode but 2 in quietCode.
    EXPECT_EQ(SingleSignOnPermission::checkCode(7), 4);
    EXPECT_EQ(SingleSignOnPermission::quietCode(7), 2);
}

} // namespace
} // namespace ostrel
