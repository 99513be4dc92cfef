import QtQuick
import Ostrel.Ui
import "ProfileText.js" as ProfileText

// A prompt followed at once by a link ("Don't have a profile? Sign Up"): the whole line is one
// target. The link dims while `pressed`.
Item {
    id: root
    property string prompt
    property string link
    property bool pressed: false
    property int alignment: Text.AlignHCenter
    signal tapped()

    implicitWidth: line.implicitWidth
    implicitHeight: Math.max(Theme.touchTarget, line.implicitHeight)
    width: parent ? parent.width : implicitWidth
    activeFocusOnTab: true

    readonly property color linkColor: Style.style.color("open_idm_link_color") ?? Theme.color("malibu")
    readonly property font linkFont: Theme.font("open_idm_link_", Style.sizeClass)

    OstrelLabel {
        id: line
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        horizontalAlignment: root.alignment
        wrapMode: Text.WordWrap
        fontKey: "open_idm_prompt_"
        textColor: Theme.color("white")
        textFormat: Text.RichText
        text: ProfileText.escaped(root.prompt)
              + ProfileText.run(root.link, root.linkFont, root.linkColor, root.pressed ? 0.5 : 1)
    }
    Rectangle {
        anchors.fill: line
        anchors.margins: -Theme.space(0.5)
        color: "transparent"
        radius: 4
        border.width: root.activeFocus ? 2 : 0
        border.color: Style.style.tintColor
    }
    TapHandler {
        onTapped: root.tapped()
    }
    Keys.onSpacePressed: root.tapped()
    Keys.onReturnPressed: root.tapped()
    Accessible.role: Accessible.Link
    Accessible.name: root.prompt + root.link
    Accessible.onPressAction: root.tapped()
}
