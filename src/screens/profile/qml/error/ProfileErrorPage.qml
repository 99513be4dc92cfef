import QtQuick
import Ostrel.Ui
import Ostrel.Profile
import QtQuick.Layouts

// A profile failure that needs more than a line under a field: two lines and Try Again, and on
// the two-button screen Cancel too. Drawn over the screen that presented it.
OstrelScreen {
    id: page
    objectName: "profileErrorPage"
    required property ProfileErrorController controller
    styleName: "common"
    screenName: "ProfileError"

    ProfileBackground {}

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(56))
        spacing: Theme.space(2)

        OstrelLabel {
            objectName: "profileErrorTitle"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "title2_"
            text: page.controller.title
            Accessible.role: Accessible.Heading
        }
        OstrelLabel {
            objectName: "profileErrorMessage"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "body1_"
            textColor: Theme.color("white70")
            text: page.controller.message
        }
        ProfileActionButton {
            objectName: "profileErrorTryAgain"
            Layout.fillWidth: true
            Layout.topMargin: Theme.space(2)
            visible: page.controller.showsTryAgain
            titleColorKey: "open_idm_start_watching_button_color"
            text: Strings.get("Open-IDM-Try-Again-Button")
            onClicked: page.controller.tryAgain()
        }
        ProfileActionButton {
            objectName: "profileErrorCancel"
            Layout.fillWidth: true
            visible: page.controller.twoButtons || !page.controller.showsTryAgain
            filled: false
            titleColorKey: "open_idm_start_watching_button_color"
            text: Strings.get(page.controller.twoButtons ? "Open-IDM-Cancel-Button" : "Open-IDM-Close-Button")
            onClicked: page.controller.cancel()
        }
    }
    Keys.onEscapePressed: page.controller.cancel()
}
