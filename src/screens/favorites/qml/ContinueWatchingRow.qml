import QtQuick
import Ostrel.Ui
import Ostrel.Favorites

// The first row: the videos the viewer started, or what will appear here.
Column {
    id: row
    objectName: "continueWatchingRow"

    required property FavoritesController controller
    property Flickable pageFlickable: null
    property bool animateEdit: false
    property real listWidth: width
    signal peekRequested(int tile, string title)

    spacing: Theme.space(1)
    // The strip's tiles stand as far above the next row's title as a show row's stand above
    // the one after it.
    bottomPadding: stripShown ? Theme.space(3) : 0
    // At least the row height of the table's first row.
    readonly property real minimumHeight: 185

    function enter(totalRows) {
        if (!controller.entrance.enterRow(0, totalRows))
            return
        strip.tilesToAnimate = Math.min(strip.fittingTiles, strip.count)
        strip.entering()
        titleEntrance.start()
        if (!row.stripShown)
            descriptionEntrance.start()
    }

    /// The strip stays drawn while its last tile animates away, then gives way to the description.
    property bool stripShown: controller.hasContinueWatching
    Timer {
        id: lastTileLeaving
        interval: 700
        onTriggered: row.stripShown = row.controller.hasContinueWatching
    }
    Connections {
        target: row.controller
        function onContentChanged() {
            if (row.controller.hasContinueWatching) {
                lastTileLeaving.stop()
                row.stripShown = true
            } else if (row.stripShown && !lastTileLeaving.running) {
                if (row.visible)
                    lastTileLeaving.start()
                else
                    row.stripShown = false
            }
        }
    }

    OstrelLabel {
        id: title
        objectName: "continueWatchingTitle"
        property real entranceShift: 0
        transform: Translate { x: title.entranceShift }
        x: Theme.space(2)
        width: parent.width - Theme.space(4)
        text: Strings.get("Favorites-ContinueWatchingSection-Label-Title")
        fontKey: "title3_"
        textColor: Style.style.color("watchlist_header_text_color") ?? Style.style.textColor
        Accessible.role: Accessible.Heading
        SlideIn { id: titleEntrance; item: title; distance: row.listWidth / 10; delay: controller.entrance.titleDelay(0) }
    }
    Item {
        width: parent.width
        height: Math.max(row.stripShown ? strip.height : description.implicitHeight,
                         row.minimumHeight - title.height - row.spacing)
        FavoriteStrip {
            id: strip
            namePrefix: "continueWatching"
            width: parent.width
            visible: row.stripShown
            model: row.controller.continueWatching
            pageFlickable: row.pageFlickable
            editMode: row.controller.editMode
            animateEdit: row.animateEdit
            entrance: row.controller.entrance
            tableRow: 0
            tileDuration: 0.5
            onVideoChosen: (index) => row.controller.playContinueWatching(index)
            onVideoPeek: (index, title) => row.peekRequested(index, title)
            onRemoveChosen: (index) => row.controller.removeContinueWatching(index)
        }
        OstrelLabel {
            id: description
            objectName: "continueWatchingDescription"
            property real entranceShift: 0
            transform: Translate { x: description.entranceShift }
            x: Theme.space(2)
            width: parent.width - Theme.space(4)
            visible: !row.stripShown
            text: Strings.get("Favorites-ContinueWatchingSection-Label-Description")
            wrapMode: Text.Wrap
            fontKey: "body2_"
            textColor: Style.style.color("watchlist_empty_description_color") ?? Style.style.textColor
            SlideIn { id: descriptionEntrance; item: description; distance: row.listWidth / 10; delay: controller.entrance.descriptionDelay(0) }
        }
    }
}
