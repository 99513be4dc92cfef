import QtQuick
import Ostrel.Ui

// What a peek shows of one video: its picture, title, clip badge and subtitle, description, and
// the actions offered under them.
Column {
    id: card
    // The video's picture, subtitle, clip flag and description, as the page's controller gives them.
    property var video: ({})
    property string title
    property var actions: []
    /// The most height the card may take; its picture gives way first, cropped to a wider frame.
    property real maximumHeight: Infinity
    signal actionChosen(string action)

    spacing: Theme.space(1)
    RemoteImage {
        objectName: "peekImage"
        visible: !!card.video.image && card.video.image.toString().length > 0
        width: parent.width
        height: Math.round(Math.min(width * 9 / 16,
                                    Math.max(width * 9 / 32, card.maximumHeight - details.implicitHeight - card.spacing)))
        url: visible ? card.video.image : ""
        placeholder: "DefaultThumbnail"
        crop: true
    }
    Column {
        id: details
        width: parent.width
        spacing: card.spacing
        OstrelLabel {
            objectName: "peekTitle"
            width: parent.width
            text: card.title
            fontKey: "title3_"
            wrapMode: Text.Wrap
            textColor: Style.style.color("video_tile_text_color") ?? Style.style.textColor
        }
        Row {
            spacing: Theme.space(1)
            Rectangle {
                objectName: "peekClipLabel"
                visible: !!card.video.isClip
                radius: Theme.space(0.5)
                color: "transparent"
                border.width: 1
                border.color: Style.style.color("video_tile_clip_badge_color") ?? Style.style.textColor
                width: peekClip.implicitWidth + Theme.space(1.5)
                height: peekClip.implicitHeight + Theme.space(0.5)
                OstrelLabel {
                    id: peekClip
                    anchors.centerIn: parent
                    text: Strings.get("VideoCell-Badge-Text-Clip")
                    fontKey: "caption2_"
                }
            }
            OstrelLabel {
                objectName: "peekSubtitle"
                text: card.video.subtitle ?? ""
                fontKey: "body2_"
                textColor: Style.style.color("video_tile_text_color") ?? Style.style.textColor
            }
        }
        OstrelLabel {
            objectName: "peekDescription"
            width: parent.width
            visible: text.length > 0
            text: card.video.description ?? ""
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            fontKey: "body2_"
            textColor: Style.style.color("video_tile_description_text_color") ?? Style.style.textColor
        }
        Repeater {
            model: card.actions
            delegate: OstrelButton {
                required property string modelData
                required property int index
                objectName: "peekAction_" + index
                text: modelData
                onClicked: card.actionChosen(modelData)
            }
        }
    }
}
