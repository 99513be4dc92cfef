import QtQuick
import Ostrel.Ui
import Ostrel.Schedule

// The days of the schedule side by side. The strip rests with one day under its loupe, which
// shows the cells passing under it enlarged, in the selected colours: in the middle, or nearer
// the left where few days come before today.
Item {
    id: strip
    objectName: "scheduleDateStrip"

    required property ScheduleController controller
    readonly property real dayWidth: controller.dayWidth
    readonly property real inset: controller.stripInset
    readonly property alias contentX: days.contentX
    readonly property color selectedColour: Style.style.color("schedule_day_date_selected_color") ?? Theme.color("white")
    readonly property color unselectedColour: Style.style.color("schedule_day_date_unselected_color") ?? Theme.color("white60")

    implicitHeight: Theme.touchTarget + Theme.space(3)
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    Accessible.name: Strings.get("Schedule-Days-Accessibility-Label")

    function dayAtMiddle() { return Math.round((days.contentX + strip.inset) / Math.max(1, strip.dayWidth)) }
    Keys.onLeftPressed: strip.controller.selectDay(dayAtMiddle() - 1)
    Keys.onRightPressed: strip.controller.selectDay(dayAtMiddle() + 1)

    component DayCell: Item {
        id: cell
        required property var modelData
        required property int index
        property bool loupe: false
        x: index * strip.dayWidth + 0.5
        y: 10
        width: strip.dayWidth - 1
        height: strip.height - 10
        // The strip fades out over its outer fifths where more days lie beyond the edge.
        readonly property real middleX: x + width / 2 - days.contentX
        readonly property real edgeFade: {
            const fifth = Math.max(1, 0.2 * strip.width)
            const beyondLeft = Math.min(1, Math.max(0, days.contentX) / Math.max(1, strip.dayWidth))
            const beyondRight = Math.min(1, Math.max(0, days.contentWidth - days.contentX - strip.width)
                                            / Math.max(1, strip.dayWidth))
            const left = 1 - beyondLeft * (1 - Math.max(0, Math.min(1, middleX / fifth)))
            const right = 1 - beyondRight * (1 - Math.max(0, Math.min(1, (strip.width - middleX) / fifth)))
            return Math.min(left, right)
        }
        // With the schedule's first appearance the days come in from the right, one after
        // another across the strip; a day made again meanwhile takes its place in that entrance.
        readonly property real entrance: {
            if (cell.loupe || strip.entered)
                return 1
            const t = (strip.entranceTime - Math.max(0, x - days.contentX) / Math.max(1, strip.width)) / 0.75
            const c = Math.max(0, Math.min(1, t))
            return c * c
        }
        opacity: entrance * (loupe ? 1 : edgeFade)
        transform: Translate { x: (1 - cell.entrance) * cell.width }
        Rectangle {
            anchors.fill: parent
            radius: Theme.space(0.5)
            color: cell.loupe ? strip.selectedColour : "transparent"
            border.width: cell.loupe ? 0 : 1
            border.color: strip.unselectedColour
        }
        Column {
            anchors.centerIn: parent
            OstrelLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.modelData.day
                fontKey: "caption2_"
                textColor: cell.loupe ? Style.style.backgroundColor : strip.unselectedColour
            }
            OstrelLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.modelData.date
                fontKey: "subtitle2_"
                textColor: cell.loupe ? Style.style.backgroundColor : strip.unselectedColour
            }
        }
    }

    Flickable {
        id: days
        objectName: "scheduleDays"
        anchors.fill: parent
        contentWidth: strip.controller.days.length * strip.dayWidth
        contentHeight: height
        // The last day can come under the loupe, wherever the loupe stands.
        leftMargin: strip.inset
        rightMargin: Math.max(0, strip.width - strip.dayWidth - strip.inset)
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        onContentXChanged: strip.controller.setStripOffset(contentX)
        onMovementStarted: {
            if (!snap.running)
                strip.controller.stripWillBeginDragging()
        }
        onDraggingChanged: {
            if (!dragging)
                strip.settle(horizontalVelocity / 1000)
        }
        // A wheel or a release without a flick comes to rest here as well.
        onMovementEnded: if (!snap.running) strip.settle(0)

        Repeater {
            model: strip.controller.days
            delegate: DayCell {}
        }
        // Each cell is a tap target of its own.
        Repeater {
            model: strip.controller.days
            delegate: MouseArea {
                required property int index
                objectName: "scheduleDay_" + index
                x: index * strip.dayWidth
                width: strip.dayWidth
                height: days.height
                Accessible.role: Accessible.PageTab
                Accessible.name: strip.controller.days[index].day + " " + strip.controller.days[index].date
                onClicked: strip.controller.selectDay(index)
            }
        }
    }

    // Seconds into the days' entrance; they have all come in by 1.75.
    property real entranceTime: 1.75
    readonly property bool entered: entranceTime >= 1.75
    readonly property bool hasDays: strip.controller.days.length > 0
    property bool entranceDecided: false
    onHasDaysChanged: {
        if (!hasDays || entranceDecided)
            return
        entranceDecided = true
        const appearance = strip.controller.table.appearance
        if (appearance && appearance.enabled) {
            strip.entranceTime = 0
            entranceClock.start()
        }
    }
    NumberAnimation { id: entranceClock; target: strip; property: "entranceTime"; to: 1.75; duration: 1750 }

    // The loupe: the same days, enlarged about the middle and seen only there.
    Item {
        id: loupe
        objectName: "scheduleDayLoupe"
        opacity: strip.entered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }
        x: strip.inset
        width: strip.dayWidth
        height: strip.height
        clip: true
        visible: strip.controller.days.length > 0
        Item {
            x: -strip.inset - days.contentX
            width: days.contentWidth
            height: strip.height
            transform: Scale {
                origin.x: strip.inset + days.contentX + strip.dayWidth / 2
                origin.y: strip.height / 2 + 5
                xScale: 1.15
                yScale: 1.15
            }
            Repeater {
                model: strip.controller.days
                delegate: DayCell { loupe: true }
            }
        }
    }

    NumberAnimation {
        id: snap
        target: days
        property: "contentX"
        duration: 250
        easing.type: Easing.OutCubic
        onFinished: strip.controller.stripDidRest(days.contentX)
    }
    function settle(velocity) {
        days.cancelFlick()
        const target = strip.controller.stripRestingOffset(days.contentX, velocity)
        snap.stop()
        if (Math.abs(target - days.contentX) < 0.5) {
            // Nothing to move: the movement is over now.
            days.contentX = target
            strip.controller.stripDidRest(target)
            return
        }
        snap.to = target
        snap.start()
    }
    signal moveFinished()
    function moveTo(x, animated) {
        snap.stop()
        move.stop()
        if (!animated || Math.abs(x - days.contentX) < 0.5) {
            days.contentX = x
            strip.moveFinished()
            return
        }
        move.to = x
        move.start()
    }
    NumberAnimation {
        id: move
        target: days
        property: "contentX"
        duration: 600
        easing.type: Easing.InOutCubic
        onFinished: strip.moveFinished()
    }
}
