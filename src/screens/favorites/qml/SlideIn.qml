import QtQuick

// Brings an item in from the right as it fades in, after a delay. The item declares
// `entranceShift`, drawn through a Translate, so the list's layout is left alone. The delay is a
// step that holds the item where it starts, not a pause: a sequence that opens with a pause can
// stop Qt's animation driver as a screen's transition ends.
SequentialAnimation {
    id: slide
    property Item item
    /// Points to the right of its place that the item starts.
    property real distance
    /// Seconds before it moves, and seconds it takes.
    property real delay
    property real duration: 0.75

    ParallelAnimation {
        NumberAnimation { target: slide.item; property: "entranceShift"; from: slide.distance; to: slide.distance; duration: slide.delay * 1000 }
        NumberAnimation { target: slide.item; property: "opacity"; from: 0; to: 0; duration: slide.delay * 1000 }
    }
    ParallelAnimation {
        NumberAnimation { target: slide.item; property: "entranceShift"; to: 0; duration: slide.duration * 1000 }
        NumberAnimation { target: slide.item; property: "opacity"; to: 1; duration: slide.duration * 1000 }
    }
    /// Puts the item in its place at once.
    function settle() {
        stop()
        if (item) {
            item.opacity = 1
            item.entranceShift = 0
        }
    }
}
