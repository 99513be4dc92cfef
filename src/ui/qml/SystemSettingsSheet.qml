import QtQuick
import Ostrel.Ui

// The app's own settings page, where the alerts' Settings buttons lead: the permissions the
// user gave and playback over cellular data.
ModalSheet {
    id: sheet
    title: Strings.get("System-Settings-Title")
    Style.name: "settings"

    OstrelSwitch {
        width: parent.width
        text: Strings.get("System-Settings-Location")
        checked: SystemSettings.location === SystemSettings.Allowed
        onToggled: SystemSettings.setState(SystemSettings.Location, checked ? SystemSettings.Allowed : SystemSettings.Denied)
    }
    OstrelSwitch {
        width: parent.width
        text: Strings.get("System-Settings-Notifications")
        checked: SystemSettings.notifications === SystemSettings.Allowed
        onToggled: SystemSettings.setState(SystemSettings.Notifications, checked ? SystemSettings.Allowed : SystemSettings.Denied)
    }
    OstrelSwitch {
        width: parent.width
        text: Strings.get("System-Settings-Cellular")
        checked: SystemSettings.allowsVideoOverCellular
        onToggled: SystemSettings.allowsVideoOverCellular = checked
    }
    OstrelButton {
        width: parent.width
        text: Strings.get("System-Settings-Done")
        onClicked: sheet.close()
    }
}
