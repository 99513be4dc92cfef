import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The multi-line text input. Its placeholder shows exactly while the text is empty and the
// view is not being edited, whether the text was typed or set in code.
T.TextArea {
    id: control

    /// Raw name of a screen-style key holding text-field colours ("contactus_text_field_color").
    property string colorKey: "contactus_text_field_color"
    property string fontKey: "body1_"
    readonly property var colors: Style.style.textField(colorKey)
    readonly property bool isEmpty: length === 0

    implicitWidth: Math.max(Theme.space(20), contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.space(15), contentHeight + topPadding + bottomPadding)
    padding: Theme.space(1.5)
    leftPadding: Theme.space(2)
    rightPadding: Theme.space(2)
    wrapMode: TextEdit.Wrap
    font: Theme.font(fontKey, Style.sizeClass)
    color: colors ? colors.text : Style.style.textColor
    selectionColor: colors ? colors.cursor : Style.style.tintColor
    selectedTextColor: Style.style.backgroundColor
    placeholderTextColor: colors ? colors.placeholder : Style.style.textColor
    textFormat: TextEdit.PlainText

    cursorDelegate: Rectangle {
        width: 2
        color: control.colors ? control.colors.cursor : Style.style.tintColor
        visible: control.cursorVisible
    }

    OstrelLabel {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        text: control.placeholderText
        fontKey: control.fontKey
        textColor: control.placeholderTextColor
        wrapMode: Text.Wrap
        visible: control.isEmpty && !control.activeFocus
        Accessible.ignored: true
    }

    background: Rectangle {
        radius: control.colors ? control.colors.cornerRadius : 0
        color: control.colors ? control.colors.background : "transparent"
        border.width: control.activeFocus ? 2 : 0
        border.color: Style.style.tintColor
    }

    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText
}
