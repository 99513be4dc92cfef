import QtQuick

// A stand-in page that shows its controller's object name.
Rectangle {
    required property QtObject controller
    objectName: "page_" + controller.objectName
    color: "transparent"
}
