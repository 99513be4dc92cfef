// The testers' debug menu through the real window: a configuration value edited there is what a
// screen then shows, Clear Cache moves the app to a new store that home fills again, the endpoint
// explorer has an answer from each endpoint, and the location override replaces the location
// service.

#include "config/AppConfiguration.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "screens/debug/DebugController.h"
#include "screens/navigation/NavigationContainer.h"
#include "station/DebugLocationService.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "support/Journey.h"
#include "ui/modal/ModalStack.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrel::testing {
namespace {

class DebugJourney : public ::testing::Test {
protected:
    void SetUp() override {
        // Notifications show over the app, not on a desktop that may run beside the test.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        journey = std::make_unique<Journey>(Journey::Options{});
        ASSERT_TRUE(journey->ok()) << journey->error().toStdString();
        ASSERT_TRUE(journey->waitUntilLaunched());
    }
    bool visible(const QString& name) const {
        QQuickItem* item = journey->find(name);
        return item && item->isVisible();
    }
    /// A tap on the menu button, again while the chrome's entrance swallows it.
    void openMenuItem(const QString& button, const QString& page) {
        NavigationContainer& navigation = journey->app().navigation();
        bool tapped = false;
        for (int attempt = 0; attempt < 5 && (!tapped || !visible(page)); ++attempt) {
            tapped = true;
            ASSERT_TRUE(journey->waitFor([&] { return !navigation.chrome().transitionAnimationRunning(); }));
            ASSERT_TRUE(journey->tap(button));
            journey->waitUntilVisible(page, 2000);
        }
        ASSERT_TRUE(journey->waitUntilVisible(page));
    }
    /// Settings, then its last row, the debug menu.
    void openDebugMenu() {
        openMenuItem(QStringLiteral("menuButton_settings"), QStringLiteral("settingsPage"));
        ASSERT_TRUE(journey->waitUntilAtRest(QStringLiteral("settingRow_contact")));
        ASSERT_TRUE(journey->scrollIntoView(QStringLiteral("settingRow_debug")));
        ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_debug")));
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("debugMenu")));
        ASSERT_TRUE(menu());
    }
    DebugController* menu() const {
        QQuickItem* page = journey->find(QStringLiteral("debugMenu"));
        return page ? qobject_cast<DebugController*>(page->property("controller").value<QObject*>())
                    : nullptr;
    }
    /// Brings the tool's row with that title into view.
    void showRow(const QString& title) {
        DebugTool* tool = menu()->current();
        const auto& rows = tool->rows()->rows();
        int index = -1;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].title == title)
                index = static_cast<int>(i);
        ASSERT_GE(index, 0) << title.toStdString();
        QQuickItem* list = journey->find(QStringLiteral("debugRows"));
        ASSERT_TRUE(list);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1));
    }
    /// The id of the alert up now whose message starts so.
    std::optional<int> alert(const QString& message) {
        ModalStack& modals = journey->modals();
        for (int row = 0; row < modals.rowCount(); ++row) {
            const QVariantMap entry = modals.data(modals.index(row), ModalStack::EntryRole).toMap();
            if (entry.value(QStringLiteral("message")).toString().startsWith(message))
                return entry.value(QStringLiteral("id")).toInt();
        }
        return std::nullopt;
    }
    void openTool(const QString& title) {
        ASSERT_TRUE(journey->tap(QStringLiteral("debugRow_") + title));
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("debugTool_") + title));
    }

    std::unique_ptr<Journey> journey;
};

TEST_F(DebugJourney, AnEditedValueReachesTheScreenAndClearCacheMovesToANewStore) {
    openMenuItem(QStringLiteral("menuButton_settings"), QStringLiteral("settingsPage"));
    ASSERT_TRUE(journey->waitUntilAtRest(QStringLiteral("settingRow_contact")));
    EXPECT_TRUE(visible(QStringLiteral("settingRow_nielsenOptOut")));
    ASSERT_TRUE(journey->scrollIntoView(QStringLiteral("settingRow_debug")));
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_debug")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("debugMenu")));
    ASSERT_TRUE(menu());
    EXPECT_TRUE(visible(QStringLiteral("debugRow_Version:")));
    // The library's own version, known before any video has played.
    const auto& facts = menu()->current()->rows()->rows();
    const auto libraryVersion = std::find_if(facts.begin(), facts.end(),
                                             [](const DebugRow& row) { return row.title == "ZRK Version:"; });
    ASSERT_NE(libraryVersion, facts.end());
    EXPECT_EQ(libraryVersion->value, "3.3.17.4");

    openTool(QStringLiteral("App Config"));
    // An address longer than its field reads from its start ("http://..."), and again once an
    // edit that left it scrolled to its end is over.
    const QString address = QStringLiteral("debugFieldText_app_config_url");
    showRow(QStringLiteral("app_config_url"));
    ASSERT_TRUE(journey->waitUntilVisible(address));
    QQuickItem* addressText = journey->find(address);
    const auto firstLetterX = [addressText] {
        QRectF at;
        QMetaObject::invokeMethod(addressText, "positionToRectangle", Q_RETURN_ARG(QRectF, at),
                                  Q_ARG(int, 0));
        return at.x();
    };
    // Positions within the text, which the field's own padding sets in.
    const qreal shown = addressText->width() - addressText->property("leftPadding").toReal() -
                        addressText->property("rightPadding").toReal();
    ASSERT_GT(addressText->property("contentWidth").toReal(), shown) << "the address fits its field";
    EXPECT_NEAR(firstLetterX(), 0, 1.0);
    addressText->forceActiveFocus(Qt::MouseFocusReason);
    QTest::keyClick(journey->window(), Qt::Key_End);
    ASSERT_LT(firstLetterX(), -1.0) << "the end of the address did not come into view";
    addressText->setFocus(false);
    ASSERT_FALSE(addressText->hasActiveFocus());
    EXPECT_NEAR(firstLetterX(), 0, 1.0);

    // The measurement switch, typed over as a tester would.
    const QString field = QStringLiteral("debugFieldText_nielsen_enabled");
    showRow(QStringLiteral("nielsen_enabled"));
    ASSERT_TRUE(journey->waitUntilVisible(field));
    QQuickItem* text = journey->find(field);
    EXPECT_EQ(text->property("text").toString(), "true");
    text->forceActiveFocus(Qt::MouseFocusReason);
    QMetaObject::invokeMethod(text, "selectAll");
    for (const char key : std::string("false"))
        QTest::keyClick(journey->window(), key);
    ASSERT_TRUE(
        journey->waitFor([&] { return journey->app().context().configuration().nielsenEnabled() == false; }));

    // The store is replaced; nothing was waiting to reach the server.
    ASSERT_TRUE(journey->tap(QStringLiteral("debugBack")));
    openTool(QStringLiteral("Cache"));
    ContentRuntime& content = journey->app().context().content();
    const auto before = content.store().current();
    EXPECT_NE(menu()->current()->rows()->row(1)->title, "");
    ASSERT_TRUE(journey->tap(QStringLiteral("debugRow_Clear Cache")));
    ASSERT_TRUE(journey->waitFor([&] { return content.store().current() != before; }));
    EXPECT_EQ(menu()->current()->status(), "");

    // The test notification arrives fifteen seconds later through the app's push handling.
    ASSERT_TRUE(journey->tap(QStringLiteral("debugBack")));
    openTool(QStringLiteral("Notifications"));
    ASSERT_TRUE(journey->tap(QStringLiteral("debugRow_Send Test Notification")));
    ASSERT_TRUE(journey->waitFor(
        [&] { return alert(QStringLiteral("Local notification has been scheduled")).has_value(); }));
    journey->modals().answerAlert(*alert(QStringLiteral("Local notification has been scheduled")), 0);
    journey->advance(14000);
    EXPECT_FALSE(alert(QStringLiteral("Test")));
    journey->advance(1000);
    ASSERT_TRUE(journey->waitFor([&] { return alert(QStringLiteral("Test")).has_value(); }));
    journey->modals().answerAlert(*alert(QStringLiteral("Test")), 0);

    ASSERT_TRUE(journey->tap(QStringLiteral("debugClose")));
    ASSERT_TRUE(journey->waitFor([&] { return !journey->find(QStringLiteral("debugMenu")); }));

    // The show list loads again into the new store, and settings no longer offers the opt-out.
    openMenuItem(QStringLiteral("menuButton_shows"), QStringLiteral("showsPage"));
    ASSERT_TRUE(journey->waitFor([&] { return content.environment().records().read<Show>().size() > 0; }));
    openMenuItem(QStringLiteral("menuButton_settings"), QStringLiteral("settingsPage"));
    // The page that was left may still be on its way out.
    EXPECT_TRUE(journey->waitFor([&] {
        return visible(QStringLiteral("settingRow_contact")) &&
               !visible(QStringLiteral("settingRow_nielsenOptOut"));
    }));
}

TEST_F(DebugJourney, TheLocationOverrideMovesTheAppToTheChosenStation) {
    LiveVideoAvailabilityManager& availability = journey->app().context().liveVideoAvailabilityManager();
    ASSERT_TRUE(journey->waitFor([&] { return availability.localAffiliateDTO().has_value(); }));
    const std::string before = availability.localAffiliateDTO()->callsign;
    const std::string target = before.rfind("KOST", 0) == 0 ? "KBRK" : "KOST";

    ASSERT_NO_FATAL_FAILURE(openDebugMenu());
    // The production configuration allows no override: a test one first.
    const QString configurations = menu()->current()->rows()->row(5)->title;
    ASSERT_TRUE(journey->tap(QStringLiteral("debugRow_") + configurations));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("debugTool_ZRK Configuration")));
    ASSERT_TRUE(journey->tap(QStringLiteral("debugRow_Development")));
    ASSERT_TRUE(journey->tap(QStringLiteral("debugBack")));
    // The row names the environment of the configuration the library has loaded by then.
    EXPECT_TRUE(journey->waitFor([&] {
        return menu()->current()->rows()->row(5)->title == QLatin1String("ZRK Conf: dev");
    })) << menu()->current()->rows()->row(5)->title.toStdString();
    showRow(QStringLiteral("Geo Location"));
    openTool(QStringLiteral("Geo Location"));
    ASSERT_TRUE(journey->tap(QStringLiteral("debugOverrideSwitch")));
    const QString tile = QStringLiteral("debugStation_") + QString::fromStdString(target);
    ASSERT_TRUE(journey->waitForItem(tile));
    journey->scrollIntoView(tile);
    ASSERT_TRUE(journey->tap(tile));
    EXPECT_TRUE(journey->waitFor(
        [&] {
            const auto& station = availability.localAffiliateDTO();
            return station && station->callsign.rfind(target, 0) == 0;
        },
        20'000))
        << "still "
        << (availability.localAffiliateDTO() ? availability.localAffiliateDTO()->callsign : "none");
    // Every holder reads the service that replaced the device's own.
    LocationService& location = journey->app().context().locationService();
    EXPECT_TRUE(dynamic_cast<DebugLocationService*>(&location));
    EXPECT_TRUE(availability.isLocationAvailable());

    // Opened again, the screen scrolls the chosen station to its top, or as far as it goes.
    ASSERT_TRUE(journey->tap(QStringLiteral("debugBack")));
    showRow(QStringLiteral("Geo Location"));
    openTool(QStringLiteral("Geo Location"));
    ASSERT_TRUE(journey->waitForItem(tile));
    QQuickItem* scroller = journey->find(QStringLiteral("debugLocationScroller"));
    ASSERT_TRUE(scroller);
    EXPECT_TRUE(journey->waitFor([&] {
        QQuickItem* chosen = journey->find(tile);
        const qreal contentY = scroller->property("contentY").toReal();
        const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
        return chosen && contentY > 0 &&
               (std::abs(chosen->mapToItem(scroller, QPointF()).y()) < 32 || std::abs(contentY - end) < 1);
    }));

    // The menu's pages go with the app: one left behind would write, through its switch's
    // animation, into an engine that is gone, while the next launch's window animates.
    const QPointer<QQuickItem> page(journey->find(QStringLiteral("debugTool_Geo Location")));
    ASSERT_TRUE(page);
    journey->quit();
    EXPECT_TRUE(page.isNull()) << "the override's page outlived its window";
}

TEST_F(DebugJourney, TheEndpointExplorerHasAnAnswerFromEachOfItsSevenEndpoints) {
    ASSERT_NO_FATAL_FAILURE(openDebugMenu());
    showRow(QStringLiteral("Vorn API"));
    openTool(QStringLiteral("Vorn API"));
    for (const char* endpoint :
         {"collections", "images", "schedules", "seasons", "shows", "clientProperties", "videos"}) {
        const QString name = QLatin1String(endpoint);
        SCOPED_TRACE(endpoint);
        showRow(name);
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("debugRow_") + name));
        openTool(name);
        const auto status = [&] {
            for (const DebugRow& row : menu()->current()->rows()->rows())
                if (row.title == QLatin1String("Status"))
                    return row.value;
            return QString();
        };
        EXPECT_TRUE(journey->waitFor([&] { return status() != QLatin1String("UNKNOWN"); }));
        EXPECT_EQ(status(), "OK");
        ASSERT_TRUE(journey->tap(QStringLiteral("debugBack")));
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("debugTool_Vorn API")));
    }
}

} // namespace
} // namespace ostrel::testing
