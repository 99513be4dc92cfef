#include "ProviderSignIn.h"

#include "InProcessApp.h"
#include "Programs.h"

#include "app/LinkIntake.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/sign_in/SignInController.h"
#include "support/DeviceProviderAccount.h"

#include <QUrl>

#include <cstdio>

namespace bench {

int runSignInChild(const QString& origin, const QString& dataDir) {
    // The device's own settings hold the account; the app has never been allowed to use it.
    ostrel::testing::giveDeviceProviderAccount(dataDir);
    InProcessApp app(origin, dataDir);
    if (!app.ok())
        return 1;
    auto& navigation = app.shell().navigation();
    if (!app.waitFor([&] {
            return navigation.isReadyToNavigateToRoutes() &&
                   navigation.topDestination() == QLatin1String("home");
        })) {
        std::fprintf(stderr, "bench: home did not come before sign-in\n");
        return 1;
    }
    app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://mvpd-picker")));
    using Step = ostrel::SignInController::Step;
    auto step = [&] {
        QQuickItem* page = app.find(QStringLiteral("signInPage"));
        auto* controller = page ? page->property("controller").value<ostrel::SignInController*>() : nullptr;
        return controller ? std::optional<Step>(controller->step()) : std::nullopt;
    };
    // The viewer allows the app to use the device's account, and is signed in without a page.
    if (!app.tapUntil(QStringLiteral("singleSignOnAllow"), [&] { return step() == Step::Confirmation; }) ||
        !app.tapUntil(QStringLiteral("signInDone"), [&] { return !step(); })) {
        std::fprintf(stderr, "bench: the provider sign-in did not finish (step %d)\n",
                     step() ? static_cast<int>(*step()) : -1);
        return 1;
    }
    idle(2000); // what the sign-in stores is written before the app goes
    return 0;
}

} // namespace bench
