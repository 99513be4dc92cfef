import QtQuick
import Ostrel.Ui

// The room of a show tile with a row's widest tune-in line as drawn (of `ShowTileListModel.tuneIns`),
// as wide as this item: its key art and its tune-in strip as `ShowTile` sets them, measured by a
// label alone, never shown.
Item {
    id: room

    /// Every tune-in line of the row.
    property var tuneIns: []

    visible: false
    implicitHeight: Math.round(width * 9 / 16) + tuneInText.implicitHeight + Theme.space(1)

    OstrelLabel {
        id: tuneInText
        width: room.width - Theme.space(2)
        text: Theme.widestText(room.tuneIns, tuneInText.font)
        wrapMode: Text.Wrap
        maximumLineCount: 2
        fontKey: "caption1_"
    }
}
