import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The wide buttons of the profile screens: white at 40 % when active, black at 10 % with a dim
// title when not, white at 30 % while pressed; a spinner may stand in for the title.
T.Button {
    id: control
    /// Screen-style colour key of the title while active.
    property string titleColorKey: ""
    property bool busy: false
    property bool filled: true
    readonly property color activeTitle: titleColorKey.length > 0 ? (Style.style.color(titleColorKey) ?? Theme.color("white"))
                                                                  : Theme.color("white")

    implicitWidth: Math.max(Theme.space(20), contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Theme.touchTarget + Theme.space(1)
    padding: Theme.space(1.5)
    focusPolicy: Qt.StrongFocus

    contentItem: Item {
        implicitWidth: title.implicitWidth
        implicitHeight: title.implicitHeight
        OstrelLabel {
            id: title
            anchors.centerIn: parent
            visible: !control.busy
            text: control.text
            fontKey: "open_idm_btn1_"
            textColor: control.enabled ? (control.down ? Theme.color("white70") : control.activeTitle)
                                       : Theme.color("white30")
        }
        Spinner {
            objectName: control.objectName + "Spinner"
            anchors.centerIn: parent
            running: control.busy
            visible: control.busy
        }
    }
    background: Rectangle {
        radius: Theme.space(0.5)
        color: !control.filled ? "transparent"
             : control.down ? Theme.color("white30")
             : control.enabled ? Theme.color("white40") : Theme.color("black10")
        border.width: control.visualFocus ? 2 : (control.filled ? 0 : 1)
        border.color: control.visualFocus ? Style.style.tintColor : Theme.color("white40")
    }
    Accessible.role: Accessible.Button
    Accessible.name: text
}
