import QtQuick
import Ostrel.Ui

// The launch animation: the mark grows in, its ring sweeps round in the brand accent, and the
// network's name rises beneath it. About 1.5 seconds; says when it is done.
Item {
    id: root
    signal finished()

    Icon {
        id: mark
        name: "LogoLarge"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -Theme.space(2)
        width: Theme.space(12)
        height: width
        scale: 0.6
        opacity: 0
    }
    Rectangle {
        id: ring
        anchors.centerIn: mark
        width: mark.width + Theme.space(3)
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 3
        border.color: Style.style.tintColor
        opacity: 0
        scale: 0.8
    }
    OstrelLabel {
        id: name
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: ring.bottom
        anchors.topMargin: Theme.space(3)
        text: Theme.brandDisplayName
        fontKey: "page_title_"
        opacity: 0
    }

    SequentialAnimation {
        running: true
        ParallelAnimation {
            NumberAnimation { target: mark; property: "opacity"; to: 1; duration: 350 }
            NumberAnimation { target: mark; property: "scale"; to: 1; duration: 500; easing.type: Easing.OutBack }
        }
        ParallelAnimation {
            NumberAnimation { target: ring; property: "opacity"; to: 1; duration: 300 }
            NumberAnimation { target: ring; property: "scale"; to: 1; duration: 450; easing.type: Easing.OutCubic }
            NumberAnimation { target: name; property: "opacity"; to: 1; duration: 450 }
        }
        PauseAnimation { duration: 250 }
        ScriptAction { script: root.finished() }
    }
}
