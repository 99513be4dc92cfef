import QtQuick
import Ostrel.Ui
import Ostrel.Debug

// The debug menu over the whole window: a bar with Back, the tool's title and Close, and the
// tool on top of the menu's stack beneath it.
OstrelScreen {
    id: page
    required property DebugController controller
    property int modalId: -1

    styleName: "settings"
    screenName: "Debug"
    objectName: "debugMenu"

    function showCurrent() {
        const tool = page.controller.current
        toolView.setSource(tool.page, { controller: tool })
    }
    Component.onCompleted: page.showCurrent()
    Connections {
        target: page.controller
        function onCurrentChanged() { page.showCurrent() }
    }

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.touchTarget + Theme.space(2)

        OstrelButton {
            id: backButton
            objectName: "debugBack"
            anchors.left: parent.left
            anchors.leftMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            visible: page.controller.depth > 1
            colorKey: ""
            iconName: "BackIcon"
            Accessible.name: "Back"
            onClicked: page.controller.back()
        }
        OstrelLabel {
            anchors.left: backButton.right
            anchors.right: closeButton.left
            anchors.margins: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            fontKey: "title2_bold_"
            text: page.controller.current.title
        }
        OstrelButton {
            id: closeButton
            objectName: "debugClose"
            anchors.right: parent.right
            anchors.rightMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            colorKey: ""
            iconName: "CloseIconSmall"
            Accessible.name: "Close"
            onClicked: page.controller.close()
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Style.style.color("divider_color") ?? Theme.color("tuna")
        }
    }

    Loader {
        id: toolView
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
