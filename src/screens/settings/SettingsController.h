#pragma once

#include "SettingsViewModel.h"
#include "WebPageKind.h"

#include "foundation/LifetimeGuard.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

/// What the settings screen asks of the rest of the app.
struct SettingsActions {
    /// Runs the feature after the parental gate where the brand's settings style asks for it.
    std::function<void(bool waitsUntilDismiss, std::function<void()> feature)> gated =
        [](bool, std::function<void()> feature) { feature(); };
    /// Opens one of the help pages (pushed, or presented with a Done button).
    std::function<void(WebPageKind page)> openHelpPage = [](WebPageKind) {};
    /// The measurement opt-out page, from the address the video library gives.
    std::function<void()> openOptOutPage = [] {};
    /// Presents the contact form; false when it cannot be made.
    std::function<bool()> openContactForm = [] { return false; };
    /// TV-provider sign-in; answers whether the viewer signed in.
    std::function<void()> signInWithProvider = [] {};
    /// The provider sign-in came from the device's single sign-on: it cannot be ended here.
    std::function<bool()> providerTokenFromSingleSignOn = [] { return false; };
    /// The signed-in provider's display name, where it has one.
    std::function<std::optional<QString>()> providerDisplayName = [] { return std::nullopt; };
    /// Ends the provider sign-in at once; the library's logout is not waited for.
    std::function<void()> signOutOfProvider = [] {};
    std::function<void()> openProfileRegistration = [] {};
    /// The testers' debug menu, presented over everything.
    std::function<void()> openDebugMenu = [] {};
    std::function<void()> signOutOfProfile = [] {};
    /// Shows an alert with its buttons: title, message, then (title, handler) pairs.
    std::function<void(const QString& title, const QString& message,
                       std::vector<std::pair<QString, std::function<void()>>> buttons)>
        alert;
    /// The "Your TV provider is unlinked." banner.
    std::function<void()> unlinkedBanner = [] {};
    /// The stored cellular choice, which the device's settings page can change too.
    std::function<bool()> storedCellularChoice = [] { return false; };
};

/// The settings screen: the two sections of rows, the version and build, and what each row
/// does. A link that names a row runs that row's action once the page has appeared.
class SettingsController : public QObject, public NavigationScreenDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings screen's factory")
    Q_PROPERTY(ostrel::SettingsViewModel* rows READ rows CONSTANT FINAL)
    Q_PROPERTY(QString version READ version CONSTANT FINAL)
    Q_PROPERTY(QString build READ build CONSTANT FINAL)

public:
    SettingsController(SettingsViewModel::Sources sources, SettingsActions actions, QString version,
                       QString build, std::optional<Setting> routingSetting = std::nullopt,
                       QObject* parent = nullptr);

    SettingsViewModel* rows() { return &m_rows; }
    QString version() const { return m_version; }
    QString build() const { return m_build; }
    std::optional<QString> screenTitle() const override;
    QString styleName() const override { return QStringLiteral("settings"); }
    /// Whether presentations animate: only for an action that came from a link.
    bool animatesTransition() const { return m_routed; }

    /// The page has appeared: a row named by a link runs once, right after this turn.
    Q_INVOKABLE void appear();
    /// A tap on the row with that raw name.
    Q_INVOKABLE void select(const QString& setting);
    void performAction(Setting setting);
    /// The cellular switch was flipped to `on`; turning it on passes the gate first. Answers the
    /// state the switch must show now.
    Q_INVOKABLE void toggleCellular(bool on);
    /// The app came back to the front: the stored cellular choice may have changed meanwhile.
    Q_INVOKABLE void applicationDidBecomeActive();

    /// Provider sign-out: an alert for a single sign-on, else a confirmation naming the provider.
    void handleSignOut();
    void presentProfileSignOutPrompt();

private:
    SettingsViewModel m_rows;
    SettingsActions m_actions;
    QString m_version;
    QString m_build;
    std::optional<Setting> m_routing;
    bool m_routed = false;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
