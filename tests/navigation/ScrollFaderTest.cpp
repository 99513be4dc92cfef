/*
 * Feeds hand-built scroll snapshots to a NavigationScrollFader and checks the alphas it writes to
 * a fake chrome. A snapshot carries two inputs: the scroll offset, whose motion fades the menu on
 * a CxR phone, and the top of the first row, whose distance from the header and icons drives the
 * other fades. The fader remembers the run it is in and the last size class, so the order of
 * updateFade calls inside a test matters. Reassigning the fake clears its alphas and counter but
 * not that memory.
 */
#include "ui/navigation/ChromeControl.h"
#include "ui/navigation/NavigationScrollFader.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

/// The chrome as the fader sees it: a phone's header and home button, the menu icons' bottoms.
struct Chrome : ChromeControl {
    qreal menu = 1, others = 1, home = 1, back = 1, secondary = 1;
    // Counts setter calls, not changed values, so a test can tell a fader that kept quiet from one
    // that wrote the same alpha again.
    int changes = 0;
    bool transitioning = false;

    void setMenuAlpha(qreal m, qreal o) override {
        menu = m;
        others = o;
        ++changes;
    }
    void setHomeAndBackButtonsAlpha(qreal h, qreal b) override {
        home = h;
        back = b;
        ++changes;
    }
    void setHeaderSecondaryButtonsAlpha(qreal a) override {
        secondary = a;
        ++changes;
    }
    // The expected bands follow from these edges: the header's buttons fade from 75 to 55 points
    // below 64, home and back from 24 to 5 points below 50.
    qreal homeButtonVisibleBottomY() const override { return 50; }
    qreal headerBottomY() const override { return 64; }
    qreal settingsIconVisibleBottomY() const override { return 400; }
    qreal searchIconVisibleBottomY() const override { return 330; }
    qreal menuIconAlpha() const override { return menu; }
    bool transitionAnimationRunning() const override { return transitioning; }

    MenuPosition currentMenuPosition() const override { return MenuPosition::bottomHorizontal; }
    void setStatusBarVisible(bool) override {}
    qreal leftVerticalMenuBottomY() const override { return 0; }
    qreal leftVerticalMenuTrailingX() const override { return 0; }
    qreal bottomHorizontalMenuTopY() const override { return 0; }
    qreal bottomHorizontalMenuHeight() const override { return 0; }
    qreal leftVerticalMenuTopY() const override { return 0; }
};

/// A tall list whose first row is visible at `top` while scrolled to `offset`.
ScrollSnapshot list(qreal offset, std::optional<qreal> top = 300) {
    ScrollSnapshot s;
    s.sectionVisible = true;
    s.firstCellTop = top;
    s.offsetY = offset;
    // 3000 less the 700 in view makes 2300 the largest offset, which is the bottom of the list.
    s.contentHeight = 3000;
    s.boundsHeight = 700;
    return s;
}

class ScrollFaderTest : public ::testing::Test {
protected:
    // The fader works on this object, so it is declared first and outlives the fader.
    Chrome chrome;
    NavigationScrollFader fader{chrome};
};

TEST_F(ScrollFaderTest, PhoneBarFollowsTheScrollMotionAndReanchorsAfterABounce) {
    const auto phone = SizeClass::CxR;
    fader.updateFade(phone, list(100));
    fader.updateFade(phone, list(110)); // starts a run downwards, nothing faded yet
    EXPECT_DOUBLE_EQ(chrome.menu, 1);
    // 50 points past the run's start at 110 take away half of the alpha.
    fader.updateFade(phone, list(160));
    EXPECT_DOUBLE_EQ(chrome.menu, 0.5);
    EXPECT_DOUBLE_EQ(chrome.others, 0.5);
    fader.updateFade(phone, list(150)); // turns back up: a new run at 0.5
    EXPECT_DOUBLE_EQ(chrome.menu, 0.5);
    // 25 points upwards add 0.375 here, while 50 points from 0 add 0.5 further down, so the gain
    // per point is not constant.
    fader.updateFade(phone, list(125));
    EXPECT_DOUBLE_EQ(chrome.menu, 0.875);
    const int before = chrome.changes;
    fader.updateFade(phone, list(125, std::nullopt));
    EXPECT_DOUBLE_EQ(chrome.menu, 0.875) << "the same offset changes nothing";
    EXPECT_EQ(chrome.changes, before + 2) << "only the header and home buttons";

    fader.updateFade(phone, list(2300)); // at the bottom
    EXPECT_DOUBLE_EQ(chrome.menu, 0);
    EXPECT_TRUE(fader.scrollBounceResetRequired());
    // The first update away from the bottom is spent on clearing the flag. 2150 then opens the
    // run, and 50 points later the menu is at half.
    fader.updateFade(phone, list(2200)); // re-anchors only
    EXPECT_DOUBLE_EQ(chrome.menu, 0);
    EXPECT_FALSE(fader.scrollBounceResetRequired());
    fader.updateFade(phone, list(2150)); // a new run, still no change
    EXPECT_DOUBLE_EQ(chrome.menu, 0);
    fader.updateFade(phone, list(2100));
    EXPECT_DOUBLE_EQ(chrome.menu, 0.5);

    // 500 of content in a height of 700 has nothing to scroll, so the menu comes back whole
    // whatever run was going on.
    ScrollSnapshot shortList = list(40);
    shortList.contentHeight = 500;
    fader.updateFade(phone, shortList);
    EXPECT_DOUBLE_EQ(chrome.menu, 1);
}

TEST_F(ScrollFaderTest, FirstRowFadesHeaderHomeAndTheLeftMenuByItsDistance) {
    struct Case {
        const char* name;
        std::optional<SizeClass> size;
        std::optional<qreal> top;
        qreal secondary, home, back, settings, others;
    };
    // The settings icon and the others both begin to fade with the row at 460. Settings is gone at
    // 400 and the others at 330, so a row at 430 gives 30/60 and 100/130.
    const Case cases[] = {
        // Header's buttons fade between 139 and 119, home and back between 74 and 55.
        {"far below", SizeClass::RxR, 500, 1, 1, 1, 1, 1},
        {"midway in the header band", SizeClass::RxR, 129, 0.5, 1, 1, 0, 0},
        {"row 0 off the top", SizeClass::RxR, std::nullopt, 0, 0, 0, 0, 0},
        {"settings starts fading first", SizeClass::RxR, 430, 1, 1, 1, 0.5, 100.0 / 130},
        {"landscape phone keeps home, back and menu", SizeClass::CxC, 64.5, 0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // Assigned in place, so the fader keeps its target, and an alpha left by the previous case
        // cannot pass for a result of this one.
        chrome = Chrome{};
        fader.updateFade(c.size, list(0, c.top));
        EXPECT_NEAR(chrome.secondary, c.secondary, 1e-9) << c.name;
        EXPECT_NEAR(chrome.home, c.home, 1e-9) << c.name;
        EXPECT_NEAR(chrome.back, c.back, 1e-9) << c.name;
        EXPECT_NEAR(chrome.menu, c.settings, 1e-9) << c.name;
        EXPECT_NEAR(chrome.others, c.others, 1e-9) << c.name;
    }
}

TEST_F(ScrollFaderTest, FlagsAndStatesThatLeaveTheChromeAlone) {
    FaderConfiguration listing;
    listing.fadeHome = false;
    listing.fadeSecondaryButton = false;
    listing.fadeNavOnlyOnCxR = true;
    fader.applyConfiguration(listing);
    // A row at 50 is past the end of every band, so what stays at 1 is held there by the
    // configuration.
    fader.updateFade(SizeClass::RxR, list(0, 50));
    EXPECT_EQ(chrome.home, 1);
    EXPECT_EQ(chrome.back, 0); // the back button still fades
    EXPECT_EQ(chrome.secondary, 1);
    EXPECT_EQ(chrome.menu, 1);

    chrome = Chrome{};
    ScrollSnapshot hidden = list(0, 60);
    hidden.sectionVisible = false;
    // Lowered by hand, so the 1 expected below must have been written by the fader. fadeHome is
    // still off here and does not stop that.
    chrome.home = 0.2;
    fader.updateFade(SizeClass::RxR, hidden);
    EXPECT_EQ(chrome.home, 1) << "an empty list shows the chrome whole";

    chrome = Chrome{};
    chrome.transitioning = true;
    // One condition stops each of the two calls: the transition while the fader is enabled, then
    // the disabled fader once the transition is over.
    fader.updateFade(SizeClass::RxR, list(0, 60));
    fader.setEnabled(false);
    chrome.transitioning = false;
    fader.updateFade(SizeClass::RxR, list(0, 60));
    EXPECT_EQ(chrome.changes, 0);
}

TEST_F(ScrollFaderTest, RotatingToRegularCompactResetsAndUsesTheShorterSettingsDistance) {
    fader.updateFade(SizeClass::CxR, list(10));
    // 409 is 9 points below the icon's bottom at 400, and 9/18 gives 0.5; a distance of 60 would
    // give 0.15.
    fader.updateFade(SizeClass::RxC, list(10, 409));
    EXPECT_EQ(fader.lastUsedSizeClass(), SizeClass::RxC);
    EXPECT_NEAR(chrome.menu, 0.5, 1e-9); // 18 points below the icon's bottom, not 60
}

} // namespace
