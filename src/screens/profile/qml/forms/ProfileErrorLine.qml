import QtQuick
import Ostrel.Ui

// The message under a field whose input was refused: white on the error colour. Its room, two
// lines (the service's refusals take two on a phone), stays whether it shows or not, so that the
// form never moves under the viewer's finger as it comes and goes.
Item {
    id: root
    property alias text: label.text
    property bool shown: false
    // The name of the box itself, which is visible exactly while the message shows.
    property alias boxName: box.objectName
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(label.implicitHeight, Math.ceil(2 * metrics.lineSpacing)) + Theme.space(1)

    FontMetrics {
        id: metrics
        font: label.font
    }

    Rectangle {
        id: box
        readonly property string text: label.text
        width: parent.width
        height: label.implicitHeight + Theme.space(1)
        visible: root.shown
        radius: 2
        color: Style.style.color("open_idm_registration_error_color") ?? Theme.color("crimson")
        Accessible.role: Accessible.AlertMessage
        Accessible.name: label.text

        OstrelLabel {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            x: Theme.space(1)
            width: parent.width - Theme.space(2)
            wrapMode: Text.WordWrap
            fontKey: "caption1_"
            textColor: Theme.color("white")
        }
    }
}
