import QtQuick
import Ostrel.Ui

// A text field with an error state for input that failed validation: a border in the error
// colour and a clear button whose image follows the state. It starts in the normal state.
OstrelTextField {
    id: control

    property real errorBorderWidth: 1
    property color errorBorderColor: Style.style.color("text_error_color") ?? Theme.color("torchRed")
    readonly property bool errorVisible: shown

    /// Told on every change of the error state, including the first.
    signal errorVisibilityChanged(bool visible)

    property bool shown: false

    /// Shows or hides the error; showing it may move the focus here.
    function setErrorVisibility(visible: bool, takeFocus: bool) {
        shown = visible
        if (visible && takeFocus)
            forceActiveFocus()
        errorVisibilityChanged(visible)
    }

    function clear() {
        text = ""
        setErrorVisibility(false, true)
    }

    rightPadding: clearButton.visible ? Theme.touchTarget : Theme.space(2)
    Component.onCompleted: setErrorVisibility(false, true)

    // With the focus, the error border takes the focus ring's place: a thinner one drawn over
    // the ring's outer edge would leave two colours side by side.
    Rectangle {
        objectName: "errorBorder"
        anchors.fill: parent
        radius: control.colors ? control.colors.cornerRadius : 0
        color: "transparent"
        border.width: !control.shown ? 0
                    : control.activeFocus ? Math.max(control.errorBorderWidth, control.focusBorderWidth)
                    : control.errorBorderWidth
        border.color: control.errorBorderColor
    }

    TextFieldClearButton {
        id: clearButton
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: control.activeFocus && !control.isEmpty
        iconName: control.shown ? "TextFieldClearError" : "TextFieldClearNormal"
        onClicked: control.clear()
    }
}
