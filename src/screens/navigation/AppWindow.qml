import QtQuick
import QtQuick.Window
import Ostrel.Ui
import Ostrel.Navigation

Window {
    id: window
    required property NavigationContainer container
    width: 390
    height: 844
    visible: true
    // Under a page that covers the window only the clearing colour shows.
    color: root.chromeShown ? Theme.common.backgroundColor : "black"
    title: "Ostrel"

    RootContainer {
        id: root
        anchors.fill: parent
        container: window.container
    }
}
