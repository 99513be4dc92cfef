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
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 900; loops: Animation.Infinite; running: root.running && root.visible
        }
    }

    Accessible.role: Accessible.Animation
    Accessible.name: Strings.get("State-Loading")
}
