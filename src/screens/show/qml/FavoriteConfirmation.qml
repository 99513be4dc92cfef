import QtQuick
import Ostrel.Ui
import Ostrel.Show

// Confirms a favourite change over a dimmed page, then fades away.
Item {
    id: confirmation
    required property ShowController controller
    /// From the box's appearing until it has gone.
    readonly property bool running: sequence.running

    /// On a tablet the box stands this far from the top, on its side or upright; on a phone a
    /// third of the way down.
    readonly property real tabletLandscapeTop: 225
    readonly property real tabletPortraitTop: 157

    Rectangle {
        id: overlay
        anchors.fill: parent
        visible: opacity > 0
        opacity: 0
        color: Style.style.color("favorites_overlay_background_color") || Style.style.backgroundColor
    }
    Rectangle {
        id: box
        objectName: "favoriteConfirmation"
        property bool added: true
        property alias text: label.text
        anchors.horizontalCenter: parent.horizontalCenter
        y: Style.tablet ? (Style.landscape ? confirmation.tabletLandscapeTop : confirmation.tabletPortraitTop)
                        : Math.round(parent.height / 3)
        width: Math.min(parent.width - Theme.space(4), row.implicitWidth + Theme.space(6))
        height: row.implicitHeight + Theme.space(4)
        radius: Theme.space(1)
        visible: opacity > 0
        opacity: 0
        color: Style.style.color("favorites_modal_background_color") || Style.style.backgroundColor
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.space(1.5)
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: box.added ? "FavoritesIconSelected" : "FavoritesIcon"
            }
            OstrelLabel {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, confirmation.width - Theme.space(12))
                wrapMode: Text.Wrap
                fontKey: "subtitle1_"
                textColor: Style.style.color("show_favorite_confirmation_text_color") || Style.style.textColor
            }
        }
    }
    SequentialAnimation {
        id: sequence
        ParallelAnimation {
            NumberAnimation { target: box; property: "opacity"; to: 1; duration: 350 }
            NumberAnimation { target: overlay; property: "opacity"; to: 0.95; duration: 350 }
        }
        // Held by an animation that runs, not a pause, as the scroll bar holds: the app never
        // leaves Qt's animation timer only a pause to run (see OstrelScrollBar).
        NumberAnimation { target: box; property: "opacity"; to: 1; duration: 1300 }
        ParallelAnimation {
            NumberAnimation { target: box; property: "opacity"; to: 0; duration: 350 }
            NumberAnimation { target: overlay; property: "opacity"; to: 0; duration: 350 }
        }
        ScriptAction { script: confirmation.controller.favoriteConfirmationEnded() }
    }
    Connections {
        target: confirmation.controller
        function onFavoriteConfirmed(text: string, added: bool) {
            box.text = text
            box.added = added
            sequence.restart()
        }
    }
}
