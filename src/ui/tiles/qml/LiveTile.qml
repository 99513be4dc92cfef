import QtQuick
import Ostrel.Ui

// The live stream's tile: the live picture, or a request to turn on location.
OstrelCell {
    id: tile

    required property bool locationUsable

    text: Strings.get(locationUsable ? "LiveTile-Accessible-Name" : "LiveTile-EnableLocation-Accessible-Name")
    padding: 0
    implicitWidth: Theme.space(20)
    implicitHeight: Math.round(width * 9 / 16)

    contentItem: Icon {
        name: tile.locationUsable ? "LiveTile" : "LiveTileEnableLocation"
        description: tile.text
    }
}
