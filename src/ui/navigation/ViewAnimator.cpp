#include "ui/navigation/ViewAnimator.h"

#include "platform/Clock.h"
#include "ui/navigation/ViewAnimation.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace ostrel {
namespace {

int toMsec(double seconds) {
    return seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * 1000));
}

/// The property that moves the view without fighting its list's layout.
const char* offsetProperty(QObject* view) {
    return view->property("appearanceOffset").isValid() ? "appearanceOffset" : "y";
}

/// Runs under way in every animator of the process.
int g_runsInProgress = 0;

} // namespace

ViewAnimator::ViewAnimator(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}

ViewAnimator::~ViewAnimator() {
    if (m_inProgress)
        --g_runsInProgress;
}

int ViewAnimator::runsInProgress() {
    return g_runsInProgress;
}

void ViewAnimator::enable() {
    if (std::exchange(m_enabled, true))
        return;
    emit enabledChanged();
}

void ViewAnimator::disable() {
    if (!std::exchange(m_enabled, false))
        return;
    emit enabledChanged();
}

void ViewAnimator::animate(QObject* view, std::function<void()> completion, double duration, double delay,
                           double offset, double alpha) {
    if (!m_enabled || !view)
        return;
    if (const auto* item = qobject_cast<QQuickItem*>(view);
        item && item->parentItem() && !item->parentItem()->isVisible()) {
        // A row made while its screen is hidden (under the screen opened over it, or the player)
        // appears at once, as if its run had played there: drawn for no one, the run would take
        // the processor from the screen in view with every frame.
        if (completion)
            completion();
        ++m_animatedCells;
        disable();
        return;
    }
    queueCompletionWait();
    const char* property = offsetProperty(view);
    const qreal place = view->property(property).toReal();
    const qreal height = view->property("height").toReal();
    view->setProperty(property, place + offset * height);
    view->setProperty("opacity", 0.0);
    view->setProperty("visible", true);
    std::erase_if(m_animatingCells, [](const QPointer<QObject>& cell) { return cell.isNull(); });
    m_animatingCells.emplace_back(view);
    QPointer<QObject> target(view);
    QPointer<ViewAnimator> self(this);
    auto start = [self, target, property, place, alpha, duration, completion = std::move(completion)] {
        if (!self || !target)
            return;
        // A run that goes on as lists are made again would otherwise keep every row it animated.
        std::erase_if(self->m_running, [](const auto& running) { return running->hasEnded(); });
        self->m_running.push_back(ViewAnimation::run(toMsec(duration), [&] {
            ViewAnimation::set(target, property, place);
            ViewAnimation::set(target, "opacity", alpha);
            if (completion)
                completion();
        }));
    };
    // One step after the row before started. Rows made while a run goes on (a list made again
    // as its screen reloads) would otherwise wait a step for every row made before them.
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    const qint64 startAt = std::max(now, m_nextStartAt);
    m_nextStartAt = startAt + toMsec(delay);
    const int wait = static_cast<int>(startAt - now);
    if (wait == 0)
        start();
    else
        after(wait, std::move(start));
    ++m_animatedCells;
}

void ViewAnimator::queueCompletionWait() {
    // Each row adds fixed waits to the run, whatever the timing passed to animate(); the run ends
    // when they have all passed.
    m_pendingWaitMsec += toMsec(loadAnimationDelay) + toMsec(loadAnimationDuration);
    if (!m_inProgress) {
        m_inProgress = true;
        ++g_runsInProgress;
        waitOrEnd();
    }
}

void ViewAnimator::waitOrEnd() {
    if (m_pendingWaitMsec == 0) {
        setAnimationInProgress(false);
        return;
    }
    // Rows animated during this wait add theirs for the next.
    after(std::exchange(m_pendingWaitMsec, 0), [this] { waitOrEnd(); });
}

void ViewAnimator::after(int msec, std::function<void()> fn) {
    // A timer is let go only after its call has returned, never inside it.
    std::erase_if(m_timers, [](const Pending& pending) { return *pending.fired; });
    auto fired = std::make_shared<bool>(false);
    m_timers.push_back({m_clock.after(msec, this,
                                      [fired, fn = std::move(fn)] {
                                          fn();
                                          *fired = true;
                                      }),
                        fired});
}

void ViewAnimator::setAnimationInProgress(bool inProgress) {
    if (inProgress != m_inProgress)
        g_runsInProgress += inProgress ? 1 : -1;
    m_inProgress = inProgress;
    if (inProgress)
        return;
    finishAnimations();
    if (animationCompletion)
        animationCompletion();
    m_complete = true;
}

void ViewAnimator::finishAnimations() {
    if (m_animatedCells <= 0)
        return;
    for (const auto& running : m_running)
        running->finish();
    m_running.clear();
    m_animatingCells.clear();
    disable();
}

} // namespace ostrel
