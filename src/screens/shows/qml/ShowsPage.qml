import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Shows

// The show list: category segments over a recycling grid of show tiles.
OstrelScreen {
    id: page
    objectName: "showsPage"

    required property ShowsController controller

    styleName: "shows"
    screenController: controller
    // The page draws its own background.
    appliesBackgroundColor: false
    extendsUnderBars: true

    // The chrome fades as the grid scrolls under it.
    ChromeFade {
        id: chromeFade
        fader: page.controller.fader
        view: grid
        screen: page
        cellHeight: grid.cellHeight
    }
    function fadeChrome() { chromeFade.update(grid.itemAtIndex(0), grid.count > 0) }
    onVisibleChanged: if (visible) fadeChrome()

    // A filter the viewer picks starts at the top of its list.
    Connections {
        target: page.controller
        function onFilterChosen() { grid.positionViewAtBeginning() }
    }

    Rectangle { anchors.fill: parent; color: Style.style.backgroundColor }

    // The grid runs under the bottom bar; the filters stand below the header.
    ChromeInsets {
        screen: page
        view: grid
        underHeader: false
    }

    ListView {
        id: segments
        objectName: "showFilters"
        anchors.top: parent.top
        anchors.topMargin: page.insetTop + Theme.space(1)
        anchors.left: parent.left
        anchors.right: parent.right
        orientation: ListView.Horizontal
        spacing: Theme.space(1)
        leftMargin: Theme.space(2)
        rightMargin: endRoom
        clip: true
        visible: !page.controller.filtersHidden && page.controller.filterNames.length > 0
        height: visible ? Theme.touchTarget : 0
        model: page.controller.filterNames
        currentIndex: page.controller.selectedSegment
        // Brings the chosen filter into view with no button cut at the strip's left edge: one cut
        // there goes out of view, the edge falling between buttons, while the chosen one still
        // fits; the strip's end then keeps the room that needs.
        property real endRoom: Theme.space(2)
        // A row of filters that would run a little past the grid's right edge ends on it: each
        // button gives up an equal share of its side padding, at most a grid unit a side. A row
        // longer than that scrolls.
        readonly property real gridRight: grid.inset + grid.columns * grid.tileWidth + (grid.columns - 1) * grid.spacing
        property var naturalWidths: []
        function noteNaturalWidth(index, natural) {
            const widths = naturalWidths.slice(0, count)
            widths[index] = natural
            naturalWidths = widths
        }
        readonly property real squeeze: {
            let row = spacing * (count - 1)
            for (let i = 0; i < count; ++i) {
                if (naturalWidths[i] === undefined)
                    return 0
                row += naturalWidths[i]
            }
            const over = row - (gridRight - leftMargin)
            return over > 0 && over <= count * Theme.space(2) ? over / count : 0
        }
        function revealSelected() {
            const chosen = itemAtIndex(currentIndex)
            if (!chosen)
                return
            const inset = Theme.space(2)
            let x = Math.min(Math.max(contentX, chosen.x + chosen.width + inset - width), chosen.x - inset)
            for (let i = 0; i < count; ++i) {
                const button = itemAtIndex(i)
                if (button && button.x < x && button.x + button.width > x) {
                    const past = button.x + button.width + spacing / 2
                    x = chosen.x + chosen.width + Theme.space(1) <= past + width ? past : button.x - inset
                    break
                }
            }
            endRoom = Math.max(inset, x + width - contentWidth)
            contentX = Math.max(-leftMargin, x)
        }
        onCurrentIndexChanged: Qt.callLater(revealSelected) // qmllint disable type
        onContentWidthChanged: Qt.callLater(revealSelected) // qmllint disable type
        onWidthChanged: Qt.callLater(revealSelected) // qmllint disable type
        delegate: OstrelButton {
            required property string modelData
            required property int index
            objectName: "showFilter_" + index
            text: modelData
            checkable: true
            checked: page.controller.selectedSegment === index
            readonly property real naturalWidth: Math.max(Theme.touchTarget, implicitContentWidth + 2 * Theme.space(3))
            onNaturalWidthChanged: segments.noteNaturalWidth(index, naturalWidth)
            Component.onCompleted: segments.noteNaturalWidth(index, naturalWidth)
            horizontalPadding: Theme.space(3) - segments.squeeze / 2
            colorKey: checked ? "alert_primary_button" : "alert_secondary_button"
            onClicked: page.controller.selectSegment(index)
        }
    }

    // The grid is a list of rows: a list recycles the rows it scrolls past, where a grid view
    // would make every cell anew and delete the old ones.
    TileRowModel {
        id: rows
        source: page.controller.tiles
        Component.onCompleted: columns = grid.columns
    }

    ListView {
        id: grid
        objectName: "showsGrid"
        anchors.top: segments.bottom
        anchors.topMargin: Theme.space(2)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        reuseItems: true
        cacheBuffer: 400
        // Upright: three columns where the width is regular, else two; on its side: three where
        // the height is compact, else four.
        readonly property bool compactHeight: Style.sizeClass === 0 || Style.sizeClass === 3
        readonly property bool regularWidth: Style.sizeClass === 2 || Style.sizeClass === 3
        readonly property int columns: Style.landscape ? (compactHeight ? 3 : 4) : (regularWidth ? 3 : 2)
        readonly property real inset: Theme.space(2)
        readonly property real spacing: Theme.space(2)
        // A tile is the width left by the insets and gaps, shared out, less one point; its height
        // is the 16:9 artwork and a 26-point strip for the tune-in line.
        readonly property real tileWidth: (width - (2 * inset + (columns - 1) * spacing)) / columns - 1
        readonly property real tileHeight: tileWidth * 0.5625 + 26
        // A row is one tile high with the gap below it.
        readonly property real cellHeight: tileHeight + spacing
        model: rows
        visible: page.controller.state !== ContentState.Loading
        T.ScrollBar.vertical: OstrelScrollBar {}
        onContentYChanged: page.fadeChrome()
        onCountChanged: page.fadeChrome()

        // A new number of columns keeps the first tile shown at the top.
        onColumnsChanged: {
            const first = Math.max(0, indexAt(0, contentY)) * rows.columns
            rows.columns = columns
            positionViewAtIndex(Math.floor(first / columns), ListView.Beginning)
        }

        delegate: Item {
            id: row
            required property var tiles
            width: grid.width
            height: grid.cellHeight
            Repeater {
                model: grid.columns
                Item {
                    id: cell
                    required property int index
                    readonly property var tile: row.tiles[index]
                    readonly property int tileIndex: tile ? tile.index : -1
                    // Moved by the appearance animator without disturbing the list's layout.
                    property real appearanceOffset: 0
                    transform: Translate { y: cell.appearanceOffset }
                    Component.onCompleted: if (page.controller.appearance) page.controller.appearance.animateView(cell)
                    x: grid.inset + index * (grid.tileWidth + grid.spacing)
                    width: grid.tileWidth
                    height: grid.tileHeight
                    visible: tile !== undefined
                    ShowTile {
                        objectName: "showTile_" + cell.tileIndex
                        width: parent.width
                        height: parent.height
                        stripHeight: 26
                        visible: !(cell.tile?.isLive ?? true)
                        // The live tile's row has none of a show's values.
                        name: cell.tile?.name ?? ""
                        tuneIn: cell.tile?.tuneIn ?? ""
                        imageUrl: cell.tile?.imageUrl ?? ""
                        highlight: cell.tile?.highlight ?? false
                        onClicked: page.controller.openTile(cell.tileIndex)
                    }
                    Loader {
                        width: parent.width
                        height: parent.height
                        active: cell.tile?.isLive ?? false
                        sourceComponent: liveTile
                    }
                }
            }
        }
    }

    Component {
        id: liveTile
        LiveTile {
            objectName: "liveTile"
            locationUsable: page.controller.locationUsable
            onClicked: page.controller.openTile(0)
        }
    }

    Spinner {
        objectName: "showsLoading"
        anchors.centerIn: grid
        anchors.verticalCenterOffset: -page.insetBottom / 2
        large: true
        running: page.controller.state === ContentState.Loading
        visible: running
    }

    // Over the grid while the chosen filter has no shows: a failed load left it without them,
    // or it holds none. The list is asked for once a run, so there is nothing to try again here.
    StateView {
        id: showsState
        objectName: "showsState"
        anchors.fill: grid
        anchors.bottomMargin: page.insetBottom
        readonly property bool shown: page.controller.state === ContentState.Failed
                                      || page.controller.state === ContentState.Empty
        contentState: shown ? page.controller.state : ContentState.Ready
        failedMessage: Strings.get("Shows-Empty-Label-Title")
        canRetry: false
        opacity: shown ? 1 : 0
        Behavior on opacity {
            enabled: showsState.shown
            NumberAnimation { duration: 750; easing.type: Easing.InQuad }
        }
    }
}
