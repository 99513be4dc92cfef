import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Home

// The home page: the carousel, then one shelf per row, each a recycling horizontal list.
OstrelScreen {
    id: page
    objectName: "homePage"

    required property HomeController controller
    property int peekRow: -1
    property int peekTile: -1

    styleName: "home"
    screenController: controller
    // The page draws its own background.
    appliesBackgroundColor: false
    extendsUnderBars: true

    // The chrome fades as the first shelf slides up under it.
    ChromeFade {
        id: chromeFade
        fader: page.controller.fader
        view: shelves
        screen: page
    }
    function fadeChrome() { chromeFade.update(shelves.itemAtIndex(0), shelves.count > 0) }
    // Every time the page comes on screen it loads again and records the visit. Visibility can
    // flicker while the page is put in place, so it is read once things have settled.
    property bool onScreen: false
    function noteVisibility() {
        if (visible === onScreen)
            return
        onScreen = visible
        if (visible) {
            controller.appeared()
            fadeChrome()
        }
    }
    onVisibleChanged: Qt.callLater(noteVisibility) // qmllint disable type
    Component.onCompleted: Qt.callLater(noteVisibility) // qmllint disable type

    // A turn or any other size change keeps the rows in view: where the page stood, as a distance
    // from its top rest position, is given back once the list has been laid out for the new size.
    // The place is the one last seen at the old size, before the change moved anything.
    property var targetOffset: undefined
    property real restingOffset: 0
    property size laidOutSize
    function noteOffset() {
        if (targetOffset === undefined && shelves.width === laidOutSize.width && shelves.height === laidOutSize.height)
            restingOffset = shelves.contentY - shelves.originY
    }
    function holdOffset() {
        if (targetOffset !== undefined || !shelves.visible)
            return
        targetOffset = restingOffset
        Qt.callLater(restoreOffset) // qmllint disable type
    }
    function restoreOffset() {
        laidOutSize = Qt.size(shelves.width, shelves.height)
        if (targetOffset === undefined)
            return
        shelves.forceLayout()
        const range = shelves.contentHeight + shelves.bottomMargin - shelves.height
        shelves.contentY = shelves.originY
            + CarouselGeometry.keptOffset(targetOffset, shelves.contentY - shelves.originY, range)
        targetOffset = undefined
        noteOffset()
    }
    onWidthChanged: holdOffset()
    onHeightChanged: holdOffset()

    // The arrow keys move from a shelf's tile to the nearest tile of the shelf above or below.
    function focusShelf(row, sceneX) {
        if (row < 0 || row >= shelves.count)
            return false
        shelves.steppedByViewer = true
        shelves.positionViewAtIndex(row, ListView.Contain)
        const shelf = shelves.itemAtIndex(row)
        return shelf !== null && shelf.focusTileAt(sceneX)
    }

    Rectangle { anchors.fill: parent; color: Style.style.backgroundColor }

    // The rows run under the header and the bottom bar.
    ChromeInsets {
        id: insets
        screen: page
        view: shelves
        extraBottom: Theme.space(4)
    }

    ListView {
        id: shelves
        objectName: "homeShelves"
        anchors.fill: parent
        visible: page.controller.state === ContentState.Ready
        reuseItems: true
        // A page left as it opened makes only the rows it shows. The rows beyond its edges, with
        // their tiles and pictures, are made ahead of a scroll once the viewer moves the page
        // (a drag, a flick, the wheel over the page itself) or steps down it with the arrow keys.
        cacheBuffer: scrolledByViewer || steppedByViewer ? 600 : 0
        property bool steppedByViewer: false
        spacing: Theme.space(3)
        model: page.controller.rows
        T.ScrollBar.vertical: OstrelScrollBar {}
        // Until the viewer scrolls, the page stays at its top while the carousel arrives.
        property bool scrolledByViewer: false
        onMovementStarted: scrolledByViewer = true
        onContentYChanged: {
            page.noteOffset()
            page.fadeChrome()
        }
        onOriginYChanged: page.noteOffset()
        onVisibleChanged: if (visible) Qt.callLater(page.restoreOffset) // qmllint disable type
        Component.onCompleted: page.laidOutSize = Qt.size(width, height)
        onCountChanged: page.fadeChrome()

        // The carousel stays pinned below the header, behind the rows, which scroll up over it; at
        // rest the first row reaches `topOffset` into it. Its size follows the height between the bars.
        readonly property real shownHeight: height - insets.top - page.insetBottom
        readonly property size carouselSize: CarouselGeometry.size(Style.sizeClass, width, shownHeight)
        readonly property real topOffset: CarouselGeometry.topOffset(Style.sizeClass, width, shownHeight)
        readonly property real overlap: contentY - originY
        header: Item {
            id: header
            z: -1
            width: shelves.width
            // By the slides, not by whether the carousel shows: the page is laid out before it
            // shows, and rows laid out then below a header without the carousel's room would be
            // rows it does not show at rest.
            height: insets.top + (carousel.slides.count > 0 ? Math.max(carousel.height - shelves.topOffset, 0) : 0)
            // Later, never while the page is still being made (the rows may be there already).
            onHeightChanged: if (!shelves.scrolledByViewer && page.targetOffset === undefined)
                                 Qt.callLater(shelves.positionViewAtBeginning)
            HomeCarousel {
                id: carousel
                y: shelves.contentY - header.y + insets.top
                width: parent.width
                height: shelves.carouselSize.height
                slides: page.controller.slides
                overlap: shelves.overlap
                topOffset: shelves.topOffset
                onSlideChosen: (index) => page.controller.openSlide(index)
            }
        }

        delegate: TileShelfView {
            id: shelf
            required property int index
            width: shelves.width
            // Moved by the appearance animator without disturbing the list's layout.
            property real appearanceOffset: 0
            transform: Translate { y: shelf.appearanceOffset }
            Component.onCompleted: if (page.controller.appearance) page.controller.appearance.animateView(shelf)
            rowIndex: index
            namePrefix: "home"
            pageFlickable: shelves
            stepAcross: (by, sceneX) => page.focusShelf(index + by, sceneX)
            onVideoChosen: (tile) => page.controller.openVideo(index, tile)
            onShowChosen: (tile) => page.controller.openShow(index, tile)
            onVideoPeek: (tile, title) => {
                page.peekRow = index
                page.peekTile = tile
                peek.title = title
                peek.open()
                page.controller.peekOpened(index, tile)
            }
        }

        footer: Item {
            width: shelves.width
            height: allShows.height + Theme.space(4)
            OstrelButton {
                id: allShows
                objectName: "homeAllShowsButton"
                anchors.centerIn: parent
                text: Strings.get("Home-All-Shows-Button")
                iconName: "RightArrowIcon"
                onClicked: page.controller.openShows()
            }
        }
    }

    StateView {
        anchors.fill: parent
        anchors.topMargin: insets.top
        anchors.bottomMargin: page.insetBottom
        contentState: page.controller.state
        emptyTitle: Strings.get("Home-Empty-Title")
        onRetry: page.controller.reload()
    }

    PeekPopup {
        id: peek
        objectName: "videoPeek"
        preview: Component {
            VideoPeekCard {
                video: page.peekRow >= 0 ? page.controller.peekVideo(page.peekRow, page.peekTile) : ({})
                title: peek.title
                actions: page.peekRow >= 0 ? page.controller.peekActions(page.peekRow, page.peekTile) : []
                onActionChosen: (action) => {
                    peek.close()
                    page.controller.performPeekAction(action)
                }
            }
        }
    }
}
