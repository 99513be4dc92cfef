import QtQuick
import Ostrel.Ui

// The app's version and build number.
Column {
    id: info
    objectName: "settingsBuildInformation"
    property string version
    property string build
    spacing: Theme.space(0.5)

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.space(1)
        OstrelLabel { text: Strings.get("Settings-BuildInformation-Version-Label"); fontKey: "caption1_"; textColor: Theme.color("white60") }
        OstrelLabel { objectName: "settingsVersion"; text: info.version; fontKey: "caption1_" }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.space(1)
        OstrelLabel { text: Strings.get("Settings-BuildInformation-Build-Label"); fontKey: "caption1_"; textColor: Theme.color("white60") }
        OstrelLabel { objectName: "settingsBuild"; text: info.build; fontKey: "caption1_" }
    }
}
