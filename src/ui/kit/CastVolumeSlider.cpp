/*
 * Keeps the volume within 0 to 1 and passes a viewer's move on to the owner's callback and then to
 * the event shared by all sliders.
 */
#include "ui/kit/CastVolumeSlider.h"

#include <algorithm>

namespace ostrel {

CastVolumeSlider::CastVolumeSlider(QObject* parent)
    : QObject(parent) {}

Event<CastVolumeSlider*>& CastVolumeSlider::volumeDidChange() {
    static Event<CastVolumeSlider*> event;
    return event;
}

void CastVolumeSlider::move(double value) {
    // Stored first, so the callback and the listeners get the clamped value: move(1.3) hands on 1.
    setValue(value, false);
    if (onMoved)
        onMoved(m_value);
    volumeDidChange().raise(this);
}

void CastVolumeSlider::setValue(double value, bool animated) {
    m_value = std::clamp(value, 0.0, 1.0);
    m_animated = animated;
    emit valueChanged();
}

} // namespace ostrel
