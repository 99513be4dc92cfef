import QtQuick
import Ostrel.Ui

// A settings row: its title, and for the provider sign-out the signed-in provider's logo.
OstrelCell {
    id: control
    property string title
    property string providerName
    property url providerLogo
    property bool showsLogo: false

    text: title
    implicitHeight: Math.max(Theme.touchTarget, label.implicitHeight + Theme.space(2),
                             logo.visible ? logo.height + Theme.space(2) : 0)
    leftPadding: Theme.space(1)
    rightPadding: Theme.space(1)

    contentItem: Item {
        OstrelLabel {
            id: label
            anchors.left: parent.left
            anchors.right: logo.visible ? logo.left : parent.right
            anchors.rightMargin: logo.visible ? Theme.space(2) : 0
            anchors.verticalCenter: parent.verticalCenter
            text: control.title
            fontKey: "body1_"
            wrapMode: Text.Wrap
            textColor: control.down ? (Style.style.color("settings_highlighted_text_color") ?? Style.style.tintColor)
                                    : Style.style.textColor
        }
        Rectangle {
            id: logo
            objectName: "settingsProviderLogo"
            visible: control.showsLogo && Style.style.flag("hides_mvpd_logo_button", false) !== true
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Theme.space(15)
            height: Theme.space(5)
            radius: Theme.space(0.5)
            color: Theme.color("white")
            RemoteImage {
                id: logoImage
                anchors.fill: parent
                anchors.margins: Theme.space(0.5)
                url: control.providerLogo
                crop: false
                placeholder: ""
            }
            OstrelLabel {
                anchors.centerIn: parent
                width: parent.width - Theme.space(1)
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                visible: logoImage.status !== RemoteImageView.Ready
                text: control.providerName
                fontKey: "caption1_"
                textColor: Theme.color("black")
            }
        }
    }
}
