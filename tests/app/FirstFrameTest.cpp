// The launch's first frame: the splash's background alone, in the colour the splash then draws
// over it, so that nothing flashes when the splash's animation arrives.

#include "support/Journey.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(FirstFrame, IsTheSplashsOwnBackgroundAndTheSplashIsMadeAfterIt) {
    for (Brand brand : {Brand::Ostrel, Brand::PELLAM, Brand::Selvaro}) {
        SCOPED_TRACE(std::string(brandRawKey(brand)));
        Journey journey({DeviceIdiom::phone, brand});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        QQuickItem* splash = journey.find(QStringLiteral("splash"));
        ASSERT_TRUE(splash);
        EXPECT_TRUE(splash->isVisible());
        // Nothing of the splash's look is made before the first frame.
        EXPECT_EQ(splash->property("item").value<QQuickItem*>(), nullptr);
        const QColor first = journey.window()->color();

        ASSERT_TRUE(
            journey.waitFor([&] { return splash->property("item").value<QQuickItem*>() != nullptr; }));
        const auto* view = splash->property("item").value<QQuickItem*>();
        EXPECT_EQ(view->property("color").value<QColor>(), first);
        EXPECT_TRUE(view->isVisible());
    }
}

} // namespace
} // namespace ostrel::testing
