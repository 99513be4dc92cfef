// Where a touch on the end card leads.
#include "../ui/QmlFixture.h"

#include "platform/Clock.h"
#include "screens/player/EndCard.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <utility>

// Names the statically linked QML plugin so that the linker keeps it in the test binary. The
// component loaded from the resource path below needs its types.
Q_IMPORT_QML_PLUGIN(Ostrel_PlayerPlugin)

namespace ostrel {
namespace {

// The members go before the base class does, so a view left to the fixture would outlive `card`.
// Hence the destructor deletes `root` itself, and the exchange leaves null behind instead of a
// dangling pointer.
struct EndCardViewTest : testing::QmlFixture {
    // The view goes before the card it binds to.
    ~EndCardViewTest() override { delete std::exchange(root, nullptr); }
    ManualClock clock;
    EndCard card{clock};
};

TEST_F(EndCardViewTest, ATapBesideTheCardClosesItAndATapOnItsPicturePlays) {
    int closes = 0, plays = 0;
    card.onClose = [&] { ++closes; };
    card.onPlayNext = [&](bool) { ++plays; };
    window = std::make_unique<QQuickWindow>();
    window->resize(844, 390);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Ostrel/Player/EndCardView.qml")));
    root = component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(&card)}});
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* view = qobject_cast<QQuickItem*>(root);
    view->setParentItem(window->contentItem());
    view->setSize(QSizeF(window->size()));
    window->show();
    processEvents();

    // A corner point lies beside the card as long as the view fills the window, which the sizing
    // above sees to.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(plays, 0);
    QQuickItem* picture = find("endCardPicture");
    ASSERT_TRUE(picture);
    // The centre is mapped to scene coordinates because the click is given in the window's.
    const QPointF centre = picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(closes, 1) << "a tap on the card is not a tap beside it";
}

} // namespace
} // namespace ostrel
