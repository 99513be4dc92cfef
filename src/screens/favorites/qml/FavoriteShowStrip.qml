import QtQuick
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Favorites

// A favourite show's tiles, sideways: its first episodes, then the tile for more. The strip keeps
// its tiles and binds them to whichever row it is given, so a recycled row makes none anew and
// always shows its own show's episodes. Object names are `<namePrefix>Tile_<i>` and
// `<namePrefix>More`.
Flickable {
    id: strip

    property FavoriteShowRow row: null
    property string namePrefix
    /// The page that scrolls up and down: the wheel turned over the row scrolls it.
    property Flickable pageFlickable: null
    property bool editMode: false
    /// Tiles still to slide in as the row enters; their delay and distance.
    property int tilesToAnimate: 0
    /// Times the tiles' slide-in, for the table's row `tableRow`.
    property FavoritesEntrance entrance: null
    property int tableRow: 0
    function tileDelay(index: int): real {
        return entrance ? entrance.tileDelay(Math.max(0, tableRow - entrance.firstRow), index) : 0
    }
    property real tileShift: width
    readonly property real tileWidth: Style.tablet ? Theme.space(36) : Theme.space(28)
    readonly property real artHeight: Math.round(tileWidth * 9 / 16)
    readonly property real spacing: Theme.space(2)
    readonly property real leftMargin: Theme.space(2)
    readonly property real rightMargin: Theme.space(2)
    /// The row's tile count, read again whenever the row's tiles change or the strip is given
    /// another row.
    property int count: 0
    function reread() {
        count = row ? row.tileCount : 0
    }
    onRowChanged: reread()
    Component.onCompleted: reread()
    Connections {
        target: strip.row
        function onTilesChanged() { strip.reread() }
    }
    /// How many tiles fit the strip's width.
    readonly property int fittingTiles: Math.max(1, Math.floor(width / tileWidth))

    signal videoChosen(int index)
    signal videoPeek(int index, string title)
    signal moreChosen()
    /// The row enters: the tiles that fit slide in, the tile for more among them when it fits.
    signal entering()
    /// Everything to its place at once.
    signal settling()

    // As tall as the tallest of the row's tiles, made or not.
    height: room.implicitHeight
    VideoTileRoom {
        id: room
        width: strip.tileWidth
        texts: strip.row ? strip.row.tiles.tallestTexts : ({})
    }
    contentWidth: tiles.width + leftMargin + rightMargin
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: !editMode
    clip: true
    PageWheel { page: strip.pageFlickable }

    function takeEntrance() {
        if (tilesToAnimate <= 0)
            return false
        --tilesToAnimate
        return true
    }
    /// Puts the strip at `offset` from its start, within its length.
    function place(offset) {
        if (offset > 0)
            allTilesMade = true
        contentX = Math.max(0, Math.min(offset, contentWidth - width))
    }

    /// A row is made as it scrolls into the list, and most viewers never scroll it sideways: the
    /// tiles past those in view are made once the viewer scrolls the strip or moves focus into it.
    readonly property int tilesInView: Math.max(1, Math.ceil((width - leftMargin) / (tileWidth + spacing)))
    property bool allTilesMade: false
    readonly property bool scrolledAside: contentX > 0
    onScrolledAsideChanged: if (scrolledAside) allTilesMade = true
    onActiveFocusChanged: if (activeFocus) allTilesMade = true

    Row {
        id: tiles
        x: strip.leftMargin
        spacing: strip.spacing
        Repeater {
            model: FavoriteShowRow.MaxEpisodeTiles
            delegate: Loader {
                id: slot
                required property int index
                width: strip.tileWidth
                visible: index < strip.count
                active: strip.allTilesMade || index < strip.tilesInView
                sourceComponent: VideoTile {
                    id: tile
                    readonly property FavoriteEpisodeTile tileData: strip.row ? strip.row.episodeTile(slot.index) : null
                    property real entranceShift: 0
                    transform: Translate { x: tile.entranceShift }
                    objectName: strip.namePrefix + "Tile_" + slot.index
                    width: strip.tileWidth
                    enabled: !strip.editMode
                    title: tile.tileData ? tile.tileData.title : ""
                    subtitle: tile.tileData ? tile.tileData.subtitle : ""
                    optionalSubtitle: tile.tileData ? tile.tileData.optionalSubtitle : ""
                    showsOptionalSubtitle: tile.tileData ? tile.tileData.showsOptionalSubtitle : false
                    imageUrl: tile.tileData ? tile.tileData.imageUrl : ""
                    badge: tile.tileData ? tile.tileData.badge : ""
                    clipBadge: tile.tileData ? tile.tileData.clipBadge : ""
                    signInLabel: tile.tileData ? tile.tileData.signInLabel : false
                    signInFlag: tile.tileData ? tile.tileData.signInFlag : false
                    progress: tile.tileData ? tile.tileData.progress : -1
                    watched: tile.tileData ? tile.tileData.watched : false
                    accessibleName: tile.tileData ? tile.tileData.accessibleName : ""
                    onClicked: strip.videoChosen(slot.index)
                    onPeek: strip.videoPeek(slot.index, title)
                    onActiveFocusChanged: if (activeFocus) strip.allTilesMade = true
                    Connections {
                        target: strip
                        function onEntering() {
                            if (slot.visible && strip.takeEntrance())
                                entrance.start()
                        }
                        function onSettling() { entrance.settle() }
                    }
                    SlideIn {
                        id: entrance
                        item: tile
                        distance: strip.tileShift
                        delay: strip.tileDelay(slot.index)
                    }
                }
            }
        }
        Loader {
            width: strip.tileWidth
            active: strip.allTilesMade || strip.count < strip.tilesInView
            sourceComponent: MoreEpisodesTile {
                id: more
                objectName: strip.namePrefix + "More"
                width: strip.tileWidth
                showTitle: strip.row ? strip.row.title : ""
                enabled: !strip.editMode
                onClicked: strip.moreChosen()
                onActiveFocusChanged: if (activeFocus) strip.allTilesMade = true
                Connections {
                    target: strip
                    // After the tiles, which connected first.
                    function onEntering() {
                        if (strip.takeEntrance())
                            moreEntrance.start()
                    }
                    function onSettling() { moreEntrance.settle() }
                }
                SlideIn {
                    id: moreEntrance
                    item: more
                    distance: strip.tileShift
                    delay: strip.tileDelay(strip.count)
                }
            }
        }
    }
}
