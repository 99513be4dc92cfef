import QtQuick
import Ostrel.Ui

// A band of the screen's background behind the navigation header, for a page whose text scrolls
// on under the header: clear at rest, so that artwork shows under the header's gradient, and
// solid once the page has moved by a grid unit, so that the header's buttons never stand over
// the page's text. Below the band a short fade lets tiles pass under it softly rather than
// being sliced off at its edge.
Rectangle {
    id: backdrop

    /// The page that scrolls under the header.
    required property Flickable view
    /// The header's height over the page (the screen's top inset).
    required property real headerHeight

    anchors { left: parent.left; right: parent.right; top: parent.top }
    height: headerHeight
    color: Style.style.backgroundColor
    opacity: Math.max(0, Math.min(1, (view.contentY - view.originY) / Theme.space(1)))
    visible: opacity > 0 && view.visible

    GradientView {
        objectName: backdrop.objectName + "Edge"
        anchors { left: parent.left; right: parent.right; top: parent.bottom }
        height: Theme.space(2)
        colors: [backdrop.color, Qt.rgba(backdrop.color.r, backdrop.color.g, backdrop.color.b, 0)]
    }
}
