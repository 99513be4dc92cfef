import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// The end of a sign-in: the provider's logo and the way back to watching.
Item {
    id: root
    required property SignInController controller

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(60))
        spacing: Theme.space(3)

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.space(30)
            height: Theme.space(12)
            radius: Theme.space(1)
            color: Theme.color("white")
            RemoteImage {
                id: providerLogo
                objectName: "signInProviderLogo"
                anchors.fill: parent
                anchors.margins: Theme.space(1)
                url: root.controller.providerLogo
                crop: false
                placeholder: ""
            }
            OstrelLabel {
                anchors.centerIn: parent
                width: parent.width - Theme.space(2)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                visible: providerLogo.status !== RemoteImageView.Ready
                fontKey: "title2_"
                textColor: Theme.color("codGray")
                text: root.controller.providerName
            }
        }
        OstrelLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            fontKey: "title2_"
            text: Strings.get("SignIn-Linked-Title")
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
