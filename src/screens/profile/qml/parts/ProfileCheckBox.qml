import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import Ostrel.Ui

// The terms box: a 44-point target holding a square that shows a tick when checked. The state
// is the controller's; a tap asks it to change.
T.AbstractButton {
    id: control
    property bool ticked: false
    implicitWidth: Theme.touchTarget
    implicitHeight: Theme.touchTarget
    focusPolicy: Qt.StrongFocus
    checkable: false
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: ticked

    contentItem: Item {
        Rectangle {
            id: box
            anchors.centerIn: parent
            width: Theme.space(3)
            height: Theme.space(3)
            radius: 3
            color: control.ticked ? Style.style.tintColor : "transparent"
            border.width: 2
            border.color: control.ticked ? Style.style.tintColor : Theme.color("white")
            Shape {
                anchors.fill: parent
                visible: control.ticked
                ShapePath {
                    strokeColor: Style.style.backgroundColor
                    strokeWidth: 2.5
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    startX: box.width * 0.22; startY: box.height * 0.52
                    PathLine { x: box.width * 0.42; y: box.height * 0.72 }
                    PathLine { x: box.width * 0.78; y: box.height * 0.30 }
                }
            }
        }
        Rectangle {
            anchors.fill: box
            anchors.margins: -4
            radius: 6
            color: "transparent"
            border.width: control.visualFocus ? 2 : 0
            border.color: Style.style.tintColor
        }
    }
}
