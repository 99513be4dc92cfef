import QtQuick
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Favorites

// Continue watching's tiles, sideways, recycling, with the remove button of each in edit mode.
// Object names are `<namePrefix>Tile_<i>`.
ListView {
    id: strip

    property string namePrefix
    /// The page that scrolls up and down: the wheel turned over the row scrolls it.
    property Flickable pageFlickable: null
    readonly property real tileWidth: Style.tablet ? Theme.space(36) : Theme.space(28)
    readonly property real artHeight: Math.round(tileWidth * 9 / 16)
    property bool editMode: false
    property bool animateEdit: false
    /// Tiles still to slide in as the row enters; their delay and distance.
    property int tilesToAnimate: 0
    /// Times the tiles' slide-in, for the table's row `tableRow`.
    property FavoritesEntrance entrance: null
    property int tableRow: 0
    function tileDelay(index: int): real {
        return entrance ? entrance.tileDelay(Math.max(0, tableRow - entrance.firstRow), index) : 0
    }
    property real tileDuration: 0.75
    /// How many tiles fit the strip's width.
    readonly property int fittingTiles: Math.max(1, Math.floor(width / tileWidth))

    signal videoChosen(int index)
    signal videoPeek(int index, string title)
    signal removeChosen(int index)
    /// The row enters again with its tiles already made: those that may, slide in.
    signal entering()

    // As tall as the tallest of the row's tiles, made or not.
    height: room.implicitHeight
    VideoTileRoom {
        id: room
        width: strip.tileWidth
        texts: strip.model ? strip.model.tallestTexts : ({})
    }
    orientation: ListView.Horizontal
    spacing: Theme.space(2)
    leftMargin: Theme.space(2)
    rightMargin: Theme.space(2)
    reuseItems: true
    clip: true
    PageWheel { page: strip.pageFlickable }

    function takeEntrance() {
        if (tilesToAnimate <= 0)
            return false
        --tilesToAnimate
        return true
    }

    delegate: VideoTile {
        id: tile
        required property int index
        property real entranceShift: 0
        transform: Translate { x: tile.entranceShift }
        objectName: strip.namePrefix + "Tile_" + index
        width: strip.tileWidth
        editMode: strip.editMode
        animateEdit: strip.animateEdit
        onClicked: strip.videoChosen(index)
        onPeek: strip.videoPeek(index, title)
        onRemoveTapped: strip.removeChosen(index)
        Component.onCompleted: if (strip.takeEntrance()) entrance.start()
        Connections {
            target: strip
            function onEntering() {
                if (strip.takeEntrance())
                    entrance.start()
            }
        }
        ListView.onReused: {
            entrance.settle()
            scale = 1
            removeButtonOpacity = 1
        }
        SlideIn {
            id: entrance
            item: tile
            distance: tile.width / 3
            delay: strip.tileDelay(tile.index)
            duration: strip.tileDuration
        }
    }

    // A tile taken off the list: its remove button fades, then it shrinks away, and the tiles
    // after it close up.
    remove: Transition {
        SequentialAnimation {
            NumberAnimation { property: "removeButtonOpacity"; to: 0; duration: 300 }
            NumberAnimation { property: "removeButtonOpacity"; to: 0; duration: 100 }
            NumberAnimation { property: "scale"; to: 0.01; duration: 300 }
        }
    }
    displaced: Transition { NumberAnimation { properties: "x"; duration: 300 } }
}
