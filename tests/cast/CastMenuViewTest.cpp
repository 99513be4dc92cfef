// The cast menu's page: where a touch leads, and the colours its footer takes on each screen.
#include "../ui/QmlFixture.h"

#include "screens/cast/CastMenuController.h"
#include "screens/cast/CastSession.h"
#include "ui/style/Style.h"
#include "ui/theme/Theme.h"

#include "support/ItemSearch.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <utility>

// The page's QML module is linked in as a static plugin, and this reference keeps the linker from
// dropping it. It must stay at global scope, since inside a namespace it would name a different
// symbol.
Q_IMPORT_QML_PLUGIN(Ostrel_CastPlugin)

namespace ostrel {
namespace {

// Stands in for a receiver: tests set its fields and then call post() to tell the controller.
// Nothing here changes state by itself, and connect() and disconnect() do nothing.
struct Session final : CastSession {
    // From 2 up there is a connection and a receiver name; 0 means neither. The casting screen
    // below needs 3.
    unsigned state = 2;
    std::vector<NimbrelChromecastDevice> available{{"Living Room TV", "Ostrel Screen 55"}};
    std::vector<std::function<void(unsigned)>> castEvents;
    bool enabled() const override { return true; }
    std::vector<NimbrelChromecastDevice> devices() const override { return available; }
    bool connected() const override { return state >= 2; }
    std::optional<std::string> receiverName() const override {
        return state >= 2 ? std::optional<std::string>("Living Room TV") : std::nullopt;
    }
    std::optional<NimbrelCastPlayback> playback() const override { return std::nullopt; }
    void connect(const std::string&) override {}
    void disconnect() override {}
    double volume() const override { return 1; }
    void setVolume(double) override {}
    // The owner is ignored, so a handler is never dropped when its object dies, and the second
    // callback is not kept: post() is the one way these tests notify the controller.
    void observe(QObject*, std::function<void(unsigned)> castEvent, std::function<void()>) override {
        castEvents.push_back(std::move(castEvent));
    }
    // Carries only the event. Set state or available beforehand, so that a handler that reads the
    // session finds the new values.
    void post(ZRChromecast subtype) {
        for (const auto& told : castEvents)
            told(static_cast<unsigned>(subtype));
    }
};

// Builds the real page in a real window over the fake session, so that taps pass through Qt's own
// delivery and bindings run as they do in the app.
struct CastMenuViewTest : testing::QmlFixture {
    // The page goes before the controller it binds to.
    ~CastMenuViewTest() override { delete std::exchange(root, nullptr); }

    // Declared before the menu because members are destroyed in reverse order: the controller
    // holds a reference to this session and has to go first.
    std::unique_ptr<Session> session;
    // Read through a callback whenever the controller asks, so a test may change it after open().
    bool playerOpen = false;
    std::unique_ptr<CastMenuController> menu;

    /// Opens the page over a cast session in that state (2: a session, nothing cast).
    void open(unsigned state = 2, QSize size = QSize(390, 844)) {
        session = std::make_unique<Session>();
        session->state = state;
        menu = std::make_unique<CastMenuController>(
            *session, CastMenuController::PlayerScreen{[this] { return playerOpen; },
                                                       [] { return QStringLiteral("The Long Night"); },
                                                       [] { return QStringLiteral("S4 E7"); },
                                                       [] { return false; },
                                                       {},
                                                       {}});
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        // The controller is passed as an initial property, so it is set before the page's bindings
        // are first evaluated; setting it after creation would let them run once against nothing.
        QQmlComponent page(&engine, QUrl(QStringLiteral("qrc:/Ostrel/Cast/CastMenu.qml")));
        root = page.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(menu.get())}});
        ASSERT_TRUE(root) << page.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(root);
        // An item made from a component belongs to no window until it has a visual parent, and
        // nothing sizes it to the window. Both are done by hand before the window is shown, and
        // the events then let the layout settle before any test reads coordinates.
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(size));
        window->show();
        processEvents();
    }

    QQuickItem* page() const { return qobject_cast<QQuickItem*>(root); }
    // The point is in the item's own coordinates and is mapped to the window's. The click lands on
    // whatever lies topmost there, which need not be the item itself, so a point outside its
    // bounds is a valid way to tap beside it.
    void tap(QQuickItem* item, QPointF at) {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
        processEvents();
    }
    void tapCentre(QQuickItem* item) { tap(item, QPointF(item->width() / 2, item->height() / 2)); }

    // Passing true creates the attached style object if the item has none yet, so any item in the
    // page can be asked.
    static ScreenStyleObject* styleOf(QQuickItem* item) {
        return qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(item, true))->style();
    }
    static QColor styleColor(QQuickItem* item, const char* key) {
        return styleOf(item)->color(QString::fromLatin1(key)).value<QColor>();
    }
    // The button's text colour sits on its content item. Without one the result is an invalid
    // colour, which equals no real one, so a comparison fails instead of passing by chance.
    static QColor titleColor(QQuickItem* button) {
        auto* content = button->property("contentItem").value<QQuickItem*>();
        return content ? content->property("textColor").value<QColor>() : QColor();
    }
};

TEST(CastMenuTheme, EveryBrandGivesTheCastScreensTheirColours) {
    // What the menu, its rows and the bar read; a key the style lacks falls back to a built-in grey.
    const ScreenStyleKey read[] = {
        ScreenStyleKey::GooglecastOverlayColor,
        ScreenStyleKey::GooglecastListHeaderColor,
        ScreenStyleKey::GooglecastListBackgroundColor,
        ScreenStyleKey::GooglecastListSeparator,
        ScreenStyleKey::GooglecastListDeviceTitleColor,
        ScreenStyleKey::GooglecastListDeviceSubtitleColor,
        ScreenStyleKey::GooglecastListHighlightedTextColor,
        ScreenStyleKey::GooglecastListHighlightedBackgroundColor,
        ScreenStyleKey::GooglecastListFooterColor,
        ScreenStyleKey::GooglecastConnectedBackgroundColor,
        ScreenStyleKey::GooglecastCastingBackgroundColor,
        ScreenStyleKey::GooglecastCastingStopColor,
        ScreenStyleKey::GooglecastBodyColor,
        ScreenStyleKey::VideoTitleColor,
        ScreenStyleKey::VideoSubtitleColor,
    };
    for (int b = 0; b < kBrandCount; ++b) {
        const auto theme = ThemeRegistry::loadPackaged(static_cast<Brand>(b));
        // Fatal, because the theme is dereferenced next; the checks on the keys are not, so one
        // run lists each missing key with its brand.
        ASSERT_TRUE(theme.ok()) << brandRawKey(static_cast<Brand>(b));
        const ScreenStyle& style = (*theme)->screenStyle(ScreenStyleType::CastMenu);
        for (ScreenStyleKey key : read)
            EXPECT_TRUE(style.customColor(key))
                << brandRawKey(static_cast<Brand>(b)) << " " << screenStyleKeyName(key);
    }
}

TEST_F(CastMenuViewTest, OnlyATapBesideTheCardClosesTheMenu) {
    open();
    QSignalSpy closes(menu.get(), &CastMenuController::closeRequested);
    ASSERT_EQ(menu->screen(), CastMenuController::Connected);
    QQuickItem* title = find("castMenuTitle");
    QQuickItem* connected = find("castMenuConnected");
    ASSERT_TRUE(title && connected);
    // The header's title, the message and the space around the volume are all the card.
    tapCentre(title);
    // A point 4 pixels inside the corner, where there is no text to hit, and then the middle: both
    // must be swallowed by the card.
    tap(connected, QPointF(4, 4));
    tapCentre(connected);
    EXPECT_EQ(closes.count(), 0) << "a tap on the card is not a tap beside it";

    // In the card's coordinates y = -8 is 8 pixels above its top edge, so this tap misses the card
    // and takes the count from 0 to 1.
    tap(find("castMenuCard"), QPointF(0, -8));
    EXPECT_EQ(closes.count(), 1);
}

TEST_F(CastMenuViewTest, OnlyARowThatCanBeChosenIsAButtonToAScreenReader) {
    // State 0 has no connection, which is what puts the menu on its list of receivers.
    open(0);
    session->available = {{"Living Room TV", "Ostrel Screen 55"}, {std::nullopt, "Ostrel Stick"}};
    session->post(ZRChromecast::DeviceListUpdated);
    processEvents();
    ASSERT_EQ(menu->screen(), CastMenuController::Menu);
    // What a screen reader is told of a row: its role and its name.
    auto accessible = [this](const char* name) -> std::pair<int, QString> {
        // The row is looked up afresh on each call, since a changed list may have replaced its
        // item. Qt's attached accessibility object is a private class, so it is recognised by
        // class name among the row's children. A missing row or object gives NoRole and an empty
        // name, which match no expectation below.
        QQuickItem* row = testing::findItem(window->contentItem(), QString::fromLatin1(name));
        for (QObject* child : row ? row->children() : QObjectList{})
            if (child->inherits("QQuickAccessibleAttached"))
                return {child->property("role").toInt(), child->property("name").toString()};
        return {QAccessible::NoRole, QString()};
    };
    EXPECT_EQ(accessible("castDeviceRow0"),
              std::pair(int(QAccessible::Button), QStringLiteral("LIVING ROOM TV")));
    // The unnamed receiver's row is read out as such and offers nothing to press.
    EXPECT_EQ(accessible("castDeviceRow1"),
              std::pair(int(QAccessible::StaticText), QStringLiteral("UNNAMED RECEIVER")));

    // With no receivers left, row 0 is reused for the message, so its role has to change from
    // button to text and not just its name.
    session->available.clear();
    session->post(ZRChromecast::DeviceWentOffline);
    processEvents();
    EXPECT_EQ(accessible("castDeviceRow0"),
              std::pair(int(QAccessible::StaticText), QStringLiteral("NO DEVICES AVAILABLE")))
        << "the no-devices row is a message";
}

TEST_F(CastMenuViewTest, StopCastingTakesTheColourOfTheScreenItEnds) {
    open();
    QQuickItem* stop = find("castMenuStopCasting");
    ASSERT_TRUE(stop);
    // Connected, nothing cast: the brand's tint. Casting: the casting footer's own colour.
    EXPECT_EQ(titleColor(stop), styleOf(page())->tintColor());
    // Both are needed before the event: the casting screen shows only with a player open and the
    // session in state 3.
    playerOpen = true;
    session->state = 3;
    session->post(ZRChromecast::DidConnectToDevice);
    processEvents();
    ASSERT_EQ(menu->screen(), CastMenuController::Casting);
    EXPECT_EQ(titleColor(stop), styleColor(page(), "googlecast_casting_stop_color"));
    // Were the tint and the stop colour the same in this theme, the two checks above would pass
    // even if the button never changed.
    EXPECT_NE(styleOf(page())->tintColor(), styleColor(page(), "googlecast_casting_stop_color"))
        << "the two screens are told apart";
}

} // namespace
} // namespace ostrel
