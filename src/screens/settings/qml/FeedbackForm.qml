import QtQuick
import Ostrel.Ui
import Ostrel.Settings

// The feedback form of the rating prompt: free text and an optional e-mail address. Its info
// button shows how feedback is handled, with a way to the privacy policy.
OstrelScreen {
    id: page
    required property FeedbackFormController controller
    property int modalId: -1

    styleName: "feedback"
    screenName: "Feedback"
    objectName: "feedbackForm"

    Connections {
        target: page.controller
        function onFocusEmail() { email.setErrorVisibility(true, true) }
    }

    OstrelButton {
        id: info
        objectName: "feedbackInfo"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.space(1)
        z: 2
        colorKey: ""
        iconName: "InfoIconOutline"
        Accessible.name: Strings.get("Feedback-Info-Button-Accessibility-Label")
        onClicked: page.controller.showInfo()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: info.height + Theme.space(1)
        contentHeight: form.height + Theme.space(4)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            width: Math.min(scroller.width - Theme.space(4), Theme.space(70))
            x: (scroller.width - width) / 2
            spacing: Theme.space(1.5)

            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                fontKey: "title1_"
                text: Strings.get("Feedback-Title")
            }
            OstrelLabel {
                width: parent.width
                wrapMode: Text.Wrap
                fontKey: "body2_"
                text: Strings.get("Feedback-Label-Description")
                textColor: Style.style.color("feedback_title_color") ?? Style.style.textColor
            }
            OstrelLabel { text: Strings.get("Feedback-Label-Feedback"); fontKey: "caption1_" }
            OstrelTextView {
                id: feedback
                objectName: "feedbackText"
                width: parent.width
                height: Theme.space(18)
                colorKey: "feedback_text_field_color"
                placeholderText: Strings.get("Feedback-Label-Feedback-Placeholder")
                Accessible.name: Strings.get("Feedback-Label-Feedback")
            }
            Row {
                spacing: Theme.space(1)
                OstrelLabel { text: Strings.get("Feedback-Label-Email"); fontKey: "caption1_" }
                OstrelLabel {
                    text: Strings.get("Feedback-Label-Optional")
                    fontKey: "caption1_"
                    textColor: Style.style.color("feedback_optional_color") ?? Style.style.textColor
                }
            }
            OstrelTextErrorField {
                id: email
                objectName: "feedbackEmail"
                width: parent.width
                colorKey: "feedback_email_text_field_color"
                placeholderText: Strings.get("Feedback-Label-Email-Placeholder")
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                Accessible.name: Strings.get("Feedback-Label-Email")
                onEditingFinished: {
                    page.controller.emailEditingFinished()
                    setErrorVisibility(false, false)
                }
                onAccepted: focus = false
            }
            OstrelLabel {
                objectName: "feedbackEmailError"
                visible: page.controller.emailError
                width: parent.width
                wrapMode: Text.Wrap
                fontKey: "caption1_"
                text: Strings.get("Feedback-Label-Email-Error")
                textColor: Theme.color("torchRed")
            }
            OstrelButton {
                objectName: "feedbackSubmit"
                width: parent.width
                colorKey: "feedback_primary_button"
                text: Strings.get("Feedback-Cta-Button-Submit")
                onClicked: page.controller.submit(feedback.text, email.text)
            }
            OstrelButton {
                objectName: "feedbackCancel"
                width: parent.width
                colorKey: "feedback_secondary_button"
                text: Strings.get("Feedback-Cta-Button-Cancel")
                onClicked: page.controller.cancel()
            }
        }
    }

    FeedbackAlert {
        anchors.fill: parent
        z: 3
        shown: page.controller.alertShown
        onPrivacyPolicy: page.controller.showPrivacyPolicy()
        onDismiss: page.controller.dismissInfo()
    }
}
