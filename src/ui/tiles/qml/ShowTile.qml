import QtQuick
import Ostrel.Ui

// One show as key art with its tune-in line; a highlighted show's line sits on the accent.
OstrelCell {
    id: tile

    required property string name
    required property string tuneIn
    required property url imageUrl
    required property bool highlight

    text: name
    padding: 0
    implicitWidth: Theme.space(20)
    implicitHeight: column.implicitHeight

    onImageUrlChanged: artwork.cancel()

    contentItem: Column {
        id: column
        spacing: 0
        RemoteImage {
            id: artwork
            width: parent.width
            height: Math.round(width * 9 / 16)
            url: tile.imageUrl
            placeholder: "DefaultThumbnail"
        }
        Rectangle {
            objectName: "tuneInLabel"
            width: parent.width
            height: tuneInText.implicitHeight + Theme.space(1)
            color: tile.highlight ? (Style.style.color("highlighted_background_color") ?? Style.style.tintColor) : "transparent"
            OstrelLabel {
                id: tuneInText
                anchors.fill: parent
                anchors.leftMargin: Theme.space(1)
                anchors.rightMargin: Theme.space(1)
                verticalAlignment: Text.AlignVCenter
                text: tile.tuneIn
                elide: Text.ElideRight
                maximumLineCount: 1
                fontKey: "caption1_"
                textColor: Style.style.textColor
            }
        }
    }
}
