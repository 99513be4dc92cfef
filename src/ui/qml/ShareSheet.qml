import QtQuick
import Ostrel.Ui

// The share sheet: what is shared, and a button that copies it.
ModalSheet {
    id: sheet
    property string shareTitle
    property string subject
    /// The one thing offered to copy: a link, or a message.
    property string target
    property bool targetIsLink: false
    property bool copied: false

    title: Strings.get("Share-Sheet-Title")
    onDismissed: Sharing.finish(modalId, copied)

    OstrelLabel {
        objectName: "shareSheetTitle"
        width: parent.width
        text: sheet.shareTitle.length > 0 ? sheet.shareTitle : sheet.subject
        textFormat: Text.PlainText
        visible: text.length > 0
        wrapMode: Text.Wrap
        fontKey: "body1_"
    }
    Rectangle {
        width: parent.width
        height: targetLabel.implicitHeight + Theme.space(3)
        radius: Theme.space(1)
        color: Theme.color("white10")
        visible: sheet.target.length > 0
        OstrelLabel {
            id: targetLabel
            objectName: "shareSheetTarget"
            anchors.fill: parent
            anchors.margins: Theme.space(1.5)
            text: sheet.target
            textFormat: Text.PlainText
            fontKey: "caption1_"
            textColor: Theme.color("white70")
            verticalAlignment: Text.AlignVCenter
            wrapMode: sheet.targetIsLink ? Text.WrapAnywhere : Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
    }
    OstrelButton {
        objectName: "shareSheetCopy"
        width: parent.width
        readonly property string copyText: sheet.target.length > 0 ? sheet.target : sheet.shareTitle
        iconName: sheet.copied ? "SignedInIconSmall" : "ShareIconSmall"
        text: sheet.copied ? Strings.get(sheet.targetIsLink ? "Share-Sheet-Link-Copied" : "Share-Sheet-Text-Copied")
                           : Strings.get(sheet.targetIsLink ? "Share-Sheet-Copy-Link" : "Share-Sheet-Copy-Text")
        onClicked: {
            Sharing.copy(copyText)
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
