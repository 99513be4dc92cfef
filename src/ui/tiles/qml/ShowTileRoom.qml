import QtQuick
import Ostrel.Ui

// The room of a show tile with a row's longest tune-in line (`ShowTileListModel.longestTuneIn`),
// as wide as this item: its key art and its tune-in strip as `ShowTile` sets them, measured by a
// label alone, never shown.
Item {
    id: room

    property string tuneIn

    visible: false
    implicitHeight: Math.round(width * 9 / 16) + tuneInText.implicitHeight + Theme.space(1)

    OstrelLabel {
        id: tuneInText
        width: room.width - Theme.space(2)
        text: room.tuneIn
        wrapMode: Text.Wrap
        maximumLineCount: 2
        fontKey: "caption1_"
    }
}
