// Every link of every brand's route table, handed to the running app of its brand, a link of each
// destination as some brand's launch link, and a tap on every menu entry and settings row: the app
// stays up and ends where the link says. Each brand is one case; a case notes every link that lands
// wrong and goes on, so that one run names them all. Screens it opens are taken down again at once.

#include "account/AuthenticationManager.h"
#include "app/LinkIntake.h"
#include "app/SignInServices.h"
#include "config/Brand.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/settings/SettingsViewModel.h"
#include "support/FreeEpisodes.h"
#include "support/Journey.h"
#include "support/LogCapture.h"
#include "support/ProviderPage.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/UiServices.h"
#include "ui/navigation/Destination.h"
#include "ui/navigation/MenuItem.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ostrel::testing {
namespace {

const bool webPagesPrepared = prepareWebPagesForJourneys();

/// A show of the sandbox's catalogue; its free episodes give the video links their guid.
constexpr const char* kShow = "harbour-lights";

// The route tables a brand serves.
enum Tables : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32 };
unsigned tablesOf(Brand brand) {
    switch (brand) {
    case Brand::Ostrel:
        return A | C;
    case Brand::PELLAM:
        return A | B | F;
    case Brand::Trelle:
        return A | B | D;
    case Brand::Zintar:
        return A | B | E;
    default:
        return A | B;
    }
}

/// Where a link lands.
enum class Landing {
    home,
    showsCurrent,
    showsClassic,
    showsAll,
    search,
    favorites,
    schedule,
    settings,
    showPage,
    player,
    live,
    signInFork,
    trialSignup,
    providerSignIn,
    profile,
    settingsSignIn,
    faq,
    privacy,
    terms,
    failure,
};

struct Route {
    unsigned tables;
    bool web;
    const char* pattern;
    Landing landing;
};

// Tables A to F. "/activate" carries neither its address nor its signature: the endpoint refuses it.
const Route kRoutes[] = {
    {A, false, "/home", Landing::home},
    {A, false, "/series", Landing::showsCurrent},
    {A, false, "/shows-current", Landing::showsCurrent},
    {A, false, "/series-current", Landing::showsCurrent},
    {A, false, "/shows-classics", Landing::showsClassic},
    {A, false, "/series-classics", Landing::showsClassic},
    {A, false, "/shows-all", Landing::showsAll},
    {A, false, "/series-all", Landing::showsAll},
    {A, false, "/search", Landing::search},
    {A, false, "/shows/:show-title", Landing::showPage},
    {A, false, "/shows/:show-title/:season-number", Landing::showPage},
    {A, false, "/shows/:show-title/:season-number/:video-type", Landing::showPage},
    {A, false, "/series/:show-title", Landing::showPage},
    {A, false, "/series/:show-title/:season-number", Landing::showPage},
    {A, false, "/series/:show-title/:season-number/:video-type", Landing::showPage},
    {A, false, "/video/:video-id", Landing::player},
    {A, false, "/live", Landing::live},
    {A, false, "/schedule", Landing::schedule},
    {A, false, "/authfork", Landing::signInFork},
    {A, false, "/activate", Landing::failure},
    {A, false, "/trialsignup", Landing::trialSignup},
    {A, false, "/mvpd-picker", Landing::providerSignIn},
    {A, false, "/mvpd-help", Landing::providerSignIn},
    {A, false, "/sign-up", Landing::profile},
    {A, false, "/sign-in", Landing::profile},
    {A, false, "/profile-landing", Landing::profile},
    {B, true, "/", Landing::home},
    {B, false, "/shows", Landing::showsAll},
    {B, true, "/shows", Landing::showsAll},
    {B, true, "/:show-title", Landing::showPage},
    {B, false, "/watchlist", Landing::favorites},
    {B, false, "/settings", Landing::settings},
    {B, false, "/signin", Landing::settingsSignIn},
    {B, false, "/faq", Landing::faq},
    {B, false, "/privacy", Landing::privacy},
    {B, false, "/terms", Landing::terms},
    {C, false, "/", Landing::home},
    {C, false, "/shows", Landing::showsCurrent},
    {C, true, "/shows/current", Landing::showsCurrent},
    {C, true, "/shows/classics", Landing::showsClassic},
    {C, true, "/shows/all", Landing::showsAll},
    {C, true, "/:show-title/episodes", Landing::showPage},
    {C, true, "/:show-title/video", Landing::showPage},
    {C, true, "/:show-title/video/:episode-title/:video-id", Landing::player},
    {C, true, "/live", Landing::live},
    {C, true, "/schedule", Landing::schedule},
    {C, false, "/favorites", Landing::favorites},
    {C, true, "/sign-up", Landing::profile},
    {C, true, "/sign-in", Landing::profile},
    {D, true, "/video/share/:video-id", Landing::player},
    {D, true, "/:show-title/:season-number/videos/:episode-title/:video-id", Landing::player},
    {E, true, "/live", Landing::live},
    {E, true, "/video/:video-id", Landing::player},
    {E, true, "/:show-title/videos/:episode-title/:video-id", Landing::player},
    {F, true, "/videos/live", Landing::live},
    {F, true, "/video/share/:video-id", Landing::player},
    {F, true, "/:show-title/videos/:episode-title/:video-id", Landing::player},
    {F, true, "/app", Landing::home},
};

/// The launch links: each destination once, on some brand, the settings rows on the brands whose
/// FAQ and terms links once ended the app.
struct LaunchRoute {
    Brand brand;
    bool web;
    const char* pattern;
    Landing landing;
};
const LaunchRoute kLaunches[] = {
    {Brand::Ostrel, false, "/shows/:show-title", Landing::showPage},
    {Brand::Ostrel, false, "/video/:video-id", Landing::player},
    {Brand::PELLAM, false, "/faq", Landing::faq},
    {Brand::PELLAM, true, "/videos/live", Landing::live},
    {Brand::Trelle, false, "/privacy", Landing::privacy},
    {Brand::Trelle, false, "/search", Landing::search},
    {Brand::Zintar, false, "/signin", Landing::settingsSignIn},
    {Brand::Zintar, false, "/schedule", Landing::schedule},
    {Brand::Selvaro, false, "/settings", Landing::settings},
    {Brand::Selvaro, false, "/watchlist", Landing::favorites},
    {Brand::Glimra, false, "/shows-all", Landing::showsAll},
    {Brand::Glimra, false, "/authfork", Landing::signInFork},
    {Brand::Halsy, false, "/activate", Landing::failure},
    {Brand::Halsy, false, "/trialsignup", Landing::trialSignup},
    {Brand::Tindle, false, "/mvpd-picker", Landing::providerSignIn},
    {Brand::Tindle, false, "/mvpd-help", Landing::providerSignIn},
    {Brand::CORVANE, false, "/terms", Landing::terms},
    {Brand::CORVANE, false, "/sign-up", Landing::profile},
    {Brand::Pondex, false, "/sign-in", Landing::profile},
    {Brand::Pondex, false, "/profile-landing", Landing::profile},
    {Brand::Mirenda, false, "/faq", Landing::faq},
    {Brand::Mirenda, false, "/home", Landing::home},
};

/// The brand's app running against the sweep's one sandbox, and what it shows.
class BrandApp {
public:
    BrandApp(Brand brand, const QString& link = {})
        : journey(Journey::Options{DeviceIdiom::phone, brand, link, 0, &SandboxProcess::shared()}) {
        // The app's log service took the log's sinks as it started; its links are routed later.
        log = std::make_unique<LogCapture>();
        if (journey.ok())
            journey.app().ui().gate().setClock(&journey.clock());
    }
    ~BrandApp() {
        if (journey.ok())
            journey.app().ui().gate().setClock(nullptr);
    }

    QString link(bool web, const char* pattern, const QString& guid, const char* webScheme = "https") const {
        return linkOf(journey.brand(), web, pattern, guid, webScheme);
    }
    static QString linkOf(Brand brand, bool web, const char* pattern, const QString& guid,
                          const char* webScheme = "https") {
        QString path = QString::fromLatin1(pattern);
        path.replace(QStringLiteral(":show-title"), QString::fromLatin1(kShow))
            .replace(QStringLiteral(":season-number"), QStringLiteral("1"))
            .replace(QStringLiteral(":video-type"), QStringLiteral("episodes"))
            .replace(QStringLiteral(":episode-title"), QStringLiteral("an-episode"))
            .replace(QStringLiteral(":video-id"), guid);
        // An app link carries its first segment where a web link has its host.
        return web ? QString::fromLatin1(webScheme) + QStringLiteral("://www.example.com") + path
                   : brandUrlScheme(brand) + QStringLiteral(":/") + path;
    }

    bool shows(const QString& name) const {
        const QQuickItem* item = journey.find(name);
        return item && item->isVisible();
    }
    bool shows(const char* name) const { return shows(QString::fromLatin1(name)); }
    /// The alerts over the app, topmost last.
    std::vector<int> alerts() {
        std::vector<int> ids;
        ModalStack& modals = journey.modals();
        for (int row = 0; row < modals.rowCount(); ++row)
            if (modals.data(modals.index(row), ModalStack::KindRole).toString() == QLatin1String("alert"))
                ids.push_back(modals.data(modals.index(row), ModalStack::IdRole).toInt());
        return ids;
    }
    bool alertShown() { return !alerts().empty(); }
    bool at(MenuItem item, Destination top, int depth = 1) {
        NavigationContainer& navigation = journey.app().navigation();
        return navigation.selectedMenuItem() == item && navigation.depth() == depth &&
               navigation.topDestination() == QString::fromLatin1(destinationName(top).data()) &&
               !navigation.chrome().transitionAnimationRunning();
    }
    bool listing(const char* filter) {
        if (!at(MenuItem::shows, Destination::shows))
            return false;
        QObject* list = journey.app().navigation().topController();
        // A link's filter holds also where the theme hides the control.
        const QStringList names = list->property("filterNames").toStringList();
        // The brand names its filters ("Current", "Classics", "All Shows"): the chosen one begins so.
        return names.value(list->property("selectedSegment").toInt()).startsWith(QLatin1String(filter));
    }
    bool schedule() {
        // Zintar's style combines the schedule with the live player: that player opens instead,
        // over the screen the menu left as it was.
        return journey.brand() == Brand::Zintar ? shows("playerPage")
                                                : at(MenuItem::schedule, Destination::schedule);
    }
    /// Whether the app ends where the link leads; `failed` says whether the router reported the link.
    bool landed(Landing landing, bool failed) {
        if (failed != (landing == Landing::failure) && !(landing == Landing::profile && !profilesOn()))
            return false;
        const bool gates = journey.brand() == Brand::Mirenda;
        switch (landing) {
        case Landing::home:
            return at(MenuItem::home, Destination::home);
        case Landing::showsCurrent:
            return listing("Current");
        case Landing::showsClassic:
            return listing("Classic");
        case Landing::showsAll:
            return listing("All");
        case Landing::search:
            return at(MenuItem::search, Destination::search);
        case Landing::favorites:
            return at(MenuItem::favorites, Destination::favorites);
        case Landing::schedule:
            return schedule();
        case Landing::settings:
            return at(MenuItem::settings, Destination::settings);
        case Landing::showPage:
            return at(MenuItem::shows, Destination::showDetail, 2);
        case Landing::player:
            return shows("playerPage");
        case Landing::live:
            // It plays where a station carries it, says why not, or waits on home for the location.
            return shows("playerPage") || shows("playerSchedulePage") ||
                   (at(MenuItem::home, Destination::home) && alertShown()) ||
                   at(MenuItem::home, Destination::liveLocationCheck);
        case Landing::signInFork:
            return at(MenuItem::home, Destination::home) && shows("signInForkPage");
        case Landing::trialSignup:
            return at(MenuItem::home, Destination::home) && shows("trialSignupPage");
        case Landing::providerSignIn:
            return at(MenuItem::home, Destination::home) && shows("signInPage");
        case Landing::profile:
            return at(MenuItem::home, Destination::home) &&
                   (profilesOn() ? shows("profileFlowPage") : failed);
        case Landing::settingsSignIn:
            return at(MenuItem::settings, Destination::settings) &&
                   (gates ? shows("parentalGate") : shows("signInPage") || shows("signInForkPage"));
        case Landing::faq:
        case Landing::terms:
            return gates ? at(MenuItem::settings, Destination::settings) && shows("parentalGate")
                         : at(MenuItem::settings, Destination::webPage, 2) && shows("webPageScreen");
        case Landing::privacy:
            return at(MenuItem::settings, Destination::settings) &&
                   shows(gates ? "parentalGate" : "webPageScreen");
        case Landing::failure:
            return at(MenuItem::home, Destination::home);
        }
        return false;
    }
    bool profilesOn() { return journey.app().signIn().authentication().isIDMEnabled(); }

    /// What the window shows, for a link that landed wrong.
    std::string scene() {
        NavigationContainer& navigation = journey.app().navigation();
        std::string out = "menu " + navigation.selectedMenuItemName().toStdString() + ", " +
                          navigation.topDestination().toStdString() + " at depth " +
                          std::to_string(navigation.depth());
        ModalStack& modals = journey.modals();
        for (int row = 0; row < modals.rowCount(); ++row) {
            const QVariantMap entry = modals.data(modals.index(row), ModalStack::EntryRole).toMap();
            out +=
                entry.value(QStringLiteral("kind")).toString() == QLatin1String("alert")
                    ? ", alert \"" +
                          entry.value(QStringLiteral("message")).toString().left(60).toStdString() + "\""
                    : ", over it " + entry.value(QStringLiteral("source")).toUrl().fileName().toStdString();
        }
        return out;
    }

    /// Waits for the link to land; empty when it did, else what the app shows instead.
    std::string awaitLanding(Landing landing, int failuresBefore) {
        bool failed = false;
        const bool ok = journey.waitFor(
            [&] {
                failed = failures() > failuresBefore;
                return landed(landing, failed);
            },
            8'000);
        if (ok)
            return {};
        return (failed ? "reported as failed; shows " : "shows ") + scene();
    }
    /// Routes the link as a second invocation hands it over.
    std::string open(const QString& url, Landing landing) {
        const int before = failures();
        journey.app().links().enqueueOrRoute(QUrl(url));
        return awaitLanding(landing, before);
    }
    /// Back home, with nothing left over it.
    void reset() {
        journey.app().links().enqueueOrRoute(QUrl(link(false, "/home", {})));
        // A new stack takes down what was presented over the old one, but not alerts.
        for (const int alert : alerts())
            journey.modals().dismiss(alert);
        journey.waitFor(
            [&] {
                return at(MenuItem::home, Destination::home) && !journey.find(QStringLiteral("playerPage"));
            },
            5'000);
    }
    int failures() const { return log->count("Failed to route URL"); }

    Journey journey;
    std::unique_ptr<LogCapture> log;
};

QString freeEpisode(Journey& journey) {
    std::vector<QString> guids;
    journey.waitFor([&] { return !(guids = freeEpisodes(journey, kShow)).empty(); }, 15'000);
    return guids.empty() ? QString() : guids.front();
}

/// What a tap on a settings row shows: its page, or first the gate where the brand has one. Rows
/// that only change a setting, or confirm a sign-out, show none of their own.
QStringList rowOpens(Brand brand, const QString& setting) {
    const bool gated = setting == QLatin1String("faq") || setting == QLatin1String("privacyPolicy") ||
                       setting == QLatin1String("termsAndConditions") ||
                       setting == QLatin1String("videoServices") || setting == QLatin1String("contact") ||
                       setting == QLatin1String("signIn") ||
                       setting == QLatin1String("allowVideoOverCellular");
    if (gated && brand == Brand::Mirenda)
        return {QStringLiteral("parentalGate")};
    if (setting == QLatin1String("contact"))
        return {QStringLiteral("contactForm")};
    if (setting == QLatin1String("signIn"))
        return {QStringLiteral("signInPage"), QStringLiteral("signInForkPage")};
    if (setting == QLatin1String("registration"))
        return {QStringLiteral("profileFlowPage")};
    if (setting == QLatin1String("debug"))
        return {QStringLiteral("debugMenu")};
    if (gated && setting != QLatin1String("allowVideoOverCellular"))
        return {QStringLiteral("webPageScreen")};
    return {};
}

class RouteSweep : public ::testing::TestWithParam<Brand> {};

TEST_P(RouteSweep, EveryLinkMenuEntryAndSettingsRowEndsWhereItSays) {
    ASSERT_TRUE(webPagesPrepared);
    // The help pages show in the web engine, which has notes of its own to write.
    WebEngineNotesPass notes;
    const Brand brand = GetParam();
    const std::string name(brandRawKey(brand));
    std::vector<std::string> wrong;
    QString guid;
    {
        BrandApp app(brand);
        ASSERT_TRUE(app.journey.ok()) << app.journey.error().toStdString();
        ASSERT_TRUE(app.journey.waitUntilLaunched());
        for (const Route& route : kRoutes) {
            if (!(route.tables & tablesOf(brand)))
                continue;
            if (route.landing == Landing::player && guid.isEmpty())
                guid = freeEpisode(app.journey); // the show's links have stored its episodes
            // A web link answers alike under either web scheme.
            for (int form = 0; form < (route.web ? 2 : 1); ++form) {
                const char* webScheme = form == 0 ? "https" : "http";
                const QString url = app.link(route.web, route.pattern, guid, webScheme);
                if (const std::string problem = app.open(url, route.landing); !problem.empty())
                    wrong.push_back(url.toStdString() + ": " + problem);
                app.reset();
            }
        }

        NavigationContainer& navigation = app.journey.app().navigation();
        for (const QVariant& entry : navigation.menuItems()) {
            const QVariantMap item = entry.toMap();
            const QString button =
                QStringLiteral("menuButton_") + item.value(QStringLiteral("name")).toString();
            const auto menuItem = menuItemFromRawValue(item.value(QStringLiteral("slot")).toInt());
            const auto reached = [&] {
                return menuItem == MenuItem::schedule ? app.schedule()
                                                      : app.at(*menuItem, destinationFor(*menuItem));
            };
            for (int tap = 0; tap < 5 && !reached(); ++tap) {
                app.journey.waitFor([&] { return !navigation.chrome().transitionAnimationRunning(); });
                app.journey.tap(button);
                app.journey.waitFor(reached, 2'000);
            }
            if (!reached())
                wrong.push_back(button.toStdString() + ": shows " + app.scene());
            app.reset();
        }

        ASSERT_TRUE(
            app.journey.openFromMenu(QStringLiteral("menuButton_settings"), QStringLiteral("settingsPage")))
            << name << ": shows " << app.scene();
        auto* rows = navigation.topController()->property("rows").value<SettingsViewModel*>();
        ASSERT_TRUE(rows);
        QStringList settings;
        for (int row = 0; row < rows->rowCount(); ++row)
            settings.append(rows->data(rows->index(row), SettingsViewModel::SettingRole).toString());
        for (const QString& setting : settings) {
            const QString row = QStringLiteral("settingRow_") + setting;
            if (!app.journey.waitUntilAtRest(row) || !app.journey.tap(row))
                wrong.push_back(row.toStdString() + ": cannot be tapped; shows " + app.scene());
            else if (const QStringList opens = rowOpens(brand, setting);
                     !opens.isEmpty() && !app.journey.waitFor([&] {
                         return std::any_of(opens.begin(), opens.end(),
                                            [&](const QString& page) { return app.shows(page); });
                     }))
                wrong.push_back(row.toStdString() + ": opened none of " + opens.join(", ").toStdString() +
                                "; shows " + app.scene());
            // Whatever the row opened, taken down at once, the app is still there to come back to
            // its settings.
            app.journey.modals().dismissAll();
            if (navigation.depth() > 1 &&
                app.journey.waitFor([&] { return !navigation.chrome().transitionAnimationRunning(); }))
                app.journey.tap(QStringLiteral("navigationBackButton"));
            if (!app.journey.waitFor([&] { return app.at(MenuItem::settings, Destination::settings); },
                                     5'000))
                wrong.push_back(row.toStdString() + ": settings did not come back; shows " + app.scene());
        }
    }

    for (const LaunchRoute& launch : kLaunches) {
        if (launch.brand != brand)
            continue;
        const QString url = BrandApp::linkOf(brand, launch.web, launch.pattern, guid);
        BrandApp app(brand, url);
        if (!app.journey.ok() || !app.journey.waitUntilLaunched()) {
            wrong.push_back(url.toStdString() + " at launch: the app did not launch");
            continue;
        }
        if (const std::string problem = app.awaitLanding(launch.landing, 0); !problem.empty())
            wrong.push_back(url.toStdString() + " at launch: " + problem);
    }

    std::string report;
    for (const std::string& line : wrong)
        report += "\n  " + line;
    EXPECT_TRUE(wrong.empty()) << name << ":" << report;
}

// Screens taken down within moments of opening, as a viewer who taps on quickly does: the app
// stays up. The live player's schedule and a help page's web view each start work of their own as
// they open.
TEST(QuickClose, ALivePlayerClosedAsItOpensLeavesTheAppRunning) {
    BrandApp app(Brand::PELLAM);
    ASSERT_TRUE(app.journey.ok()) << app.journey.error().toStdString();
    ASSERT_TRUE(app.journey.waitUntilLaunched());
    for (const int afterMs : {0, 20, 50, 100, 200, 400}) {
        ASSERT_EQ(app.open(app.link(false, "/live", {}), Landing::live), "");
        app.journey.waitExactly([] { return false; }, afterMs);
        app.reset();
        ASSERT_TRUE(app.at(MenuItem::home, Destination::home)) << "closed after " << afterMs << " ms";
    }
    // Whatever the closed players left to run has run.
    app.journey.waitExactly([] { return false; }, 500);
}

TEST(QuickClose, AHelpPageTakenDownAsItLoadsLeavesTheAppRunning) {
    ASSERT_TRUE(webPagesPrepared);
    WebEngineNotesPass notes;
    BrandApp app(Brand::Zintar);
    ASSERT_TRUE(app.journey.ok()) << app.journey.error().toStdString();
    ASSERT_TRUE(app.journey.waitUntilLaunched());
    ASSERT_TRUE(
        app.journey.openFromMenu(QStringLiteral("menuButton_settings"), QStringLiteral("settingsPage")));
    NavigationContainer& navigation = app.journey.app().navigation();
    // The privacy page is presented over the settings, the FAQ pushed onto them.
    for (const char* setting : {"privacyPolicy", "faq"}) {
        const QString row = QStringLiteral("settingRow_") + QString::fromLatin1(setting);
        for (const int afterMs : {0, 0, 10, 30, 60, 100, 200}) {
            ASSERT_TRUE(app.journey.waitUntilAtRest(row));
            ASSERT_TRUE(app.journey.tap(row));
            ASSERT_TRUE(app.journey.waitFor([&] { return app.shows("webPageScreen"); })) << setting;
            app.journey.waitExactly([] { return false; }, afterMs);
            app.journey.modals().dismissAll();
            navigation.pop(false);
            const bool back = app.journey.waitFor([&] {
                return !app.journey.find(QStringLiteral("webPageScreen")) &&
                       app.at(MenuItem::settings, Destination::settings);
            });
            ASSERT_TRUE(back) << setting << " taken down after " << afterMs << " ms";
        }
    }
    app.journey.waitExactly([] { return false; }, 500);
}

INSTANTIATE_TEST_SUITE_P(Brands, RouteSweep,
                         ::testing::Values(Brand::Ostrel, Brand::PELLAM, Brand::Trelle, Brand::Zintar,
                                           Brand::Selvaro, Brand::Glimra, Brand::Halsy, Brand::Tindle,
                                           Brand::CORVANE, Brand::Pondex, Brand::Mirenda),
                         [](const ::testing::TestParamInfo<Brand>& info) {
                             return std::string(brandRawKey(info.param));
                         });

} // namespace
} // namespace ostrel::testing
