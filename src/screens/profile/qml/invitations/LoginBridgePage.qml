import QtQuick
import Ostrel.Ui
import Ostrel.Profile
import QtQuick.Layouts

// After a profile sign-in from settings: sign in with a TV provider as well?
OstrelScreen {
    id: page
    objectName: "loginBridgePage"
    required property LoginBridgeController controller
    styleName: "common"
    screenName: "LoginBridge"

    ProfileBackground {}

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(56))
        spacing: Theme.space(2)

        OstrelLabel {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "title1_"
            text: Strings.get("Open-IDM-IDM-Login-Bridge-Header")
            Accessible.role: Accessible.Heading
        }
        OstrelLabel {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "body1_"
            text: Strings.get("Open-IDM-IDM-Login-Bridge-Line-1")
        }
        OstrelLabel {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "body1_"
            textColor: Theme.color("white70")
            text: Strings.get("Open-IDM-IDM-Login-Bridge-Line-2")
        }
        ProfileActionButton {
            objectName: "loginBridgeYes"
            Layout.fillWidth: true
            Layout.topMargin: Theme.space(2)
            titleColorKey: "open_idm_bridge_button_color"
            text: Strings.get("Open-IDM-IDM-Login-Bridge-Yes")
            onClicked: page.controller.yes()
        }
        ProfileActionButton {
            objectName: "loginBridgeSkip"
            Layout.fillWidth: true
            filled: false
            titleColorKey: "open_idm_bridge_button_color"
            text: Strings.get("Open-IDM-IDM-Login-Bridge-Skip")
            onClicked: page.controller.skip()
        }
    }
}
