import QtQuick
import Ostrel.Ui

// The message under a field whose input was refused: white on the error colour. Its room stays
// whether it shows or not, so that the form never moves under the viewer's finger as it comes
// and goes.
Item {
    id: root
    property alias text: label.text
    property bool shown: false
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(label.implicitHeight, Math.ceil(metrics.height)) + Theme.space(1)

    FontMetrics {
        id: metrics
        font: label.font
    }

    Rectangle {
        anchors.fill: parent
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
