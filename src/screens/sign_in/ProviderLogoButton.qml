import QtQuick
import Ostrel.Ui

// The signed-in provider's logo; a tap opens the provider's own web site. A brand whose style
// sets "hides_mvpd_logo_button" keeps it hidden whatever its screen asks.
OstrelCell {
    id: button
    required property url logo
    required property string providerName
    property bool hidden: false
    readonly property bool hiddenOverride: Style.style.flag("hides_mvpd_logo_button", false) === true

    visible: !hiddenOverride && !hidden
    implicitWidth: Theme.space(30)
    implicitHeight: Theme.space(12)
    text: providerName

    Rectangle {
        anchors.fill: parent
        radius: Theme.space(1)
        color: Theme.color("white")
        opacity: button.down ? 0.8 : 1
    }
    RemoteImage {
        id: logoImage
        objectName: "signInProviderLogo"
        anchors.fill: parent
        anchors.margins: Theme.space(1)
        url: button.logo
        crop: false
        placeholder: ""
    }
    OstrelLabel {
        // The name stands in until the logo has arrived, or when there is none.
        anchors.centerIn: parent
        width: parent.width - Theme.space(2)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        visible: logoImage.status !== RemoteImageView.Ready
        fontKey: "title2_"
        textColor: Theme.color("codGray")
        text: button.providerName
    }
}
