import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// How can we help: back to the provider sign-in, or the other ways in that the app offers.
Flickable {
    id: help
    required property SignInController controller

    contentHeight: content.height + Theme.space(4)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: content
        width: Math.min(help.width - Theme.space(6), Theme.space(70))
        x: (help.width - width) / 2
        // Centred while it fits; scrolls from the top on short screens.
        y: Math.max(Theme.space(2), (help.height - height) / 3)
        spacing: Theme.space(2)

        OstrelLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            fontKey: "title2_"
            wrapMode: Text.WordWrap
            text: Strings.get("MVPD-HowCanWeHelp-HaveATVProvider-Label-Text")
        }
        OstrelLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            fontKey: "body1_"
            opacity: 0.8
            text: Strings.get("MVPD-HowCanWeHelp-SignIn-Text")
        }
        OstrelButton {
            objectName: "signInHelpSignIn"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Theme.space(40))
            colorKey: "mvpd_how_can_we_help_button"
            text: Strings.get("Auth-Fork-SignIn-Button-Title")
            onClicked: help.controller.start()
        }
        OstrelButton {
            objectName: "signInHelpTrial"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Theme.space(40))
            visible: help.controller.offersTrial
            colorKey: "mvpd_how_can_we_help_button"
            text: Strings.get("MVPD-HowCanWeHelp-ThreeEpisodePass-Button-Text")
            onClicked: help.controller.signUpForPass()
        }

        Rectangle {
            width: parent.width
            height: 1
            visible: help.controller.canSignUp
            color: Style.style.textColor
            opacity: 0.2
        }
        OstrelLabel {
            width: parent.width
            visible: help.controller.canSignUp
            horizontalAlignment: Text.AlignHCenter
            fontKey: "title3_"
            wrapMode: Text.WordWrap
            text: Strings.get("MVPD-HowCanWeHelp-NoProvider-Label-Text")
        }
        OstrelButton {
            objectName: "signInHelpSignUp"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Theme.space(40))
            visible: help.controller.canSignUp
            colorKey: "mvpd_how_can_we_help_button"
            text: Strings.get("MVPD-HowCanWeHelp-SignUp-Button-Text")
            onClicked: help.controller.signUp()
        }

        OstrelLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            fontKey: "body2_"
            opacity: 0.8
            text: Strings.get("MVPD-HowCanWeHelp-Provider-Help-Text")
        }
    }
}
