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
    color: Theme.common.backgroundColor
    title: "Ostrel"

    RootContainer {
        anchors.fill: parent
        container: window.container
    }
}
