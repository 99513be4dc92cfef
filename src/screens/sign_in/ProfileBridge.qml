import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// After a TV-provider sign-in: the link is confirmed and a profile account is offered. The
// page only asks; the controller hands the answer to whoever opened it.
OstrelScreen {
    id: page
    required property ProfileBridgeController controller
    property int modalId
    // A phone held sideways has room for the skip button beside the offer only.
    readonly property bool sideSkip: Style.sizeClass !== 2 && Style.landscape && !Style.tablet

    styleName: "common"
    screenController: controller
    objectName: "profileBridgePage"

    RadialGradientView {
        anchors.fill: parent
        readonly property var gradient: Style.style.gradient("background_gradient")
        visible: gradient !== undefined
        colors: gradient !== undefined ? gradient.colors : []
        opacity: gradient !== undefined ? gradient.opacity : 1
    }

    OstrelButton {
        id: closeButton
        objectName: "profileBridgeClose"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.space(1)
        z: 1
        colorKey: ""
        iconName: page.width > Theme.space(60) ? "CloseIconLarge" : "CloseIconSmall"
        Accessible.name: Strings.get("Open-IDM-MVPD-Login-Bridge-Close")
        onClicked: page.controller.close()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: closeButton.height + Theme.space(1)
        contentHeight: content.height + Theme.space(4)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: Math.min(scroller.width - Theme.space(6), Theme.space(70))
            x: (scroller.width - width) / 2
            // Centred while it fits; scrolls from the top on short screens.
            y: Math.max(0, (scroller.height - height) / 2 - Theme.space(4))
            spacing: Theme.space(2)

            OstrelLabel {
                objectName: "profileBridgeHeader"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                fontKey: "title1_"
                text: Strings.get("Open-IDM-MVPD-Login-Bridge-Header")
            }
            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                fontKey: "body1_"
                text: Strings.get("Open-IDM-MVPD-Login-Line-1")
            }
            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                fontKey: "body1_"
                text: Strings.get("Open-IDM-MVPD-Login-Line-2")
            }
            Item { width: 1; height: Theme.space(1) }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.space(2)
                OstrelButton {
                    id: yesButton
                    objectName: "profileBridgeYes"
                    // Once pressed, the button keeps its pressed shade.
                    property bool wasPressed: false
                    width: Math.min(content.width, Theme.space(40))
                    colorKey: wasPressed ? "open_idm_bridge_yes_button_pressed" : "open_idm_bridge_yes_button"
                    text: Strings.get("Open-IDM-MVPD-Login-Bridge-Yes")
                    onPressed: wasPressed = true
                    onClicked: page.controller.yes()
                }
                OstrelButton {
                    objectName: "profileBridgeSideSkip"
                    visible: page.sideSkip
                    colorKey: "open_idm_bridge_skip_button"
                    text: Strings.get("Open-IDM-MVPD-Login-Bridge-Skip")
                    onClicked: page.controller.skip()
                }
            }
            OstrelButton {
                objectName: "profileBridgeSkip"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !page.sideSkip
                colorKey: "open_idm_bridge_skip_button"
                text: Strings.get("Open-IDM-MVPD-Login-Bridge-Skip")
                onClicked: page.controller.skip()
            }
        }
    }

    Component.onCompleted: page.controller.appear()
}
