import QtQuick
import QtQuick.Shapes
import Ostrel.Ui

// The waiting indicator: an arc in the style's tint colour, turning while `running`.
Item {
    id: root
    property bool running: true
    property bool large: Style.style.largeActivityIndicator

    implicitWidth: large ? Theme.space(5) : Theme.space(3)
    implicitHeight: implicitWidth
    visible: running

    Shape {
        id: arc
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            strokeColor: Theme.color("white20")
            strokeWidth: root.large ? 4 : 3
            fillColor: "transparent"
            PathAngleArc {
                centerX: arc.width / 2; centerY: arc.height / 2
                radiusX: arc.width / 2 - 3; radiusY: arc.height / 2 - 3
                startAngle: 0; sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: Style.style.tintColor
            strokeWidth: root.large ? 4 : 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: arc.width / 2; centerY: arc.height / 2
                radiusX: arc.width / 2 - 3; radiusY: arc.height / 2 - 3
                startAngle: -90; sweepAngle: 100
            }
        }
    }

    // A turn every 900 ms, in 18 steps rather than one a frame: a window drawn in software pays
    // for all of itself with every frame, and the wait is for something else that needs the
    // processor (a stream starting, a page loading).
    Timer {
        interval: 50
        repeat: true
        running: root.running && root.visible
        onTriggered: arc.rotation = (arc.rotation + 20) % 360
    }

    Accessible.role: Accessible.Animation
    Accessible.name: Strings.get("State-Loading")
}
