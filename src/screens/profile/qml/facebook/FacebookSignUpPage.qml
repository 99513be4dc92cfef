import QtQuick
import Ostrel.Ui
import Ostrel.Profile
import "ProfileText.js" as ProfileText
import QtQuick.Layouts

// During a Facebook log-in: the address the account is linked to, the terms box, Continue.
OstrelScreen {
    id: page
    objectName: "facebookSignUpPage"
    required property FacebookSignUpController controller
    styleName: "common"
    screenName: "FacebookSignUp"

    ProfileBackground {}

    ProfileNavigationBar {
        id: bar
        showsBack: true
        onBackClicked: page.controller.back()
    }

    ProfileScroll {
        id: scroll
        anchors.fill: parent
        anchors.topMargin: bar.height

        ColumnLayout {
            width: Math.min(scroll.width - Theme.space(6), Theme.space(56))
            x: (scroll.width - width) / 2
            y: Theme.space(1)
            spacing: Theme.space(2)

            OstrelLabel {
                objectName: "facebookSignUpBanner"
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                fontKey: "title1_"
                text: Strings.get("Open-IDM-Your-FB-Sign-In")
                Accessible.role: Accessible.Heading
            }
            OstrelLabel {
                objectName: "facebookSignUpStatus"
                Layout.fillWidth: true
                visible: page.controller.linked
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                fontKey: "open_idm_prompt_"
                textColor: Theme.color("white")
                textFormat: Text.RichText
                readonly property font emailFont: Theme.font("open_idm_status_email_", Style.sizeClass)
                text: ProfileText.escaped(page.controller.statusBefore)
                      + ProfileText.run(page.controller.statusEmail, emailFont, Theme.color("white"), 1)
                      + ProfileText.escaped(page.controller.statusAfter)
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.space(1)
                ProfileCheckBox {
                    objectName: "facebookSignUpTerms"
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
                objectName: "facebookSignUpContinue"
                Layout.fillWidth: true
                enabled: page.controller.boxChecked
                titleColorKey: "open_idm_continue_button_color"
                text: Strings.get("Open-IDM-Continue-Button-Title")
                onClicked: page.controller.continueRegistration()
            }
            ProfileLinkLine {
                objectName: "facebookSignUpSignIn"
                Layout.fillWidth: true
                prompt: Strings.get("Open-IDM-Sign-In-Prompt")
                link: Strings.get("Open-IDM-Sign-In-Link")
                pressed: page.controller.signInLinkPressed
                onTapped: page.controller.tapSignIn()
            }
        }
    }
    Keys.onEscapePressed: page.controller.back()
}
