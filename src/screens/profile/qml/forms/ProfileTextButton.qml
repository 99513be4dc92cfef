import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// A title-only button beside a field (the password's Show and Hide), in the style's colour for
// it, dimmed while pressed; at least 44 points square.
T.Button {
    id: control
    /// Screen-style colour key of the title.
    property string titleColorKey: "open_idm_show_password_button_color"
    readonly property color titleColor: Style.style.color(titleColorKey) ?? Style.style.tintColor

    implicitWidth: Math.max(Theme.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Theme.touchTarget
    horizontalPadding: Theme.space(1)
    focusPolicy: Qt.TabFocus
    contentItem: OstrelLabel {
        text: control.text
        fontKey: "open_idm_link_"
        textColor: control.titleColor
        opacity: control.down ? 0.5 : 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        color: "transparent"
        radius: 4
        border.width: control.visualFocus ? 2 : 0
        border.color: Style.style.tintColor
    }
    Accessible.role: Accessible.Button
    Accessible.name: text
}
