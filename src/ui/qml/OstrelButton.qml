import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The app's themed button. Its colours per state come from the screen style's button colours
// under `colorKey`; highlighted and selected at once, and disabled, show the normal colours.
T.Button {
    id: control

    /// Raw name of a screen-style key that holds button colours ("alert_primary_button").
    property string colorKey: "alert_primary_button"
    property string fontKey: "btn_cta1_"
    /// Name of an image shown before the title.
    property string iconName
    /// The image's size in points.
    property real iconSize: Theme.space(3)
    /// Sizes the button to its title instead of the touch-target minimum width.
    property bool sizeToFitTitle: false

    readonly property var colors: Style.style.button(colorKey, control.down, control.checked, control.enabled)
    readonly property color titleColor: colors && colors.text !== undefined ? colors.text : Style.style.buttonTextColor
    /// The icon's colour; the title's unless the button says otherwise. A Selected image keeps
    /// the accent it is drawn in, unless the button names a tint of its own.
    property color iconTint: titleColor
    readonly property bool keepsIconColour: iconName.endsWith("Selected") && Qt.colorEqual(iconTint, titleColor)

    implicitWidth: Math.max(sizeToFitTitle ? 0 : Theme.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    padding: Theme.space(1.5)
    horizontalPadding: text.length > 0 ? Theme.space(3) : Theme.space(1.25)
    // Halsy's titles sit on a top inset of 3 points.
    topPadding: Theme.brand === "halsy" ? 3 : padding
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            spacing: Theme.space(1)
            anchors.centerIn: parent
            Icon {
                name: control.iconName
                visible: control.iconName.length > 0
                tint: control.keepsIconColour ? "transparent" : control.iconTint
                width: control.iconSize
                height: control.iconSize
                anchors.verticalCenter: parent.verticalCenter
            }
            OstrelLabel {
                text: control.text
                visible: control.text.length > 0
                fontKey: control.fontKey
                textColor: control.titleColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        implicitHeight: Theme.touchTarget
        radius: control.colors ? Math.min(control.colors.cornerRadius, height / 2) : 0
        color: control.colors && control.colors.background !== undefined ? control.colors.background : "transparent"
        border.color: control.colors ? control.colors.border : "transparent"
        border.width: control.colors ? control.colors.borderWidth : 0

        Rectangle {
            // Keyboard focus ring.
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.color: Style.style.tintColor
            border.width: 2
            visible: control.visualFocus
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: text.length > 0 ? text : iconName
    Accessible.onPressAction: control.clicked()
}
