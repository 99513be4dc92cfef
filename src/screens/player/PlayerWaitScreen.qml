import QtQuick
import Ostrel.Ui
import Ostrel.Player

// Black, with a spinner, while the device's location is checked for the live stream.
OstrelScreen {
    id: page
    required property PlayerWaitController controller
    property int modalId

    screenController: controller
    objectName: "playerWaitScreen"
    color: "black"
    appliesBackgroundColor: false

    Spinner {
        objectName: "waitSpinner"
        anchors.centerIn: parent
        running: true
        large: true
    }

    Component.onCompleted: page.controller.appeared()
    Component.onDestruction: page.controller.disappeared()
}
