import QtQuick
import QtQuick.Templates as T

// A list's scroll bar: a thin rounded bar that shows while the list moves and fades out a moment
// after it stops.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    visible: control.policy !== T.ScrollBar.AlwaysOff
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height

    contentItem: Rectangle {
        implicitWidth: control.interactive ? 6 : 2
        implicitHeight: control.interactive ? 6 : 2
        radius: width / 2
        color: control.pressed ? control.palette.dark : control.palette.mid
        opacity: 0

        states: State {
            name: "active"
            when: control.policy === T.ScrollBar.AlwaysOn || (control.active && control.size < 1)
            PropertyChanges { control.contentItem.opacity: 0.75 }
        }
        // The bar holds its opacity for a moment as a step of the fade, not a pause: an animation
        // that begins with a pause stops Qt's animation driver at once, and when that comes just
        // as a C++ animation ends (a screen's transition), Qt's timer later stops the driver a
        // second time and warns.
        transitions: Transition {
            from: "active"
            SequentialAnimation {
                NumberAnimation { target: control.contentItem; property: "opacity"; to: 0.75; duration: 450 }
                NumberAnimation { target: control.contentItem; property: "opacity"; to: 0; duration: 200 }
            }
        }
    }
}
