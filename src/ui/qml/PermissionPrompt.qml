import QtQuick
import Ostrel.Ui

// Asks once for a permission the app needs; the answer is kept.
ModalSheet {
    id: sheet
    property int permission: SystemSettings.Location
    readonly property bool location: permission === SystemSettings.Location

    dismissable: false
    /// The system's prompt: over the pages the app presents after it, the player's among them.
    readonly property bool staysOnTop: true
    title: Strings.get(location ? "Permission-Location-Title" : "Permission-Notifications-Title")

    OstrelLabel {
        width: parent.width
        wrapMode: Text.Wrap
        fontKey: "body2_"
        textColor: Theme.color("white70")
        text: Strings.get(sheet.location ? "Permission-Location-Message" : "Permission-Notifications-Message")
    }
    OstrelButton {
        width: parent.width
        text: Strings.get("Permission-Allow")
        onClicked: SystemSettings.answerPrompt(sheet.permission, true)
    }
    OstrelButton {
        width: parent.width
        colorKey: "alert_secondary_button"
        text: Strings.get("Permission-Deny")
        onClicked: SystemSettings.answerPrompt(sheet.permission, false)
    }
}
