import QtQuick
import Ostrel.Ui

// The receiver's volume. A press that begins on the handle (or within 10 points of it) drags it;
// the value reaches the receiver once, when the press ends. A press elsewhere moves nothing.
Item {
    id: slider
    required property CastVolumeSlider model
    /// The handle's position while dragged, else the model's value.
    property real value: model ? model.value : 0
    property bool grabbed: false

    implicitWidth: Theme.space(25)
    implicitHeight: Theme.touchTarget
    Accessible.role: Accessible.Slider
    activeFocusOnTab: true

    Binding on value {
        when: !slider.grabbed && slider.model !== null
        value: slider.model ? slider.model.value : 0
        restoreMode: Binding.RestoreNone
    }
    Behavior on value {
        enabled: slider.model !== null && slider.model.animated && !slider.grabbed
        NumberAnimation { duration: 250 }
    }

    readonly property real handleSize: Theme.space(3)
    readonly property real handleX: value * (width - handleSize)

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 4
        radius: 2
        color: Theme.color("white50")
        Rectangle {
            width: slider.handleX + slider.handleSize / 2
            height: parent.height
            radius: 2
            color: Theme.color("white")
        }
    }
    Icon {
        x: slider.handleX
        anchors.verticalCenter: parent.verticalCenter
        name: "GoogleCastVolumeHandle"
        tint: Theme.color("white")
        width: slider.handleSize
        height: slider.handleSize
    }
    MouseArea {
        // The touch area reaches 10 points past either end.
        anchors.fill: parent
        anchors.leftMargin: -10
        anchors.rightMargin: -10
        preventStealing: true
        function valueAt(x) { return Math.max(0, Math.min(1, (x - 10) / track.width)) }
        onPressed: (mouse) => {
            const x = mouse.x - 10
            slider.grabbed = x >= slider.handleX - 10 && x <= slider.handleX + slider.handleSize + 10
            if (slider.grabbed)
                slider.value = valueAt(mouse.x)
        }
        onPositionChanged: (mouse) => { if (slider.grabbed) slider.value = valueAt(mouse.x) }
        // The value is taken before the handle lets go, which hands it back to the model.
        onReleased: (mouse) => {
            if (!slider.grabbed)
                return
            const chosen = valueAt(mouse.x)
            slider.grabbed = false
            slider.model.move(chosen)
        }
        onCanceled: {
            if (!slider.grabbed)
                return
            const chosen = slider.value
            slider.grabbed = false
            slider.model.move(chosen)
        }
    }
    Keys.onLeftPressed: if (model) model.move(Math.max(0, model.value - 0.1))
    Keys.onRightPressed: if (model) model.move(Math.min(1, model.value + 0.1))
}
