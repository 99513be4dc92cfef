import QtQuick
import Ostrel.Ui
import Ostrel.Schedule

// The panel over the live player: a title bar with its close button over the schedule.
OstrelScreen {
    id: page
    objectName: "playerSchedulePage"

    required property LiveScheduleController controller
    property int modalId

    styleName: "player_schedule"
    screenName: "PlayerScheduleViewController"
    focus: true
    Keys.onEscapePressed: page.controller.close()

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
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: Style.sizeClass === 2 ? Theme.space(4) : 0
        anchors.rightMargin: Style.sizeClass === 2 ? Theme.space(4) : 0
        controller: page.controller
    }
}
