import QtQuick
import Ostrel.Ui
import "ProfileText.js" as ProfileText

// The legal acceptance line: plain runs and links, the pressed link drawn as text.
Item {
    id: root
    /// [{text, url, pressed}]
    property var runs: []
    signal linkTapped(string url)

    implicitHeight: Math.max(Theme.touchTarget, label.implicitHeight)
    width: parent ? parent.width : implicitWidth

    readonly property color plainColor: Theme.color("white")
    readonly property color linkColor: Style.style.color("open_idm_link_color") ?? Theme.color("malibu")
    readonly property font linkFont: Theme.font("open_idm_legal_link_", Style.sizeClass)
    readonly property font pressedFont: Theme.font("open_idm_legal_pressed_", Style.sizeClass)

    function html() {
        let out = ""
        for (const run of runs) {
            const text = ProfileText.escaped(run.text)
            if (run.pressed)
                out += "<span style=\"" + ProfileText.cssFont(pressedFont) + "color:" + ProfileText.cssColor(linkColor, 0.5) + ";\">" + text + "</span>"
            else if (run.url.length > 0)
                out += "<a href=\"" + ProfileText.escaped(run.url) + "\" style=\"" + ProfileText.cssFont(linkFont) + "color:"
                       + ProfileText.cssColor(linkColor, 1) + ";text-decoration:none;\">" + text + "</a>"
            else
                out += text
        }
        return out
    }

    OstrelLabel {
        id: label
        objectName: "profileLegalText"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        fontKey: "open_idm_legal_"
        textColor: root.plainColor
        textFormat: Text.RichText
        text: root.html()
        onLinkActivated: (link) => root.linkTapped(link)
        HoverHandler {
            cursorShape: label.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text.replace(/<[^>]*>/g, "")
}
