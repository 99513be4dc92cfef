import QtQuick
import QtQuick.Controls.Basic as Basic
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.Home

// The home page: the carousel, then one shelf per row, each a recycling horizontal list.
Item {
    id: page
    objectName: "homePage"

    required property HomeController controller
    property int peekRow: -1
    property int peekTile: -1

    Style.name: "home"

    Rectangle { anchors.fill: parent; color: Style.style.backgroundColor }

    ListView {
        id: shelves
        objectName: "homeShelves"
        anchors.fill: parent
        visible: page.controller.state === ContentState.Ready
        reuseItems: true
        cacheBuffer: 600
        spacing: Theme.space(3)
        bottomMargin: Theme.space(4)
        model: page.controller.rows
        Basic.ScrollBar.vertical: Basic.ScrollBar {}
        // Until the viewer scrolls, the page stays at its top while the carousel arrives.
        property bool scrolledByViewer: false
        onMovementStarted: scrolledByViewer = true

        header: Column {
            width: shelves.width
            bottomPadding: Theme.space(3)
            // Later, never while the page is still being made (the rows may be there already).
            onHeightChanged: if (!shelves.scrolledByViewer) Qt.callLater(shelves.positionViewAtBeginning)
            HomeCarousel {
                width: parent.width
                slides: page.controller.slides
                onSlideChosen: (index) => page.controller.openSlide(index)
            }
        }

        delegate: Column {
            id: shelf
            required property int index
            required property HomeRow row
            required property string title
            required property bool showsShows
            width: shelves.width
            spacing: Theme.space(1)
            readonly property real tileWidth: showsShows
                ? (Style.tablet ? Theme.space(34) : Theme.space(26))
                : (Style.tablet ? Theme.space(36) : Theme.space(28))

            OstrelLabel {
                x: Theme.space(2)
                width: parent.width - Theme.space(4)
                text: shelf.title
                visible: text.length > 0
                fontKey: "title3_"
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
            }
            ListView {
                id: tiles
                objectName: "homeRow_" + shelf.index
                width: parent.width
                height: shelf.showsShows ? Math.round(shelf.tileWidth * 9 / 16) + Theme.space(5)
                                         : Math.round(shelf.tileWidth * 9 / 16) + Theme.space(10)
                orientation: ListView.Horizontal
                spacing: Theme.space(2)
                leftMargin: Theme.space(2)
                rightMargin: Theme.space(2)
                reuseItems: true
                clip: true
                model: shelf.showsShows ? shelf.row.shows : shelf.row.videos
                delegate: shelf.showsShows ? showDelegate : videoDelegate
            }
            Component {
                id: videoDelegate
                VideoTile {
                    required property int index
                    objectName: "homeTile_" + shelf.index + "_" + index
                    width: shelf.tileWidth
                    onClicked: page.controller.openVideo(shelf.index, index)
                    onPeek: {
                        page.peekRow = shelf.index
                        page.peekTile = index
                        peek.title = title
                        peek.open()
                    }
                }
            }
            Component {
                id: showDelegate
                ShowTile {
                    required property int index
                    objectName: "homeShow_" + shelf.index + "_" + index
                    width: shelf.tileWidth
                    onClicked: page.controller.openShow(shelf.index, index)
                }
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
        contentState: page.controller.state
        emptyTitle: Strings.get("Home-Empty-Title")
        onRetry: page.controller.reload()
    }

    PeekPopup {
        id: peek
        objectName: "videoPeek"
        preview: Component {
            Column {
                spacing: Theme.space(1)
                Repeater {
                    model: page.peekRow >= 0 ? page.controller.peekActions(page.peekRow, page.peekTile) : []
                    delegate: OstrelButton {
                        required property string modelData
                        text: modelData
                        onClicked: {
                            peek.close()
                            page.controller.performPeekAction(page.peekRow, page.peekTile, modelData)
                        }
                    }
                }
            }
        }
    }
}
