#include "screens/navigation/NavigationContainer.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/NavigationScreenDelegate.h"
#include "ui/theme/Theme.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_NavigationPlugin)

using namespace ostrel;

namespace {

class TitledController : public QObject, public NavigationScreenDelegate {
public:
    explicit TitledController(QString title)
        : m_title(std::move(title)) {}
    std::optional<QString> screenTitle() const override { return m_title; }

private:
    QString m_title;
};

ScreenFactory pageFactory(const char* name, std::optional<QString> title = std::nullopt) {
    return [name, title](const ScreenRequest&) -> std::optional<Screen> {
        std::unique_ptr<QObject> controller =
            title ? std::make_unique<TitledController>(*title) : std::make_unique<QObject>();
        controller->setObjectName(QString::fromLatin1(name));
        return Screen{Destination::home, QUrl(QStringLiteral("qrc:/Ostrel/NavigationTest/TestPage.qml")),
                      std::move(controller)};
    };
}

class NavigationContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ostrel.Navigation\n"
                          "RootContainer { width: 390; height: 844 }",
                          QUrl());
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"container", QVariant::fromValue(&container)}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        window.resize(390, 844);
        window.show();
    }
    /// Searches the visual tree, where the stack view puts its pages.
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (auto* found = findIn(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* find(const QString& name) { return findIn(root.get(), name); }

    ScreenRegistry registry;
    NavigationContainer container{registry};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(NavigationContainerTest, MenuShowsOnlyRegisteredDestinations) {
    registry.registerScreen(Destination::shows, pageFactory("shows"));
    const auto items = container.menuItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].toMap().value("name").toString(), "shows");
    EXPECT_FALSE(container.open(Destination::search));
}

TEST_F(NavigationContainerTest, InitialScreenIsHomeOnceAndPushesShowBackButton) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    registry.registerScreen(Destination::showDetail, pageFactory("detail", QStringLiteral("A Show")));
    EXPECT_TRUE(container.presentInitialScreenIfNeeded());
    EXPECT_FALSE(container.presentInitialScreenIfNeeded());
    EXPECT_EQ(container.title(), "Home");
    EXPECT_FALSE(container.secondLevel());
    EXPECT_NE(find("page_home"), nullptr);

    EXPECT_TRUE(container.open(Destination::showDetail, {}, false));
    EXPECT_EQ(container.depth(), 2);
    EXPECT_EQ(container.title(), "A Show");
    EXPECT_TRUE(container.secondLevel());
    container.pop(false);
    container.pop(false); // never the last screen
    EXPECT_EQ(container.depth(), 1);
    EXPECT_EQ(container.topDestination(), "home");
}

TEST_F(NavigationContainerTest, MenuItemWithoutScreenLeavesStack) {
    registry.registerScreen(Destination::home, pageFactory("home"));
    container.presentInitialScreenIfNeeded();
    container.navigateToMenuItem(MenuItem::schedule, std::nullopt, false);
    EXPECT_EQ(container.selectedMenuItem(), MenuItem::home);
    EXPECT_EQ(container.topDestination(), "home");
}

TEST_F(NavigationContainerTest, QueuedLinkThatInstallsNoScreenStillLeavesHomeShown) {
    registry.registerScreen(Destination::home, pageFactory("home"));
    int serviced = 0;
    container.setLaunchHooks({[] { return true; }, [&serviced] { ++serviced; }, [] {}});
    EXPECT_TRUE(container.splashVisible()); // the root view shows the splash at once
    container.splashScreenCompleted();
    EXPECT_EQ(serviced, 1);
    EXPECT_EQ(container.topDestination(), "home");
    EXPECT_FALSE(container.splashVisible());
}

TEST(NavigationContainerLifetime, PresentedPagesLeaveTheModalStackBeforeTheirControllersGo) {
    // The modal stack is shared by every window of the process; a container that has gone must
    // leave no page behind that names its deleted controller.
    ScreenRegistry registry;
    const int depthBefore = ModalStack::instance().depth();
    QPointer<QObject> controller;
    {
        NavigationContainer container(registry);
        auto screen = pageFactory("player")(ScreenRequest{});
        controller = screen->controller.get();
        container.present(std::move(*screen), false);
        EXPECT_EQ(ModalStack::instance().depth(), depthBefore + 1);
    }
    EXPECT_TRUE(controller.isNull());
    EXPECT_EQ(ModalStack::instance().depth(), depthBefore);
}

} // namespace
