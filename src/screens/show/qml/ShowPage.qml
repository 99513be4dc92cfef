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
    /// From the last line of one shelf's tiles to the next shelf's title.
    readonly property real shelfGap: Theme.space(3)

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
        T.ScrollBar.vertical: OstrelScrollBar {}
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


                // The key art keeps its 16:9 frame, so title art near an edge is never cut; in a
                // low window it narrows rather than crops, and the show's details stand beside it
                // where that leaves them room (a tablet or a phone on its side), below it otherwise.
                Grid {
                    id: heading
                    readonly property real fullArtWidth: Math.min(content.textWidth,
                                                                  Math.round(page.height * 0.5 * 16 / 9))
                    readonly property bool beside: content.textWidth - fullArtWidth >= Theme.space(40)
                    readonly property real artWidth: beside ? Math.min(fullArtWidth, Math.round(content.textWidth * 0.6))
                                                            : fullArtWidth
                    readonly property real detailsWidth: beside ? content.textWidth - artWidth - columnSpacing
                                                                : content.textWidth
                    columns: beside ? 2 : 1
                    columnSpacing: Theme.space(3)
                    rowSpacing: content.spacing

                    RemoteImage {
                        objectName: "showKeyArt"
                        width: heading.artWidth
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
                    Column {
                        objectName: "showDetails"
                        width: heading.detailsWidth
                        spacing: content.spacing
                        OstrelLabel {
                            objectName: "showTitle"
                            width: heading.detailsWidth
                            text: page.controller.title
                            fontKey: "title1_"
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            Accessible.role: Accessible.Heading
                        }
                        OstrelLabel {
                            width: heading.detailsWidth
                            visible: text.length > 0
                            text: page.controller.tuneIn
                            fontKey: "subtitle1_"
                            textColor: Style.style.tintColor
                        }
                        OstrelLabel {
                            id: description
                            objectName: "showDescription"
                            width: heading.detailsWidth
                            visible: text.length > 0
                            text: page.controller.description
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            fontKey: "body1_"
                            TapHandler { onTapped: Modals.presentComponent(descriptionSheet, {}) }
                        }
                        Flow {
                            width: heading.detailsWidth
                            spacing: Theme.space(1)
                            OstrelButton {
                                objectName: "moreInfoButton"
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
                    }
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
                            width: Style.tablet || Style.landscape ? Math.min(content.textWidth, Theme.space(44))
                                                                   : parent.width
                            onClicked: page.controller.quickPlay()
                        }
                    }
                }
                // The season strip: a caption, then the bare season numbers, the chosen one
                // larger and brighter, fading out towards both edges.
                Row {
                    width: content.textWidth
                    height: Theme.touchTarget
                    spacing: Theme.space(1)
                    visible: page.controller.seasons.length > 0
                    OstrelLabel {
                        id: seasonCaption
                        anchors.verticalCenter: parent.verticalCenter
                        text: Strings.get("Show-Detail-Season-Selector-Title")
                        fontKey: "subtitle1_"
                    }
                    ListView {
                        id: seasonStrip
                        objectName: "seasonSelector"
                        width: parent.width - seasonCaption.width - parent.spacing
                        height: parent.height
                        orientation: ListView.Horizontal
                        leftMargin: 8
                        rightMargin: 8
                        clip: true
                        model: page.controller.seasons
                        PageWheel { page: scroller }
                        delegate: Item {
                            id: seasonItem
                            required property string modelData
                            required property int index
                            readonly property bool checked: page.controller.selectedSeason === index
                            objectName: "season_" + modelData
                            width: Number(modelData) >= 100 ? 66 : 46
                            height: seasonStrip.height
                            activeFocusOnTab: true
                            Accessible.role: Accessible.Button
                            Accessible.name: seasonCaption.text + " " + modelData
                            Accessible.checkable: true
                            Accessible.checked: checked
                            function choose() {
                                pop.restart()
                                page.controller.didUpdateSeason(index)
                            }
                            Keys.onReturnPressed: choose()
                            Keys.onSpacePressed: choose()
                            TapHandler { onTapped: seasonItem.choose() }
                            Text {
                                id: seasonNumber
                                objectName: "seasonNumber"
                                // Every number, larger or not, stands on the caption's baseline.
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.baseline: parent.top
                                anchors.baselineOffset: seasonCaption.y + seasonCaption.baselineOffset
                                text: seasonItem.modelData
                                textFormat: Text.PlainText
                                // The chosen season's number stands larger.
                                font: Theme.font(seasonItem.checked ? "season_number_selected_" : "season_number_",
                                                 Style.sizeClass)
                                color: seasonItem.checked || seasonItem.activeFocus
                                       ? (Style.style.color("season_selector_selected_color") ?? Style.style.textColor)
                                       : (Style.style.color("season_selector_color") ?? Theme.color("white70"))
                            }
                            // The chosen number pops as it is tapped.
                            SequentialAnimation {
                                id: pop
                                NumberAnimation { target: seasonNumber; property: "scale"; from: 1; to: 1.3; duration: 150 }
                                PropertyAction { target: seasonNumber; property: "scale"; value: 1 }
                            }
                        }
                        Rectangle {
                            anchors.left: parent.left
                            width: Theme.space(2)
                            height: parent.height
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Style.style.backgroundColor }
                                GradientStop { position: 1; color: "transparent" }
                            }
                        }
                        Rectangle {
                            anchors.right: parent.right
                            width: Theme.space(2)
                            height: parent.height
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: "transparent" }
                                GradientStop { position: 1; color: Style.style.backgroundColor }
                            }
                        }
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
                // A shelf without videos takes no room. The appearance animator moves and shows
                // the shelf inside, so that it never overrides whether the slot is shown.
                delegate: Item {
                    id: videoSlot
                    required property var modelData
                    required property int index
                    width: content.width
                    height: videoShelf.height
                    visible: modelData.videos.count > 0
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

    // A show that failed to load says so; the way back is the header's.
    StateView {
        objectName: "showFailed"
        anchors.fill: parent
        contentState: page.controller.state === ContentState.Failed ? ContentState.Failed : ContentState.Ready
        failedMessage: Strings.get("Show-Failed-Message")
        canRetry: false
    }

    // A spinner while the show loads.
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
        ModalSheet {
            id: sheet
            objectName: "showDescriptionSheet"
            Accessible.name: aboutTitle.text
            // The header: its title, and the close button level with it at the right.
            Item {
                width: parent.width
                height: Math.max(aboutTitle.implicitHeight, aboutClose.implicitHeight)
                OstrelLabel {
                    id: aboutTitle
                    objectName: "showDescriptionTitle"
                    anchors.left: parent.left
                    anchors.right: aboutClose.left
                    anchors.rightMargin: Theme.space(1)
                    anchors.verticalCenter: parent.verticalCenter
                    text: Strings.get("Show-Detail-About-Header-Title")
                    fontKey: "title2_"
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                }
                OstrelButton {
                    id: aboutClose
                    objectName: "showDescriptionClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    colorKey: ""
                    iconName: Style.tablet ? "CloseIconLarge" : "CloseIconSmall"
                    Accessible.name: Strings.get("Show-Detail-About-Close")
                    onClicked: sheet.close()
                }
            }
            Flickable {
                width: parent.width
                height: Math.min(aboutText.implicitHeight, sheet.height * 0.6)
                contentHeight: aboutText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                OstrelLabel {
                    id: aboutText
                    objectName: "showDescriptionText"
                    width: parent.width
                    // A show without a description says that one is on its way.
                    text: page.controller.description.length > 0 ? page.controller.description
                                                                 : Strings.get("Description coming soon…")
                    wrapMode: Text.Wrap
                    fontKey: "body1_"
                    textColor: Style.style.color("show_description_body_color") || Style.style.textColor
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
        // Held by an animation that runs, not a pause, as the scroll bar holds: the app never
        // leaves Qt's animation timer only a pause to run (see OstrelScrollBar).
        NumberAnimation { target: favoriteBox; property: "opacity"; to: 1; duration: 1300 }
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
