import QtQuick
import Ostrel.Ui

// One show as key art with its tune-in line; a highlighted show's line sits on the brand's
// accent, in the dark text of the accent's buttons to stay readable on it.
OstrelCell {
    id: tile

    required property string name
    required property string tuneIn
    required property url imageUrl
    required property bool highlight
    /// The tune-in strip's height; negative (the default) makes it as tall as its text. In a
    /// strip of set height a longer tune-in takes a second line at its own size, the two lines
    /// sharing the strip, then an ellipsis, rather than the tile growing.
    property real stripHeight: -1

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
            // The key art carries the show's name; a show without it has the name written out,
            // made only then, so that a tile scrolled by while its picture loads lays out no
            // more text than its tune-in line.
            Loader {
                anchors.fill: parent
                anchors.margins: Theme.space(1)
                active: artwork.status === RemoteImageView.Error || artwork.status === RemoteImageView.Null
                sourceComponent: OstrelLabel {
                    objectName: "showTileName"
                    text: tile.name
                    fontKey: "title3_"
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
        Rectangle {
            objectName: "tuneInLabel"
            width: parent.width
            height: tile.stripHeight >= 0 ? tile.stripHeight : tuneInText.implicitHeight + Theme.space(1)
            color: tile.highlight ? Style.style.tintColor : "transparent"
            OstrelLabel {
                id: tuneInText
                // As tall as its lines, which a strip of set height would otherwise cut to one.
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Theme.space(1)
                anchors.rightMargin: Theme.space(1)
                verticalAlignment: Text.AlignVCenter
                text: tile.tuneIn
                // Two lines: a two-column phone grid has no room for "New episodes Wednesdays"
                // on one.
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                // In a strip of set height the lines stand closer, so that two of the caption
                // size fill the show list's 26 points; the letters keep their size.
                lineHeightMode: tile.stripHeight >= 0 || themeLineHeight > 0 ? Text.FixedHeight
                                                                             : Text.ProportionalHeight
                lineHeight: tile.stripHeight >= 0 ? Math.floor(tile.stripHeight / 2)
                          : themeLineHeight > 0 ? themeLineHeight : 1
                fontKey: "caption1_"
                // Dark on the accent: white on a light accent is unreadable.
                textColor: tile.highlight ? Theme.color("darkAzureBlue") : Style.style.textColor
            }
        }
    }
}
