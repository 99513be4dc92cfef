import QtQuick
import Ostrel.Ui

// The message under a field whose input was refused: white on the error colour.
Rectangle {
    id: root
    property alias text: label.text
    property bool shown: false
    width: parent ? parent.width : implicitWidth
    implicitHeight: label.implicitHeight + Theme.space(1)
    height: shown ? implicitHeight : 0
    visible: shown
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
