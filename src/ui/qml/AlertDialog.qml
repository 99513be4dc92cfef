import QtQuick
import Ostrel.Ui

// An alert of the modal stack: a title, a message and its buttons. Any button closes it and
// then runs that button's handler, once.
Item {
    id: alert
    anchors.fill: parent

    property int modalId
    property string title
    property string message
    property var actions: []

    Rectangle { anchors.fill: parent; color: Theme.color("black60"); MouseArea { anchors.fill: parent } }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(45))
        height: column.implicitHeight + Theme.space(6)
        radius: Theme.space(2)
        color: Style.style.color("alert_background_color") ?? Style.style.backgroundColor

        Column {
            id: column
            anchors.fill: parent
            anchors.margins: Theme.space(3)
            spacing: Theme.space(2)

            OstrelLabel {
                width: parent.width
                text: alert.title
                visible: text.length > 0
                fontKey: "title3_"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Accessible.role: Accessible.Heading
            }
            OstrelLabel {
                width: parent.width
                text: alert.message
                visible: text.length > 0
                fontKey: "body2_"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textColor: Theme.color("white70")
            }
            Flow {
                width: parent.width
                spacing: Theme.space(1)
                // Side by side, the primary button stands on the right, the other on the left.
                layoutDirection: alert.actions.length === 2 && alert.actions[1].primary ? Qt.LeftToRight
                                                                                        : Qt.RightToLeft
                Repeater {
                    model: alert.actions
                    delegate: OstrelButton {
                        required property var modelData
                        required property int index
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        width: alert.actions.length > 2 ? parent.width : (parent.width - Theme.space(1)) / alert.actions.length
                        text: modelData.title
                        colorKey: modelData.primary ? "alert_primary_button" : "alert_secondary_button"
                        onClicked: Modals.answerAlert(alert.modalId, index)
                    }
                }
            }
        }
    }

    Keys.onEscapePressed: Modals.answerAlert(modalId, -1)
    // Return and Enter choose the default button, the primary one (a focused button takes them
    // itself).
    function answerDefault() {
        const primary = alert.actions.findIndex((action) => action.primary)
        Modals.answerAlert(modalId, primary >= 0 ? primary : 0)
    }
    Keys.onReturnPressed: answerDefault()
    Keys.onEnterPressed: answerDefault()
    Component.onCompleted: forceActiveFocus()
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title.length > 0 ? title : message
}
