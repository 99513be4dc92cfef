import QtQuick
import Ostrel.Ui

// A picture from the network over a placeholder. It fades in when it arrives; a picture that
// comes from memory shows at once unless `fadeIfCached`. Nothing moves: the size is the item's.
Item {
    id: root

    property url url
    /// The named image shown until the picture arrives, and when it fails.
    property string placeholder: "DefaultThumbnail"
    property bool crop: true
    property bool fadeIfCached: false
    property int fadeDuration: 250
    readonly property int status: view.status

    /// The picture arrived (true) or failed (false).
    signal finished(bool ok)

    clip: true

    Icon {
        anchors.fill: parent
        // Let go once the picture covers it: a placeholder drawn at a tile's size is as large as
        // the picture, and held beneath it would keep both in memory. Nor is it kept among the
        // window's unused images once let go: each tile draws its own (a gradient and a glyph,
        // quick to draw) rather than a shared one that outlives every tile showing it.
        name: view.opacity < 1 ? root.placeholder : ""
        fillMode: Image.PreserveAspectCrop
        cache: false
        visible: root.placeholder.length > 0 && view.opacity < 1
    }

    RemoteImageView {
        id: view
        anchors.fill: parent
        url: root.url
        crop: root.crop
        opacity: 0
        onStatusChanged: {
            if (status === RemoteImageView.Ready) {
                const duration = fromCache && !root.fadeIfCached ? 0 : root.fadeDuration
                if (duration > 0) {
                    fade.duration = duration
                    fade.restart()
                } else {
                    opacity = 1 // shown in the same frame
                }
                root.finished(true)
            } else {
                fade.stop()
                opacity = 0
                if (status === RemoteImageView.Error)
                    root.finished(false)
            }
        }
        NumberAnimation { id: fade; target: view; property: "opacity"; to: 1; easing.type: Easing.OutCubic }
    }

    /// Stops the download (a cell calls it when it is reused).
    function cancel() { view.cancel() }
}
