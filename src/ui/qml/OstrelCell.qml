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

    /// Where the focus ring runs, in the cell's coordinates: the whole cell unless a cell whose
    /// texts begin at its very edge keeps the ring to its picture, clear of their letters.
    property rect focusRingFrame: Qt.rect(0, 0, width, height)
    property real focusRingRadius: Theme.space(1)

    // Hovered, pressed and focused are drawn over the cell's content: a tile's artwork covers
    // most of its background, where a shade would light only the text below the picture.
    Rectangle {
        objectName: "cellStateOverlay"
        anchors.fill: parent
        z: 1
        visible: control.down || control.hovered
        radius: Theme.space(1)
        color: control.down ? Theme.color("white10") : Theme.color("white5")
    }
    Rectangle {
        objectName: "cellFocusRing"
        z: 1
        x: control.focusRingFrame.x
        y: control.focusRingFrame.y
        width: control.focusRingFrame.width
        height: control.focusRingFrame.height
        visible: control.visualFocus
        radius: control.focusRingRadius
        color: "transparent"
        border.width: 2
        border.color: Style.style.tintColor
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: text
}
