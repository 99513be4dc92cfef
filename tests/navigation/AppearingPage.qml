import QtQuick

// A stand-in page that tells its controller each time it shows, as a page that acts on its
// appearance does.
Rectangle {
    required property QtObject controller
    objectName: "page_" + controller.objectName
    color: "transparent"
    onVisibleChanged: if (visible) controller.appear()
}
