import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The base of list and grid cells: a pressed highlight, keyboard focus, and the peek: a long
// press or a right click asks for a preview of the cell's item.
T.ItemDelegate {
    id: control

    /// A long press or right click; the screen shows the preview.
    signal peek()

    implicitWidth: Math.max(Theme.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    padding: Theme.space(1)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    onPressAndHold: peek()
    Keys.onMenuPressed: peek()
    // Return and Enter activate a focused cell, as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    MouseArea {
        // Takes only the right button, so a right click is a peek and never a click.
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: control.peek()
    }

    // Hovered, pressed and focused are drawn over the cell's content: a tile's artwork covers
    // most of its background, where a shade would light only the text below the picture.
    Rectangle {
        objectName: "cellStateOverlay"
        anchors.fill: parent
        z: 1
        visible: control.down || control.visualFocus || control.hovered
        radius: Theme.space(1)
        color: control.down ? Theme.color("white10") : control.hovered ? Theme.color("white5") : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Style.style.tintColor
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: text
}
