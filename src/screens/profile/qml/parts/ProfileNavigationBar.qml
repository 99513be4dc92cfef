import QtQuick
import Ostrel.Ui

// The bar over a profile screen: its close button at the right, or a back button at the left.
Item {
    id: bar
    property bool showsClose: false
    property bool showsBack: false
    property string closeName: "profileClose"
    signal closeClicked()
    signal backClicked()

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.top: parent.top
    height: Theme.touchTarget + Theme.space(1)
    z: 2

    OstrelButton {
        objectName: "profileBack"
        visible: bar.showsBack
        anchors.left: parent.left
        anchors.leftMargin: Theme.space(1)
        anchors.verticalCenter: parent.verticalCenter
        colorKey: ""
        iconName: down ? "BackIconSelected" : "BackIcon"
        Accessible.name: Strings.get("Navigation-Back-Button-Accessibility-Label")
        onClicked: bar.backClicked()
    }
    OstrelButton {
        objectName: bar.closeName
        visible: bar.showsClose
        anchors.right: parent.right
        anchors.rightMargin: Theme.space(1)
        anchors.verticalCenter: parent.verticalCenter
        colorKey: ""
        iconName: Style.sizeClass === 2 ? (down ? "CloseIconLargeSelected" : "CloseIconLarge")
                                        : (down ? "CloseIconSmallSelected" : "CloseIconSmall")
        Accessible.name: Strings.get("Navigation-Close-Button-Accessibility-Label")
        onClicked: bar.closeClicked()
    }
}
