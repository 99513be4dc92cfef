import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// The end of a sign-in: the provider's logo and the way back to watching. The page's header
// already says the viewer is signed in; the body does not say it again.
Item {
    id: root
    required property SignInController controller

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(60))
        spacing: Theme.space(3)

        ProviderLogoButton {
            objectName: "signInProviderLogoButton"
            anchors.horizontalCenter: parent.horizontalCenter
            logo: root.controller.providerLogo
            providerName: root.controller.providerName
            hidden: !root.controller.hasProviderSite
            onClicked: root.controller.openProviderSite()
        }
        OstrelLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            fontKey: "body1_"
            text: root.controller.message
        }
        OstrelButton {
            objectName: "signInDone"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Theme.space(40))
            text: Strings.get("SignIn-Start-Watching")
            onClicked: root.controller.done()
        }
    }
}
