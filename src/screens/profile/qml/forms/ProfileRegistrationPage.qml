import QtQuick
import Ostrel.Ui
import Ostrel.Profile
import QtQuick.Layouts

// Create a profile: Facebook, or e-mail, password and the terms box; the legal links and the
// sign-in line.
OstrelScreen {
    id: page
    objectName: "profileRegistrationPage"
    required property ProfileRegistrationController controller
    styleName: "common"
    screenName: "ProfileRegistration"
    readonly property bool wide: width >= Theme.space(90) && width > height

    ProfileBackground {}

    ProfileNavigationBar {
        id: bar
        showsClose: true
        closeName: "profileRegistrationClose"
        onCloseClicked: page.controller.close()
    }

    ProfileScroll {
        id: scroll
        anchors.fill: parent
        anchors.topMargin: bar.height
        // While a slow request runs, the form takes no taps.
        interactive: !page.controller.busy

        GridLayout {
            width: Math.min(scroll.width - Theme.space(6), page.wide ? Theme.space(110) : Theme.space(56))
            x: (scroll.width - width) / 2
            y: Theme.space(1)
            columns: page.wide ? 2 : 1
            columnSpacing: Theme.space(6)
            rowSpacing: Theme.space(2)
            enabled: !page.controller.busy

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: Theme.space(2)
                OstrelLabel {
                    objectName: "profileRegistrationBanner"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    horizontalAlignment: page.wide ? Text.AlignLeft : Text.AlignHCenter
                    fontKey: "title1_"
                    text: Strings.get("Open-IDM-Get-Started")
                    Accessible.role: Accessible.Heading
                }
                OstrelLabel {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    horizontalAlignment: page.wide ? Text.AlignLeft : Text.AlignHCenter
                    fontKey: "body2_"
                    textColor: Theme.color("white70")
                    text: Strings.get("Open-IDM-Sign-Up-With-Facebook-Label")
                }
                ProfileActionButton {
                    objectName: "profileRegistrationFacebook"
                    Layout.fillWidth: true
                    titleColorKey: "open_idm_fb_button_color"
                    text: Strings.get("Open-IDM-Facebook-Sign-Up-Button")
                    onClicked: page.controller.registerWithFacebook()
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: Theme.space(1)
                OstrelLabel {
                    Layout.fillWidth: true
                    Layout.topMargin: page.wide ? 0 : Theme.space(2)
                    wrapMode: Text.WordWrap
                    fontKey: "title3_"
                    text: Strings.get("Open-IDM-Sign-Up-With-Email-Label")
                }
                ProfileTextField {
                    id: emailField
                    objectName: "profileRegistrationEmail"
                    Layout.fillWidth: true
                    label: Strings.get("Open-IDM-Email-Placeholder")
                    inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    errorLook: page.controller.emailFieldError
                    text: page.controller.email
                    onTextChanged: page.controller.email = text
                    onReturnPressed: passwordField.field.forceActiveFocus()
                    onEditingEnded: page.controller.endEditing("email")
                    onCleared: page.controller.fieldCleared("email")
                    onActiveFocusChanged: if (activeFocus) scroll.ensureVisible(emailField)
                }
                ProfileErrorLine {
                    boxName: "profileRegistrationEmailError"
                    Layout.fillWidth: true
                    shown: page.controller.emailErrorShown
                    text: page.controller.emailError
                }
                Item {
                    Layout.fillWidth: true
                    implicitHeight: passwordField.implicitHeight
                    ProfileTextField {
                        id: passwordField
                        objectName: "profileRegistrationPassword"
                        anchors.fill: parent
                        label: Strings.get("Open-IDM-Password-Placeholder")
                        secret: page.controller.passwordHidden
                        trailingInset: showButton.width + Theme.space(1)
                        errorLook: page.controller.passwordFieldError
                        onTextChanged: page.controller.setPassword(text)
                        onReturnPressed: {
                            passwordField.field.focus = false
                            page.forceActiveFocus()
                            if (page.controller.submitEnabled)
                                page.controller.registerAccount()
                        }
                        onEditingEnded: page.controller.endEditing("password")
                        onCleared: page.controller.fieldCleared("password")
                        onActiveFocusChanged: if (activeFocus) scroll.ensureVisible(passwordField)
                    }
                    ProfileTextButton {
                        id: showButton
                        objectName: "profileRegistrationShowPassword"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        text: Strings.get(page.controller.passwordHidden ? "OpenIDM-Show-Password" : "OpenIDM-Hide-Password")
                        onClicked: page.controller.togglePasswordVisibility()
                    }
                }
                ProfileErrorLine {
                    boxName: "profileRegistrationPasswordError"
                    Layout.fillWidth: true
                    shown: page.controller.passwordErrorShown
                    text: page.controller.passwordError
                }
                OstrelLabel {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    fontKey: "caption1_"
                    textColor: Theme.color("white70")
                    text: Strings.get("Open-IDM-Required-Field")
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.space(1)
                    ProfileCheckBox {
                        objectName: "profileRegistrationTerms"
                        ticked: page.controller.boxChecked
                        Accessible.name: Strings.get("Open-IDM-Terms-Box-Accessibility-Label")
                        onClicked: page.controller.acceptTermsOfUse()
                    }
                    ProfileLegalText {
                        Layout.fillWidth: true
                        runs: page.controller.legalRuns
                        onLinkTapped: (url) => page.controller.openLegalLink(url)
                    }
                }
                ProfileActionButton {
                    objectName: "profileRegistrationSubmit"
                    Layout.fillWidth: true
                    enabled: page.controller.submitEnabled
                    busy: page.controller.busy
                    titleColorKey: "open_idm_sign_up_button_color"
                    text: Strings.get("OpenIDM-SignUp-Button")
                    onClicked: page.controller.registerAccount()
                }
                ProfileLinkLine {
                    objectName: "profileRegistrationSignIn"
                    Layout.fillWidth: true
                    prompt: Strings.get("Open-IDM-Sign-In-Prompt")
                    link: Strings.get("Open-IDM-Sign-In-Link")
                    pressed: page.controller.signUpLinkPressed
                    onTapped: page.controller.tapSignIn()
                }
            }
        }
    }
    // The spinner holds the whole screen until its answer.
    MouseArea {
        anchors.fill: parent
        visible: page.controller.busy
        z: 3
    }
    Keys.onEscapePressed: if (!page.controller.busy) page.controller.close()
}
