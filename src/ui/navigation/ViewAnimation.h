#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

/// Property changes made through `set()` while `run()` executes its changes are animated over
/// the run's duration, the way a view animation block animates the properties it changes;
/// outside a run they take effect at once. A new animation of a property replaces one still
/// running. The run does not decide when it ends: its owner calls `finish()`, which puts every
/// property at its end value, so what follows never sees a half-played change.
class ViewAnimation {
public:
    /// Runs `changes` now; a duration of 0 sets the properties at once.
    static std::shared_ptr<ViewAnimation> run(int msec, const std::function<void()>& changes);
    /// Sets `property` of `target`, animated when inside a run.
    static void set(QObject* target, const char* property, const QVariant& value);
    /// How many properties an animation drives now.
    static int animatedProperties();

    ~ViewAnimation();
    /// Ends every animation of this run at its end value.
    void finish();
    /// Whether nothing of this run moves any more: each animation has stopped, or gone with its
    /// target.
    bool hasEnded() const;

private:
    explicit ViewAnimation(int msec)
        : m_msec(msec) {}
    int m_msec;
    std::vector<QPointer<QPropertyAnimation>> m_animations;
};

} // namespace ostrel
