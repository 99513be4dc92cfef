import QtQuick
import Ostrel.Ui

// The one tile that shows a video anywhere: artwork with its badges, sign-in marks and watch
// progress, then the title lines. The row's model decides every value; the tile only draws.
OstrelCell {
    id: tile

    required property string title
    required property string subtitle
    required property string optionalSubtitle
    required property bool showsOptionalSubtitle
    required property url imageUrl
    required property string badge
    required property string clipBadge
    required property bool signInLabel
    required property bool signInFlag
    required property real progress
    required property bool watched
    required property string accessibleName
    /// The continue-watching row's edit mode, with its remove button.
    property bool editMode: false
    property bool animateEdit: false
    /// The remove button's own fade, for a row that animates a tile's going.
    property real removeButtonOpacity: 1
    property bool hidesBottomContent: false
    /// A tablet's tile has room for a clip's own title, on a second line as an episode's name
    /// has; a phone's shelves keep their height and cut it short on one.
    readonly property int titleLines: Style.tablet ? 2 : 1
    /// The brand's screen style may write the title in capitals; the smart tile writes its own.
    property bool uppercaseTitle: Style.style.requiredFlag("video_title_is_uppercase")
    signal removeTapped()

    text: accessibleName
    padding: 0
    implicitWidth: Theme.space(30)
    implicitHeight: column.implicitHeight
    // The title and date begin at the tile's edge, lined up with the shelf's title: the ring
    // frames the picture alone, inside it, so that the shelf's clip never cuts it either.
    focusRingFrame: Qt.rect(column.x + art.x, column.y + art.y, art.width, art.height)
    focusRingRadius: 0

    onImageUrlChanged: artwork.cancel()
    onEditModeChanged: {
        if (animateEdit) {
            editOverlay.visible = true
            editOverlay.opacity = editMode ? 0 : 1
            editFade.to = editMode ? 1 : 0
            editFade.restart()
        } else {
            // Entered without an animation, the overlay is fully opaque again.
            editFade.stop()
            editOverlay.opacity = 1
            editOverlay.visible = editMode
        }
    }

    contentItem: Column {
        id: column
        spacing: Theme.space(1)

        Item {
            id: art
            width: parent.width
            height: Math.round(width * 9 / 16)
            clip: true

            RemoteImage {
                id: artwork
                anchors.fill: parent
                url: tile.imageUrl
                placeholder: "DefaultThumbnail"
            }
            GradientView {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.height / 2
                visible: !tile.hidesBottomContent
                gradient: Style.style.gradient("video_tile_gradient")
            }
            Row {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: Theme.space(1)
                spacing: Theme.space(1)
                Rectangle {
                    objectName: "thumbnailTextView"
                    visible: tile.badge.length > 0
                    radius: Theme.space(0.5)
                    color: Theme.color("white")
                    width: badgeText.implicitWidth + Theme.space(1.5)
                    height: badgeText.implicitHeight + Theme.space(0.5)
                    OstrelLabel {
                        id: badgeText
                        anchors.centerIn: parent
                        text: tile.badge
                        fontKey: "caption2_"
                        textColor: Theme.color("black")
                    }
                }
                Rectangle {
                    objectName: "clipLabel"
                    visible: tile.clipBadge.length > 0
                    radius: Theme.space(0.5)
                    color: "transparent"
                    border.width: 1
                    border.color: Style.style.color("video_tile_clip_badge_color") ?? Style.style.textColor
                    width: clipText.implicitWidth + Theme.space(1.5)
                    height: clipText.implicitHeight + Theme.space(0.5)
                    OstrelLabel {
                        id: clipText
                        anchors.centerIn: parent
                        text: tile.clipBadge
                        fontKey: "caption2_"
                        textColor: Style.style.color("video_tile_text_color") ?? Style.style.textColor
                    }
                }
            }
            Rectangle {
                objectName: "signInFlagInsetLabel"
                visible: tile.signInLabel
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Theme.space(1)
                radius: 2
                color: Style.style.tintColor
                width: signInText.implicitWidth + 10
                height: signInText.implicitHeight + 10
                OstrelLabel {
                    id: signInText
                    anchors.centerIn: parent
                    text: Strings.get("VideoTile-SignIn-Label-Title")
                    fontKey: "caption2_"
                    textColor: Theme.color("darkAzureBlue") // on the accent
                }
            }
            Icon {
                objectName: "signInFlag"
                visible: tile.signInFlag
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Theme.space(1)
                width: Theme.space(3)
                height: width
                name: "SignedOutIconSmall"
                description: Strings.get("VideoTile-SignIn-Label-Title")
            }
            Rectangle {
                objectName: "watchedOverlayView"
                anchors.fill: parent
                visible: tile.watched
                color: Theme.color("black60")
                OstrelLabel {
                    anchors.centerIn: parent
                    text: Strings.get("VideoCell-Watched")
                    fontKey: "caption1_"
                    textColor: Theme.color("white")
                }
            }
            Rectangle {
                objectName: "progressBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 4
                visible: tile.progress >= 0 && !tile.watched
                color: Style.style.progressTrackColor
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, tile.progress))
                    height: parent.height
                    color: Style.style.progressBarColor
                }
            }
            Rectangle {
                id: editOverlay
                objectName: "removeEpisodeOverlay"
                anchors.fill: parent
                visible: false
                color: Theme.color("black60")
                // Made while it shows: only continue watching's tiles are ever edited.
                Loader {
                    anchors.centerIn: parent
                    active: editOverlay.visible
                    sourceComponent: OstrelButton {
                        objectName: "removeEpisodeButton"
                        opacity: tile.removeButtonOpacity
                        iconName: "DeleteIcon"
                        text: Strings.get("VideoCell-Remove")
                        onClicked: tile.removeTapped()
                    }
                }
                NumberAnimation on opacity {
                    id: editFade
                    running: false
                    duration: 500
                    onFinished: editOverlay.visible = tile.editMode
                }
            }
        }
        OstrelLabel {
            objectName: "titleLabel"
            width: parent.width
            visible: !tile.hidesBottomContent
            text: tile.uppercaseTitle ? tile.title.toUpperCase() : tile.title
            elide: Text.ElideRight
            maximumLineCount: tile.titleLines
            wrapMode: Text.Wrap
            fontKey: "subtitle1_"
            textColor: Style.style.color("video_title_color") ?? Style.style.textColor
        }
        OstrelLabel {
            width: parent.width
            visible: !tile.hidesBottomContent && text.length > 0
            text: tile.subtitle
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            fontKey: "caption1_"
            textColor: Style.style.color("video_subtitle_color") ?? Style.style.textColor
        }
        OstrelLabel {
            width: parent.width
            visible: tile.showsOptionalSubtitle && text.length > 0
            text: tile.optionalSubtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            fontKey: "caption1_"
            textColor: Style.style.color("video_optional_subtitle_color") ?? Style.style.textColor
        }
    }
}
