import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// A profile form's field: an underline that turns to the error colour, a label that sits in the
// field while it is empty and unfocused and floats small above it otherwise, and a clear button
// while editing. Enter ends editing (`returnPressed`); leaving the field says `editingEnded`.
FocusScope {
    id: root
    property alias text: field.text
    property alias field: field
    property string label
    property bool errorLook: false
    property bool secret: false
    property int inputHints: Qt.ImhNone
    /// Room kept at the right for a button beside the field (the password's show button).
    property real trailingInset: 0
    signal returnPressed()
    signal editingEnded()
    signal cleared()

    readonly property bool floated: field.activeFocus || field.length > 0 || field.preeditText.length > 0
    /// 0 with the label in the field, 1 with it floated above; moves over 0.15 s.
    property real lift: 0
    onFloatedChanged: {
        liftAnimation.to = floated ? 1 : 0
        liftAnimation.restart()
    }
    Component.onCompleted: lift = floated ? 1 : 0
    NumberAnimation {
        id: liftAnimation
        target: root
        property: "lift"
        duration: 150
    }

    implicitHeight: Theme.space(8)
    implicitWidth: Theme.space(40)

    OstrelLabel {
        id: floatingLabel
        objectName: root.objectName + "Label"
        text: root.label
        fontKey: "open_idm_field_"
        textColor: Theme.color("white60")
        transformOrigin: Item.TopLeft
        x: 0
        y: (1 - root.lift) * (field.y + (field.height - height) / 2)
        scale: 1 - 0.25 * root.lift
        width: (root.width - root.trailingInset) / scale
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    T.TextField {
        id: field
        objectName: root.objectName + "Input"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: root.trailingInset
        anchors.bottom: underline.top
        height: Theme.touchTarget
        focus: true
        leftPadding: 0
        rightPadding: clearButton.visible ? Theme.touchTarget : 0
        verticalAlignment: TextInput.AlignVCenter
        font: Theme.font("open_idm_field_", Style.sizeClass)
        color: Style.style.textColor
        selectionColor: Style.style.tintColor
        selectedTextColor: Style.style.backgroundColor
        echoMode: root.secret ? TextInput.Password : TextInput.Normal
        passwordCharacter: "\u2022"
        inputMethodHints: root.inputHints | (root.secret ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText) : Qt.ImhNone)
        cursorDelegate: Rectangle {
            width: 2
            color: Style.style.tintColor
            visible: field.cursorVisible
        }
        background: Item {}
        Keys.onReturnPressed: root.returnPressed()
        Keys.onEnterPressed: root.returnPressed()
        onActiveFocusChanged: if (!activeFocus) root.editingEnded()
        Accessible.role: Accessible.EditableText
        Accessible.name: root.label
        Accessible.passwordEdit: root.secret

        TextFieldClearButton {
            id: clearButton
            objectName: root.objectName + "Clear"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: field.activeFocus && field.length > 0
            iconName: root.errorLook ? "TextFieldClearError" : "TextFieldClearNormal"
            onClicked: {
                field.clear()
                root.cleared()
            }
        }
    }

    Rectangle {
        id: underline
        objectName: root.objectName + "Underline"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: field.activeFocus || root.errorLook ? 2 : 1
        color: root.errorLook ? (Style.style.color("open_idm_underline_error_color") ?? Theme.color("crimson"))
                              : (Style.style.color("open_idm_underline_color") ?? Theme.color("white"))
    }
}
