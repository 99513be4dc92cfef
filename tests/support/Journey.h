#pragma once

#include "app/AppShell.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "support/SandboxProcess.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {
class ModalStack;
}

namespace ostrel::testing {

/// The real app against the sandbox, in this process: its own data folder, the simulated
/// device, a clock the test moves. Finds items by object name, sends real input events and
/// saves screenshots under build/screenshots/.
class Journey {
public:
    struct Options {
        DeviceIdiom device = DeviceIdiom::phone;
        Brand brand = Brand::Ostrel;
        QString link;
        /// Cast receivers the sandbox starts with.
        int receivers = 0;
        /// A sandbox that serves several apps in turn; without one the journey starts its own.
        SandboxProcess* sandbox = nullptr;
        /// The longest the app waits for any service's answer (its --request-time-out); none keeps
        /// each service's own limit. A case that makes services hang without testing how long the
        /// app waits for them sets it, so that each hang costs seconds rather than a minute.
        std::optional<int> requestTimeoutMsec;
    };
    explicit Journey(Options options);
    ~Journey();

    /// The sandbox answered and the window is up.
    bool ok() const { return m_shell != nullptr; }
    const QString& error() const { return m_error; }
    AppShell& app() { return *m_shell; }
    SandboxProcess& sandbox() { return *m_sandbox; }
    Brand brand() const { return m_options.brand; }
    std::optional<int> requestTimeoutMsec() const { return m_options.requestTimeoutMsec; }
    /// The app's data folder, kept across relaunches.
    QString dataDir() const { return m_dataDir.path(); }
    /// Ends the app as a quit does and starts it again on the same data folder and sandbox.
    bool relaunch();
    /// Ends the app as a quit does; the data folder and the sandbox stay, and `relaunch` starts it again.
    void quit();
    /// Ends the app, empties its data folder (nothing stored, nothing cached), lays the sandbox
    /// fault `fault` when one is given, and starts the app again until it has launched.
    bool relaunchAfresh(const char* fault = nullptr);
    Device& device();
    /// The app's modal stack: its alerts, sheets and presented screens.
    ModalStack& modals();
    ManualClock& clock() { return m_clock; }
    QQuickWindow* window() const;

    /// The first item of that object name in the window's visual tree, or null.
    QQuickItem* find(const QString& objectName) const;
    /// Runs the event loop until the condition holds; false when time ran out.
    bool waitFor(const std::function<bool()>& condition, int msec = 10'000);
    /// As waitFor, for `msec` however slow the build: a wait that paces a step of the app's clock.
    bool waitExactly(const std::function<bool()>& condition, int msec);
    bool waitForItem(const QString& objectName, int msec = 10'000);
    /// Runs the event loop until the first item of that name is there and visible.
    bool waitUntilVisible(const QString& objectName, int msec = 10'000);
    /// On the shows listing, taps the first show until its page opens. Where live video is offered
    /// its tile takes the first place, and the offer can arrive at any moment and move the shows
    /// on, so the first show is chosen again at each tap.
    bool openFirstShow();
    /// Taps a menu button until its screen shows: the chrome's entrance may still be gathering
    /// the menu in, and a tap then goes unheard. False when five taps did not show it.
    bool openFromMenu(const QString& button, const QString& screen);
    /// Waits until that control of the player shows, tapping the picture whenever the controls
    /// have hidden after a while of playing, as a viewer brings them back.
    bool waitUntilPlayerControlShows(const QString& objectName, int msec = 20'000);
    /// Runs the event loop until the first item of that name is there and fully faded in.
    bool waitUntilOpaque(const QString& objectName, int msec = 10'000);
    /// The splash has gone and links are routed at once.
    bool waitUntilLaunched(int msec = 15'000);
    /// Waits until the item is there and has come to rest where the viewer sees it (rows slide in
    /// as they appear); false when it is not there within ten seconds, goes, or is still moving
    /// ten seconds after.
    bool waitUntilAtRest(const QString& objectName);
    /// Runs the event loop until the reading has stayed the same over three drawn frames, as a
    /// layout does once what arrived late has been placed; false when it still changes after `msec`.
    bool waitUntilSteady(const std::function<QVariant()>& reading, int msec = 10'000);
    /// A left click at the centre of the item, once it has come to rest; false when it is
    /// missing or not visible.
    bool tap(const QString& objectName);
    /// Turns the mouse wheel over the window until the whole item is inside it; false when it is
    /// missing or never comes into view.
    bool scrollIntoView(const QString& objectName);
    void resize(QSize size);
    /// Moves the app's clock; its due timers run.
    void advance(int msec);
    /// Writes build/screenshots/<name>.png once the screen has settled and answers its path.
    QString screenshot(const QString& name);
    /// The same at once, for what goes by itself sooner than a screen settles (a banner).
    QString grab(const QString& name);

private:
    bool launch();
    /// Takes down every alert, sheet and presented screen, and the pages that showed them.
    void dismissModals();

    Options m_options;
    std::unique_ptr<SandboxProcess> m_ownSandbox;
    SandboxProcess* m_sandbox;
    QTemporaryDir m_dataDir;
    ManualClock m_clock;
    QString m_error;
    std::unique_ptr<AppShell> m_shell;
};

} // namespace ostrel::testing
