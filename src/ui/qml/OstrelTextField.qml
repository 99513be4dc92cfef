import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The app's text field: colours, cursor and corner radius from the screen style's text-field
// colours under `colorKey`, the placeholder in the theme font and placeholder colour.
T.TextField {
    id: control

    /// Raw name of a screen-style key holding text-field colours ("search_text_field_color").
    property string colorKey: "search_text_field_color"
    property string fontKey: "body1_"

    readonly property var colors: Style.style.textField(colorKey)
    readonly property bool isEmpty: length === 0
    /// The width of the ring that marks the field with the focus.
    readonly property real focusBorderWidth: 2

    implicitWidth: Math.max(Theme.space(20), placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.touchTarget, contentHeight + topPadding + bottomPadding)
    leftPadding: Theme.space(2)
    rightPadding: Theme.space(2)
    topPadding: Theme.space(1.5)
    bottomPadding: Theme.space(1.5)
    verticalAlignment: TextInput.AlignVCenter
    font: Theme.font(fontKey, Style.sizeClass)
    color: colors ? colors.text : Style.style.textColor
    selectionColor: colors ? colors.cursor : Style.style.tintColor
    selectedTextColor: Style.style.backgroundColor
    placeholderTextColor: colors ? colors.placeholder : Style.style.textColor

    cursorDelegate: Rectangle {
        width: 2
        color: control.colors ? control.colors.cursor : Style.style.tintColor
        visible: control.cursorVisible
    }

    OstrelLabel {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        text: control.placeholderText
        fontKey: control.fontKey
        textColor: control.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        visible: control.isEmpty && control.preeditText.length === 0
        Accessible.ignored: true
    }

    background: Rectangle {
        implicitHeight: Theme.touchTarget
        radius: control.colors ? control.colors.cornerRadius : 0
        color: control.colors ? control.colors.background : "transparent"
        border.width: control.activeFocus ? control.focusBorderWidth : 0
        border.color: Style.style.tintColor
    }

    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText
}
