import QtQuick
import Ostrel.Ui
import Ostrel.Tiles

// One shelf: its title over a recycling horizontal list of video tiles, or of taller show
// tiles. Object names are `<prefix>Row_<row>`, `<prefix>Tile_<row>_<i>` and `<prefix>Show_<row>_<i>`.
Column {
    id: shelf

    required property TileShelf row
    required property int rowIndex
    property string namePrefix: "shelf"
    /// The page that scrolls up and down: the wheel turned over the shelf scrolls it, and only
    /// a sideways wheel moves the shelf.
    property Flickable pageFlickable: null
    /// The object name of the tile at an index.
    property var tileName: (index) => shelf.namePrefix + (shelf.showsShows ? "Show_" : "Tile_") + shelf.rowIndex + "_" + index
    /// Where the first tile starts, to line up with the page's own margin.
    property real leadingMargin: Theme.space(2)
    /// The shelf is as tall as its tallest tile made so far, so that a page's shelves stand at
    /// even gaps. Otherwise it keeps, before its tiles are made, the room of a tile with the
    /// texts of its row's tallest, so that it stands as close to the next shelf and does not grow
    /// as the viewer scrolls along it; it grows only for a tile taller still.
    property bool fitsTiles: false
    property real tallestTile: 0
    function noteTile(tileHeight) {
        if (tileHeight > tallestTile)
            tallestTile = tileHeight
    }

    /// Up and down from a tile: (by, sceneX) → true when the page moved the focus to the shelf
    /// above or below; otherwise the key goes on to the page.
    property var stepAcross: null
    /// Focuses the tile nearest a point across the window, bringing the first tile in when none
    /// is made yet; false for an empty shelf.
    function focusTileAt(sceneX) {
        if (tiles.count === 0)
            return false
        let best = -1
        let distance = Infinity
        for (let i = 0; i < tiles.count; ++i) {
            const item = tiles.itemAtIndex(i)
            if (!item || !item.visible)
                continue
            const centre = item.mapToItem(null, item.width / 2, 0).x
            if (Math.abs(centre - sceneX) < distance) {
                distance = Math.abs(centre - sceneX)
                best = i
            }
        }
        tiles.step(Math.max(best, 0), 0)
        return true
    }
    function stepFrom(item, by, event) {
        event.accepted = shelf.stepAcross !== null && shelf.stepAcross(by, item.mapToItem(null, item.width / 2, 0).x)
    }

    signal videoChosen(int index)
    signal showChosen(int index)
    signal videoPeek(int index, string title)

    readonly property bool showsShows: row.showsShows
    readonly property real tileWidth: showsShows
        ? (Style.tablet ? Theme.space(34) : Theme.space(26))
        : (Style.tablet ? Theme.space(36) : Theme.space(28))

    spacing: Theme.space(1)
    property bool complete: false
    Component.onCompleted: {
        complete = true
        attachTiles()
    }
    // A shelf reused for a row of the other kind lets go of its tiles before it takes the other
    // kind of tile, so that no tile is ever made from a list it cannot show. A reused shelf comes
    // back where the viewer left its row, never where another row stood.
    onRowChanged: if (complete) attachTiles()
    property bool attaching: false
    function attachTiles() {
        attaching = true
        tiles.model = null
        tallestTile = 0
        const shows = row.showsShows
        tiles.delegate = shows ? showDelegate : videoDelegate
        tiles.model = shows ? row.shows : row.videos
        tiles.forceLayout()
        const start = tiles.originX - tiles.leftMargin
        const end = Math.max(start, tiles.originX + tiles.contentWidth + tiles.rightMargin - tiles.width)
        tiles.contentX = Math.min(start + row.horizontalOffset, end)
        attaching = false
    }

    // A shelf its list keeps for reuse holds no tiles: they are made again for the row it is
    // reused for, and a shelf laid out once and pushed out (the page's rows before its insets
    // came) would otherwise keep a row of tiles and their pictures that nothing shows.
    ListView.onPooled: {
        shelf.attaching = true
        tiles.model = null
        shelf.attaching = false
    }
    ListView.onReused: attachTiles()

    // The shelf lets go of its tiles as its list lets go of it, or as its page or the app goes.
    // A list that goes leaves the shelves it kept for reuse to be deleted later, and the tiles
    // such a shelf was still making in the background would go on being made in a page that is
    // gone: Qt gives each up midway, reporting a delegate it cannot create.
    Component.onDestruction: {
        shelf.attaching = true
        tiles.model = null
    }

    OstrelLabel {
        x: shelf.leadingMargin
        width: parent.width - shelf.leadingMargin - Theme.space(2)
        text: shelf.row.title
        visible: text.length > 0
        fontKey: "title3_"
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
    }
    ListView {
        id: tiles
        objectName: shelf.namePrefix + "Row_" + shelf.rowIndex
        width: parent.width
        height: shelf.fitsTiles && shelf.tallestTile > 0 ? shelf.tallestTile
              : !shelf.fitsTiles && sizer.status === Loader.Ready ? Math.max(sizer.implicitHeight, shelf.tallestTile)
              : shelf.showsShows ? Math.round(shelf.tileWidth * 9 / 16) + Theme.space(5)
                                 : Math.round(shelf.tileWidth * 9 / 16) + Theme.space(10)
        orientation: ListView.Horizontal
        spacing: Theme.space(2)
        leftMargin: shelf.leadingMargin
        rightMargin: Theme.space(2)
        reuseItems: true
        clip: true
        onContentXChanged: if (!shelf.attaching && shelf.complete)
                               shelf.row.horizontalOffset = contentX - (originX - leftMargin)
        // Tiles are made once the shelf (and so its tile components) is complete; a shelf
        // incubated in the background would otherwise ask them for tiles too early.
        PageWheel { page: shelf.pageFlickable }
        // The arrow keys walk along the shelf, bringing tiles not yet made into view.
        function step(from, by) {
            const next = from + by
            if (next < 0 || next >= count)
                return
            positionViewAtIndex(next, ListView.Contain)
            const item = itemAtIndex(next)
            if (item)
                item.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    // Made aside and never shown: the labels that give a shelf of fixed height its room.
    Loader {
        id: sizer
        active: !shelf.fitsTiles
        visible: false
        sourceComponent: shelf.showsShows ? showSizer : videoSizer
    }
    Component {
        id: videoSizer
        VideoTileRoom {
            width: shelf.tileWidth
            texts: shelf.row.videos.tallestTexts
        }
    }
    Component {
        id: showSizer
        ShowTileRoom {
            width: shelf.tileWidth
            tuneIns: shelf.row.shows.tuneIns
        }
    }
    Component {
        id: videoDelegate
        VideoTile {
            id: videoTile
            required property int index
            objectName: shelf.tileName(index)
            width: shelf.tileWidth
            Component.onCompleted: shelf.noteTile(implicitHeight)
            onImplicitHeightChanged: shelf.noteTile(implicitHeight)
            ListView.onReused: shelf.noteTile(implicitHeight)
            Keys.onLeftPressed: tiles.step(index, -1)
            Keys.onRightPressed: tiles.step(index, 1)
            Keys.onUpPressed: (event) => shelf.stepFrom(videoTile, -1, event)
            Keys.onDownPressed: (event) => shelf.stepFrom(videoTile, 1, event)
            onClicked: shelf.videoChosen(index)
            onPeek: shelf.videoPeek(index, title)
        }
    }
    Component {
        id: showDelegate
        ShowTile {
            id: showTile
            required property int index
            objectName: shelf.tileName(index)
            width: shelf.tileWidth
            Component.onCompleted: shelf.noteTile(implicitHeight)
            onImplicitHeightChanged: shelf.noteTile(implicitHeight)
            ListView.onReused: shelf.noteTile(implicitHeight)
            Keys.onLeftPressed: tiles.step(index, -1)
            Keys.onRightPressed: tiles.step(index, 1)
            Keys.onUpPressed: (event) => shelf.stepFrom(showTile, -1, event)
            Keys.onDownPressed: (event) => shelf.stepFrom(showTile, 1, event)
            onClicked: shelf.showChosen(index)
        }
    }
}
