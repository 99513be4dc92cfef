import QtQuick
import Ostrel.Ui

// The pass pages' bar, as tall as the app's header: the way back from the explanation of the pass
// at its left while that shows, else the page's close button at its right where it has one.
Item {
    id: bar
    /// The explanation of the pass shows over the page.
    property bool explaining: false
    property string closeName: "trialClose"
    /// A page left by its own buttons shows no close button.
    property bool closable: true
    signal back()
    signal close()

    anchors { left: parent.left; right: parent.right; top: parent.top }
    height: Theme.space(8)
    z: 2

    OstrelButton {
        objectName: "howItWorksBack"
        visible: bar.explaining
        anchors.left: parent.left
        anchors.leftMargin: Theme.space(1)
        anchors.verticalCenter: parent.verticalCenter
        colorKey: ""
        iconName: "BackIcon"
        Accessible.name: Strings.get("SignIn-Back")
        onClicked: bar.back()
    }
    OstrelButton {
        objectName: bar.closeName
        visible: bar.closable && !bar.explaining
        anchors.right: parent.right
        anchors.rightMargin: Theme.space(1)
        anchors.verticalCenter: parent.verticalCenter
        colorKey: ""
        iconName: "CloseIconSmall"
        Accessible.name: Strings.get("Navigation-Close-Button-Accessibility-Label")
        onClicked: bar.close()
    }
}
