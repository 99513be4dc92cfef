import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The 44-point clear button of a text field; its image sits centred at its own size.
T.AbstractButton {
    id: control
    property string iconName: "TextFieldClearNormal"
    implicitWidth: Theme.touchTarget
    implicitHeight: Theme.touchTarget
    focusPolicy: Qt.NoFocus
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: control.iconName
            width: Theme.space(3)
            height: Theme.space(3)
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: Strings.get("TextField-Clear-Button")
}
