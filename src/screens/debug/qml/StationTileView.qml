import QtQuick
import Ostrel.Ui
import Ostrel.Debug

// One station of the location override: call sign, coordinates and place; the chosen one is
// shaded.
OstrelCell {
    id: tile
    required property StationTile station
    property bool selected: false

    implicitHeight: column.implicitHeight + Theme.space(2)
    text: tile.station.callSign

    Rectangle {
        anchors.fill: parent
        color: Theme.color("white")
        opacity: 0.25
        visible: tile.selected
    }
    Column {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.space(1)
        OstrelLabel { text: tile.station.callSign; fontKey: "title2_bold_" }
        OstrelLabel { text: tile.station.coordinates; fontKey: "body2_" }
        OstrelLabel { text: tile.station.location; fontKey: "body2_" }
    }
}
