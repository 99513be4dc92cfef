import QtQuick
import Ostrel.Ui
import Ostrel.Favorites

// One favourite show's row: its title over its first episodes and the tile for more. In edit
// mode an overlay over the row offers to take the show out of the favourites. A recycled row
// takes the new show's own tiles and comes back where the viewer left that show's row.
Item {
    id: rowView

    required property FavoriteShowRow row
    required property int index
    required property FavoritesController controller
    property Flickable pageFlickable: null
    property bool animateEdit: false
    property real listWidth: width
    /// Faded as the show is removed.
    property real contentOpacity: 1
    signal peekRequested(int tile, string title)

    objectName: "favoriteShowRow_" + index
    height: Math.max(195, content.implicitHeight + Theme.space(3))

    readonly property bool uppercase: Style.style.flag("watchlist_show_header_is_uppercase", false)

    function enter() {
        const tableRow = index + 1
        if (!controller.entrance.enterRow(tableRow, controller.shows.count + 1))
            return
        strip.tilesToAnimate = Math.min(strip.fittingTiles, strip.count + 1)
        strip.entering()
        titleEntrance.start()
    }
    // The strip shows the row's own tiles, from where the viewer left that row.
    function attach() {
        attaching = true
        if (row)
            row.ensureLoaded()
        strip.place(row ? row.horizontalOffset : 0)
        attaching = false
        attached = true
    }
    property bool attached: false
    property bool attaching: false
    onRowChanged: if (attached) attach()
    Component.onCompleted: {
        attach()
        enter()
    }
    ListView.onReused: {
        titleEntrance.settle()
        strip.settling()
        scale = 1
        contentOpacity = 1
    }

    Column {
        id: content
        width: parent.width
        spacing: Theme.space(1)
        topPadding: Theme.space(1)
        OstrelLabel {
            id: title
            objectName: "favoriteShowTitle"
            property real entranceShift: 0
            transform: Translate { x: title.entranceShift }
            x: Theme.space(2)
            width: parent.width - Theme.space(4)
            opacity: rowView.contentOpacity
            text: rowView.row ? (rowView.uppercase ? rowView.row.title.toUpperCase() : rowView.row.title) : ""
            fontKey: "title3_"
            textColor: Style.style.color("watchlist_header_text_color") ?? Style.style.textColor
            Accessible.role: Accessible.Heading
            SlideIn {
                id: titleEntrance
                item: title
                distance: rowView.listWidth / 10
                delay: controller.entrance.titleDelay(Math.max(0, rowView.index + 1 - controller.entrance.firstRow))
            }
        }
        FavoriteShowStrip {
            id: strip
            objectName: "favorite_" + rowView.index + "_Strip"
            namePrefix: "favorite_" + rowView.index + "_"
            width: parent.width
            row: rowView.row
            pageFlickable: rowView.pageFlickable
            editMode: rowView.controller.editMode
            entrance: rowView.controller.entrance
            tableRow: rowView.index + 1
            onContentXChanged: if (rowView.attached && !rowView.attaching && rowView.row)
                                   rowView.row.horizontalOffset = contentX
            onVideoChosen: (tile) => rowView.controller.playEpisode(rowView.index, tile)
            onVideoPeek: (tile, title) => rowView.peekRequested(tile, title)
            onMoreChosen: rowView.controller.openShow(rowView.index)
        }
    }

    // Edit mode: the row's tiles give way to the offer to remove the show, under its title. The
    // gradient sets its own opacity, so the fade is the frame's.
    Item {
        id: overlay
        objectName: "favoriteShowDeleteOverlay"
        x: strip.leftMargin
        y: strip.y
        width: strip.width - strip.leftMargin
        height: strip.artHeight
        opacity: rowView.controller.editMode ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            enabled: rowView.animateEdit
            NumberAnimation { duration: 500 }
        }
        // Made while it shows: most rows are never seen in edit mode.
        Loader {
            anchors.fill: parent
            active: overlay.visible
            sourceComponent: Item {
                GradientView {
                    anchors.fill: parent
                    gradient: Style.style.gradient("watchlist_delete_background_color")
                }
                OstrelButton {
                    id: deleteButton
                    objectName: "favoriteShowDeleteButton"
                    anchors.centerIn: parent
                    opacity: rowView.contentOpacity
                    colorKey: ""
                    iconName: "DeleteIcon"
                    iconSize: Style.sizeClass === 2 ? 50 : Theme.space(3)
                    text: Strings.get("Favorites-FavoritesSection-Label-DeleteTitle")
                    enabled: overlay.opacity === 1
                    onClicked: rowView.controller.removeShow(rowView.index)
                }
            }
        }
    }
}
