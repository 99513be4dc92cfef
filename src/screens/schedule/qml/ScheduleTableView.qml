import QtQuick
import Ostrel.Ui
import Ostrel.Schedule

// The schedule table: the rows near the viewport, each at its own place, under a band that
// holds the header of the day part at the top.
Item {
    id: view
    objectName: "scheduleTable"

    required property ScheduleTable table
    property real bottomInset: 0
    readonly property alias flickable: rows
    readonly property real bandHeight: 15
    // The day-part headers' colour, and the one of white and the screen's background that reads
    // best on it.
    readonly property color bandColor: Style.style.color("schedule_timebar_background_color") ?? Theme.color("azureRadiance")
    readonly property color bandTextColor: {
        const luminance = c => {
            const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        }
        const band = luminance(view.bandColor)
        const dark = Style.style.backgroundColor
        return 1.05 / (band + 0.05) >= (band + 0.05) / (luminance(dark) + 0.05) ? Theme.color("white") : dark
    }

    opacity: view.table.shown ? 1 : 0

    // Rows that never collapse are as tall as their texts: the table counts their lines at the
    // width and in the type the rows set them (beside the time column, with no arrow).
    function noteTextLayout() {
        if (!view.table)
            return
        view.table.setTextLayout(Math.max(0, view.width - Theme.space(2) - Theme.space(11.5) - Theme.space(1) - Theme.space(2)),
                                 Theme.font("subtitle1_", Style.sizeClass), Theme.lineHeight("subtitle1_", Style.sizeClass),
                                 Theme.font("body2_", Style.sizeClass), Theme.lineHeight("body2_", Style.sizeClass),
                                 Theme.lineHeight("caption1_", Style.sizeClass))
    }
    onWidthChanged: noteTextLayout()
    Style.onSizeClassChanged: noteTextLayout()
    Component.onCompleted: noteTextLayout()

    Flickable {
        id: rows
        objectName: "scheduleRows"
        anchors.fill: parent
        anchors.topMargin: view.bandHeight
        clip: true
        contentWidth: width
        contentHeight: view.table.contentHeight + view.bottomInset
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        pixelAligned: true

        onContentYChanged: view.table.setViewport(contentY, height)
        onHeightChanged: view.table.setViewport(contentY, height)
        onMovementStarted: view.table.willBeginDragging()
        onMovementEnded: view.table.didEndMoving()

        Repeater {
            model: view.table
            delegate: ScheduleRowView {
                table: view.table
                bandColor: view.bandColor
                bandTextColor: view.bandTextColor
            }
        }

        OstrelScrollBar.vertical: OstrelScrollBar {}
    }

    NumberAnimation {
        id: scrollAnimation
        target: rows
        property: "contentY"
        duration: 300
        easing.type: Easing.OutCubic
        onFinished: {
            view.table.scrollAnimationEnded()
            if (view.keyScrolling) {
                view.keyScrolling = false
                view.table.didEndMoving()
            }
        }
    }
    // A scroll by the keyboard is the viewer's own, as a drag is: the pictures follow it.
    property bool keyScrolling: false
    function scrollByKey(dy) {
        view.table.willBeginDragging()
        view.keyScrolling = true
        view.scrollTo(rows.contentY + dy, true)
        if (!scrollAnimation.running) {
            view.keyScrolling = false
            view.table.didEndMoving()
        }
    }
    function scrollTo(y, animated) {
        const bottom = Math.max(0, rows.contentHeight - rows.height)
        const target = Math.max(0, Math.min(y, bottom))
        scrollAnimation.stop()
        if (!animated || Math.abs(target - rows.contentY) < 0.5) {
            rows.contentY = target
            if (animated)
                view.table.scrollAnimationEnded()
            return
        }
        scrollAnimation.to = target
        scrollAnimation.start()
    }
    Connections {
        target: view.table
        function onScrollRequested(y, animated) { view.scrollTo(y, animated) }
    }

    // The band at the top: the header of the day part the top row belongs to, its ends faded.
    Rectangle {
        objectName: "scheduleTopHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        height: view.bandHeight
        visible: view.table.topHeaderText.length > 0
        // A plain band where the ends do not fade: two stops at one place would fade it all.
        color: view.bandColor
        gradient: view.table.gradientHeaders ? fadedEnds : null
        Gradient {
            id: fadedEnds
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.2; color: view.bandColor }
            GradientStop { position: 0.8; color: view.bandColor }
            GradientStop { position: 1; color: "transparent" }
        }
        OstrelLabel {
            anchors.left: parent.left
            anchors.leftMargin: Theme.space(2)
            anchors.verticalCenter: parent.verticalCenter
            text: view.table.topHeaderText
            fontKey: "caption2_"
            // Where the band's ends fade, its text stands on the screen's dark background.
            textColor: view.table.gradientHeaders ? Theme.color("white") : view.bandTextColor
        }
    }

    Keys.onUpPressed: view.scrollByKey(-75)
    Keys.onDownPressed: view.scrollByKey(75)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
            view.scrollByKey((event.key === Qt.Key_PageUp ? -1 : 1) * Math.max(75, rows.height - 75))
            event.accepted = true
        }
    }
}
