#include "ui/navigation/ViewAnimator.h"

#include "platform/Clock.h"
#include "ui/navigation/ViewAnimation.h"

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

} // namespace

ViewAnimator::ViewAnimator(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}

ViewAnimator::~ViewAnimator() = default;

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
    queueCompletionWait();
    const char* property = offsetProperty(view);
    const qreal place = view->property(property).toReal();
    const qreal height = view->property("height").toReal();
    view->setProperty(property, place + offset * height);
    view->setProperty("opacity", 0.0);
    view->setProperty("visible", true);
    m_animatingCells.emplace_back(view);
    QPointer<QObject> target(view);
    QPointer<ViewAnimator> self(this);
    auto start = [self, target, property, place, alpha, duration, completion = std::move(completion)] {
        if (!self || !target)
            return;
        self->m_running.push_back(ViewAnimation::run(toMsec(duration), [&] {
            ViewAnimation::set(target, property, place);
            ViewAnimation::set(target, "opacity", alpha);
            if (completion)
                completion();
        }));
    };
    const int wait = toMsec(m_animatedCells * delay);
    if (wait == 0)
        start();
    else
        m_timers.push_back(m_clock.after(wait, this, std::move(start)));
    ++m_animatedCells;
}

void ViewAnimator::queueCompletionWait() {
    // Fixed waits, whatever the timing passed to animate().
    m_delayQueue.push_back(loadAnimationDelay);
    m_delayQueue.push_back(loadAnimationDuration);
    if (!m_inProgress) {
        m_inProgress = true;
        processDelayQueue();
    }
}

void ViewAnimator::processDelayQueue() {
    if (m_delayQueue.empty()) {
        setAnimationInProgress(false);
        return;
    }
    // Taken from the end: waits queued while the chain runs come first.
    const double wait = m_delayQueue.back();
    m_delayQueue.pop_back();
    m_timers.push_back(m_clock.after(toMsec(wait), this, [this] { processDelayQueue(); }));
}

void ViewAnimator::setAnimationInProgress(bool inProgress) {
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
