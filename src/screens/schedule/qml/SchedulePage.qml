import QtQuick
import Ostrel.Ui
import Ostrel.Schedule

// The schedule screen: the day-part pictures behind, the date strip over the schedule table.
OstrelScreen {
    id: page
    objectName: "schedulePage"

    required property ScheduleController controller

    styleName: "schedule"
    screenName: "ScheduleViewController"

    // Every time the page comes on screen it records the visit.
    property bool onScreen: false
    function noteVisibility() {
        if (visible === onScreen)
            return
        onScreen = visible
        if (visible)
            page.controller.appeared()
        else
            page.controller.disappeared()
    }
    onVisibleChanged: Qt.callLater(noteVisibility) // qmllint disable type
    Component.onCompleted: Qt.callLater(noteVisibility) // qmllint disable type

    function noteLayout() {
        page.controller.setLayout(strip.width, Style.sizeClass === 2, page.width > page.height)
    }
    onWidthChanged: noteLayout()
    onHeightChanged: noteLayout()
    Style.onSizeClassChanged: noteLayout()

    // The picture of the day part ahead, and over it the four that cross-fade as the table moves.
    component DayPartPicture: Icon {
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(Math.max(1, page.width), Math.max(1, page.height))
    }
    Item {
        id: backgrounds
        anchors.fill: parent
        readonly property string suffix: page.controller.wideBackgrounds ? "" : "IPadLandscape"
        DayPartPicture { name: page.controller.backgroundImage }
        DayPartPicture { name: "ScheduleBackgroundDawn" + backgrounds.suffix; opacity: page.controller.dawnAlpha }
        DayPartPicture { name: "ScheduleBackgroundDaytime" + backgrounds.suffix; opacity: page.controller.daytimeAlpha }
        DayPartPicture { name: "ScheduleBackgroundPrimetime" + backgrounds.suffix; opacity: page.controller.primetimeAlpha }
        DayPartPicture { name: "ScheduleBackgroundLatenight" + backgrounds.suffix; opacity: page.controller.latenightAlpha }
        // Keeps the rows' text readable over any picture.
        Rectangle {
            anchors.fill: parent
            color: Style.style.backgroundColor
            opacity: 0.55
        }
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: Style.sizeClass === 2 ? Theme.space(4) : 0
        anchors.rightMargin: Style.sizeClass === 2 ? Theme.space(4) : 0
        visible: page.controller.state === ContentState.Ready

        ScheduleDateStrip {
            id: strip
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: Theme.space(1)
            controller: page.controller
            onWidthChanged: page.noteLayout()
        }
        ScheduleTableView {
            id: table
            anchors.top: strip.bottom
            anchors.topMargin: Theme.space(1)
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            table: page.controller.table
            focus: true
        }
    }

    Connections {
        target: page.controller
        function onStripScrollRequested(x, animated) { strip.moveTo(x, animated) }
        function onBothScrollRequested(tableY, stripX) {
            page.bothPending = true
            table.scrollTo(tableY, true)
            strip.moveTo(stripX, true)
        }
    }
    // The strip's move is the longer; once it has ended, both movements are over.
    property bool bothPending: false
    Connections {
        target: strip
        function onMoveFinished() {
            if (!page.bothPending)
                return
            page.bothPending = false
            page.controller.bothMovementsEnded()
        }
    }

    StateView {
        anchors.fill: parent
        contentState: page.controller.state
        emptyTitle: page.controller.emptyTitle
        emptyMessage: page.controller.emptyMessage
        onRetry: page.controller.retry()
    }
}
