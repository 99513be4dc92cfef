/*
 * Checks the carousel's layout arithmetic as plain functions of sizes and scroll offsets, with no
 * window or view. It covers the carousel's size, the offset kept when the window changes, and the
 * fading, lifting and advancing while the page scrolls over it.
 */
#include "screens/home/CarouselGeometry.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(CarouselGeometryTest, SizeAndTopOffsetFollowTheWindow) {
    struct Case {
        std::optional<SizeClass> sizeClass;
        QSizeF page;
        QSizeF size;
        double topOffset;
    };
    // Outside the CxR class the height is 9/16 of the width, capped by the page: 768 gives 432,
    // 1024 gives 576. CxR takes the width itself as height, under the same cap.
    const Case cases[] = {
        {SizeClass::CxR, {375, 667}, {375, 375}, 0},  // upright phone: square
        {SizeClass::CxR, {375, 300}, {375, 300}, 0},  // never taller than the page
        {SizeClass::CxC, {667, 375}, {667, 375}, 97}, // 375.19 capped by the height
        {SizeClass::RxC, {736, 414}, {736, 414}, 92},
        {SizeClass::RxR, {768, 1024}, {768, 432}, 30},  // upright tablet
        {SizeClass::RxR, {1024, 768}, {1024, 576}, 78}, // tablet on its side
        {std::nullopt, {0, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(carousel::size(c.sizeClass, c.page), c.size) << c.page.width() << "x" << c.page.height();
        EXPECT_EQ(carousel::topOffset(c.sizeClass, c.page), c.topOffset) << c.page.width();
    }
}

TEST(CarouselGeometryTest, ASizeChangeKeepsThePagesPlaceUnlessItIsAtItsTop) {
    struct Case {
        const char* name;
        std::optional<double> target;
        double proposed, range, kept;
    };
    // A target above zero wins over the proposed offset but is held within the range: 600 with a
    // range of 450 gives 450, and with -80 gives 0. Zero on either side means the top.
    const Case cases[] = {
        {"halfway down", 600, 540, 2000, 600},
        {"the new layout reaches less far", 600, 540, 450, 450},
        {"put at its top by the new layout", 600, 0, 2000, 0},
        {"at its top when the change began", 0, 35, 2000, 0},
        {"no change under way", std::nullopt, 540, 2000, 540},
        {"a page shorter than its window", 600, 540, -80, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(carousel::keptOffset(c.target, c.proposed, c.range), c.kept) << c.name;
}

TEST(CarouselGeometryTest, TheCarouselAnswersThePageScrollingOverIt) {
    EXPECT_EQ(carousel::artwork(0, 300).opacity, 1);
    EXPECT_EQ(carousel::artwork(150, 300).opacity, 0.5);
    EXPECT_EQ(carousel::artwork(450, 300).opacity, 0);
    EXPECT_EQ(carousel::artwork(-100, 300).opacity, 1);
    EXPECT_EQ(carousel::artwork(-100, 300).scale, 1.5) << "pulled down, it grows";
    EXPECT_EQ(carousel::artwork(100, 300).scale, 1);

    // A 400-point carousel whose texts rest 30 points above the rows.
    EXPECT_DOUBLE_EQ(carousel::texts(100, 400, 30).lift, 80);
    // The texts rise by 0.8 of the scroll, so the 30-point gap closes by 0.2 of it. At 100 the gap
    // is still 10; at 200 it is 30 - 40 = -10, and the fading has begun.
    EXPECT_EQ(carousel::texts(100, 400, 30).detailsOpacity, 1);
    const auto covered = carousel::texts(200, 400, 30); // the rows are 10 points into the texts
    EXPECT_DOUBLE_EQ(covered.detailsOpacity, 1 - 10 / 14.0);
    EXPECT_DOUBLE_EQ(covered.buttonOpacity, 1 - 10 / 16.0);
    EXPECT_EQ(carousel::texts(-50, 400, 30).lift, 0);

    // The limit is inclusive: 120 / 300 is exactly 0.4 and still advances, 123 / 300 is 0.41 and
    // does not.
    EXPECT_TRUE(carousel::advances(120, 300));
    EXPECT_FALSE(carousel::advances(123, 300)) << "more than 0.4 covered";
    EXPECT_TRUE(carousel::advances(-80, 300));
}

} // namespace
} // namespace ostrel
