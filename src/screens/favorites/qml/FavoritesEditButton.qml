import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The Edit / Done toggle above the rows: its title and colour follow the edit state, from the
// screen style's edit and done colours (the brand's tint where the style names none).
T.Button {
    id: control

    property bool editing: false

    readonly property color titleColor: editing
        ? (Style.style.color("watchlist_done_button_color") ?? Style.style.tintColor)
        : (Style.style.color("watchlist_edit_button_color") ?? Style.style.tintColor)

    implicitWidth: Math.max(Theme.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    horizontalPadding: Theme.space(2)
    verticalPadding: Theme.space(1)
    focusPolicy: Qt.StrongFocus
    text: editing ? Strings.get("Favorites-TopBar-Button-DoneTitle")
                  : Strings.get("Favorites-TopBar-Button-EditTitle")

    contentItem: OstrelLabel {
        text: control.text
        fontKey: "btn_cta1_"
        textColor: control.titleColor
        opacity: control.down ? 0.6 : 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        color: "transparent"
        radius: Theme.space(1)
        border.color: Style.style.tintColor
        border.width: 2
        visible: control.visualFocus
    }

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
}
