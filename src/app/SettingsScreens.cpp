/*
 * Registers the screen factories behind the settings list, the web pages, the contact form and the
 * feedback form. One Services object holds what they share, and the factories and the callbacks
 * they hand out reach it through a raw pointer, so it has to live as long as any of them can still
 * run. Opening a page takes a round trip: a Services method packs a WebPageRequest into navigation
 * parameters, and the factory for the destination unpacks it into a controller. State such as the
 * sign-in, the station and the network is read when a callback runs, not when the screens are
 * registered.
 */
#include "app/SettingsScreens.h"

#include "account/AuthenticationManager.h"
#include "account/SignInCompletion.h"
#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "config/MobileAppConfiguration.h"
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
#include "ui/kit/WebPageRequest.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/MessageBanner.h"
#include "ui/navigation/Screen.h"
#include "ui/text/Strings.h"
#include "ui/theme/Theme.h"

#include <QSysInfo>

namespace ostrel {

namespace {

// Looked up in the current theme on every call, so a caller that asks again after a theme change
// gets the new theme's style.
const ScreenStyle& settingsStyle() {
    return ThemeRegistry::current().screenStyle(ScreenStyleType::Settings);
}

// The 2x image wins whenever it is set, even to an empty text, because value_or tests for presence
// and not for content. With neither image set the result is an empty string, which becomes an
// empty QUrl in rowSources.
QString providerLogo(const NimbrelMVPD& mvpd) {
    return QString::fromStdString(mvpd.apploggedInImage_2x.value_or(mvpd.apploggedInImage.value_or("")));
}

} // namespace

// The three references are borrowed, so context, navigation and authentication must outlive this
// object. Its methods hand out lambdas that capture `this`; it therefore stays at one heap
// address, owned by SettingsScreens, and must not be moved or copied elsewhere.
struct SettingsScreens::Services {
    Services(AppContext& c, GlobalNavigation& n, AuthenticationManager& a)
        : context(c)
        , navigation(n)
        , authentication(a) {}

    AppContext& context;
    GlobalNavigation& navigation;
    AuthenticationManager& authentication;
    ApiConnector connector;
    // Filled once by the SettingsScreens constructor. It stays empty when the configuration yields
    // no usable help desk settings, and client() then has nothing to give.
    std::optional<HelpDeskSettings> helpDesk;

    // Makes a new client on each call. An empty answer is an expected case: the contact and
    // feedback factories still build their screens and pass the empty client on to the controller.
    std::optional<HelpDeskClient> client() const {
        if (!helpDesk)
            return std::nullopt;
        return HelpDeskClient(*helpDesk, HelpDeskClient::connectorTransport(connector));
    }

    // The forms receive this as a callback, so the facts are those of the moment they ask. A fact
    // that is not known is skipped and keeps its DeviceFacts default, for example the call sign
    // while no local station is set.
    QString deviceInformation() const {
        DeviceFacts facts;
        facts.appVersion = QString::fromStdString(Bundle::main().shortVersion());
        const Device& device = context.platform().device();
        facts.deviceModel = device.model();
        facts.tablet = device.isTablet();
        facts.systemName = device.systemName();
        facts.systemVersion = QSysInfo::productVersion();
        if (const auto& station = context.localAffiliateManager().currentLocalAffiliate())
            facts.callSign = QString::fromStdString(station->callsign);
        // An unknown network leaves the field untouched. Every known type other than mobile is
        // reported as WIFI.
        if (const auto type = context.connectionService().currentNetworkType())
            facts.connectionType =
                *type == NetworkType::mobile ? QStringLiteral("WWAN") : QStringLiteral("WIFI");
        // A remembered provider is not enough: the ID is reported only while the viewer is
        // authenticated with it.
        if (const auto mvpd = authentication.mvpd(); mvpd && authentication.isAuthenticated() && mvpd->ID)
            facts.providerId = QString::fromStdString(*mvpd->ID);
        const auto& tracker = analytics::AnalyticsTracker::shared();
        facts.sessionId = tracker.sessionId();
        // The tracker's distinct id goes into the text only for a viewer who has opted in to video
        // services. Keep this condition when changing the block, since the text is meant to be
        // sent with a form.
        if (context.userSettings().optedInToVideoServices())
            facts.advertisingId = tracker.distinctId();
        return deviceInformationBlock(facts);
    }

    /// The address of a help page from the configuration; none when it holds none.
    std::optional<QUrl> pageUrl(WebPageKind page) const {
        // The cast gives null when the configuration is not a mobile one. The FAQ, terms and
        // privacy addresses then come out empty, while the video services address still works
        // because the base configuration has it.
        auto* mobile = dynamic_cast<MobileAppConfiguration*>(&context.configuration());
        QUrl url;
        switch (page) {
        case WebPageKind::faq:
            url = mobile ? mobile->faq() : QUrl();
            break;
        case WebPageKind::terms:
            url = mobile ? mobile->termsConditions() : QUrl();
            break;
        case WebPageKind::privacyPolicy:
            url = mobile ? mobile->privacyPolicy() : QUrl();
            break;
        case WebPageKind::videoServices:
            url = context.configuration().videoServices();
            break;
        case WebPageKind::plain:
            break;
        }
        // A default-made QUrl counts as invalid, so a missing setting, a malformed address and the
        // plain kind all end in the same empty answer.
        if (!url.isValid() || url.isEmpty())
            return std::nullopt;
        return url;
    }

    // The page is opened even when pageUrl finds nothing; the request then carries no address, and
    // the web page's controller has to cope with that. A refused navigation is only logged.
    void openHelpPage(WebPageKind page) {
        WebPageRequest request;
        request.url = pageUrl(page);
        request.styling = QString::fromLatin1(webPageKindName(page).data());
        // The FAQ and the terms sit under the header; the two policies come up with a Done button.
        const bool pushed = page == WebPageKind::faq || page == WebPageKind::terms;
        request.hidesNavigationBar = pushed;
        // A pushed page needs no title here, because the webPage factory sets its header title
        // itself.
        request.title =
            pushed ? QString() : Strings::text(QStringLiteral("Settings-PrivacyPolicy-Header-Label-Title"));
        if (!navigation.open(pushed ? Destination::webPage : Destination::modalWebPage,
                             request.toParameters(), true))
            LOG_ERROR("Failed to open the help page " + std::string(webPageKindName(page)));
    }

    void openOptOutPage() {
        const auto address = context.nimbrel().nielsonOptOutURL();
        const QUrl url = address ? QUrl(QString::fromStdString(*address)) : QUrl();
        // The scheme is tested on its own because a bare host and path parses as a valid relative
        // QUrl, which isValid() alone would let through.
        if (!address || !url.isValid() || url.scheme().isEmpty()) {
            LOG_ERROR("Nielsen URL not usable from Nimbrel: " +
                      (address ? "Optional(\"" + *address + "\")" : std::string("nil")));
            return;
        }
        LOG_INFO("Presenting Nielsen optOut web view with URL: " + url.toString().toStdString());
        WebPageRequest request;
        request.url = url;
        QVariantMap parameters = request.toParameters();
        // Travels beside the request's own parameters. The web page factory looks for this key to
        // decide whether to attach the measurement policy, so both places must use the same name.
        parameters.insert(QStringLiteral("measurementOptOut"), true);
        navigation.open(Destination::modalWebPage, parameters, true);
    }

    // The buttons arrive by value, so their handlers can be moved into the alert. Actions keep the
    // order of the list, and all get the normal role.
    void alert(const QString& title, const QString& message,
               std::vector<std::pair<QString, std::function<void()>>> buttons) {
        Alert alert{title, message, {}};
        for (auto& [text, handler] : buttons)
            alert.actions.push_back(AlertAction{text, AlertAction::Role::normal, std::move(handler)});
        ModalStack::instance().showAlert(std::move(alert));
    }

    // The callbacks hold `this` and copy no state, so asking again after a sign-in or a changed
    // setting gives the new values.
    SettingsViewModel::Sources rowSources() {
        SettingsViewModel::Sources sources;
        sources.inputs = [this] {
            SettingsRowInputs in;
            // The profile rows open the profile screens; without them the rows stay hidden.
            in.profileRowsOffered = authentication.isIDMEnabled() &&
                                    navigation.isAvailable(Destination::profileRegistration) &&
                                    navigation.isAvailable(Destination::profileSignIn);
            in.profileSignedIn = authentication.isProfileUserSignedIn();
            in.providerSignedIn = authentication.isAuthenticated();
            in.allowsVideoOverCellular = context.userSettings().allowsVideoOverCellular();
            in.optedInToVideoServices = context.userSettings().optedInToVideoServices();
            in.nielsenEnabled = context.configuration().nielsenEnabled();
            // The debug tools are not built yet.
            in.showsDebugMenu = false;
            return in;
        };
        // Falls back from the display name to the ID and then to an empty text, which is also the
        // answer when there is no provider.
        sources.providerName = [this] {
            const auto mvpd = authentication.mvpd();
            return mvpd ? QString::fromStdString(mvpd->displayName.value_or(mvpd->ID.value_or("")))
                        : QString();
        };
        sources.providerLogo = [this] {
            const auto mvpd = authentication.mvpd();
            return mvpd ? QUrl(providerLogo(*mvpd)) : QUrl();
        };
        // The stored value is written before SystemSettings hears of it. The settings controller
        // listens to SystemSettings::changed, so a handler run from that signal already finds the
        // new choice in the user settings.
        sources.storeCellular = [this](bool allowed) {
            context.userSettings().setAllowsVideoOverCellular(allowed);
            // The device's settings page shows the same choice.
            SystemSettings::instance().setAllowsVideoOverCellular(allowed);
        };
        return sources;
    }

    SettingsActions actions() {
        SettingsActions a;
        // The style is fetched when the gate is prompted, so it matches the theme in force then.
        // The feature is moved into the gate, which decides when it runs.
        a.gated = [](bool waits, std::function<void()> feature) {
            ParentalGate::instance().prompt(&settingsStyle(), waits, std::move(feature));
        };
        a.openHelpPage = [this](WebPageKind page) { openHelpPage(page); };
        a.openOptOutPage = [this] { openOptOutPage(); };
        a.openContactForm = [this] { return navigation.open(Destination::contactUs, {}, true); };
        a.signInWithProvider = [this] {
            // The completion does nothing on purpose: the settings rows hear of a sign-in through
            // AuthenticationManager::statusChanged, connected where the screen is made.
            SignInCompletion completion = [](bool) {};
            const QVariantMap parameters{
                {QStringLiteral("completion"), QVariant::fromValue(completion)},
                {QStringLiteral("offerProfile"), true},
                {QStringLiteral("authType"), QString::fromStdString(rawValue(AuthenticationType::Settings))}};
            if (!navigation.open(Destination::signIn, parameters, true))
                LOG_ERROR("Failed to init MVPDNavigationController");
        };
        a.providerTokenFromSingleSignOn = [this] {
            const auto mvpd = authentication.mvpd();
            return mvpd && mvpd->isTokenFromSSO;
        };
        // Unlike providerName above, this does not fall back to the ID, so the caller can tell a
        // provider without a display name from one that has it.
        a.providerDisplayName = [this]() -> std::optional<QString> {
            const auto mvpd = authentication.mvpd();
            if (!mvpd || !mvpd->displayName)
                return std::nullopt;
            return QString::fromStdString(*mvpd->displayName);
        };
        a.signOutOfProvider = [this] {
            authentication.signOutOfProvider([] { LOG_DEBUG("User logged out"); });
        };
        a.openProfileRegistration = [this] {
            navigation.open(Destination::profileRegistration,
                            {{QStringLiteral("origin"), QStringLiteral("Settings")}}, true);
        };
        a.signOutOfProfile = [this] { authentication.logoutOfIDM(true); };
        a.alert = [this](const QString& title, const QString& message,
                         std::vector<std::pair<QString, std::function<void()>>> buttons) {
            alert(title, message, std::move(buttons));
        };
        a.unlinkedBanner = [] { MessageBanner::instance().present(BannerMessage::Unlinked); };
        a.storedCellularChoice = [this] { return context.userSettings().allowsVideoOverCellular(); };
        return a;
    }
};

// Registers the factories for five destinations; no screen is built until navigation asks for one.
// The help desk settings are read here once, so a later change in the configuration does not reach
// them.
SettingsScreens::SettingsScreens(ScreenRegistry& registry, AppContext& context, GlobalNavigation& navigation,
                                 AuthenticationManager& authentication)
    : m(std::make_unique<Services>(context, navigation, authentication)) {
    const AppConfiguration& config = context.configuration();
    m->helpDesk =
        HelpDeskSettings::from(config.zendeskAppId(), config.zendeskURL(), config.zendeskClientId());
    if (m->helpDesk)
        LOG_DEBUG("Zendesk Init: " + m->helpDesk->appId.toStdString() + "  " +
                  m->helpDesk->url.toString().toStdString());
    // The factories outlive this constructor, so they copy this pointer. It stays valid until
    // SettingsScreens is destroyed, and no factory may run after that.
    Services* s = m.get();

    registry.registerScreen(
        Destination::settings, [s](const ScreenRequest& request) -> std::optional<Screen> {
            std::optional<Setting> routed;
            // Without a "setting" parameter the text is empty and `routed` stays unset, so the
            // list opens with no particular setting asked for.
            if (const QString name = request.parameters.value(QStringLiteral("setting")).toString();
                !name.isEmpty())
                routed = settingFromName(name.toStdString());
            auto controller = std::make_unique<SettingsController>(
                s->rowSources(), s->actions(), QString::fromStdString(Bundle::main().shortVersion()),
                QString::fromStdString(Bundle::main().buildNumber()), routed);
            // Raw pointers are taken for the connections because the controller itself moves into
            // the Screen below. Each receiver is part of that controller, and Qt drops a
            // connection when its receiver is destroyed, so a closed screen is not called again.
            SettingsViewModel* rows = controller->rows();
            QObject::connect(&s->authentication, &AuthenticationManager::statusChanged, rows,
                             &SettingsViewModel::rebuild);
            QObject::connect(&s->authentication, &AuthenticationManager::profileChanged, rows,
                             &SettingsViewModel::rebuild);
            SettingsController* settings = controller.get();
            // A change made on the system settings page is handled like a return to the app, so
            // the controller needs no separate path for it.
            QObject::connect(&SystemSettings::instance(), &SystemSettings::changed, settings,
                             &SettingsController::applicationDidBecomeActive);
            return Screen{Destination::settings,
                          QUrl(QStringLiteral("qrc:/Ostrel/Settings/SettingsPage.qml")),
                          std::move(controller)};
        });

    // Returns a factory for the given destination, so the pushed and the modal page share one
    // body. They differ in how they close and in whether the settings header title is set; the
    // wrong kind of close would act on another page.
    auto webPage = [s](Destination destination) {
        return [s, destination](const ScreenRequest& request) -> std::optional<Screen> {
            WebPageController::Parts parts;
            parts.request = WebPageRequest::fromParameters(request.parameters);
            parts.mainBrand = s->context.brand() == Brand::Ostrel;
            parts.style = [] { return &settingsStyle(); };
            parts.theme = []() -> const Theme& { return ThemeRegistry::current(); };
            // A missing key reads as false, so ordinary help pages keep the default policy and
            // nothing they load is passed to the library.
            if (request.parameters.value(QStringLiteral("measurementOptOut")).toBool()) {
                // Every page the opt-out page loads goes to the library's measurement; its close
                // address closes it.
                Nimbrel* nimbrel = &s->context.nimbrel();
                parts.policy = WebNavigationPolicy(QString::fromStdString(Nimbrel::nielsonWebCloseURL()),
                                                   [nimbrel](const QString& address) {
                                                       nimbrel->setNielsonOptOutURL(address.toStdString());
                                                   });
            }
            GlobalNavigation* navigation = &s->navigation;
            if (destination == Destination::modalWebPage)
                parts.close = [navigation] { navigation->dismissPresented(true); };
            else
                parts.close = [navigation] { navigation->pop(true); };
            if (destination == Destination::webPage)
                parts.headerTitle = Strings::text(QStringLiteral("Settings-Header-Label-Title"));
            return Screen{destination, QUrl(QStringLiteral("qrc:/Ostrel/Settings/WebPageScreen.qml")),
                          std::make_unique<WebPageController>(std::move(parts))};
        };
    };
    registry.registerScreen(Destination::webPage, webPage(Destination::webPage));
    registry.registerScreen(Destination::modalWebPage, webPage(Destination::modalWebPage));

    registry.registerScreen(Destination::contactUs, [s](const ScreenRequest&) -> std::optional<Screen> {
        ContactFormController::Parts parts;
        parts.client = s->client();
        parts.deviceInformation = [s] { return s->deviceInformation(); };
        GlobalNavigation* navigation = &s->navigation;
        // When the banner calls back, it is dismissed before `done` runs, so the form's own next
        // step does not start with the banner still up.
        parts.sentBanner = [](std::function<void()> done) {
            MessageBanner::instance().present(BannerMessage::FeedbackSent, [done = std::move(done)] {
                MessageBanner::instance().dismiss();
                done();
            });
        };
        parts.notSent = [](const QString& title, const QString& message) {
            // The OK action has an empty handler: it has no work of its own to do, and the form is
            // not closed from here.
            ModalStack::instance().showAlert(Alert{
                title, message, {{Strings::text(QStringLiteral("OK")), AlertAction::Role::normal, {}}}});
        };
        parts.close = [navigation] { navigation->dismissPresented(true); };
        return Screen{Destination::contactUs, QUrl(QStringLiteral("qrc:/Ostrel/Settings/ContactForm.qml")),
                      std::make_unique<ContactFormController>(std::move(parts))};
    });

    // Shares the client and the device information with the contact form, but also passes the
    // feedback text to analytics and offers the privacy policy, which opens through openHelpPage
    // as a modal page.
    registry.registerScreen(Destination::feedback, [s](const ScreenRequest&) -> std::optional<Screen> {
        FeedbackFormController::Parts parts;
        parts.client = s->client();
        parts.deviceInformation = [s] { return s->deviceInformation(); };
        parts.track = [](const QString& text) { analytics::AnalyticsTracker::shared().trackFeedback(text); };
        GlobalNavigation* navigation = &s->navigation;
        parts.openPrivacyPolicy = [s] { s->openHelpPage(WebPageKind::privacyPolicy); };
        parts.close = [navigation] { navigation->dismissPresented(true); };
        return Screen{Destination::feedback, QUrl(QStringLiteral("qrc:/Ostrel/Settings/FeedbackForm.qml")),
                      std::make_unique<FeedbackFormController>(std::move(parts))};
    });
}

// Defined here because the unique_ptr needs the complete Services type to delete it, and the
// header only declares that type.
SettingsScreens::~SettingsScreens() = default;

} // namespace ostrel
