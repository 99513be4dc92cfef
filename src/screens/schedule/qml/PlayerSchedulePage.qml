import QtQuick
import Ostrel.Ui
import Ostrel.Schedule

// The panel over the live player: a title bar with its close button over the schedule. It reaches
// as far down as the schedule lists, so a short window (the programme on air alone) leaves the
// player in sight below it, dimmed; a tap there closes the panel, as on the app's other sheets.
OstrelScreen {
    id: page
    objectName: "playerSchedulePage"

    required property LiveScheduleController controller
    property int modalId

    styleName: "player_schedule"
    screenName: "PlayerScheduleViewController"
    // Presented over the player, the panel takes the keys: Escape closes it.
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: page.controller.close()
    appliesBackgroundColor: false

    Rectangle {
        objectName: "playerScheduleBackdrop"
        anchors.fill: parent
        color: Theme.color("black60")
        MouseArea {
            anchors.fill: parent
            onClicked: page.controller.close()
        }
    }

    Rectangle {
        id: panel
        objectName: "playerSchedulePanel"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        // The whole window until the rows show, then as tall as they are.
        readonly property real listedHeight: schedule.listedHeight
        height: listedHeight < 0 ? page.height : Math.min(page.height, titleBar.height + listedHeight + Theme.space(2))
        color: Style.style.backgroundColor
        Behavior on height {
            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
        }
        MouseArea { anchors.fill: parent } // keeps taps on the panel from reaching the backdrop
    }

    Item {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Theme.touchTarget + Theme.space(2)
        GradientView {
            anchors.fill: parent
            gradient: Style.style.navigationGradient
        }
        OstrelLabel {
            objectName: "playerScheduleTitle"
            anchors.centerIn: parent
            text: Strings.get("PlayerSchedule-Header-Label-Title")
            fontKey: "title2_bold_"
        }
        OstrelButton {
            objectName: "playerScheduleCloseButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            iconName: "CloseIconSmall"
            text: ""
            Accessible.name: Strings.get("PlayerSchedule-Close-Button")
            onClicked: page.controller.close()
        }
    }

    LiveScheduleView {
        id: schedule
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: panel.bottom
        anchors.leftMargin: Style.sizeClass === 2 ? Theme.space(4) : 0
        anchors.rightMargin: Style.sizeClass === 2 ? Theme.space(4) : 0
        controller: page.controller
    }
}
