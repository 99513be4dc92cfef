import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// The TV-provider sign-in: picker, full list, the provider's page, confirmation. The controller
// decides the step; this page only shows it.
OstrelScreen {
    id: page
    required property SignInController controller
    property int modalId

    styleName: "common"
    screenController: controller
    objectName: "signInPage"

    Component.onCompleted: controller.appear()

    Item {
        id: header
        width: parent.width
        height: Theme.space(8)
        OstrelButton {
            id: backButton
            objectName: "signInBack"
            anchors.left: parent.left
            anchors.leftMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            visible: page.controller.step === SignInController.FullList || page.controller.step === SignInController.Login
            colorKey: ""
            iconName: "BackIcon"
            Accessible.name: Strings.get("SignIn-Back")
            onClicked: page.controller.back()
        }
        OstrelLabel {
            anchors.centerIn: parent
            width: parent.width - Theme.space(16)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            fontKey: "title3_"
            text: page.controller.title
        }
        OstrelButton {
            objectName: "signInClose"
            anchors.right: parent.right
            anchors.rightMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            colorKey: ""
            iconName: "CloseIconSmall"
            Accessible.name: Strings.get("SignIn-Close")
            onClicked: page.controller.close()
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right

        ProviderPicker {
            anchors.fill: parent
            visible: page.controller.step === SignInController.Picker
            controller: page.controller
        }
        ProviderList {
            anchors.fill: parent
            visible: page.controller.step === SignInController.FullList
            controller: page.controller
        }
        ProviderLoginView {
            anchors.fill: parent
            visible: page.controller.step === SignInController.Login
            controller: page.controller
        }
        SignInHelp {
            anchors.fill: parent
            visible: page.controller.step === SignInController.Help
            controller: page.controller
        }
        SignInConfirmation {
            anchors.fill: parent
            visible: page.controller.step === SignInController.Confirmation
            controller: page.controller
        }
        Spinner {
            anchors.centerIn: parent
            large: true
            running: page.controller.step === SignInController.Checking || page.controller.step === SignInController.Verifying
            visible: running
        }
        StateView {
            anchors.centerIn: parent
            width: Math.min(parent.width - Theme.space(4), Theme.space(60))
            contentState: page.controller.step === SignInController.Failed ? ContentState.Failed : ContentState.Ready
            failedTitle: page.controller.failureTitle
            failedMessage: page.controller.message
            onRetry: page.controller.retry()
        }
    }

    SignInFooter {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        currentStep: page.controller.footerStep
        visible: page.controller.step !== SignInController.Failed && page.controller.step !== SignInController.Help
    }

    SingleSignOnDialog {
        anchors.fill: parent
        visible: page.controller.step === SignInController.SingleSignOn
        providerName: page.controller.singleSignOnProvider
        onAllowed: page.controller.allowSingleSignOn()
        onDeclined: page.controller.declineSingleSignOn()
    }
}
