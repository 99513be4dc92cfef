import QtQuick
import Ostrel.Ui
import Ostrel.Cast

// The bar that stands in for the minimised player while its video plays on a receiver: what
// plays, how far it got, and play/pause. A tap on the bar brings the player back.
Rectangle {
    id: bar
    required property CastMiniController controller

    objectName: "castMiniControls"
    Style.name: "cast_menu"
    color: colour("googlecast_casting_background_color", Theme.color("mineShaft"))
    Accessible.role: Accessible.Button
    Accessible.name: bar.controller.title
    Accessible.onPressAction: bar.controller.didTapBar()

    function colour(key, fallback) {
        const c = Style.style.color(key)
        return c === undefined ? fallback : c
    }

    MouseArea {
        objectName: "castMiniControlsTapArea"
        anchors.fill: parent
        onClicked: bar.controller.didTapBar()
    }

    // How far the receiver got, along the top edge.
    Rectangle {
        objectName: "castMiniProgressTrack"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 2
        color: Theme.color("white20")
        Rectangle {
            objectName: "castMiniProgress"
            height: parent.height
            width: parent.width * bar.controller.progress
            color: Style.style.tintColor.a > 0 ? Style.style.tintColor : Theme.common.tintColor
        }
    }

    Item {
        id: picture
        objectName: "castMiniPicture"
        anchors.left: parent.left
        anchors.leftMargin: Theme.space(2)
        anchors.verticalCenter: parent.verticalCenter
        height: bar.height - Theme.space(2)
        width: height * 16 / 9
        Icon {
            anchors.fill: parent
            visible: bar.controller.live
            name: "LiveThumbnailLarge"
        }
        RemoteImage {
            anchors.fill: parent
            visible: !bar.controller.live
            url: bar.controller.imageUrl
        }
    }

    Column {
        anchors.left: picture.right
        anchors.leftMargin: Theme.space(2)
        anchors.right: playPause.left
        anchors.rightMargin: Theme.space(1)
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.space(0.5)
        OstrelLabel {
            objectName: "castMiniTitle"
            width: parent.width
            text: bar.controller.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            fontKey: "subtitle1_"
            textColor: bar.colour("video_title_color", Theme.color("white"))
        }
        OstrelLabel {
            objectName: "castMiniEpisodeInfo"
            width: parent.width
            visible: text.length > 0
            text: bar.controller.episodeInfo
            textFormat: Text.PlainText
            elide: Text.ElideRight
            fontKey: "caption1_"
            textColor: bar.colour("video_subtitle_color", Theme.color("silver"))
        }
    }

    OstrelButton {
        id: playPause
        objectName: "castMiniPlayPause"
        anchors.right: parent.right
        anchors.rightMargin: Theme.space(1)
        anchors.verticalCenter: parent.verticalCenter
        iconName: (bar.controller.showsPause ? "GoogleCastPauseIcon" : "GoogleCastPlayIcon")
                  + (down ? "Selected" : "")
        colorKey: ""
        Accessible.name: bar.controller.showsPause ? Strings.get("Player-Pause-Button")
                                                   : Strings.get("Player-Play-Button")
        onClicked: bar.controller.togglePlayPause()
    }
}
