/*
 * Carries out what the viewer picks on the settings page: a row's name becomes a Setting, and
 * performAction sends it to the matching action, through the gate for some of them. m_rows holds
 * the rows shown and m_actions the effects outside the page. A Setting given at construction is
 * performed once, after the page first appears. Callbacks that may run later are bound to
 * m_lifetime, so they do nothing once the page has gone.
 */
#include "SettingsController.h"

#include "foundation/Log.h"
#include "ui/text/Strings.h"
#include "ui/text/TextHelpers.h"

#include <iostream>

namespace ostrel {

SettingsController::SettingsController(SettingsViewModel::Sources sources, SettingsActions actions,
                                       QString version, QString build, std::optional<Setting> routingSetting,
                                       QObject* parent)
    : QObject(parent)
    , m_rows(std::move(sources))
    , m_actions(std::move(actions))
    , m_version(std::move(version))
    , m_build(std::move(build))
    , m_routing(routingSetting) {}

std::optional<QString> SettingsController::screenTitle() const {
    return Strings::text(QStringLiteral("Settings-Header-Label-Title"));
}

void SettingsController::appear() {
    if (!m_routing)
        return;
    // Taking the value also empties m_routing, so later appearances of the page do not repeat the
    // action.
    const Setting setting = *std::exchange(m_routing, std::nullopt);
    // Not within the appearance: the page shows while the container switches to its stack, and
    // the action pushes or presents over it. It runs once that switch is over, unless the screen
    // has gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, setting] {
            // Marks the action as coming from routing rather than a tap for as long as the
            // performAction call lasts.
            m_routed = true;
            performAction(setting);
            m_routed = false;
        },
        Qt::QueuedConnection);
}

void SettingsController::select(const QString& name) {
    // A name that matches no Setting is ignored.
    if (auto setting = settingFromName(name.toStdString()))
        performAction(*setting);
}

// There is no default case: a Setting without a case of its own falls out of the switch and does
// nothing.
void SettingsController::performAction(Setting setting) {
    // The gate's feature refers to the screen without owning it: a page gone meanwhile runs nothing.
    auto gated = [this](std::function<void(SettingsController&)> feature) {
        m_actions.gated(true, m_lifetime.bind([this, feature] { feature(*this); }));
    };
    switch (setting) {
    case Setting::faq:
    case Setting::privacyPolicy:
    case Setting::termsAndConditions:
    case Setting::videoServices: {
        // The page is settled before the gate and copied into the feature. Terms is the last
        // alternative, so a new web page setting needs its own test here or it opens the terms.
        const WebPageKind page = setting == Setting::faq             ? WebPageKind::faq
                                 : setting == Setting::privacyPolicy ? WebPageKind::privacyPolicy
                                 : setting == Setting::videoServices ? WebPageKind::videoServices
                                                                     : WebPageKind::terms;
        gated([page](SettingsController& screen) { screen.m_actions.openHelpPage(page); });
        return;
    }
    case Setting::nielsenOptOut:
        m_actions.openOptOutPage();
        return;
    case Setting::contact:
        // Whether the form could be opened is known only once the gate has let the feature run, so
        // the failure is logged inside it.
        gated([](SettingsController& screen) {
            if (!screen.m_actions.openContactForm())
                LOG_ERROR("Failed to init ContactUsNavigationController");
        });
        return;
    case Setting::signIn:
        gated([](SettingsController& screen) { screen.m_actions.signInWithProvider(); });
        return;
    case Setting::signOut:
        handleSignOut();
        return;
    case Setting::allowVideoOverCellular: // the switch acts
        return;
    case Setting::debug:
        m_actions.openDebugMenu();
        return;
    case Setting::registration:
        m_actions.openProfileRegistration();
        return;
    case Setting::openIDMSignOut:
        presentProfileSignOutPrompt();
        return;
    }
}

// Turning the switch off takes effect at once; only turning it on has to pass the gate.
void SettingsController::toggleCellular(bool on) {
    if (!on) {
        m_rows.videoOverCellularSettingChanged(false);
        return;
    }
    // Until the gate passes the switch stays as stored; closing the gate puts it back.
    m_rows.rebuild();
    m_actions.gated(false, m_lifetime.bind([this] { m_rows.videoOverCellularSettingChanged(true); }));
}

// Brings the switch back in line when the stored choice changed while the app was away: a switch
// showing on with a stored choice of off is changed to off. Nothing happens when the page has no
// such row or the two already agree.
void SettingsController::applicationDidBecomeActive() {
    const auto path = m_rows.indexPath(Setting::allowVideoOverCellular);
    if (!path)
        return;
    const auto model = m_rows.cellModel(path->first, path->second);
    const bool stored = m_actions.storedCellularChoice();
    if (model && model->isSwitchOn != stored)
        m_rows.videoOverCellularSettingChanged(stored);
}

void SettingsController::handleSignOut() {
    // The alert is an optional action; without it there is no way to ask, so nobody is signed out.
    if (!m_actions.alert)
        return;
    // A provider token that came from single sign-on is not given up here: the viewer gets an
    // explanation with a close button, and signOutOfProvider is not called.
    if (m_actions.providerTokenFromSingleSignOn()) {
        m_actions.alert(Strings::text(QStringLiteral("Settings-SignOut-SSO-Alert-Title")),
                        Strings::text(QStringLiteral("Settings-SignOut-SSO-Alert-Message")),
                        {{Strings::text(QStringLiteral("Settings-SignOut-SSO-Close-Button-Title")), {}}});
        return;
    }
    QString message = Strings::text(QStringLiteral("Would you like to sign out?"));
    // A missing name and an empty one both keep the general question, so the message never shows a
    // gap where the provider should be.
    if (const auto name = m_actions.providerDisplayName(); name && !name->isEmpty())
        message = replacePlaceholders(Strings::text(QStringLiteral("Settings-SignOut-Confirmation-Message")),
                                      {{QStringLiteral("provider"), *name}});
    m_actions.alert(
        Strings::text(QStringLiteral("Settings-SignOut-Confirmation-Title")), message,
        {{Strings::text(QStringLiteral("Settings-SignOut-Alert-Yes-Buton-Title")), m_lifetime.bind([this] {
              m_actions.signOutOfProvider();
              m_rows.rebuild();
              m_actions.unlinkedBanner();
          })},
         {Strings::text(QStringLiteral("Settings-SignOut-Alert-No-Buton-Title")), {}}});
}

// Asks before signing out of the profile, which is separate from the provider sign-out above. Only
// "Yes" acts; "No" just writes a line to standard output.
void SettingsController::presentProfileSignOutPrompt() {
    if (!m_actions.alert)
        return;
    m_actions.alert(
        Strings::text(QStringLiteral("Settings-SettingMVPDCollectionViewCell-Label-OpenIDMSignOut-Text")),
        Strings::text(QStringLiteral("Open-IDM-Sign-Out-Prompt")),
        {{QStringLiteral("Yes"), m_lifetime.bind([this] { m_actions.signOutOfProfile(); })},
         {QStringLiteral("No"), [] { std::cout << "NO STAY SIGNED IN" << std::endl; }}});
}

} // namespace ostrel
