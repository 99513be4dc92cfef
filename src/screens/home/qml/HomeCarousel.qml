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
    readonly property real textWidth: textBeside ? width - Math.round(artHeight * 16 / 9) - Theme.space(4)
                                      : wide ? Math.min(width * 0.42, Theme.space(56)) : width - Theme.space(4)
    readonly property real dotsHeight: slides.count > 1 ? Theme.space(3) : 0
    // Upright on a phone the texts and the page dots sit below the artwork, in room for the
    // tallest slide's texts, so that the carousel keeps its height while it turns.
    implicitHeight: wide ? artHeight : artHeight - Theme.space(1) + tallestTexts + Theme.space(1) + dotsHeight
    visible: slides.count > 0

    property real tallestTexts: 0
    function measureTexts() {
        let tallest = 0;
        for (let i = 0; i < measured.count; ++i) {
            const texts = measured.itemAt(i);
            if (texts)
                tallest = Math.max(tallest, texts.implicitHeight);
        }
        tallestTexts = tallest;
    }

    component SlideTexts: Column {
        property int slideIndex: -1
        property string headline
        property string showName
        property string tuneIn
        property string ctaTitle
        property string videoTitle
        objectName: slideIndex >= 0 ? "carouselTexts_" + slideIndex : ""
        spacing: Theme.space(1)
        OstrelLabel {
            width: parent.width
            text: parent.showName
            visible: text.length > 0
            fontKey: "caption1_"
            textColor: Style.style.color("carousel_caption_color") ?? Style.style.textColor
            elide: Text.ElideRight
        }
        OstrelLabel {
            objectName: parent.slideIndex >= 0 ? "carouselHeadline_" + parent.slideIndex : ""
            width: parent.width
            text: parent.headline
            fontKey: "title1_"
            wrapMode: Text.Wrap
            maximumLineCount: carousel.wide ? 4 : 3
            elide: Text.ElideRight
            textColor: Style.style.color("carousel_title_subtitle_color") ?? Style.style.textColor
        }
        OstrelLabel {
            width: parent.width
            text: parent.videoTitle
            visible: text.length > 0 && text !== parent.headline
            textFormat: Text.PlainText
            fontKey: "subtitle1_"
            elide: Text.ElideRight
            textColor: Style.style.color("carousel_title_subtitle_color") ?? Style.style.textColor
        }
        OstrelLabel {
            width: parent.width
            text: parent.tuneIn
            visible: text.length > 0 && text !== parent.headline
            fontKey: "subtitle1_"
            textColor: Style.style.tintColor
            elide: Text.ElideRight
        }
        OstrelButton {
            objectName: parent.slideIndex >= 0 ? "carouselButton_" + parent.slideIndex : ""
            visible: parent.ctaTitle.length > 0
            text: parent.ctaTitle
            colorKey: "alert_primary_button"
            onClicked: carousel.slideChosen(parent.slideIndex)
        }
    }

    // Unseen copies of every slide's texts, to find the tallest.
    Repeater {
        id: measured
        model: carousel.wide ? null : carousel.slides
        delegate: Item {
            id: copy
            required property string headline
            required property string showName
            required property string tuneIn
            required property string ctaTitle
            required property string videoTitle
            // Hidden items lay out nothing, so the copies are only see-through.
            opacity: 0
            enabled: false
            width: carousel.textWidth
            implicitHeight: texts.implicitHeight
            onImplicitHeightChanged: carousel.measureTexts()
            Component.onDestruction: Qt.callLater(carousel.measureTexts)
            SlideTexts {
                id: texts
                width: parent.width
                headline: copy.headline
                showName: copy.showName
                tuneIn: copy.tuneIn
                ctaTitle: copy.ctaTitle
                videoTitle: copy.videoTitle
            }
        }
    }

    ListView {
        id: path
        objectName: "carouselSlides"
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
            SlideTexts {
                x: carousel.textBeside ? art.width + Theme.space(2)
                   : carousel.wide ? parent.width - width - Theme.space(4) : Theme.space(2)
                y: carousel.textBeside ? Math.max(0, (parent.height - height) / 2)
                   : carousel.wide ? Math.max(Theme.space(2), parent.height - height - Theme.space(4))
                                   : art.height - Theme.space(1)
                width: carousel.textWidth
                slideIndex: slide.index
                headline: slide.headline
                showName: slide.showName
                tuneIn: slide.tuneIn
                ctaTitle: slide.ctaTitle
                videoTitle: slide.videoTitle
            }
        }
    }

    Row {
        objectName: "carouselDots"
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
