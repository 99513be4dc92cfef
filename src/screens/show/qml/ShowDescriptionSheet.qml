import QtQuick
import Ostrel.Ui

// A show's whole description in a sheet, under its header and close button.
ModalSheet {
    id: sheet
    objectName: "showDescriptionSheet"
    /// The show's description; empty when it has none.
    required property string description
    Accessible.name: aboutTitle.text

    // The header: its title, and the close button level with it at the right.
    Item {
        width: parent.width
        height: Math.max(aboutTitle.implicitHeight, aboutClose.implicitHeight)
        OstrelLabel {
            id: aboutTitle
            objectName: "showDescriptionTitle"
            anchors.left: parent.left
            anchors.right: aboutClose.left
            anchors.rightMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            text: Strings.get("Show-Detail-About-Header-Title")
            fontKey: "title2_"
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        OstrelButton {
            id: aboutClose
            objectName: "showDescriptionClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            colorKey: ""
            iconName: Style.tablet ? "CloseIconLarge" : "CloseIconSmall"
            Accessible.name: Strings.get("Show-Detail-About-Close")
            onClicked: sheet.close()
        }
    }
    Flickable {
        width: parent.width
        height: Math.min(aboutText.implicitHeight, sheet.height * 0.6)
        contentHeight: aboutText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        OstrelLabel {
            id: aboutText
            objectName: "showDescriptionText"
            width: parent.width
            // A show without a description says that one is on its way.
            text: sheet.description.length > 0 ? sheet.description : Strings.get("Description coming soon…")
            wrapMode: Text.Wrap
            fontKey: "body1_"
            textColor: Style.style.color("show_description_body_color") || Style.style.textColor
        }
    }
}
