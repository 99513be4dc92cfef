import QtQuick
import Ostrel.Ui

// Draws the modal stack over the app: put one over the window's content, above everything.
Item {
    id: host
    anchors.fill: parent
    z: 1000
    visible: Modals.depth > 0
    /// A page that covers the whole window is shown: the app's content beneath it need not draw.
    readonly property bool coversApp: coveringPages > 0
    property int coveringPages: 0

    Repeater {
        model: Modals
        delegate: Item {
            id: slot
            required property int modalId
            required property string kind
            required property var entry
            width: host.width
            height: host.height
            readonly property bool covers: page.item !== null && page.item.coversWindow === true // qmllint disable type
            // A page that stands for the system's own prompt stays over the pages presented
            // after it, as the system's prompts stand over any app.
            z: page.item !== null && page.item.staysOnTop === true ? 1 : 0 // qmllint disable type
            onCoversChanged: host.coveringPages += covers ? 1 : -1
            Component.onDestruction: {
                if (covers)
                    host.coveringPages -= 1
            }

            Loader {
                anchors.fill: parent
                active: slot.kind === "alert"
                sourceComponent: AlertDialog {
                    modalId: slot.modalId
                    title: slot.entry.title
                    message: slot.entry.message
                    actions: slot.entry.actions
                }
            }
            Loader {
                id: page
                anchors.fill: parent
                active: slot.kind === "page"
                readonly property var initial: Object.assign({ modalId: slot.modalId }, slot.entry.properties)
                Component.onCompleted: {
                    if (slot.kind !== "page")
                        return
                    if (slot.entry.component)
                        page.sourceComponent = slot.entry.component
                    else
                        page.setSource(slot.entry.source, initial)
                }
                onLoaded: {
                    if (slot.entry.component) {
                        for (const key in initial)
                            if (key in item)
                                item[key] = initial[key]
                    }
                }
            }
        }
    }
}
