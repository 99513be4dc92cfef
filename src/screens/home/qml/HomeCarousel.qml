import QtQuick
import Ostrel.Ui
import Ostrel.Home

// The slide carousel: moves on by itself every five seconds while nobody touches it, and from
// the last slide back to the first.
Item {
    id: carousel
    objectName: "homeCarousel"

    required property HomeSlideListModel slides
    signal slideChosen(int index)

    implicitHeight: Style.tablet ? Math.round(width * 9 / 16 * 0.8) : Math.round(width * 9 / 16) + Theme.space(12)
    visible: slides.count > 0

    ListView {
        id: path
        anchors.fill: parent
        model: carousel.slides
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 400
        keyNavigationWraps: true
        boundsBehavior: Flickable.StopAtBounds
        delegate: Item {
            id: slide
            required property int index
            required property string headline
            required property string showName
            required property string tuneIn
            required property string slideDescription
            required property string ctaTitle
            required property url imageUrl
            required property url compactImageUrl
            required property string videoTitle
            width: path.width
            height: path.height

            // The artwork keeps its 16:9 frame, so title art near its edges is never cut; on a
            // phone the texts sit below it, over the gradient's end.
            RemoteImage {
                id: art
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                width: Style.tablet ? Math.max(parent.width, parent.height * 16 / 9) : parent.width
                height: Math.round(width * 9 / 16)
                url: Style.tablet ? slide.imageUrl : slide.compactImageUrl
                placeholder: "DefaultThumbnail"
                crop: true
            }
            GradientView {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Style.tablet ? parent.height : parent.height - art.height / 2
                gradient: Style.style.gradient("carousel_gradient")
            }
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: Theme.space(2)
                anchors.bottomMargin: Theme.space(4)
                spacing: Theme.space(1)
                OstrelLabel {
                    width: parent.width
                    text: slide.showName
                    visible: text.length > 0
                    fontKey: "caption1_"
                    textColor: Style.style.color("carousel_caption_color") ?? Style.style.textColor
                    elide: Text.ElideRight
                }
                OstrelLabel {
                    width: parent.width
                    text: slide.headline
                    fontKey: "title1_"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    textColor: Style.style.color("carousel_title_subtitle_color") ?? Style.style.textColor
                }
                OstrelLabel {
                    width: parent.width
                    text: slide.videoTitle
                    visible: text.length > 0 && text !== slide.headline
                    textFormat: Text.PlainText
                    fontKey: "subtitle1_"
                    elide: Text.ElideRight
                    textColor: Style.style.color("carousel_title_subtitle_color") ?? Style.style.textColor
                }
                OstrelLabel {
                    width: parent.width
                    text: slide.tuneIn
                    visible: text.length > 0
                    fontKey: "subtitle1_"
                    textColor: Style.style.tintColor
                    elide: Text.ElideRight
                }
                OstrelButton {
                    objectName: "carouselButton_" + slide.index
                    visible: slide.ctaTitle.length > 0
                    text: slide.ctaTitle
                    colorKey: "alert_primary_button"
                    onClicked: carousel.slideChosen(slide.index)
                }
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.space(1)
        spacing: Theme.space(1)
        visible: carousel.slides.count > 1
        Repeater {
            model: carousel.slides.count
            delegate: Rectangle {
                required property int index
                width: Theme.space(1)
                height: width
                radius: width / 2
                color: index === path.currentIndex ? Style.style.tintColor : Theme.color("white20")
            }
        }
    }

    Timer {
        interval: 5000
        repeat: true
        running: carousel.visible && carousel.slides.count > 1 && !path.moving && !path.dragging
        onTriggered: path.incrementCurrentIndex()
    }
}
