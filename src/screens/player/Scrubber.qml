import QtQuick
import Ostrel.Ui

// The player's scrubber: the playing position over the video's length, with the ad breaks'
// marks. While the viewer drags, the thumb and the shown time follow the finger or the mouse,
// not the picture; the seek goes once, where the drag ends. The touch area reaches half a thumb
// past either end, so a drag that starts on a thumb standing at an end still takes it.
Item {
    id: scrubber
    /// The playing position and the video's length, in seconds.
    required property real position
    required property real duration
    /// Ad break places, as percentages of the length.
    property var adPoints: []
    /// True from the press until the seek is asked.
    readonly property bool scrubbing: drag.pressed
    /// Where the thumb stands: the pointer's place while scrubbing, else the playing position.
    readonly property real share: scrubbing ? drag.share
                                            : (duration > 0 ? Math.max(0, Math.min(1, position / duration)) : 0)
    /// The time the thumb stands at, for the clock beside the scrubber.
    readonly property real shownPosition: scrubbing ? drag.share * duration : position

    /// The drag ended at this share of the length.
    signal scrubbed(real share)

    implicitHeight: Theme.touchTarget
    Accessible.role: Accessible.Slider

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: Theme.space(0.5)
        radius: height / 2
        color: Style.style.progressTrackColor
        Rectangle {
            width: parent.width * scrubber.share
            height: parent.height
            radius: parent.radius
            color: Style.style.progressBarColor
        }
        Repeater {
            model: scrubber.adPoints
            Rectangle {
                required property real modelData
                x: track.width * modelData / 100 - width / 2
                width: track.height
                height: track.height
                color: Theme.color("white")
            }
        }
    }
    Rectangle {
        objectName: "scrubberThumb"
        x: scrubber.width * scrubber.share - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.space(2)
        height: width
        radius: width / 2
        color: Theme.color("white")
    }
    MouseArea {
        id: drag
        readonly property real reach: Theme.space(1)
        property real share: 0
        anchors.fill: parent
        anchors.leftMargin: -reach
        anchors.rightMargin: -reach
        // A drag that wanders off the bar still belongs to it: nothing above takes it over.
        preventStealing: true
        function shareAt(x) { return scrubber.width > 0 ? Math.max(0, Math.min(1, (x - reach) / scrubber.width)) : 0 }
        onPressed: (mouse) => { share = shareAt(mouse.x) }
        onPositionChanged: (mouse) => { share = shareAt(mouse.x) }
        // The chosen place is read before the press ends, which hands the thumb back to the
        // playing position.
        onReleased: (mouse) => scrubber.scrubbed(shareAt(mouse.x))
        // Taken away by the system (a gesture, a window change): it lands where it was.
        onCanceled: scrubber.scrubbed(share)
    }
}
