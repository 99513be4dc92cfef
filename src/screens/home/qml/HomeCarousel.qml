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

    /// The page's limit, so that a wide window still shows the first shelf.
    property real maximumHeight: Number.MAX_VALUE

    // Upright on a phone the texts follow the artwork. In a wide window the carousel is at most
    // `maximumHeight` tall: the artwork keeps its 16:9 frame at the left with the texts beside
    // it, or, where that leaves too little room, fills the width with the texts over its
    // lower right.
    readonly property bool wide: Style.tablet || Style.landscape
    readonly property real artHeight: wide ? Math.min(Math.round(width * (Style.tablet ? 0.7 : 1) * 9 / 16),
                                                      maximumHeight)
                                           : Math.round(width * 9 / 16)
    readonly property bool textBeside: wide && width - artHeight * 16 / 9 >= Theme.space(28)
    implicitHeight: wide ? artHeight : artHeight + Theme.space(24)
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

            // Title art near the artwork's left edge is never cut.
            RemoteImage {
                id: art
                anchors.top: parent.top
                anchors.left: parent.left
                width: carousel.textBeside ? Math.round(carousel.artHeight * 16 / 9) : parent.width
                height: carousel.textBeside ? carousel.artHeight : Math.round(width * 9 / 16)
                url: Style.tablet ? slide.imageUrl : slide.compactImageUrl
                placeholder: "DefaultThumbnail"
                crop: true
            }
            GradientView {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: carousel.wide ? parent.height : parent.height - art.height / 2
                visible: !carousel.textBeside
                gradient: Style.style.gradient("carousel_gradient")
            }
            Column {
                x: carousel.textBeside ? art.width + Theme.space(2)
                   : carousel.wide ? parent.width - width - Theme.space(4) : Theme.space(2)
                y: carousel.textBeside ? Math.max(0, (parent.height - height) / 2)
                   : carousel.wide ? parent.height - height - Theme.space(4) : art.height - Theme.space(1)
                width: carousel.textBeside ? parent.width - art.width - Theme.space(4)
                       : carousel.wide ? Math.min(parent.width * 0.42, Theme.space(56)) : parent.width - Theme.space(4)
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
                    visible: text.length > 0 && text !== slide.headline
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
