import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Pass

// The preview pass's sign-up: an address and the terms; then where the link went, or the credit
// screen of a pass that is active already. The controller decides the step.
OstrelScreen {
    id: page
    objectName: "trialSignupPage"
    required property TrialSignupController controller
    property int modalId

    styleName: "trial"
    screenName: "TrialSignup"

    readonly property color bodyColor: Style.style.color("trial_body_text_color") ?? Style.style.textColor
    readonly property color errorColor: Style.style.color("text_error_color") ?? Theme.color("torchRed")
    readonly property real contentWidth: Math.min(width - Theme.space(4), Theme.space(60))
    // Upright and on tablets the title breaks after "your".
    readonly property bool tall: Style.sizeClass === 1 || Style.sizeClass === 2
    /// The explanation of the pass is shown over the current step.
    property bool explaining: false

    RadialGradientView {
        anchors.fill: parent
        readonly property var gradient: Style.style.gradient("background_gradient")
        visible: gradient !== undefined
        colors: gradient !== undefined ? gradient.colors : []
        opacity: gradient !== undefined ? gradient.opacity : 1
    }

    // The banner that says the link was sent lies over this bar alone, as it lies over the header
    // elsewhere, and leaves the step's title in sight.
    TrialBar {
        id: bar
        explaining: page.explaining
        closeName: page.controller.step === TrialSignupController.SignUp ? "trialSignupBack" : "trialSignupClose"
        onBack: page.explaining = false
        onClose: page.controller.step === TrialSignupController.SignUp ? page.controller.back()
                                                                       : page.controller.close()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentHeight: steps.height + Theme.space(6)
        clip: true
        T.ScrollBar.vertical: OstrelScrollBar {}

        HowItWorksView {
            id: explanation
            objectName: "trialHowItWorks"
            visible: page.explaining
            x: (parent.width - width) / 2
            width: page.contentWidth
            faqOffered: page.controller.webPagesOffered
            onFaq: page.controller.openWebPage(3)
        }

        Item {
            id: steps
            visible: !page.explaining
            width: scroller.width
            height: page.explaining ? explanation.height
                  : page.controller.step === TrialSignupController.SignUp ? signUp.height
                  : page.controller.step === TrialSignupController.Confirmation ? confirmation.height
                  : welcome.height

            Column {
                id: signUp
                objectName: "trialSignupForm"
                visible: page.controller.step === TrialSignupController.SignUp
                x: (parent.width - width) / 2
                width: page.contentWidth
                spacing: Theme.space(2)

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText // the app's own words
                    font: Theme.font("title7_", Style.sizeClass)
                    color: Style.style.textColor
                    text: (page.tall ? Strings.get("TrialSignup-Title-Label-Text-With-Break")
                                     : Strings.get("TrialSignup-Title-Label-Text-Without-Break"))
                          .replace("\n", "<br>")
                          .replace("#{episode-pass}", "<b>" + Strings.get("TrialSignup-Title-Label-EpisodePass") + "</b>")
                }
                OstrelLabel {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textColor: page.bodyColor
                    text: Strings.get("TrialSignup-Subtitle-Label-Body")
                }
                OstrelButton {
                    objectName: "trialSignupHowItWorks"
                    anchors.horizontalCenter: parent.horizontalCenter
                    colorKey: ""
                    sizeToFitTitle: true
                    text: Strings.get("TrialSignup-Subtitle-Label-Action")
                    onClicked: page.explaining = true
                }
                OstrelTextErrorField {
                    id: emailField
                    objectName: "trialSignupEmail"
                    width: parent.width
                    colorKey: "trial_sign_up_text_field_color"
                    placeholderText: Strings.get("TriaSignup-TextField-Email-Placeholder")
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    errorBorderColor: page.errorColor
                    focus: true
                    onAccepted: page.controller.submit(text)
                    // The field's error state follows the controller's, as its message does; a
                    // refused address takes the focus back to the field.
                    Connections {
                        target: page.controller
                        function onErrorsChanged() { emailField.setErrorVisibility(page.controller.emailError, false) }
                        function onEmailRefused() { emailField.setErrorVisibility(true, true) }
                    }
                }
                OstrelLabel {
                    objectName: "trialSignupEmailError"
                    width: parent.width
                    visible: page.controller.emailError
                    wrapMode: Text.Wrap
                    textColor: page.errorColor
                    text: Strings.get("TrialSignupError-Description-Label-Text")
                }
                OstrelButton {
                    objectName: "trialSignupSend"
                    width: parent.width
                    colorKey: "trial_primary_button"
                    text: Strings.get("TrialSignup-Send-Activation-Button-Text")
                    enabled: !page.controller.busy
                    onClicked: page.controller.submit(emailField.text)
                }
                OstrelLabel {
                    objectName: "trialSignupTermsError"
                    width: parent.width
                    visible: page.controller.termsError
                    wrapMode: Text.Wrap
                    textColor: page.errorColor
                    text: Strings.get("TrialSignup-TermsAndConditions-Warning-Label-Text")
                }
                // The legal pages side by side under the form when they fit its width, else
                // one under the other; centred either way, as the rest of the form is.
                Grid {
                    id: legalLinks
                    anchors.horizontalCenter: parent.horizontalCenter
                    columnSpacing: Theme.space(1)
                    horizontalItemAlignment: Grid.AlignHCenter
                    visible: page.controller.webPagesOffered
                    readonly property real rowWidth: {
                        let total = -columnSpacing
                        for (let i = 0; i < legalPages.count; ++i) {
                            const link = legalPages.itemAt(i)
                            if (link && link.visible)
                                total += link.implicitWidth + columnSpacing
                        }
                        return total
                    }
                    columns: rowWidth <= signUp.width ? Math.max(1, legalPages.count) : 1
                    Repeater {
                        id: legalPages
                        model: [
                            { key: "TrialSignup-TermsAndConditions-Button-Text", page: 0 },
                            { key: "TrialSignup-PrivacyPolicy-Button-Text", page: 1 },
                            { key: "TrialSignup-VideosServices-Button-Text", page: 2 }
                        ]
                        delegate: OstrelButton {
                            required property var modelData
                            objectName: "trialSignupPage" + modelData.page
                            colorKey: ""
                            sizeToFitTitle: true
                            visible: modelData.page !== 2 || !Style.style.flag("hides_video_services_button")
                            text: Strings.get(modelData.key)
                            onClicked: page.controller.openWebPage(modelData.page)
                        }
                    }
                }
            }

            Column {
                id: confirmation
                objectName: "trialConfirmation"
                visible: page.controller.step === TrialSignupController.Confirmation
                x: (parent.width - width) / 2
                width: page.contentWidth
                spacing: Theme.space(2)

                OstrelLabel {
                    objectName: "trialConfirmationTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    fontKey: "title7_heavy_"
                    text: Style.landscape && !Style.tablet ? Strings.get("TrialSignupConfirmation-Title-Label-Text-AxC")
                                                           : Strings.get("TrialSignupConfirmation-Title-Label-Text")
                }
                OstrelLabel {
                    objectName: "trialConfirmationText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textColor: page.bodyColor
                    text: page.controller.confirmationText
                }
                Repeater {
                    model: [
                        { number: "1", key: "TrialSignupConfirmation-StepOne-Label-Body", button: true },
                        { number: "2", key: "TrialSignupConfirmation-StepTwo-Label-Body", button: false },
                        { number: "3", key: "TrialSignupConfirmation-StepThree-Label-Body", button: false }
                    ]
                    delegate: Row {
                        required property var modelData
                        spacing: Theme.space(1.5)
                        CircleView {
                            width: Theme.space(5)
                            height: Theme.space(5)
                            text: modelData.number
                        }
                        OstrelButton {
                            objectName: modelData.button ? "trialCheckInbox" : ""
                            anchors.verticalCenter: parent.verticalCenter
                            colorKey: modelData.button ? "trial_secondary_button" : ""
                            enabled: modelData.button
                            sizeToFitTitle: true
                            text: Strings.get(modelData.key)
                            onClicked: page.controller.checkInbox()
                        }
                    }
                }
                OstrelLabel {
                    width: parent.width
                    wrapMode: Text.Wrap
                    textColor: page.bodyColor
                    text: Strings.get("TrialSignupConfirmation-SpamDescription-Label-Text")
                }
                Row {
                    spacing: Theme.space(0.5)
                    OstrelLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        textColor: page.bodyColor
                        text: Strings.get("TrialSignupConfirmation-Resend-Label-Text")
                    }
                    OstrelButton {
                        objectName: "trialResend"
                        colorKey: ""
                        sizeToFitTitle: true
                        // A link in the sentence: it follows the words before it.
                        leftPadding: 0
                        enabled: !page.controller.busy
                        text: Strings.get("TrialSignupConfirmation-Resend-Button-Text")
                        onClicked: page.controller.resend()
                    }
                }
            }

            Loader {
                id: welcome
                active: page.controller.step === TrialSignupController.WelcomeBack && page.controller.episodeUse !== null
                x: (parent.width - width) / 2
                width: page.contentWidth
                sourceComponent: EpisodeUseView {
                    width: welcome.width
                    controller: page.controller.episodeUse
                    onHowItWorks: page.explaining = true
                }
            }
        }
    }

    SpinnerOverlay {
        id: waiting
        Connections {
            target: page.controller
            function onBusyChanged() { page.controller.busy ? waiting.show() : waiting.hide() }
        }
    }
}
