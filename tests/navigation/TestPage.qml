import QtQuick

// A stand-in page that shows its controller's object name; presented, it is told its modal id.
Rectangle {
    required property QtObject controller
    property int modalId
    objectName: "page_" + controller.objectName
    color: "transparent"
}
