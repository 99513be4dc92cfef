import QtQuick
import Ostrel.Ui

// The base of artwork tiles: a 16:9 picture with a gradient, a title and a subtitle.
OstrelCell {
    id: control

    property url imageUrl
    property string placeholder: "DefaultThumbnail"
    property string title
    property string subtitle
    /// A short label on the artwork ("CLIP", "NEW"); empty hides it.
    property string badge
    /// How long the picture takes to fade in over the placeholder.
    property alias fadeDuration: artwork.fadeDuration

    text: title
    padding: 0
    implicitWidth: Theme.space(30)

    contentItem: Column {
        spacing: Theme.space(1)

        Item {
            width: parent.width
            height: Math.round(width * 9 / 16)

            RemoteImage {
                id: artwork
                anchors.fill: parent
                url: control.imageUrl
                placeholder: control.placeholder
                layer.enabled: false
            }
            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: Theme.space(1)
                visible: control.badge.length > 0
                radius: Theme.space(0.5)
                color: Style.style.color("video_tile_clip_badge_color") ?? Style.style.tintColor
                width: badgeLabel.implicitWidth + Theme.space(1.5)
                height: badgeLabel.implicitHeight + Theme.space(0.5)
                OstrelLabel {
                    id: badgeLabel
                    anchors.centerIn: parent
                    text: control.badge
                    fontKey: "caption2_"
                    textColor: Style.style.backgroundColor
                }
            }
        }
        OstrelLabel {
            width: parent.width
            text: control.title
            fontKey: "subtitle1_"
            textColor: Style.style.color("video_tile_text_color") ?? Style.style.textColor
        }
        OstrelLabel {
            width: parent.width
            text: control.subtitle
            visible: text.length > 0
            fontKey: "caption1_"
            textColor: Style.style.color("video_tile_description_text_color") ?? Style.style.textColor
        }
    }

    function cancelImage() { artwork.cancel() }
}
