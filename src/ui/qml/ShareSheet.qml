import QtQuick
import Ostrel.Ui

// The share sheet: what is shared, and a button that copies its link.
ModalSheet {
    id: sheet
    property string link
    property string message
    property bool copied: false

    title: Strings.get("Share-Sheet-Title")
    onDismissed: Sharing.finish(modalId, copied)

    OstrelLabel {
        width: parent.width
        text: sheet.message
        visible: text.length > 0
        wrapMode: Text.Wrap
        fontKey: "body2_"
    }
    Rectangle {
        width: parent.width
        height: linkLabel.implicitHeight + Theme.space(3)
        radius: Theme.space(1)
        color: Theme.color("white10")
        visible: sheet.link.length > 0
        OstrelLabel {
            id: linkLabel
            anchors.fill: parent
            anchors.margins: Theme.space(1.5)
            text: sheet.link
            fontKey: "caption1_"
            textColor: Theme.color("white70")
            verticalAlignment: Text.AlignVCenter
        }
    }
    OstrelLabel {
        width: parent.width
        visible: sheet.link.length === 0 && sheet.message.length === 0
        text: Strings.get("Share-Sheet-Nothing-To-Share")
        wrapMode: Text.Wrap
    }
    OstrelButton {
        width: parent.width
        visible: sheet.link.length > 0
        iconName: sheet.copied ? "SignedInIconSmall" : "ShareIconSmall"
        text: sheet.copied ? Strings.get("Share-Sheet-Link-Copied") : Strings.get("Share-Sheet-Copy-Link")
        onClicked: {
            Sharing.copy(sheet.link)
            sheet.copied = true
        }
    }
    OstrelButton {
        width: parent.width
        colorKey: "alert_secondary_button"
        text: Strings.get("Modal-Close")
        onClicked: sheet.close()
    }
}
