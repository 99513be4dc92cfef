import QtQuick
import Ostrel.Ui

// The live stream's tile: the live picture, or a request to turn on location, with a line below
// that says which, as a show tile's tune-in line stands below its key art.
OstrelCell {
    id: tile

    required property bool locationUsable

    text: Strings.get(locationUsable ? "LiveTile-Accessible-Name" : "LiveTile-EnableLocation-Accessible-Name")
    padding: 0
    implicitWidth: Theme.space(20)
    implicitHeight: column.implicitHeight

    contentItem: Column {
        id: column
        Icon {
            width: parent.width
            height: Math.round(width * 9 / 16)
            name: tile.locationUsable ? "LiveTile" : "LiveTileEnableLocation"
            description: tile.text
        }
        OstrelLabel {
            objectName: "liveTileCaption"
            width: parent.width
            leftPadding: Theme.space(1)
            rightPadding: Theme.space(1)
            topPadding: Theme.space(0.5)
            bottomPadding: Theme.space(0.5)
            text: tile.text
            wrapMode: Text.Wrap
            maximumLineCount: 2
            fontKey: "caption1_"
            // The tile itself carries the name for a screen reader.
            Accessible.ignored: true
        }
    }
}
