#include "ui/navigation/ViewAnimation.h"

#include <QHash>
#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>

namespace ostrel {
namespace {

ViewAnimation* g_current = nullptr;
int g_currentMsec = 0;

using Key = std::pair<QObject*, QByteArray>;

/// The one animation that drives each property now.
QHash<Key, QPointer<QPropertyAnimation>>& active() {
    static QHash<Key, QPointer<QPropertyAnimation>> animations;
    return animations;
}

void settle(QPropertyAnimation* animation) {
    if (!animation)
        return;
    animation->stop();
    if (QObject* target = animation->targetObject())
        target->setProperty(animation->propertyName().constData(), animation->endValue());
}

} // namespace

std::shared_ptr<ViewAnimation> ViewAnimation::run(int msec, const std::function<void()>& changes) {
    std::shared_ptr<ViewAnimation> animation(new ViewAnimation(std::max(0, msec)));
    ViewAnimation* outer = g_current;
    const int outerMsec = g_currentMsec;
    g_current = animation.get();
    g_currentMsec = animation->m_msec;
    if (changes)
        changes();
    g_current = outer;
    g_currentMsec = outerMsec;
    for (const auto& property : animation->m_animations) {
        if (property)
            property->start();
    }
    return animation;
}

void ViewAnimation::set(QObject* target, const char* property, const QVariant& value) {
    if (!target)
        return;
    const Key key{target, QByteArray(property)};
    if (auto running = active().value(key)) {
        running->stop();
        active().remove(key);
    }
    if (!g_current || g_currentMsec == 0) {
        target->setProperty(property, value);
        return;
    }
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setDuration(g_currentMsec);
    animation->setStartValue(target->property(property));
    animation->setEndValue(value);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    g_current->m_animations.push_back(animation);
    active().insert(key, animation);
    // By the time `destroyed` is emitted every QPointer to the animation reads null, so the
    // entry is its own when it is null; a later animation of the property has a live one.
    QObject::connect(animation, &QObject::destroyed, [key] {
        if (active().contains(key) && active().value(key).isNull())
            active().remove(key);
    });
}

int ViewAnimation::animatedProperties() {
    return static_cast<int>(active().size());
}

ViewAnimation::~ViewAnimation() {
    finish();
}

bool ViewAnimation::hasEnded() const {
    return std::all_of(m_animations.begin(), m_animations.end(),
                       [](const QPointer<QPropertyAnimation>& animation) {
                           return !animation || animation->state() == QAbstractAnimation::Stopped;
                       });
}

void ViewAnimation::finish() {
    for (const auto& animation : m_animations) {
        // An animation replaced by a later one, or whose target went, is left alone.
        if (!animation)
            continue;
        if (animation->state() == QAbstractAnimation::Running)
            settle(animation);
        animation->deleteLater();
    }
    m_animations.clear();
}

} // namespace ostrel
