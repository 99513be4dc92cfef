import QtQuick
import Ostrel.Ui
import Ostrel.Home

// The slide carousel: full-bleed artwork with the slide's texts over its lower part. It moves on
// by itself every five seconds while nobody touches it and the page has not covered it, and
// turns from the last slide to the first as to any other.
Item {
    id: carousel
    objectName: "homeCarousel"

    required property HomeSlideListModel slides
    signal slideChosen(int index)

    /// How far the page's rows have scrolled over the carousel; negative while pulled down.
    property real overlap: 0
    /// How far the first row reaches into the carousel when the page rests at its top.
    property real topOffset: 0
    /// Which page shows the carousel; it chooses the call-to-action line's font.
    property int layout: CarouselGeometry.Home

    readonly property bool compact: Style.compactWidth
    // Upright on a phone the carousel is square: the artwork keeps its whole frame along the top
    // and the texts stand below it. Elsewhere the artwork fills the carousel and the texts stand
    // at its right, clear of the title art that slides carry at their left.
    readonly property bool square: Style.sizeClass === 1
    // Beside the texts the artwork keeps its whole frame above the rows that reach into the
    // carousel, so that title art low in the frame is never cut: it narrows, at the left, where
    // the part above the rows is lower than the frame.
    readonly property real artWidth: square ? width : Math.min(width, Math.round((height - topOffset) * 16 / 9))
    readonly property real artHeight: Math.round(artWidth * 9 / 16)
    readonly property bool artNarrowed: artWidth < width
    // The dots stand below the texts, a grid step clear of the button.
    readonly property real dotsHeight: slides.count > 1 ? Theme.space(2) : 0
    // Below the artwork of a square carousel, and on a phone on its side, the lines stand closer.
    readonly property bool tight: square || (Style.landscape && !Style.tablet)
    readonly property real lineSpacing: tight ? Theme.space(0.5) : Theme.space(1)
    // The texts and the dots stay above the rows that reach into the carousel.
    readonly property real restingBottom: height - topOffset - Theme.space(2)
    readonly property real textsBottom: restingBottom - dotsHeight
    // The room a square carousel leaves its texts below the artwork, so that none lies over the
    // slide's title art: they may reach a grid step into the artwork's darkened lower edge, which
    // title art keeps clear of. Elsewhere the texts stand beside the title art.
    readonly property real textsRoom: square ? textsBottom - artHeight + Theme.space(1) : Infinity
    // Beside the artwork, the texts keep the rows' gutter clear of the title art, which slides
    // keep within the left two thirds of their artwork, and the same gutter to the right edge.
    readonly property real titleArtEnd: Math.round(artWidth * 2 / 3)
    readonly property real textWidth: square ? width - Theme.space(4)
                                      : Math.min(width - titleArtEnd - Theme.space(4), Theme.space(60))
    readonly property real textX: square ? Theme.space(2) : width - textWidth - Theme.space(2)
    // Where a slide's texts rise and fade as the rows come up.
    readonly property real clearance: height - topOffset - textsBottom
    readonly property real lift: CarouselGeometry.textLift(overlap, height, clearance)
    readonly property real detailsOpacity: CarouselGeometry.detailsOpacity(overlap, height, clearance)
    readonly property real buttonOpacity: CarouselGeometry.buttonOpacity(overlap, height, clearance)

    visible: slides.count > 0

    component SlideTexts: Column {
        id: block
        property int slideIndex: -1
        property string headline
        property string showName
        property string tuneIn
        property string ctaTitle
        property string videoTitle
        objectName: slideIndex >= 0 ? "carouselTexts_" + slideIndex : ""
        spacing: carousel.lineSpacing
        // Where room is short the headline keeps a line at least and the button stays; the show's
        // name above it comes before the headline's further lines, and in a window narrower than a
        // phone's before the headline's full size; then the tune-in and the episode's title follow
        // while they fit.
        readonly property real buttonRoom: ctaTitle.length > 0 ? cta.implicitHeight + spacing : 0
        readonly property real headlineLine: headlineLabel.themeLineHeight > 0 ? headlineLabel.themeLineHeight
                                                                              : headlineMetrics.height
        readonly property bool wantsShowName: showName.length > 0
        readonly property real showNameRoom: wantsShowName ? showNameLabel.implicitHeight + spacing : 0
        // The largest of the headline's sizes whose line fits beside the show's name and the button.
        readonly property string headlineFontKey: {
            const room = carousel.textsRoom - buttonRoom - showNameRoom
            for (const size of [fullHeadline, smallerHeadline])
                if (lineOf(size) <= room)
                    return size.key
            return smallestHeadline.key
        }
        function lineOf(size) {
            const line = Theme.lineHeight(size.key, Style.sizeClass)
            return line > 0 ? line : size.height
        }
        readonly property int headlineLines: Math.max(1, Math.min(
            carousel.square || (Style.landscape && !Style.tablet) ? 2 : 3,
            Math.floor((carousel.textsRoom - buttonRoom - showNameRoom) / headlineLine)))
        readonly property real roomAfterHeadline: carousel.textsRoom - buttonRoom - headlineLabel.implicitHeight
        readonly property bool keepsShowName: wantsShowName && roomAfterHeadline >= showNameRoom
        readonly property real roomAfterShowName: roomAfterHeadline
                                                  - (keepsShowName ? showNameLabel.implicitHeight + spacing : 0)
        readonly property bool wantsTuneIn: tuneIn.length > 0 && tuneIn !== headline
                                            && !(carousel.layout === CarouselGeometry.ShowDetails
                                                 && Style.style.requiredFlag("hides_show_air_date"))
        readonly property bool keepsTuneIn: wantsTuneIn && roomAfterShowName >= tuneInLabel.implicitHeight + spacing
        readonly property real roomAfterTuneIn: roomAfterShowName
                                                - (keepsTuneIn ? tuneInLabel.implicitHeight + spacing : 0)
        readonly property bool keepsVideoTitle: videoTitle.length > 0 && videoTitle !== headline
                                                && roomAfterTuneIn >= videoTitleLabel.implicitHeight + spacing
        FontMetrics {
            id: headlineMetrics
            font: headlineLabel.font
        }
        FontMetrics {
            id: fullHeadline
            readonly property string key: "title1_"
            font: Theme.font(key, Style.sizeClass)
        }
        FontMetrics {
            id: smallerHeadline
            readonly property string key: "title2_"
            font: Theme.font(key, Style.sizeClass)
        }
        FontMetrics {
            id: smallestHeadline
            readonly property string key: "title7_"
            font: Theme.font(key, Style.sizeClass)
        }
        // Once the rows reach the texts they fade rather than show through the rows.
        opacity: carousel.detailsOpacity
        OstrelLabel {
            id: showNameLabel
            objectName: block.slideIndex >= 0 ? "carouselShowName_" + block.slideIndex : ""
            width: parent.width
            text: block.showName
            visible: block.keepsShowName
            fontKey: "caption1_"
            textColor: Style.style.color("carousel_title_subtitle_color") ?? Style.style.textColor
            elide: Text.ElideRight
        }
        OstrelLabel {
            id: headlineLabel
            objectName: block.slideIndex >= 0 ? "carouselHeadline_" + block.slideIndex : ""
            width: parent.width
            text: block.headline
            fontKey: block.headlineFontKey
            wrapMode: Text.Wrap
            maximumLineCount: block.headlineLines
            elide: Text.ElideRight
            textColor: Style.style.color("carousel_title_subtitle_color") ?? Style.style.textColor
        }
        // Out of the block when it keeps neither line: an emptied column may keep the height it had.
        Column {
            width: parent.width
            spacing: carousel.lineSpacing
            visible: block.keepsVideoTitle || block.keepsTuneIn
            OstrelLabel {
                id: videoTitleLabel
                width: parent.width
                text: block.videoTitle
                visible: block.keepsVideoTitle
                textFormat: Text.PlainText
                fontKey: "subtitle1_"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textColor: Style.style.color("carousel_title_subtitle_color") ?? Style.style.textColor
            }
            // The call-to-action line: the slide's tune-in. A show page's style may leave it out.
            OstrelLabel {
                id: tuneInLabel
                objectName: block.slideIndex >= 0 ? "carouselCallToAction_" + block.slideIndex : ""
                width: parent.width
                text: block.tuneIn
                visible: block.keepsTuneIn
                fontKey: CarouselGeometry.callToActionFontKey(carousel.layout)
                textColor: Style.style.color("carousel_caption_color") ?? Style.style.tintColor
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        OstrelButton {
            id: cta
            objectName: block.slideIndex >= 0 ? "carouselButton_" + block.slideIndex : ""
            visible: block.ctaTitle.length > 0
            enabled: block.opacity > 0
            text: block.ctaTitle
            colorKey: "alert_primary_button"
            onClicked: carousel.slideChosen(block.slideIndex)
        }
    }

    // Each copy of the list stands beside the next, so the slides turn round without a jump. Only
    // the slide in view and one either side of it are made: the others, their artwork and their
    // texts, are made as they come up beside it.
    PathView {
        id: path
        objectName: "carouselSlides"
        // Pulled down, the page shows more of the growing artwork above its rows.
        width: parent.width
        height: parent.height + Math.max(-carousel.overlap, 0)
        model: carousel.slides
        clip: true
        interactive: count > 1
        snapMode: PathView.SnapOneItem
        highlightRangeMode: PathView.StrictlyEnforceRange
        highlightMoveDuration: 690
        readonly property int shown: Math.min(count, 3)
        pathItemCount: shown
        readonly property int lead: Math.floor(shown / 2)
        preferredHighlightBegin: shown > 0 ? lead / shown : 0
        preferredHighlightEnd: preferredHighlightBegin
        path: Path {
            startX: path.width / 2 - path.lead * path.width
            startY: path.height / 2
            PathLine {
                x: path.width / 2 + (path.shown - path.lead) * path.width
                y: path.height / 2
            }
        }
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
            // A slide beside the one in view is drawn only while it reaches into the view, so that
            // its artwork holds no texture at rest. Less than half a pixel in covers no pixel's
            // centre (a carousel at rest may stand that far off). Pulled down, the growing artwork
            // of each slide may reach past its own edges, and every slide is drawn.
            visible: carousel.overlap < 0 || (x < path.width - 0.5 && x + width > 0.5)

            // The artwork fades as the rows come up over it and grows, top edge in place, when
            // the page is pulled down.
            RemoteImage {
                id: art
                objectName: "carouselArt_" + slide.index
                width: carousel.artWidth
                height: carousel.artHeight
                opacity: CarouselGeometry.artworkOpacity(carousel.overlap, carousel.height)
                readonly property real stretch: CarouselGeometry.artworkScale(carousel.overlap, carousel.height)
                transform: Scale { origin.x: art.width / 2; origin.y: 0; xScale: art.stretch; yScale: art.stretch }
                url: carousel.compact ? slide.compactImageUrl : slide.imageUrl
                placeholder: carousel.compact ? "DefaultThumbnailCompact" : "DefaultThumbnail"
                crop: true
            }
            // A narrowed artwork's right edge fades into the background beside it.
            GradientView {
                visible: carousel.artNarrowed
                x: carousel.artWidth - width
                width: Math.min(Theme.space(12), carousel.artWidth / 3)
                height: carousel.artHeight
                startPoint: Qt.point(0, 0.5)
                endPoint: Qt.point(1, 0.5)
                opacity: art.opacity
                gradient: Style.style.gradient("carousel_gradient")
            }
            // Dark from halfway down the part above the rows, and from above the texts, and
            // wholly dark where the rows begin, so that the first row's title never stands on
            // the artwork's own lettering.
            GradientView {
                readonly property real fromY: Math.min(carousel.artHeight / 2, (carousel.height - carousel.topOffset) / 2,
                                                       texts.y - Theme.space(6))
                y: fromY
                width: parent.width
                height: Math.max(carousel.height - fromY, 0)
                endPoint: Qt.point(0.5, height > 0 ? Math.min(1, (carousel.height - carousel.topOffset - fromY) / height) : 1)
                opacity: art.opacity
                gradient: Style.style.gradient("carousel_gradient")
            }
            SlideTexts {
                id: texts
                x: carousel.textX
                y: carousel.textsBottom - height - carousel.lift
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
        x: carousel.square ? (carousel.width - width) / 2 : carousel.textX
        y: carousel.restingBottom - height - carousel.lift
        opacity: carousel.buttonOpacity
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
        id: advance
        interval: 5000
        repeat: true
        running: carousel.visible && carousel.slides.count > 1 && !path.moving && !path.dragging
                 && CarouselGeometry.advances(carousel.overlap, carousel.height)
        onTriggered: path.incrementCurrentIndex()
    }
}
