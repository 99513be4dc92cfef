#include "HelpPage.h"

#include "InProcessApp.h"
#include "Programs.h"

#include "screens/navigation/NavigationContainer.h"
#include "ui/kit/ContentState.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QUrl>

#include <cstdio>

namespace bench {
namespace {

/// The FAQ on top, loaded and restyled: its view shows only once the theme's scripts have run.
bool pageShown(InProcessApp& app) {
    QQuickItem* screen = app.find(QStringLiteral("webPageScreen"));
    QObject* controller = screen ? screen->property("controller").value<QObject*>() : nullptr;
    QQuickItem* view = app.find(QStringLiteral("webPageView"));
    return controller && controller->property("state").toInt() == ostrel::ContentState::Ready && view &&
           view->isVisible();
}

/// One opening from the row's tap; the milliseconds to the frame swapped after the page showed.
std::optional<double> openOnce(InProcessApp& app) {
    if (!app.waitFor([&] { return app.find(QStringLiteral("settingRow_faq")) != nullptr; }))
        return std::nullopt;
    idle(800); // the settings screen's entrance is over
    std::optional<double> drawn;
    QElapsedTimer clock;
    // The first frame swapped with the page showing is the one the viewer sees it in.
    const auto swapped = QObject::connect(app.window(), &QQuickWindow::frameSwapped, app.window(), [&] {
        if (!drawn && pageShown(app))
            drawn = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    clock.start();
    if (!app.tap(QStringLiteral("settingRow_faq"))) {
        QObject::disconnect(swapped);
        return std::nullopt;
    }
    // Where the time goes: the page's screen shown, its page loaded and restyled.
    std::optional<double> made, loaded;
    app.waitFor(
        [&] {
            const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (!made && app.find(QStringLiteral("webPageScreen")))
                made = now;
            if (!loaded && pageShown(app))
                loaded = now;
            return drawn.has_value();
        },
        20'000);
    QObject::disconnect(swapped);
    std::printf("  (help page: screen shown at %.0f ms, shown at %.0f ms, drawn at %.0f ms)\n",
                made.value_or(-1), loaded.value_or(-1), drawn.value_or(-1));
    std::fflush(stdout);
    // Back to the list for the next opening.
    app.shell().navigation().pop(false);
    app.waitFor([&] { return !app.find(QStringLiteral("webPageScreen")); });
    return drawn;
}

} // namespace

std::vector<double> runHelpPageOpenings(const QString& origin, const QString& dataDir, QString& why) {
    std::vector<double> openings;
    InProcessApp app(origin, dataDir);
    auto& navigation = app.shell().navigation();
    if (!app.ok() || !app.waitFor([&] {
            return navigation.isReadyToNavigateToRoutes() &&
                   navigation.topDestination() == QLatin1String("home");
        })) {
        why = QStringLiteral("the app did not come to home");
        return openings;
    }
    // As the menu's gear opens it.
    navigation.navigateToSettings(QString());
    // The first opening starts the web engine's processes: cold, and not counted.
    if (!openOnce(app)) {
        why = QStringLiteral("the FAQ did not show");
        return openings;
    }
    for (int i = 0; i < kHelpPageOpenings; ++i) {
        if (const auto ms = openOnce(app))
            openings.push_back(*ms);
        else
            why = QStringLiteral("an opening did not show the FAQ");
    }
    return openings;
}

} // namespace bench
