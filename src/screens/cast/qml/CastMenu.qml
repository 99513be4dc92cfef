import QtQuick
import Ostrel.Ui
import Ostrel.Cast

// The cast menu over the whole window: the receivers to choose from, or what the receiver of the
// open session plays, its volume and Stop Casting.
Rectangle {
    id: menu
    required property CastMenuController controller
    property int modalId

    Style.name: "cast_menu"
    color: Style.style.color("googlecast_overlay_color") ?? Theme.color("codGray")
    Accessible.role: Accessible.Dialog
    Accessible.name: menu.controller.title

    function colour(key, fallback) {
        const c = Style.style.color(key)
        return c === undefined ? fallback : c
    }

    Connections {
        target: menu.controller
        function onCloseRequested() { Modals.dismiss(menu.modalId) }
    }

    // A tap beside the card closes the menu; one on the card itself, between its controls, does not.
    MouseArea {
        anchors.fill: parent
        onClicked: menu.controller.close()
    }
    MouseArea {
        anchors.fill: card
    }

    Column {
        id: card
        objectName: "castMenuCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(4), 480)

        // Header: the title and the close button.
        Rectangle {
            width: parent.width
            height: Theme.space(7)
            color: menu.colour("googlecast_list_header_color", Theme.color("mineShaft"))
            OstrelLabel {
                objectName: "castMenuTitle"
                anchors.left: parent.left
                anchors.leftMargin: Theme.space(2)
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: menu.controller.title
                fontKey: "title2_"
            }
            OstrelButton {
                id: closeButton
                objectName: "castMenuClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: (Style.sizeClass === 2 ? "CloseIconLarge" : "CloseIconSmall") + (down ? "Selected" : "")
                colorKey: ""
                Accessible.name: Strings.get("Googlecast-Menu-Close-Button")
                onClicked: menu.controller.close()
            }
        }

        // The receivers, in the order they were found.
        ListView {
            id: list
            objectName: "GoogleCastDeviceList"
            visible: menu.controller.screen === CastMenuController.Menu
            width: parent.width
            // As many rows as the window leaves room for beside the header; the rest scroll.
            height: Math.min(count * menu.controller.rowHeight,
                             Math.max(menu.controller.rowHeight, menu.height - Theme.space(11)))
            interactive: !menu.controller.devices.empty && contentHeight > height
            clip: true
            model: menu.controller.devices
            delegate: CastDeviceRow {
                width: list.width
                height: menu.controller.rowHeight
                onChosen: (row) => menu.controller.select(row)
            }
            Rectangle {
                anchors.fill: parent
                z: -1
                color: menu.colour("googlecast_list_background_color", Theme.color("codGray"))
            }
        }

        // A session, nothing cast yet.
        Rectangle {
            objectName: "castMenuConnected"
            visible: menu.controller.screen === CastMenuController.Connected
            width: parent.width
            height: connectedColumn.implicitHeight + Theme.space(4)
            color: menu.colour("googlecast_connected_background_color", Theme.color("codGray"))
            Column {
                id: connectedColumn
                anchors.centerIn: parent
                width: parent.width - Theme.space(4)
                spacing: Theme.space(2)
                OstrelLabel {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Strings.get("Googlecast-No-Media-Selected-Label-Text")
                    textColor: menu.colour("googlecast_body_color", Theme.color("white"))
                }
                CastVolumeRow { width: parent.width; model: menu.controller.volume }
            }
        }

        // What the receiver plays.
        Rectangle {
            objectName: "castMenuCasting"
            visible: menu.controller.screen === CastMenuController.Casting
            width: parent.width
            height: castingColumn.implicitHeight + Theme.space(4)
            color: menu.colour("googlecast_casting_background_color", Theme.color("mineShaft"))
            Column {
                id: castingColumn
                anchors.centerIn: parent
                width: parent.width - Theme.space(4)
                spacing: Theme.space(2)
                // On an upright phone the picture stands over the texts, beside them elsewhere.
                Item {
                    id: castingVideo
                    readonly property bool vertical: Style.sizeClass === 1
                    width: parent.width
                    height: vertical ? picture.height + (picture.visible ? Theme.space(2) : 0)
                                       + Math.max(texts.implicitHeight, playPause.height)
                                     : Math.max(picture.height, texts.implicitHeight)
                    Item {
                        id: picture
                        objectName: "castMenuVideoImage"
                        visible: menu.controller.hasPicture
                        width: !visible ? 0 : castingVideo.vertical ? parent.width : Theme.space(14)
                        height: visible ? width * 9 / 16 : 0
                        Icon {
                            anchors.fill: parent
                            visible: menu.controller.live
                            name: "LiveThumbnailLarge"
                        }
                        RemoteImage {
                            anchors.fill: parent
                            visible: !menu.controller.live
                            url: menu.controller.videoImage
                        }
                    }
                    Column {
                        id: texts
                        anchors.left: castingVideo.vertical ? parent.left : picture.right
                        anchors.leftMargin: picture.visible && !castingVideo.vertical ? Theme.space(2) : 0
                        anchors.right: playPause.left
                        anchors.top: castingVideo.vertical ? picture.bottom : undefined
                        anchors.topMargin: picture.visible ? Theme.space(2) : 0
                        anchors.verticalCenter: castingVideo.vertical ? undefined : parent.verticalCenter
                        spacing: Theme.space(0.5)
                        OstrelLabel {
                            objectName: "castMenuVideoTitle"
                            width: parent.width
                            text: menu.controller.videoTitle
                            fontKey: "subtitle1_"
                            textColor: menu.colour("video_title_color", Theme.color("white"))
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                        }
                        OstrelLabel {
                            width: parent.width
                            visible: text.length > 0
                            text: menu.controller.videoEpisodeInfo
                            textColor: menu.colour("video_subtitle_color", Theme.color("silver"))
                        }
                    }
                    OstrelButton {
                        id: playPause
                        objectName: "castMenuPlayPause"
                        anchors.right: parent.right
                        anchors.verticalCenter: castingVideo.vertical ? texts.verticalCenter : parent.verticalCenter
                        iconName: (menu.controller.showsPause ? "GoogleCastPauseIcon" : "GoogleCastPlayIcon") + (down ? "Selected" : "")
                        colorKey: ""
                        Accessible.name: menu.controller.showsPause ? Strings.get("Player-Pause-Button")
                                                                    : Strings.get("Player-Play-Button")
                        onClicked: menu.controller.togglePlayPause()
                    }
                    MouseArea {
                        anchors.left: parent.left
                        anchors.right: playPause.left
                        height: parent.height
                        onClicked: menu.controller.showPlayer()
                    }
                }
                CastVolumeRow { width: parent.width; model: menu.controller.volume }
            }
        }

        // Stop Casting.
        Rectangle {
            visible: menu.controller.screen !== CastMenuController.Menu
            width: parent.width
            height: Theme.space(7)
            color: menu.controller.screen === CastMenuController.Casting
                   ? menu.colour("googlecast_casting_background_color", Theme.color("mineShaft"))
                   : menu.colour("googlecast_list_footer_color", Theme.color("mineShaft"))
            OstrelButton {
                id: stop
                objectName: "castMenuStopCasting"
                anchors.centerIn: parent
                text: Strings.get("Googlecast-StopCasting-Button-Title")
                colorKey: ""
                sizeToFitTitle: true
                Accessible.name: text
                onClicked: menu.controller.stopCasting()
                // Ending a cast it reads in the casting footer's colour, ending a bare session in
                // the brand's tint; pressed, in the highlight the brand may give.
                readonly property color restColor: menu.controller.screen === CastMenuController.Casting
                                                   ? menu.colour("googlecast_casting_stop_color", Theme.color("white"))
                                                   : Style.style.tintColor
                contentItem: OstrelLabel {
                    text: stop.text
                    fontKey: stop.fontKey
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    textColor: stop.down ? menu.colour("googlecast_casting_highlighted_stop_color", stop.restColor)
                                         : stop.restColor
                }
            }
        }
    }
}
