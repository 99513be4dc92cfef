import QtQuick

// A stand-in page that shows its controller's object name; presented, it is told its modal id. One
// whose controller's name starts with "list" runs under the bars, as a list screen does.
Rectangle {
    required property QtObject controller
    property int modalId
    readonly property bool extendsUnderBars: controller.objectName.startsWith("list")
    property real insetTop: 0
    property real insetBottom: 0
    objectName: "page_" + controller.objectName
    color: "transparent"
}
