import QtQuick
import Ostrel.Ui

// The three steps of a sign-in, the current one marked: select, verify, watch.
Item {
    id: footer
    property int currentStep: 0
    implicitHeight: Theme.space(9)

    Row {
        anchors.centerIn: parent
        spacing: Theme.space(2)
        Repeater {
            model: [Strings.get("SignIn-Step-Select"), Strings.get("SignIn-Step-Verify"), Strings.get("SignIn-Step-Watch")]
            delegate: Column {
                id: step
                required property string modelData
                required property int index
                width: Math.min(Theme.space(14), (footer.width - Theme.space(8)) / 3)
                spacing: Theme.space(1)
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData
                Rectangle {
                    width: parent.width
                    height: Theme.space(0.5)
                    radius: height / 2
                    color: step.index <= footer.currentStep ? Style.style.tintColor : Style.style.textColor
                    opacity: step.index <= footer.currentStep ? 1 : 0.3
                }
                OstrelLabel {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    fontKey: "caption1_"
                    text: step.modelData
                    opacity: step.index === footer.currentStep ? 1 : 0.6
                }
            }
        }
    }
}
