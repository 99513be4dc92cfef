#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

class Clock;
class TimerHandle;
class ViewAnimation;

/// Makes the rows of a list appear one after another when a screen first shows its content:
/// each slides up from one height below its place while fading in, each starting a fixed step
/// after the one before. When the run has ended it finishes what it started, forgets the views
/// and disables itself, so rows scrolled in later appear at once until it is enabled again.
/// A view that declares `appearanceOffset` (drawn through a Translate) is moved by it, so that
/// the list keeps its own layout; any other view is moved by its `y`.
class ViewAnimator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by the app")
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged FINAL)

public:
    static constexpr double loadAnimationDuration = 0.85;
    static constexpr double loadAnimationDelay = 0.1;

    explicit ViewAnimator(Clock& clock, QObject* parent = nullptr);
    ~ViewAnimator() override;

    /// `completion` runs inside the animation, so what it changes animates along.
    void animate(QObject* view, std::function<void()> completion = {},
                 double duration = loadAnimationDuration, double delay = loadAnimationDelay,
                 double offset = 1.0, double alpha = 1.0);
    /// For QML: the default timing.
    Q_INVOKABLE void animateView(QObject* view) { animate(view, {}); }

    bool isEnabled() const { return m_enabled; }
    Q_INVOKABLE void enable();
    Q_INVOKABLE void disable();
    /// Ends the visible part of a run at once.
    void finishAnimations();

    /// Runs when a run ends.
    std::function<void()> animationCompletion;
    bool animationComplete() const { return m_complete; }
    bool animationInProgress() const { return m_inProgress; }
    /// How many animators of the process have a run under way.
    static int runsInProgress();
    /// False ends the run: the animations finish, the completion runs.
    void setAnimationInProgress(bool inProgress);
    int animatedCells() const { return m_animatedCells; }
    /// The rows' animations the run still holds; those that have ended are let go as rows come.
    int heldAnimations() const { return static_cast<int>(m_running.size()); }
    void setAnimatedCells(int count) { m_animatedCells = count; }

signals:
    void enabledChanged();

private:
    void queueCompletionWait();
    void waitOrEnd();
    /// Runs `fn` after `msec`; the handles of timers that have fired are let go.
    void after(int msec, std::function<void()> fn);

    struct Pending {
        std::shared_ptr<TimerHandle> timer;
        std::shared_ptr<bool> fired;
    };

    Clock& m_clock;
    bool m_enabled = true;
    bool m_complete = false;
    bool m_inProgress = false;
    int m_animatedCells = 0;
    /// When the next row may start, in milliseconds of the clock: one step after the last start.
    qint64 m_nextStartAt = 0;
    /// The waits rows have added to the run that it has not begun yet.
    int m_pendingWaitMsec = 0;
    std::vector<QPointer<QObject>> m_animatingCells;
    std::vector<std::shared_ptr<ViewAnimation>> m_running;
    std::vector<Pending> m_timers;
};

} // namespace ostrel
