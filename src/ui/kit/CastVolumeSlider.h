#pragma once

#include "foundation/Event.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace ostrel {

/// A slider of the cast receiver's volume, 0 to 1. Sliders on screen together keep in step: the one
/// the viewer moves tells every slider, and the others take its value, animated.
class CastVolumeSlider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that shows it")
    Q_PROPERTY(double value READ value NOTIFY valueChanged FINAL)
    Q_PROPERTY(bool animated READ animated NOTIFY valueChanged FINAL)

public:
    explicit CastVolumeSlider(QObject* parent = nullptr);

    double value() const { return m_value; }
    /// The last change came from elsewhere and moves the handle smoothly.
    bool animated() const { return m_animated; }

    /// The viewer moved this slider: the receiver takes the volume and every slider hears of it.
    Q_INVOKABLE void move(double value);
    /// Shows a volume from elsewhere (another slider, the receiver) without telling anyone.
    void setValue(double value, bool animated);
    /// Hands the volume the viewer chose to the receiver.
    std::function<void(double)> onMoved;

    /// Raised with the slider the viewer moved.
    static Event<CastVolumeSlider*>& volumeDidChange();

signals:
    void valueChanged();

private:
    double m_value = 0;
    bool m_animated = false;
};

} // namespace ostrel
