import QtQuick
import Ostrel.Ui

// The background of every profile screen: the screen's colour under the style's radial
// gradient, laid twice as the screens lay it, so the centre glows a little stronger.
Rectangle {
    id: root
    anchors.fill: parent
    color: Style.style.backgroundColor
    readonly property var gradient: Style.style.gradient("background_gradient")

    Repeater {
        model: root.gradient !== undefined ? 2 : 0
        delegate: RadialGradientView {
            anchors.fill: parent
            colors: root.gradient.colors
            opacity: root.gradient.opacity
        }
    }
}
