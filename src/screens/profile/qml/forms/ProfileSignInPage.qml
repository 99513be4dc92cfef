import QtQuick
import Ostrel.Ui
import Ostrel.Profile
import QtQuick.Layouts

// Sign in to the profile: Facebook, or e-mail and password; the reset and sign-up links.
OstrelScreen {
    id: page
    objectName: "profileSignInPage"
    required property ProfileSignInController controller
    styleName: "common"
    screenName: "ProfileSignIn"
    // Side by side where the window is wide: the headline and Facebook at the left, the form at the right.
    readonly property bool wide: width >= Theme.space(90) && width > height

    ProfileBackground {}

    ProfileNavigationBar {
        id: bar
        showsClose: true
        closeName: "profileSignInClose"
        onCloseClicked: page.controller.close()
    }

    ProfileScroll {
        id: scroll
        anchors.fill: parent
        anchors.topMargin: bar.height

        GridLayout {
            id: grid
            width: Math.min(scroll.width - Theme.space(6), page.wide ? Theme.space(110) : Theme.space(56))
            x: (scroll.width - width) / 2
            y: Theme.space(1)
            columns: page.wide ? 2 : 1
            columnSpacing: Theme.space(6)
            rowSpacing: Theme.space(2)

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: Theme.space(2)
                OstrelLabel {
                    objectName: "profileSignInBanner"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    horizontalAlignment: page.wide ? Text.AlignLeft : Text.AlignHCenter
                    fontKey: "title1_"
                    text: Strings.get("Open-IDM-Sign-In-Title")
                    Accessible.role: Accessible.Heading
                }
                OstrelLabel {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    horizontalAlignment: page.wide ? Text.AlignLeft : Text.AlignHCenter
                    fontKey: "body2_"
                    textColor: Theme.color("white70")
                    text: Strings.get("Open-IDM-Sign-In-With-Facebook-Label")
                }
                ProfileActionButton {
                    objectName: "profileSignInFacebook"
                    Layout.fillWidth: true
                    titleColorKey: "open_idm_fb_button_color"
                    text: Strings.get("Open-IDM-Facebook-Sign-In-Button")
                    onClicked: page.controller.signInWithFacebook()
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
                    text: Strings.get("Open-IDM-Sign-In-Label")
                }
                ProfileTextField {
                    id: emailField
                    objectName: "profileSignInEmail"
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
                    boxName: "profileSignInEmailError"
                    Layout.fillWidth: true
                    shown: page.controller.emailErrorShown
                    text: page.controller.emailError
                }
                Item {
                    Layout.fillWidth: true
                    implicitHeight: passwordField.implicitHeight
                    ProfileTextField {
                        id: passwordField
                        objectName: "profileSignInPassword"
                        anchors.fill: parent
                        label: Strings.get("Open-IDM-Password-Placeholder")
                        secret: page.controller.passwordHidden
                        trailingInset: showButton.width + Theme.space(1)
                        errorLook: page.controller.passwordFieldError
                        onTextChanged: page.controller.setPassword(text)
                        onReturnPressed: {
                            // Enter ends editing, then submits after the same checks.
                            passwordField.field.focus = false
                            page.forceActiveFocus()
                            page.controller.signIn()
                        }
                        onEditingEnded: page.controller.endEditing("password")
                        onCleared: page.controller.fieldCleared("password")
                        onActiveFocusChanged: if (activeFocus) scroll.ensureVisible(passwordField)
                    }
                    ProfileTextButton {
                        id: showButton
                        objectName: "profileSignInShowPassword"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        text: Strings.get(page.controller.passwordHidden ? "OpenIDM-Show-Password" : "OpenIDM-Hide-Password")
                        onClicked: page.controller.togglePasswordVisibility()
                    }
                }
                ProfileErrorLine {
                    boxName: "profileSignInPasswordError"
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
                ProfileActionButton {
                    objectName: "profileSignInSubmit"
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.space(1)
                    enabled: page.controller.submitEnabled
                    titleColorKey: "open_idm_sign_up_button_color"
                    text: Strings.get("Open-IDM-Sign-In-Button")
                    onClicked: page.controller.signIn()
                }
                ProfileLinkLine {
                    objectName: "profileSignInReset"
                    Layout.fillWidth: true
                    visible: page.controller.offersResetPassword
                    prompt: Strings.get("Open-IDM-Reset-Password-Prompt")
                    link: Strings.get("Open-IDM-Reset-Password-Link")
                    pressed: page.controller.resetLinkPressed
                    onTapped: page.controller.tapForgotPassword()
                }
                ProfileLinkLine {
                    objectName: "profileSignInSignUp"
                    Layout.fillWidth: true
                    prompt: Strings.get("Open-IDM-Sign-Up-Prompt")
                    link: Strings.get("Open-IDM-Sign-Up-Link")
                    pressed: page.controller.signUpLinkPressed
                    onTapped: page.controller.tapSignUp()
                }
            }
        }
    }
    Keys.onEscapePressed: page.controller.close()
}
