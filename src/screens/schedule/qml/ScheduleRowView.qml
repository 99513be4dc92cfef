import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Schedule

// One element of the schedule table, placed at its own y: a day-part header, the bar where a
// new day starts, a spinner while rows still arrive, or an airing with its time (or the live
// marker and play button), titles, rating and description.
Item {
    id: row

    required property ScheduleTable table
    required property int index
    required property int kind
    required property real rowY
    required property real rowHeight
    required property string time
    required property string title
    required property string videoName
    required property bool showsVideoName
    required property string rating
    required property string rowDescription
    required property bool audioDescription
    required property bool live
    required property bool playButton
    required property bool collapsable
    required property bool collapsed
    required property bool separatorShown
    required property string headerText
    required property bool measured
    property real appearanceOffset: 0

    readonly property bool listing: kind === ScheduleTable.Listing
    required property bool rowsCollapse
    /// The day-part bars' colour and the text on them.
    property color bandColor
    property color bandTextColor

    y: rowY
    width: parent ? parent.width : 0
    height: rowHeight
    visible: kind !== ScheduleTable.Unused
    clip: true
    transform: Translate { y: row.appearanceOffset }

    // The first screenful comes in one row after another, where the table's owner runs it.
    Component.onCompleted: {
        if (row.table.animatesAppearance && row.table.appearance && row.table.appearance.enabled)
            row.table.appearance.animateView(row)
    }

    // An expanded row tells the table how tall it is laid out.
    readonly property real naturalHeight: Math.max(content.y + content.implicitHeight,
                                                   liveButton.visible ? liveButton.y + liveButton.height : 0)
                                          + Theme.space(1.25)
    onNaturalHeightChanged: reportIfNeeded()
    onMeasuredChanged: reportIfNeeded()
    function reportIfNeeded() {
        if (row.listing && row.rowsCollapse && !row.collapsed && content.implicitHeight > 0)
            heightReport.restart()
    }
    // Once the row's text has wrapped, a turn of the event loop later. The report goes with the
    // row: the schedule under the live player can be closed with the player before it runs.
    Timer {
        id: heightReport
        interval: 0
        onTriggered: row.table.reportHeight(row.index, row.naturalHeight)
    }

    Rectangle {
        anchors.fill: parent
        visible: row.kind === ScheduleTable.Separator || row.kind === ScheduleTable.Header
        color: row.bandColor
    }
    OstrelLabel {
        visible: row.kind === ScheduleTable.Header
        anchors.left: parent.left
        anchors.leftMargin: Theme.space(2)
        anchors.verticalCenter: parent.verticalCenter
        text: row.headerText
        fontKey: "caption2_"
        textColor: row.bandTextColor
    }
    Spinner {
        anchors.centerIn: parent
        visible: row.kind === ScheduleTable.Spinner
        running: visible
    }

    T.AbstractButton {
        id: cell
        objectName: row.live ? "scheduleRowOnAir" : (row.listing ? "scheduleRow" : "")
        anchors.fill: parent
        visible: row.listing
        enabled: row.listing
        focusPolicy: Qt.StrongFocus
        Accessible.name: row.time + " " + row.title
        Accessible.description: row.rowDescription
        onClicked: row.table.select(row.index)

        background: Rectangle {
            color: Theme.color("white")
            opacity: cell.pressed ? 0.12 : (cell.hovered ? 0.06 : 0)
            border.width: cell.visualFocus ? 2 : 0
            border.color: Style.style.tintColor
        }

        // The time, or the live marker and the play button while the airing is on now.
        Column {
            id: timeColumn
            x: Theme.space(2)
            // The live marker stands a little higher than the time would, so that in a row of
            // the fixed collapsed height the play button below it keeps clear of the divider.
            y: row.live ? Theme.space(0.75) : Theme.space(1)
            // "10:00pm" at the largest size the type scale gives it, with a gap after it.
            width: Theme.space(11.5)
            spacing: Theme.space(0.5)
            OstrelLabel {
                visible: !row.live
                text: row.time
                fontKey: "subtitle2_"
                textColor: Style.style.color("schedule_video_title_color") ?? Style.style.textColor
            }
            Icon {
                id: liveMarker
                objectName: row.live ? "scheduleLiveMarker" : ""
                visible: row.live
                name: "LiveVideoIconSmall"
                width: Theme.space(5)
                height: Theme.space(2.5)
                description: Strings.get("Schedule-Live-Marker")
            }
        }
        OstrelButton {
            id: liveButton
            objectName: row.playButton ? "schedulePlayLiveButton" : ""
            visible: row.playButton
            // Centred under the live marker, wider than it: a circle a touch target across, the
            // room the table keeps for it. Its round top takes the blank foot of the marker's
            // glyph, the glyph's lowest points being at its sides.
            x: timeColumn.x + (liveMarker.width - width) / 2
            y: timeColumn.y + timeColumn.height - Theme.space(0.25)
            height: width
            iconName: "ScheduleLivePlayIcon"
            text: ""
            Accessible.name: Strings.get("Schedule-Play-Live-Button")
            onClicked: row.table.playLive()
        }

        Column {
            id: content
            anchors.left: timeColumn.right
            anchors.right: arrow.left
            anchors.rightMargin: Theme.space(1)
            y: Theme.space(1)
            spacing: 2
            OstrelLabel {
                objectName: "scheduleRowTitle"
                width: parent.width
                text: row.title
                fontKey: "subtitle1_"
                elide: Text.ElideRight
                // A closed row keeps one line for the title while an episode's name or a rating
                // stands below it; a title alone has their room for its second line.
                maximumLineCount: row.collapsed && (videoNameLabel.visible || ratingRow.visible) ? 1 : 2
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                textColor: Style.style.color("schedule_video_title_color") ?? Style.style.textColor
            }
            OstrelLabel {
                id: videoNameLabel
                width: parent.width
                visible: row.showsVideoName && row.videoName.length > 0
                text: row.videoName
                fontKey: "body2_"
                elide: Text.ElideRight
                textFormat: Text.PlainText
                textColor: Style.style.color("schedule_video_title_color") ?? Style.style.textColor
            }
            Row {
                id: ratingRow
                spacing: Theme.space(1)
                visible: row.rating.length > 0 || row.audioDescription
                OstrelLabel {
                    text: row.rating
                    fontKey: "caption1_"
                    textFormat: Text.PlainText
                    textColor: Style.style.color("schedule_description_color") ?? Style.style.textColor
                }
                Icon {
                    name: "ScheduleAudioDescription"
                    width: Theme.space(2)
                    height: Theme.space(2)
                    // Keeps its place when absent.
                    opacity: row.audioDescription ? 1 : 0
                    description: row.audioDescription ? Strings.get("Schedule-Audio-Description") : ""
                }
            }
            OstrelLabel {
                objectName: visible ? "scheduleDescription" : ""
                width: parent.width
                visible: !row.collapsed && row.rowDescription.length > 0
                text: row.rowDescription
                fontKey: "body2_"
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                elide: Text.ElideNone
                textColor: Style.style.color("schedule_description_color") ?? Style.style.textColor
            }
        }

        Icon {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: Theme.space(2)
            y: Theme.space(2)
            width: row.collapsable ? Theme.space(3) : 0
            height: Theme.space(3)
            visible: row.collapsable
            name: row.collapsed ? "DownArrowIcon" : "DownArrowIconSelected"
            rotation: row.collapsed ? 0 : 180
            Behavior on rotation { NumberAnimation { duration: 200 } }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            visible: row.separatorShown
            color: Style.style.color("schedule_divider_color") ?? Theme.color("tuna")
        }
    }
}
