import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Favorites

// The favourites screen: the edit button, then continue watching and one row per favourite show,
// in one list that scrolls by touch, wheel and keyboard.
OstrelScreen {
    id: page
    objectName: "favoritesPage"

    required property FavoritesController controller
    // The page keeps the style it is shown in and draws its own background.
    styleName: ""
    screenController: controller
    appliesBackgroundColor: false
    extendsUnderBars: true
    property int peekRow: -1
    property int peekTile: -1
    /// Edit mode was just switched: the rows fade their overlays in or out.
    property bool editAnimating: false

    // The chrome fades as continue watching slides up under it.
    ChromeFade {
        id: chromeFade
        fader: page.controller.fader
        view: rows
        screen: page
    }
    function fadeChrome() { chromeFade.update(rows.headerItem, rows.headerItem !== null) }
    function openPeek(row, tile, title) {
        page.peekRow = row
        page.peekTile = tile
        peek.title = title
        page.controller.peekOpened(row, tile)
        peek.open()
    }
    // Each time the page comes on screen both lists load again; each time it goes, the rows are
    // armed to slide in on the next visit. Visibility can flicker while the page is put in
    // place, so it is read once things have settled.
    property bool onScreen: false
    property bool shownBefore: false
    function noteVisibility() {
        if (visible === onScreen)
            return
        onScreen = visible
        if (visible) {
            controller.appeared()
            fadeChrome()
            // The first visit's rows slide in as they are made; later visits play it again.
            if (shownBefore)
                replayEntrance()
            shownBefore = true
        } else {
            controller.disappeared()
        }
    }
    function inView(item) {
        return item && item.visible && item.y + item.height > rows.contentY && item.y < rows.contentY + rows.height
    }
    function replayEntrance() {
        const total = Math.max(1, page.controller.shows.count) + 1
        const shown = []
        const children = rows.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child !== rows.headerItem && child.row !== undefined && page.inView(child))
                shown.push(child)
        }
        shown.sort((a, b) => a.index - b.index)
        const header = page.inView(rows.headerItem) ? rows.headerItem : null
        // Delays count from the top row in view: rows far down do not wait for those above them.
        page.controller.entrance.firstRow = header ? 0 : (shown.length > 0 ? shown[0].index + 1 : 1)
        if (header)
            header.enter(total)
        for (const row of shown)
            row.enter()
        const empty = rows.footerItem ? rows.footerItem.emptyRow : null
        if (empty && page.inView(rows.footerItem))
            empty.enter(2)
    }
    onVisibleChanged: Qt.callLater(noteVisibility) // qmllint disable type
    Component.onCompleted: {
        controller.entrance.setViewportHeight(rows.height)
        Qt.callLater(noteVisibility) // qmllint disable type
    }
    // A turn draws the rows again without their slide-in.
    property bool laidOut: false
    onWidthChanged: if (laidOut) controller.resized()
    onHeightChanged: if (laidOut) controller.resized()

    /// The empty favourites row, shown once the last show's row has shrunk away.
    property bool favoritesEmpty: !controller.hasFavoriteShows
    Timer {
        id: lastShowLeaving
        interval: 500
        onTriggered: page.favoritesEmpty = !page.controller.hasFavoriteShows
    }
    Connections {
        target: page.controller
        function onContentChanged() {
            if (page.controller.hasFavoriteShows) {
                lastShowLeaving.stop()
                page.favoritesEmpty = false
            } else if (!page.favoritesEmpty && !lastShowLeaving.running) {
                if (page.onScreen)
                    lastShowLeaving.start()
                else
                    page.favoritesEmpty = true
            }
        }
    }

    Timer {
        id: editFade
        interval: 500
        onTriggered: page.editAnimating = false
    }
    Connections {
        target: page.controller
        function onEditModeChanged() {
            page.editAnimating = true
            editFade.restart()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Style.style.color("watchlist_background_color") ?? Style.style.backgroundColor
    }

    // The rows run under the bottom bar; the edit button stands below the header.
    ChromeInsets {
        screen: page
        view: rows
        underHeader: false
        extraBottom: Theme.space(4)
    }

    Item {
        id: editBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: page.insetTop
        height: editButton.visible ? editButton.height + Theme.space(1) : 0
        Behavior on height {
            enabled: editHide.running
            NumberAnimation { duration: 500 }
        }
        // Shown while there is something to edit; it fades away as the last item goes.
        FavoritesEditButton {
            id: editButton
            objectName: "favoritesEditButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.space(1)
            anchors.top: parent.top
            visible: page.controller.state === ContentState.Ready || editHide.running
            onVisibleChanged: if (visible) opacity = 1
            NumberAnimation {
                id: editHide
                target: editButton
                property: "opacity"
                to: 0
                duration: 500
            }
            Connections {
                target: page.controller
                function onContentChanged() {
                    if (page.controller.state === ContentState.Ready) {
                        editHide.stop()
                        editButton.opacity = 1
                    } else if (editButton.opacity === 1 && page.onScreen) {
                        editHide.restart()
                    }
                }
            }
            editing: page.controller.editMode
            onClicked: page.controller.toggleEditMode()
        }
    }

    ListView {
        id: rows
        objectName: "favoritesList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: editBar.bottom
        anchors.topMargin: Style.compactWidth ? 4 : 6
        anchors.bottom: parent.bottom
        clip: true
        focus: true
        reuseItems: true
        cacheBuffer: 400
        boundsBehavior: Flickable.StopAtBounds
        model: page.controller.shows
        T.ScrollBar.vertical: OstrelScrollBar {}
        PageWheel { page: rows }
        onContentYChanged: {
            page.fadeChrome()
            if (page.laidOut && page.visible)
                page.controller.listOffset = contentY - originY
        }
        onHeightChanged: page.controller.entrance.setViewportHeight(height)
        // Until the viewer scrolls, the list stays at its top while continue watching arrives.
        property bool scrolledByViewer: false
        onMovementStarted: scrolledByViewer = true
        Component.onCompleted: Qt.callLater(() => { // qmllint disable type
            rows.forceLayout()
            rows.contentY = rows.originY + Math.max(0, Math.min(page.controller.listOffset,
                                                                rows.contentHeight + rows.bottomMargin - rows.height))
            rows.scrolledByViewer = page.controller.listOffset > 0
            page.laidOut = true
        })
        Keys.onUpPressed: contentY = Math.max(originY, contentY - Theme.space(10))
        Keys.onDownPressed: contentY = Math.min(originY + contentHeight - height, contentY + Theme.space(10))

        header: ContinueWatchingRow {
            width: rows.width
            controller: page.controller
            pageFlickable: rows
            animateEdit: page.editAnimating
            listWidth: rows.width
            onPeekRequested: (tile, title) => page.openPeek(-1, tile, title)
            Component.onCompleted: enter(Math.max(1, page.controller.shows.count) + 1)
            onHeightChanged: if (page.laidOut && !rows.scrolledByViewer) Qt.callLater(rows.positionViewAtBeginning) // qmllint disable type
        }
        delegate: FavoriteShowRowView {
            width: rows.width
            controller: page.controller
            pageFlickable: rows
            animateEdit: page.editAnimating
            listWidth: rows.width
            onPeekRequested: (tile, title) => page.openPeek(index, tile, title)
        }
        footer: Item {
            readonly property alias emptyRow: emptyRow
            width: rows.width
            height: page.favoritesEmpty ? emptyRow.height : 0
            EmptyFavoritesRow {
                id: emptyRow
                width: parent.width
                visible: page.favoritesEmpty
                controller: page.controller
                listWidth: rows.width
                Component.onCompleted: if (visible) enter(2)
            }
        }

        // A show taken out of the favourites: its title and delete controls fade, the row
        // shrinks away, and the rows below close up.
        remove: Transition {
            SequentialAnimation {
                NumberAnimation { property: "contentOpacity"; to: 0; duration: 200 }
                NumberAnimation { property: "contentOpacity"; to: 0; duration: 100 }
                NumberAnimation { property: "scale"; to: 0.01; duration: 200 }
            }
        }
        displaced: Transition { NumberAnimation { properties: "y"; duration: 300 } }
    }

    PeekPopup {
        id: peek
        objectName: "videoPeek"
        preview: Component {
            VideoPeekCard {
                video: page.peekTile >= 0 ? page.controller.peekVideo(page.peekRow, page.peekTile) : ({})
                title: peek.title
                actions: page.peekTile >= 0 ? page.controller.peekActions(page.peekRow, page.peekTile) : []
                onActionChosen: (action) => {
                    peek.close()
                    page.controller.performPeekAction(action)
                }
            }
        }
    }
}
