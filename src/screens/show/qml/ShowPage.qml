import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Show

// A show's page: key art, description, quick play and share, the season strip, then the
// season's episodes and clips and the show's editorial shelves, in one page that scrolls as a
// whole by touch, wheel and keyboard.
OstrelScreen {
    id: page
    objectName: "showPage"

    required property ShowController controller
    property int peekKind: 0
    property int peekRow: -1

    styleName: "show_detail"
    screenController: controller
    // The page draws its own background.
    appliesBackgroundColor: false
    extendsUnderBars: true
    /// From the last line of one shelf's tiles to the next shelf's title.
    readonly property real shelfGap: Theme.space(3)

    // The chrome fades as the season's first shelf slides up under it.
    ChromeFade {
        id: chromeFade
        fader: page.controller.fader
        view: scroller
        screen: page
    }
    function fadeChrome() {
        let first = null
        for (let i = 0; i < videoShelves.count && !first; ++i) {
            const shelf = videoShelves.itemAt(i)
            if (shelf && shelf.visible)
                first = shelf
        }
        chromeFade.update(first, first !== null)
    }
    onVisibleChanged: if (visible) fadeChrome()

    Rectangle { anchors.fill: parent; color: Style.style.backgroundColor }

    // The page runs under the header and the bottom bar.
    ChromeInsets {
        id: insets
        screen: page
        view: scroller
    }

    Flickable {
        id: scroller
        objectName: "showScroll"
        anchors.fill: parent
        visible: page.controller.state === ContentState.Ready
        clip: true
        focus: true
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: OstrelScrollBar {}
        onContentYChanged: page.fadeChrome()
        onContentHeightChanged: page.fadeChrome()
        // A step of the wheel moves the page as far wherever it is turned.
        PageWheel { page: scroller }

        readonly property real endY: Math.max(0, contentHeight + bottomMargin - height)
        function positionViewAtEnd() { contentY = endY }
        function scrollBy(delta) {
            contentY = Math.max(0, Math.min(endY, contentY + delta))
        }
        // Keyboard focus that moves to a tile or button out of sight brings it into view.
        function reveal(item) {
            if (!item || !visible)
                return
            // Into the part of the page between the bars.
            const top = item.mapToItem(content, 0, 0).y
            if (top < contentY + insets.top)
                contentY = Math.max(0, top - insets.top - Theme.space(2))
            else if (top + item.height > contentY + height - bottomMargin)
                contentY = Math.min(endY, top + item.height - height + bottomMargin + Theme.space(2))
        }
        Connections {
            target: page.Window.window
            function onActiveFocusItemChanged() {
                const item = page.Window.activeFocusItem
                for (let p = item; p; p = p.parent)
                    if (p === content) { scroller.reveal(item); return }
            }
        }
        Keys.onUpPressed: scrollBy(-Theme.space(10))
        Keys.onDownPressed: scrollBy(Theme.space(10))
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_PageDown || event.key === Qt.Key_Space) { scrollBy(height * 0.9); event.accepted = true }
            else if (event.key === Qt.Key_PageUp) { scrollBy(-height * 0.9); event.accepted = true }
            else if (event.key === Qt.Key_Home) { contentY = 0; event.accepted = true }
            else if (event.key === Qt.Key_End) { positionViewAtEnd(); event.accepted = true }
        }

        Column {
            id: content
            x: Theme.space(2)
            width: scroller.width - Theme.space(2)
            spacing: Theme.space(2)
            // Clear of the header at rest; the page scrolls on under it.
            topPadding: insets.top
            bottomPadding: Theme.space(4)
            // Texts and buttons keep a margin at the right; shelves run to the edge.
            readonly property real textWidth: width - Theme.space(2)

            ShowHeader {
                controller: page.controller
                textWidth: content.textWidth
                pageHeight: page.height
                favoriteLocked: favoriteConfirmation.running
                onDescriptionRequested: Modals.presentComponent(descriptionSheet, {})
            }
            // The smart tile: the one video the viewer most likely wants next, and why.
            Column {
                objectName: "smartTile"
                width: content.textWidth
                spacing: Theme.space(1)
                visible: page.controller.quickPlayTiles.count > 0 || page.controller.quickPlayTitle.length > 0
                OstrelLabel {
                    objectName: "smartTileCaption"
                    width: content.textWidth
                    text: page.controller.quickPlayTitle
                    fontKey: "title3_"
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                }
                Repeater {
                    model: page.controller.quickPlayTiles
                    delegate: VideoTile {
                        objectName: "quickPlayTile"
                        // Its lines are the smart tile's own, as the quick play writes them.
                        uppercaseTitle: false
                        width: Style.tablet || Style.landscape ? Math.min(content.textWidth, Theme.space(44))
                                                               : parent.width
                        onClicked: page.controller.quickPlay()
                    }
                }
            }
            SeasonStrip {
                width: content.textWidth
                controller: page.controller
                pageFlickable: scroller
            }
            Row {
                objectName: "videoSegments"
                visible: page.controller.showEpisodeClipControl
                spacing: Theme.space(1)
                OstrelButton {
                    objectName: "episodesSegment"
                    text: Strings.get("Show-Segment-Episodes")
                    checkable: true
                    checked: page.controller.segment === 0
                    colorKey: checked ? "alert_primary_button" : "alert_secondary_button"
                    onClicked: page.controller.selectSegment(0)
                }
                OstrelButton {
                    objectName: "clipsSegment"
                    text: Strings.get("Show-Segment-Clips")
                    checkable: true
                    checked: page.controller.segment === 1
                    colorKey: checked ? "alert_primary_button" : "alert_secondary_button"
                    onClicked: page.controller.selectSegment(1)
                }
            }

            // The season's episodes and clips, each a recycling shelf. The chosen kind's tiles
            // are named videoTile_<i>.
            Repeater {
                id: videoShelves
                model: [page.controller.episodeShelf, page.controller.clipShelf]
                // A shelf without videos takes no room. The appearance animator moves and shows
                // the shelf inside, so that it never overrides whether the slot is shown.
                delegate: Item {
                    id: videoSlot
                    required property TileShelf modelData
                    required property int index
                    width: content.width
                    height: videoShelf.height
                    visible: modelData.videos.count > 0
                    // The column places a shelf shown at last only on its next frame; until then
                    // it would lie at the top of the page, over the header, and take a tap meant
                    // for the heart or the other buttons there.
                    onVisibleChanged: if (visible) content.forceLayout()
                    TileShelfView {
                        id: videoShelf
                        // Moved by the appearance animator without disturbing the column's layout.
                        property real appearanceOffset: 0
                        transform: Translate { y: videoShelf.appearanceOffset }
                        Component.onCompleted: if (page.controller.appearance) page.controller.appearance.animateView(videoShelf)
                        row: videoSlot.modelData
                        rowIndex: 0
                        namePrefix: videoSlot.index === 0 ? "episodes" : "clips"
                        width: parent.width
                        leadingMargin: 0
                        fitsTiles: true
                        topPadding: page.shelfGap - content.spacing
                        pageFlickable: scroller
                        tileName: (tile) => (page.controller.segment === videoSlot.index ? "videoTile_" : "otherVideoTile_") + tile
                        onVideoChosen: (tile) => page.controller.playVideo(videoSlot.index, tile)
                        onVideoPeek: (tile, title) => {
                            page.peekKind = videoSlot.index
                            page.peekRow = tile
                            peek.title = title
                            peek.open()
                            page.controller.peekOpened(videoSlot.index, tile)
                        }
                    }
                }
            }
            Item {
                width: parent.width - Theme.space(2)
                height: page.controller.listState === ContentState.Ready ? 0 : Theme.space(20)
                visible: height > 0
                Spinner {
                    anchors.centerIn: parent
                    running: page.controller.listState === ContentState.Loading
                    visible: running
                }
                ErrorCell {
                    objectName: "videoListMessage"
                    anchors.fill: parent
                    visible: page.controller.listState === ContentState.Empty
                             || page.controller.listState === ContentState.Failed
                    message: page.controller.listMessage
                    TapHandler {
                        enabled: page.controller.listState === ContentState.Failed
                        onTapped: page.controller.retry()
                    }
                }
            }

            // The show's editorial shelves follow its videos.
            Repeater {
                model: page.controller.editorials
                // A shelf just made is placed at once, as a video shelf shown is.
                onItemAdded: content.forceLayout()
                delegate: TileShelfView {
                    required property int index
                    width: content.width
                    rowIndex: index
                    namePrefix: "editorial"
                    leadingMargin: 0
                    fitsTiles: true
                    topPadding: page.shelfGap - content.spacing
                    pageFlickable: scroller
                    onVideoChosen: (tile) => page.controller.openEditorialVideo(index, tile)
                    onShowChosen: (tile) => page.controller.openEditorialShow(index, tile)
                }
            }
        }
    }

    HeaderBackdrop {
        objectName: "showHeaderBackdrop"
        view: scroller
        headerHeight: insets.top
    }

    // A show that failed to load says so; the way back is the header's.
    StateView {
        objectName: "showFailed"
        anchors.fill: parent
        anchors.topMargin: insets.top
        anchors.bottomMargin: page.insetBottom
        contentState: page.controller.state === ContentState.Failed ? ContentState.Failed : ContentState.Ready
        failedMessage: Strings.get("Show-Failed-Message")
        canRetry: false
    }

    // A spinner while the show loads.
    Spinner {
        objectName: "showLoading"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: (insets.top - page.insetBottom) / 2
        large: true
        running: page.controller.state === ContentState.Loading
        visible: running
    }

    PeekPopup {
        id: peek
        objectName: "videoPeek"
        preview: Component {
            VideoPeekCard {
                video: page.peekRow >= 0 ? page.controller.peekVideo(page.peekKind, page.peekRow) : ({})
                title: peek.title
                actions: page.peekRow >= 0 ? page.controller.peekActions(page.peekKind, page.peekRow) : []
                onActionChosen: (action) => {
                    peek.close()
                    page.controller.performPeekAction(action)
                }
            }
        }
    }

    Component {
        id: descriptionSheet
        ShowDescriptionSheet { description: page.controller.description }
    }

    FavoriteConfirmation {
        id: favoriteConfirmation
        anchors.fill: parent
        controller: page.controller
    }
}
