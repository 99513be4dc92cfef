/*
 * Builds the settings page, the pushed and the presented web page, the contact form and the
 * feedback form. Each builder fills its controller with functions and pointers into the shared
 * services and hands it over inside a Screen, so the services must outlive the screens. Row states
 * and support facts are read when asked for, which lets them follow sign-ins and stored choices.
 * The two forms get their help desk client from one shared model, and both web pages go through
 * one helper that varies the way of closing and the title.
 */
#include "app/PlayerEnvironment.h"
#include "app/ScreenServices.h"
#include "app/screens/HelpPages.h"
#include "app/screens/Screens.h"

#include "account/AuthenticationManager.h"
#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "net/ApiConnector.h"
#include "net/ConnectionService.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "screens/settings/ContactFormController.h"
#include "screens/settings/DeviceInformation.h"
#include "screens/settings/FeedbackFormController.h"
#include "screens/settings/SettingsController.h"
#include "screens/settings/WebPageController.h"
#include "station/LocalAffiliateManager.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/MessageBanner.h"
#include "ui/text/Strings.h"
#include "ui/theme/Theme.h"

#include <QGuiApplication>
#include <QSysInfo>

namespace ostrel {

namespace {

/// What the settings screens share for the whole run: the help desk they send to, set up once
/// when the configuration holds its three values.
class SettingsModels {
public:
    explicit SettingsModels(const AppConfiguration& config)
        : m_desk(
              HelpDeskSettings::from(config.zendeskAppId(), config.zendeskURL(), config.zendeskClientId())) {
        if (m_desk)
            LOG_DEBUG("Zendesk Init: " + m_desk->appId.toStdString() + "  " +
                      m_desk->url.toString().toStdString());
    }

    // Makes a client for each form from the shared settings and connector. Without a configured
    // help desk the result is nullopt, which goes on into the form's parts as it is, so the form
    // has to handle having no client.
    std::optional<HelpDeskClient> client() const {
        if (!m_desk)
            return std::nullopt;
        return HelpDeskClient(*m_desk, HelpDeskClient::connectorTransport(m_connector));
    }

private:
    std::optional<HelpDeskSettings> m_desk;
    ApiConnector m_connector;
};

SettingsModels& models(ScreenServices& s) {
    return s.models.get<SettingsModels>(
        [&s] { return std::make_unique<SettingsModels>(s.context.configuration()); });
}

const ScreenStyle& settingsStyle(ScreenServices& s) {
    return s.theme().screenStyle(ScreenStyleType::Settings);
}

/// The block of facts at the end of every support request, as they are at this moment.
QString deviceInformation(ScreenServices& s) {
    AppContext& context = s.context;
    // Facts that have no source at this moment are left at their defaults: no station, no known
    // network, no signed-in provider or no opt-in each skip one assignment and the block is still
    // made.
    DeviceFacts facts;
    facts.appVersion = QString::fromStdString(Bundle::main().shortVersion());
    const Device& device = context.platform().device();
    facts.deviceModel = device.model();
    facts.tablet = device.isTablet();
    facts.systemName = device.systemName();
    facts.systemVersion = QSysInfo::productVersion();
    if (const auto& station = context.localAffiliateManager().currentLocalAffiliate())
        facts.callSign = QString::fromStdString(station->callsign);
    // A known network other than mobile counts as WIFI, a wired one included; an unknown one sets
    // nothing.
    if (const auto type = context.connectionService().currentNetworkType())
        facts.connectionType = *type == NetworkType::mobile ? QStringLiteral("WWAN") : QStringLiteral("WIFI");
    // The provider is named only while the viewer is signed in with it. A provider that is still
    // known after authentication has ended, or one without an ID, is left out.
    if (const auto mvpd = s.authentication.mvpd(); mvpd && s.authentication.isAuthenticated() && mvpd->ID)
        facts.providerId = QString::fromStdString(*mvpd->ID);
    facts.sessionId = s.tracker.sessionId();
    // The tracker's distinct ID goes into a support request only with the viewer's opt-in to video
    // services; the session ID above goes in regardless.
    if (context.userSettings().optedInToVideoServices())
        facts.advertisingId = s.tracker.distinctId();
    return deviceInformationBlock(facts);
}

// Opens the measurement opt-out page over the current screen, or logs an error and opens nothing
// when the library has no usable address. The address is asked for at each call, so a failed
// attempt can succeed later.
void openOptOutPage(ScreenServices& s) {
    const auto address = s.context.nimbrel().nielsonOptOutURL();
    const QUrl url = address ? QUrl(QString::fromStdString(*address)) : QUrl();
    // The scheme is checked as well because QUrl accepts relative references: a text such as
    // "optout/page" parses as valid but has no scheme, and a web view could not load it.
    if (!address || !url.isValid() || url.scheme().isEmpty()) {
        LOG_ERROR("Nielsen URL not usable from Nimbrel: " +
                  (address ? "Optional(\"" + *address + "\")" : std::string("nil")));
        return;
    }
    LOG_INFO("Presenting Nielsen optOut web view with URL: " + url.toString().toStdString());
    ModalWebPageRequest request;
    request.url = url;
    // This flag makes webPage() attach the navigation policy that reports visited addresses to the
    // library; without it the page would open as an ordinary web page.
    request.measurementOptOut = true;
    s.navigation.open(request);
}

// The sources are functions and not values, so that each rebuild of the rows can read the state of
// that moment. They hold references to the services, which must outlive the view model.
SettingsViewModel::Sources rowSources(ScreenServices& s) {
    SettingsViewModel::Sources sources;
    AuthenticationManager& authentication = s.authentication;
    sources.inputs = [&s, &authentication] {
        SettingsRowInputs in;
        // The profile rows open the profile screens; without them the rows stay hidden.
        in.profileRowsOffered = authentication.isIDMEnabled() &&
                                s.navigation.isAvailable(Destination::profileRegistration) &&
                                s.navigation.isAvailable(Destination::profileSignIn);
        in.profileSignedIn = authentication.isProfileUserSignedIn();
        in.providerSignedIn = authentication.isAuthenticated();
        in.allowsVideoOverCellular = s.context.userSettings().allowsVideoOverCellular();
        in.optedInToVideoServices = s.context.userSettings().optedInToVideoServices();
        in.nielsenEnabled = s.context.configuration().nielsenEnabled();
        // Only Development and Beta builds register the debug tools.
        in.showsDebugMenu = s.navigation.isAvailable(Destination::debug);
        return in;
    };
    sources.providerName = [&authentication] {
        const auto mvpd = authentication.mvpd();
        // The display name comes first, then the ID, then an empty text. A provider with ID "abc"
        // and no display name is shown as "abc"; no provider at all gives an empty QString.
        return mvpd ? QString::fromStdString(mvpd->displayName.value_or(mvpd->ID.value_or(""))) : QString();
    };
    sources.providerLogo = [&authentication] {
        const auto mvpd = authentication.mvpd();
        // Prefers the double-size logo and falls back to the single-size one; with neither, or
        // with no provider, the result is an empty QUrl.
        return mvpd ? QUrl(QString::fromStdString(
                          mvpd->apploggedInImage_2x.value_or(mvpd->apploggedInImage.value_or(""))))
                    : QUrl();
    };
    sources.storeCellular = [&s](bool allowed) {
        // The user settings are written first, so whatever reacts to the change of the system
        // settings already reads the new choice from them.
        s.context.userSettings().setAllowsVideoOverCellular(allowed);
        // The device's settings page shows the same choice.
        s.systemSettings.setAllowsVideoOverCellular(allowed);
    };
    return sources;
}

/// The settings screen's side of the profile flows it starts, held by the screen: after a profile
/// sign-in or registration it offers the TV-provider sign-in as well, unless a provider is
/// signed in already. Whether the viewer has just registered is kept until the flow ends; a
/// provider sign-in chosen right after a registration ends on the profile's welcome instead of
/// the linked banner.
std::shared_ptr<ProfileFlowDelegate> settingsProfileFlows(ScreenServices& s) {
    // Shared by the three closures below, so that the end of a flow clears what the bridge step
    // noted. It has three states: empty outside a flow, true after a registration and false after
    // a plain sign-in.
    auto registered = std::make_shared<std::optional<bool>>();
    auto flows = std::make_shared<ProfileFlowDelegate>();
    flows->didCompleteSignIn = [registered] { registered->reset(); };
    flows->didCancelSignIn = [registered] { registered->reset(); };
    AuthenticationManager& authentication = s.authentication;
    // The delegate owns `bridgeScreen`, so a shared pointer captured there would make the delegate
    // keep itself alive for good. The weak one leaves its lifetime to the settings screen.
    const std::weak_ptr<ProfileFlowDelegate> starter = flows;
    flows->bridgeScreen = [&s, &authentication, registered,
                           starter](bool didRegister) -> std::optional<LoginBridgeOffer> {
        // With a provider signed in there is nothing to offer, and `registered` is left untouched.
        if (authentication.isAuthenticated())
            return std::nullopt;
        *registered = didRegister;
        return LoginBridgeOffer{[&s, &authentication, registered, starter] {
            // Read when the viewer takes the offer and copied into the completion, since the
            // flow's end may reset `registered` before the provider sign-in finishes. After
            // bridgeScreen(true) `welcome` is true, the sign-in's own banner is off and the
            // completion shows the result; after bridgeScreen(false) the banner stays on and the
            // completion does nothing. A value already reset counts as false.
            const bool welcome = registered->value_or(false);
            SignInRequest request;
            request.offerProfile = true;
            request.showBanner = !welcome;
            request.completion = [&s, &authentication, welcome, starter](bool signedIn) {
                // A plain sign-in has its own banner, and a sign-in that did not succeed has
                // nothing to announce.
                if (!welcome || !signedIn)
                    return;
                ProfileSuccessRequest success;
                success.start.delegate = starter;
                // The order of the test matters, because `open` acts as well as answers: the
                // welcome is tried only while the profile is still signed in. If it is not, or the
                // welcome cannot be opened, the linked banner takes its place, so that a
                // successful sign-in is still confirmed.
                if (!authentication.isProfileUserSignedIn() || !s.navigation.open(success))
                    s.banners.present(BannerMessage::Linked);
            };
            if (!s.navigation.open(request))
                LOG_ERROR("Failed to init MVPDNavigationController");
        }};
    };
    return flows;
}

// Gathers what the settings controller can do beyond its own page. The closures look up the
// services' state when they run; only the profile flows are made here, once for each settings
// screen.
SettingsActions settingsActions(ScreenServices& s) {
    SettingsActions a;
    AuthenticationManager& authentication = s.authentication;
    a.gated = [&s](bool waits, std::function<void()> feature) {
        // The style is looked up at each prompt, so the gate is drawn in the theme of that moment.
        s.gate.prompt(&settingsStyle(s), waits, std::move(feature));
    };
    a.openHelpPage = [&s](WebPageKind page) { openHelpPage(s, page); };
    a.openOptOutPage = [&s] { openOptOutPage(s); };
    a.openContactForm = [&s] { return s.navigation.open(Destination::contactUs); };
    a.signInWithProvider = [&s] {
        SignInRequest request;
        // Does nothing on purpose, yet can be called: invoking an empty std::function would throw.
        request.completion = [](bool) {};
        request.offerProfile = true;
        // Set only for a sign-in started from the settings rows; the one started from the profile
        // bridge leaves it at its default.
        request.profileOfferRegisters = true;
        if (!s.navigation.open(request))
            LOG_ERROR("Failed to init MVPDNavigationController");
    };
    a.providerTokenFromSingleSignOn = [&authentication] {
        const auto mvpd = authentication.mvpd();
        return mvpd && mvpd->isTokenFromSSO;
    };
    a.providerDisplayName = [&authentication]() -> std::optional<QString> {
        const auto mvpd = authentication.mvpd();
        if (!mvpd || !mvpd->displayName)
            return std::nullopt;
        return QString::fromStdString(*mvpd->displayName);
    };
    a.signOutOfProvider = [&authentication] {
        authentication.signOutOfProvider([] { LOG_DEBUG("User logged out"); });
    };
    // The capture holds the shared pointer that keeps the flows alive after this function returns.
    // The weak pointer inside them stays usable for as long as this action exists, and each
    // landing page opened from this screen reports to the same delegate.
    a.openProfileRegistration = [&s, flows = settingsProfileFlows(s)] {
        // The landing page, whose sign-in and registration report to the settings screen.
        ProfileLandingRequest request;
        request.delegate = flows;
        if (!s.navigation.open(std::move(request)))
            LOG_ERROR("Failed to open the profile's landing page");
    };
    a.openDebugMenu = [&s] { s.navigation.open(Destination::debug); };
    a.signOutOfProfile = [&authentication] { authentication.logoutOfIDM(true); };
    a.alert = [&s](const QString& title, const QString& message,
                   std::vector<std::pair<QString, std::function<void()>>> buttons) {
        Alert alert{title, message, {}};
        // The buttons come in by value, so their handlers can be moved into the alert. They keep
        // the order given, and all have the normal role.
        for (auto& [text, handler] : buttons)
            alert.actions.push_back(AlertAction{text, AlertAction::Role::normal, std::move(handler)});
        s.modals.showAlert(std::move(alert));
    };
    a.unlinkedBanner = [&s] { s.banners.present(BannerMessage::Unlinked); };
    a.storedCellularChoice = [&s] { return s.context.userSettings().allowsVideoOverCellular(); };
    return a;
}

/// The web page screen, pushed or presented.
std::optional<Screen> webPage(const WebPageRequest& request, ScreenServices& s, Destination destination) {
    // Serves both web page destinations; a ModalWebPageRequest is taken here as a WebPageRequest.
    // The destination must match the way the screen is shown, as it decides how the page closes.
    WebPageController::Parts parts;
    parts.request = request;
    parts.mainBrand = s.context.brand() == Brand::Ostrel;
    // Style and theme are passed as functions, so a page left open can pick up a change of theme.
    parts.style = [&s] { return &settingsStyle(s); };
    parts.theme = [&s]() -> const Theme& { return s.theme(); };
    parts.clock = &s.players.clock();
    if (request.measurementOptOut) {
        // Every page the opt-out page loads goes to the library's measurement; its close address
        // closes it.
        Nimbrel* nimbrel = &s.context.nimbrel();
        parts.policy = WebNavigationPolicy(
            QString::fromStdString(Nimbrel::nielsonWebCloseURL()),
            [nimbrel](const QString& address) { nimbrel->setNielsonOptOutURL(address.toStdString()); });
    }
    GlobalNavigation* navigation = &s.navigation;
    // A presented page is dismissed and a pushed one popped; exchanging the two would act on the
    // wrong part of the navigation. Only the pushed page gets the settings title here.
    if (destination == Destination::modalWebPage) {
        parts.close = [navigation] { navigation->dismissPresented(true); };
    } else {
        parts.close = [navigation] { navigation->pop(true); };
        parts.headerTitle = Strings::text(QStringLiteral("Settings-Header-Label-Title"));
    }
    return Screen{destination, QUrl(QStringLiteral("qrc:/Ostrel/Settings/WebPageScreen.qml")),
                  std::make_unique<WebPageController>(std::move(parts))};
}

} // namespace

std::optional<Screen> settingsScreen(const SettingsRequest& request, ScreenServices& s) {
    // Stays empty when the request names no setting, and the page then opens without a row to go
    // to.
    std::optional<Setting> routed;
    if (request.setting)
        routed = settingFromName(request.setting->toStdString());
    auto controller = std::make_unique<SettingsController>(
        rowSources(s), settingsActions(s), QString::fromStdString(Bundle::main().shortVersion()),
        QString::fromStdString(Bundle::main().buildNumber()), routed);
    // Owned by the controller, so this pointer stays good after the controller is moved into the
    // Screen below: the move passes on ownership and leaves the object where it is.
    SettingsViewModel* rows = controller->rows();
    // A sign-in or sign-out can happen while the page is open, and the rows depend on both
    // provider and profile, hence a rebuild on either signal. Qt drops these connections when the
    // rows are destroyed, so nothing has to be disconnected.
    QObject::connect(&s.authentication, &AuthenticationManager::statusChanged, rows,
                     &SettingsViewModel::rebuild);
    QObject::connect(&s.authentication, &AuthenticationManager::profileChanged, rows,
                     &SettingsViewModel::rebuild);
    // The device's settings page changes the same cellular choice.
    QObject::connect(&s.systemSettings, &SystemSettings::changed, controller.get(),
                     &SettingsController::applicationDidBecomeActive);
    // So may coming back to the app.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, controller.get(),
                     [settings = controller.get()](Qt::ApplicationState state) {
                         // Only the change to active counts; going inactive or to the background
                         // is ignored. The controller is also the connection's context object, so
                         // the lambda and its raw pointer are not used after the controller is
                         // gone.
                         if (state == Qt::ApplicationActive)
                             settings->applicationDidBecomeActive();
                     });
    return Screen{Destination::settings, QUrl(QStringLiteral("qrc:/Ostrel/Settings/SettingsPage.qml")),
                  std::move(controller)};
}

std::optional<Screen> webPageScreen(const WebPageRequest& request, ScreenServices& s) {
    return webPage(request, s, Destination::webPage);
}

std::optional<Screen> modalWebPageScreen(const ModalWebPageRequest& request, ScreenServices& s) {
    return webPage(request, s, Destination::modalWebPage);
}

std::optional<Screen> contactUsScreen(const ContactUsRequest&, ScreenServices& s) {
    ContactFormController::Parts parts;
    parts.client = models(s).client();
    parts.deviceInformation = [&s] { return deviceInformation(s); };
    MessageBanner* banners = &s.banners;
    // The form hands over what is to follow the message as `done`. It runs from the banner's
    // callback, after the banner has been dismissed, so the next step does not start with the
    // message still showing.
    parts.sentBanner = [banners](std::function<void()> done) {
        banners->present(BannerMessage::FeedbackSent, [banners, done = std::move(done)] {
            banners->dismiss();
            done();
        });
    };
    ModalStack* modals = &s.modals;
    parts.notSent = [modals](const QString& title, const QString& message) {
        // The single button has an empty handler: it runs nothing of its own, and the form is not
        // closed from here.
        modals->showAlert(
            Alert{title, message, {{Strings::text(QStringLiteral("OK")), AlertAction::Role::normal, {}}}});
    };
    GlobalNavigation* navigation = &s.navigation;
    parts.close = [navigation] { navigation->dismissPresented(true); };
    return Screen{Destination::contactUs, QUrl(QStringLiteral("qrc:/Ostrel/Settings/ContactForm.qml")),
                  std::make_unique<ContactFormController>(std::move(parts))};
}

// Takes the same client and device facts as the contact form, but gets no banner or alert calls.
// In their place it receives the tracking of the text and the link to the privacy policy.
std::optional<Screen> feedbackScreen(const FeedbackRequest&, ScreenServices& s) {
    FeedbackFormController::Parts parts;
    parts.client = models(s).client();
    parts.deviceInformation = [&s] { return deviceInformation(s); };
    parts.track = [&s](const QString& text) { s.tracker.engagement().trackFeedback(text); };
    parts.openPrivacyPolicy = [&s] { openHelpPage(s, WebPageKind::privacyPolicy); };
    GlobalNavigation* navigation = &s.navigation;
    parts.close = [navigation] { navigation->dismissPresented(true); };
    return Screen{Destination::feedback, QUrl(QStringLiteral("qrc:/Ostrel/Settings/FeedbackForm.qml")),
                  std::make_unique<FeedbackFormController>(std::move(parts))};
}

} // namespace ostrel
