import QtQuick
import Ostrel.Ui
import Ostrel.Profile
import QtQuick.Layouts

// The welcome after a registration; Start Watching closes every profile screen.
OstrelScreen {
    id: page
    objectName: "profileSuccessPage"
    required property ProfileSuccessController controller
    styleName: "common"
    screenName: "ProfileSuccess"

    ProfileBackground {}

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(56))
        spacing: Theme.space(2)

        OstrelLabel {
            objectName: "profileSuccessLine1"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "title1_"
            text: page.controller.line1
            Accessible.role: Accessible.Heading
        }
        OstrelLabel {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "body1_"
            text: page.controller.line2
        }
        OstrelLabel {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "body1_"
            textColor: Theme.color("white70")
            text: page.controller.line3
        }
        ProfileActionButton {
            objectName: "profileSuccessStartWatching"
            Layout.fillWidth: true
            Layout.topMargin: Theme.space(2)
            titleColorKey: "open_idm_start_watching_button_color"
            text: Strings.get("Open-IDM-Start-Watching")
            onClicked: page.controller.startWatching()
        }
    }
}
