import QtQuick
import Ostrel.Profile

// One profile flow: its screens over one another, each covering the one beneath or drawn over
// it. A screen covered by an opaque one is not drawn and takes no focus.
FocusScope {
    id: host
    objectName: "profileFlowPage"
    required property ProfileFlow controller
    property int modalId
    readonly property bool coversWindow: true
    // Presented, the flow takes the keys, and its top screen has them: its Escape leaves it though
    // none of its fields has been touched.
    focus: true
    Component.onCompleted: forceActiveFocus()

    onModalIdChanged: if (controller) controller.modalId = modalId
    onControllerChanged: if (controller) controller.modalId = modalId

    Repeater {
        model: host.controller
        delegate: Loader {
            id: layer
            required property url page
            required property QtObject controller
            required property bool covered
            required property int index
            width: host.width
            height: host.height
            visible: !covered
            enabled: index === host.controller.depth - 1
            focus: enabled
            Component.onCompleted: setSource(page, { controller: controller })
            onLoaded: item.focus = true
        }
    }
}
