import QtQuick
import QtQuick.Templates as T

// A stand-in page with a preview popup of its own over the window, as a page's peek is.
Rectangle {
    required property QtObject controller
    objectName: "page_" + controller.objectName
    color: "transparent"

    T.Popup {
        objectName: "peek"
        parent: T.Overlay.overlay
        modal: true
        width: 100
        height: 100
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160 } }
        exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 120 } }
    }
}
