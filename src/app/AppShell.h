#pragma once

#include "config/LaunchOptions.h"

#include <QString>

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

namespace ostrel {

namespace analytics {
class AnalyticsTracker;
}

class AppContext;
class Clock;
class ConnectionBanner;
class LinkIntake;
class NavigationContainer;
class Platform;
class Router;
class SignInServices;
class UiServices;

/// One running app, wired in launch order: platform, configuration, the root container, the
/// link intake and the window; once the window's first frame is up, the services, the router
/// and the screens' factories. main() makes one; journeys make their own with an injected clock.
class AppShell {
public:
    struct Overrides {
        /// Drives the app's timers (banner re-checks, configuration) instead of the real clock.
        Clock* clock = nullptr;
        /// Skip the single-instance socket (tests run many apps side by side).
        bool listenForLinks = true;
        /// Reachability from the simulated device, and web links recorded rather than opened.
        bool simulatedDevice = false;
    };

    ~AppShell();
    /// None on failure, with one line in `error` that says what is wrong.
    static std::unique_ptr<AppShell> launch(const LaunchOptions& options, const QString& resourceDirectory,
                                            Overrides overrides, QString& error);
    /// Where a second invocation hands its link for this data folder.
    static QString socketPathFor(const LaunchOptions& options);

    QQuickWindow* window() const;
    NavigationContainer& navigation();
    /// The modal stack, gate, banners and device of the app's window.
    UiServices& ui();
    LinkIntake& links();
    Platform& platform();
    /// Made once the first frame is up; asking before then makes them at once.
    ConnectionBanner& connectionBanner();
    Router& router();
    AppContext& context();
    SignInServices& signIn();
    /// The analytics session's tracker, which the screens report to.
    analytics::AnalyticsTracker& tracker();

private:
    AppShell();
    struct Parts;
    std::unique_ptr<Parts> m;
};

} // namespace ostrel
