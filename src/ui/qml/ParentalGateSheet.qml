import QtQuick
import Ostrel.Ui

// The parental gate: a sum a grown-up answers to reach the feature behind it.
ModalSheet {
    id: sheet
    property var question: ({})
    property bool wrong: false

    title: Strings.get("Parental-Gate-Title")
    Style.name: "parental_gating"
    onDismissed: ParentalGate.cancel(modalId)
    // The gate is registered once it is on screen.
    Component.onCompleted: Qt.callLater(() => sheet.question = ParentalGate.question(sheet.modalId)) // qmllint disable type

    OstrelLabel {
        width: parent.width
        wrapMode: Text.Wrap
        fontKey: "body1_"
        text: Strings.format("Parental-Gate-Question", sheet.question)
    }
    OstrelTextField {
        id: answer
        objectName: "parentalGateAnswer"
        width: parent.width
        placeholderText: Strings.get("Parental-Gate-Answer")
        inputMethodHints: Qt.ImhDigitsOnly
        validator: IntValidator { bottom: 0; top: 999 }
        onAccepted: confirm.clicked()
    }
    OstrelLabel {
        width: parent.width
        visible: sheet.wrong
        text: Strings.get("Parental-Gate-Wrong")
        textColor: Style.style.color("text_error_color") ?? Style.style.textColor
        fontKey: "caption1_"
    }
    OstrelButton {
        id: confirm
        width: parent.width
        text: Strings.get("Parental-Gate-Continue")
        enabled: answer.text.length > 0
        onClicked: {
            if (!ParentalGate.answer(sheet.modalId, answer.text)) {
                sheet.wrong = true
                answer.text = ""
                sheet.question = ParentalGate.question(sheet.modalId)
            }
        }
    }
    OstrelButton {
        width: parent.width
        colorKey: "alert_secondary_button"
        text: Strings.get("Core-Alert-Cancel-Button-Title")
        onClicked: sheet.close()
    }
}
