/*
 * Steps a ManualClock through row animations, so start and end times are checked to the
 * millisecond without real waiting. Rows animated together start 100 ms apart, each adds 950 ms to
 * the length of the run, and the animator disables itself when a run with rows has ended. The
 * number of runs under way is shared by all animators in the process, so tests compare it with the
 * value found at their start.
 */
#include "ui/navigation/ViewAnimator.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

class ViewAnimatorTest : public ::testing::Test {
protected:
    // The parent owns the row and also decides whether it is effectively visible, so hiding the
    // parent hides the rows made here.
    QQuickItem* row(qreal y) {
        auto* item = new QQuickItem(&parent);
        item->setY(y);
        item->setHeight(50);
        return item;
    }
    // Members are destroyed in reverse, so the animator goes while the rows and the clock still
    // exist.
    ManualClock clock;
    QQuickItem parent;
    ViewAnimator animator{clock};
};

TEST_F(ViewAnimatorTest, RowsStartOneStepApartAndTheRunEndsAfterItsWaits) {
    int completions = 0;
    animator.animationCompletion = [&completions] { ++completions; };
    std::vector<QQuickItem*> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(row(100.0 * i));
    // -1 means the completion has not run, 0 that it ran with the row already transparent.
    int ranAt = -1;
    animator.animate(rows[0], [&] { ranAt = rows[0]->property("opacity").toReal() == 0 ? 0 : 1; });
    EXPECT_EQ(ranAt, 0) << "the completion runs as the animation starts";
    for (int i = 1; i < 5; ++i)
        animator.animate(rows[i]);
    EXPECT_EQ(rows[4]->y(), 450); // one height below its place
    EXPECT_EQ(rows[4]->opacity(), 0);
    clock.advance(399);
    EXPECT_EQ(rows[4]->y(), 450) << "the fifth starts 0.4 s later";
    clock.advance(1);
    EXPECT_TRUE(animator.animationInProgress());
    // The clock stands at 400, so this brings it to 4749, one millisecond short of 5 x 950.
    clock.advance(4750 - 400 - 1); // 0.95 s per row
    EXPECT_TRUE(animator.animationInProgress());
    EXPECT_EQ(completions, 0);
    clock.advance(1);
    EXPECT_FALSE(animator.animationInProgress());
    EXPECT_TRUE(animator.animationComplete());
    EXPECT_EQ(completions, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i]->y(), 100.0 * i);
        EXPECT_EQ(rows[i]->opacity(), 1);
    }
    EXPECT_FALSE(animator.isEnabled());
    QQuickItem* later = row(600);
    // Hidden beforehand to show that a disabled animator does not touch visibility either.
    later->setVisible(false);
    animator.animate(later);
    EXPECT_EQ(later->y(), 600) << "a disabled animator leaves the row alone";
    EXPECT_FALSE(later->isVisible());
}

TEST_F(ViewAnimatorTest, ARowMadeWhileALongRunGoesOnWaitsOneStepAtMost) {
    // A list made again and again while the run goes on, as home is when it shows again: each
    // row adds its waits to the run, but starts as soon as a step has passed since the last.
    for (int i = 0; i < 200; ++i) {
        // 200 rows add 190 s to the run while only 60 s pass in this loop, so the run is still
        // going afterwards.
        animator.animate(row(0));
        clock.advance(300);
    }
    ASSERT_TRUE(animator.animationInProgress());
    bool started = false;
    animator.animate(row(0), [&started] { started = true; });
    EXPECT_TRUE(started);
    EXPECT_EQ(clock.pendingTimers(), 1) << "only the run's own wait";
    // The time for 201 rows counted from the start, and so more than what is left after the 60 s.
    clock.advance(201 * 950);
    EXPECT_TRUE(animator.animationComplete());
}

TEST_F(ViewAnimatorTest, ALongRunLetsGoOfTheRowsOfListsThatWent) {
    // Home's list made again each time it shows, while the run goes on: a run that kept every row
    // it animated grew with every return home.
    for (int i = 0; i < 200; ++i) {
        QQuickItem* made = row(0);
        animator.animate(made);
        clock.advance(300);
        // The row goes while its run is still under way, so the animator must let go of it then
        // and not at the end of the run.
        delete made;
    }
    ASSERT_TRUE(animator.animationInProgress());
    EXPECT_LE(animator.heldAnimations(), 1);
}

TEST_F(ViewAnimatorTest, TheProcessCountsRunsUnderWayUntilTheyEndOrTheirAnimatorGoes) {
    const int before = ViewAnimator::runsInProgress();
    animator.animate(row(0));
    animator.animate(row(100)); // the same run
    EXPECT_EQ(ViewAnimator::runsInProgress(), before + 1);
    {
        // Destroyed at the closing brace in the middle of its run, it has to take that run off the
        // shared count itself, since the clock does not move before the check.
        ViewAnimator other(clock);
        other.animate(row(0));
        EXPECT_EQ(ViewAnimator::runsInProgress(), before + 2);
    }
    EXPECT_EQ(ViewAnimator::runsInProgress(), before + 1) << "an animator destroyed mid-run";
    clock.advance(2 * 950);
    EXPECT_FALSE(animator.animationInProgress());
    EXPECT_EQ(ViewAnimator::runsInProgress(), before);
}

TEST_F(ViewAnimatorTest, RowsMadeWhileTheirScreenIsHiddenAppearAtOnceAndEndTheRun) {
    const int before = ViewAnimator::runsInProgress();
    parent.setVisible(false); // another screen, or the player, lies over it
    QQuickItem* hidden = row(100);
    bool completed = false;
    // The completion has to run although nothing is animated, so that callers can rely on it
    // either way.
    animator.animate(hidden, [&completed] { completed = true; });
    EXPECT_EQ(hidden->y(), 100);
    EXPECT_EQ(hidden->opacity(), 1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(animator.animationInProgress());
    EXPECT_EQ(ViewAnimator::runsInProgress(), before);
    parent.setVisible(true);
    QQuickItem* later = row(200);
    animator.animate(later);
    EXPECT_EQ(later->y(), 200) << "shown again, its rows appear at once as after a run";
    EXPECT_FALSE(animator.isEnabled());
}

TEST_F(ViewAnimatorTest, OffsetAndAlphaShapeTheAppearance) {
    QQuickItem* faded = row(10);
    // 0.85 and 0.1 add up to the 0.95 s the clock advances below; the last argument is the opacity
    // the row ends with.
    animator.animate(faded, {}, 0.85, 0.1, 0, 0.5);
    EXPECT_EQ(faded->y(), 10); // offset 0 only fades
    clock.advance(950);
    EXPECT_EQ(faded->opacity(), 0.5);
    EXPECT_EQ(faded->y(), 10);
}

TEST_F(ViewAnimatorTest, ARunEndedByTheUserWithoutRowsStaysEnabled) {
    int completions = 0;
    animator.animationCompletion = [&completions] { ++completions; };
    // Unlike the end of a run that had rows, this one leaves the animator enabled, so rows that
    // come later can still be animated.
    animator.setAnimationInProgress(false);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(animator.isEnabled());
}

} // namespace
