import QtQuick
import Ostrel.Ui

// A round badge with a short centred title ("1", "3 LEFT"), coloured by the circle colours
// of the screen style under `colorKey`.
Rectangle {
    id: root
    property string text
    property string colorKey: "step_circle_color"
    property string fontKey: "title11_"
    readonly property var colors: Style.style.circle(colorKey)

    implicitWidth: Theme.space(4)
    implicitHeight: implicitWidth
    radius: width / 2
    color: colors ? colors.background : "transparent"
    border.color: colors ? colors.border : "transparent"
    border.width: colors ? colors.borderWidth : 0

    OstrelLabel {
        anchors.centerIn: parent
        text: root.text
        fontKey: root.fontKey
        centerOnCapitals: true
        textColor: root.colors ? root.colors.text : Style.style.textColor
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
