import QtQuick
import Ostrel.Ui

// The device's question before the app may use its TV-provider account.
Rectangle {
    id: dialog
    property string providerName
    signal allowed()
    signal declined()

    color: Theme.color("black60")
    objectName: "singleSignOnDialog"

    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(50))
        height: box.height + Theme.space(6)
        radius: Theme.space(2)
        color: Style.style.color("alert_background_color") ?? Style.style.backgroundColor

        Column {
            id: box
            x: Theme.space(3)
            y: Theme.space(3)
            width: parent.width - Theme.space(6)
            spacing: Theme.space(2)
            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                fontKey: "title3_"
                text: Strings.get("SSO-Prompt-Title")
            }
            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                fontKey: "body1_"
                text: Strings.get("SSO-Prompt-Message").replace("#{provider}", dialog.providerName)
            }
            OstrelButton {
                objectName: "singleSignOnAllow"
                width: parent.width
                text: Strings.get("Permission-Allow")
                onClicked: dialog.allowed()
            }
            OstrelButton {
                objectName: "singleSignOnDecline"
                width: parent.width
                colorKey: "alert_secondary_button"
                text: Strings.get("Permission-Deny")
                onClicked: dialog.declined()
            }
        }
    }
}
