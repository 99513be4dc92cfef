import QtQuick
import QtQuick.Controls.Basic as Basic
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Show

// A show's page: key art, description, quick play and share, the season strip, then the
// season's episodes and clips and the show's editorial shelves, in one page that scrolls as a
// whole by touch, wheel and keyboard.
Item {
    id: page
    objectName: "showPage"

    required property ShowController controller
    property int peekKind: 0
    property int peekRow: -1

    Style.name: "show_detail"

    // The chrome fades as the season's first shelf slides up under it.
    function fadeChrome() {
        const fader = page.controller.fader
        if (!fader || !page.visible)
            return
        let first = null
        for (let i = 0; i < videoShelves.count && !first; ++i) {
            const shelf = videoShelves.itemAt(i)
            if (shelf && shelf.visible)
                first = shelf
        }
        const top = first ? first.mapToItem(null, 0, 0).y : undefined
        const pageTop = scroller.mapToItem(null, 0, 0).y
        const firstShown = first && top + first.height > pageTop
        fader.update(Style.sizeClass, first !== null, firstShown ? top : undefined,
                     scroller.contentY - scroller.originY, scroller.contentHeight, scroller.height, 0)
    }
    onVisibleChanged: if (visible) fadeChrome()

    Rectangle { anchors.fill: parent; color: Style.style.backgroundColor }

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
        Basic.ScrollBar.vertical: Basic.ScrollBar {}
        onContentYChanged: page.fadeChrome()
        onContentHeightChanged: page.fadeChrome()
        // A step of the wheel moves the page as far wherever it is turned.
        PageWheel { page: scroller }

        function positionViewAtEnd() { contentY = Math.max(0, contentHeight - height) }
        function scrollBy(delta) {
            contentY = Math.max(0, Math.min(contentHeight - height, contentY + delta))
        }
        // Keyboard focus that moves to a tile or button out of sight brings it into view.
        function reveal(item) {
            if (!item || !visible)
                return
            const top = item.mapToItem(content, 0, 0).y
            if (top < contentY)
                contentY = Math.max(0, top - Theme.space(2))
            else if (top + item.height > contentY + height)
                contentY = Math.min(contentHeight - height, top + item.height - height + Theme.space(2))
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
            bottomPadding: Theme.space(4)
            // Texts and buttons keep a margin at the right; shelves run to the edge.
            readonly property real textWidth: width - Theme.space(2)


                RemoteImage {
                    objectName: "showKeyArt"
                    // The artwork keeps its 16:9 frame, so title art near an edge is never cut; in a
                    // low window it narrows rather than crops.
                    width: Math.min(content.textWidth, Math.round(page.height * 0.5 * 16 / 9))
                    height: Math.round(width * 9 / 16)
                    url: page.controller.keyArt
                    placeholder: "DefaultThumbnail"
                    crop: true
                    GradientView {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: parent.height / 2
                        gradient: Style.style.gradient("video_tile_gradient")
                    }
                }
                OstrelLabel {
                    objectName: "showTitle"
                    width: content.textWidth
                    text: page.controller.title
                    fontKey: "title1_"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                }
                OstrelLabel {
                    width: content.textWidth
                    visible: text.length > 0
                    text: page.controller.tuneIn
                    fontKey: "subtitle1_"
                    textColor: Style.style.tintColor
                }
                OstrelLabel {
                    id: description
                    objectName: "showDescription"
                    width: content.textWidth
                    visible: text.length > 0
                    text: page.controller.description
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    fontKey: "body1_"
                    TapHandler { onTapped: Modals.presentComponent(descriptionSheet, {}) }
                }
                Flow {
                    width: content.textWidth
                    spacing: Theme.space(1)
                    OstrelButton {
                        objectName: "moreInfoButton"
                        visible: page.controller.description.length > 0
                        iconName: "InfoIconOutline"
                        colorKey: "alert_secondary_button"
                        text: Strings.get("Show-Description-Button")
                        onClicked: Modals.presentComponent(descriptionSheet, {})
                    }
                    OstrelButton {
                        objectName: "favoriteButton"
                        visible: page.controller.canFavorite
                        // The next tap waits until the confirmation has gone.
                        enabled: !favoriteConfirmation.running
                        iconName: page.controller.favorite ? "FavoritesMinusIcon" : "FavoritesPlusIcon"
                        colorKey: "alert_secondary_button"
                        checked: page.controller.favorite
                        text: Strings.get("Show-Favorite-Button")
                        Accessible.name: page.controller.favorite ? Strings.get("Show-Unfavorite-Button")
                                                                  : Strings.get("Show-Favorite-Button")
                        onClicked: page.controller.toggleFavorite()
                    }
                    OstrelButton {
                        objectName: "shareButton"
                        iconName: "ShareIcon"
                        colorKey: "alert_secondary_button"
                        text: Strings.get("Show-Share-Button")
                        onClicked: page.controller.share()
                    }
                }
                // The smart tile: the one video the viewer most likely wants next, and why.
                Column {
                    objectName: "smartTile"
                    width: content.textWidth
                    spacing: Theme.space(1)
                    visible: page.controller.quickPlayTiles.count > 0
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
                            width: Style.tablet || Style.landscape ? Math.min(content.textWidth, Theme.space(44))
                                                                   : parent.width
                            onClicked: page.controller.quickPlay()
                        }
                    }
                }
                ListView {
                    objectName: "seasonSelector"
                    width: content.textWidth
                    height: Theme.touchTarget
                    visible: page.controller.seasons.length > 0
                    orientation: ListView.Horizontal
                    spacing: Theme.space(1)
                    clip: true
                    model: page.controller.seasons
                    currentIndex: page.controller.selectedSeason
                    highlightRangeMode: ListView.ApplyRange
                    preferredHighlightBegin: 0
                    preferredHighlightEnd: width
                    PageWheel { page: scroller }
                    delegate: OstrelButton {
                        required property string modelData
                        required property int index
                        objectName: "season_" + index
                        text: modelData
                        checkable: true
                        checked: page.controller.selectedSeason === index
                        colorKey: checked ? "alert_primary_button" : "alert_secondary_button"
                        onClicked: page.controller.didUpdateSeason(index)
                    }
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
                delegate: TileShelfView {
                    id: videoShelf
                    required property var modelData
                    required property int index
                    // Moved by the appearance animator without disturbing the column's layout.
                    property real appearanceOffset: 0
                    transform: Translate { y: videoShelf.appearanceOffset }
                    Component.onCompleted: if (page.controller.appearance) page.controller.appearance.animateView(videoShelf)
                    row: modelData
                    rowIndex: 0
                    namePrefix: index === 0 ? "episodes" : "clips"
                    width: content.width
                    leadingMargin: 0
                    pageFlickable: scroller
                    visible: row.videos.count > 0
                    tileName: (tile) => (page.controller.segment === index ? "videoTile_" : "otherVideoTile_") + tile
                    onVideoChosen: (tile) => page.controller.playVideo(index, tile)
                    onVideoPeek: (tile, title) => {
                        page.peekKind = index
                        page.peekRow = tile
                        peek.title = title
                        peek.open()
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
                delegate: TileShelfView {
                    required property int index
                    width: content.width
                    rowIndex: index
                    namePrefix: "editorial"
                    leadingMargin: 0
                    pageFlickable: scroller
                    onVideoChosen: (tile) => page.controller.openEditorialVideo(index, tile)
                    onShowChosen: (tile) => page.controller.openEditorialShow(index, tile)
                }
            }
        }
    }

    // A spinner while the show loads; a show that failed to load leaves the page empty.
    Spinner {
        objectName: "showLoading"
        anchors.centerIn: parent
        large: true
        running: page.controller.state === ContentState.Loading
        visible: running
    }

    PeekPopup {
        id: peek
        objectName: "videoPeek"
        preview: Component {
            Column {
                spacing: Theme.space(1)
                Repeater {
                    model: page.peekRow >= 0 ? page.controller.peekActions(page.peekKind, page.peekRow) : []
                    delegate: OstrelButton {
                        required property string modelData
                        text: modelData
                        onClicked: {
                            peek.close()
                            page.controller.performPeekAction(page.peekKind, page.peekRow, modelData)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: descriptionSheet
        ModalSheet {
            objectName: "showDescriptionSheet"
            title: page.controller.title
            Basic.ScrollView {
                anchors.fill: parent
                OstrelLabel {
                    width: parent.width
                    text: page.controller.description
                    wrapMode: Text.Wrap
                    fontKey: "body1_"
                }
            }
        }
    }

    // Confirms a favourite change over a dimmed page, then fades away.
    Rectangle {
        id: favoriteOverlay
        anchors.fill: parent
        visible: opacity > 0
        opacity: 0
        color: Style.style.color("favorites_overlay_background_color") || Style.style.backgroundColor
    }
    Rectangle {
        id: favoriteBox
        objectName: "favoriteConfirmation"
        property bool added: true
        property alias text: favoriteLabel.text
        anchors.horizontalCenter: parent.horizontalCenter
        y: Style.tablet ? (Style.landscape ? 225 : 157) : Math.round(parent.height / 3)
        width: Math.min(parent.width - Theme.space(4), favoriteRow.implicitWidth + Theme.space(6))
        height: favoriteRow.implicitHeight + Theme.space(4)
        radius: Theme.space(1)
        visible: opacity > 0
        opacity: 0
        color: Style.style.color("favorites_modal_background_color") || Style.style.backgroundColor
        Row {
            id: favoriteRow
            anchors.centerIn: parent
            spacing: Theme.space(1.5)
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: favoriteBox.added ? "FavoritesIconSelected" : "FavoritesIcon"
            }
            OstrelLabel {
                id: favoriteLabel
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, favoriteBox.parent.width - Theme.space(12))
                wrapMode: Text.Wrap
                fontKey: "subtitle1_"
                textColor: Style.style.color("show_favorite_confirmation_text_color") || Style.style.textColor
            }
        }
    }
    SequentialAnimation {
        id: favoriteConfirmation
        ParallelAnimation {
            NumberAnimation { target: favoriteBox; property: "opacity"; to: 1; duration: 350 }
            NumberAnimation { target: favoriteOverlay; property: "opacity"; to: 0.95; duration: 350 }
        }
        PauseAnimation { duration: 1300 }
        ParallelAnimation {
            NumberAnimation { target: favoriteBox; property: "opacity"; to: 0; duration: 350 }
            NumberAnimation { target: favoriteOverlay; property: "opacity"; to: 0; duration: 350 }
        }
        ScriptAction { script: page.controller.favoriteConfirmationEnded() }
    }
    Connections {
        target: page.controller
        function onFavoriteConfirmed(text: string, added: bool) {
            favoriteBox.text = text
            favoriteBox.added = added
            favoriteConfirmation.restart()
        }
    }
}
