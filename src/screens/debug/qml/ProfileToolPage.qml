import QtQuick
import Ostrel.Ui
import Ostrel.Debug

// The profile and preview-pass state over the theme's background gradient, in the casting type,
// its two commands as buttons that show whether a profile is signed in.
DebugListPage {
    id: page
    titleFontKey: "casting_heavy_"
    valueFontKey: "casting_"
    aloneFontKey: "casting_"
    filledButtons: true

    RadialGradientView {
        readonly property var gradient: Style.style.gradient("background_gradient")
        anchors.fill: parent
        z: -1
        visible: gradient !== undefined
        colors: gradient !== undefined ? gradient.colors : []
        opacity: gradient !== undefined ? gradient.opacity : 1
    }
}
