import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// The scrolling body of a profile screen. The on-screen keyboard never covers the focused
// field: the body leaves room for the keyboard's height and scrolls the field into view.
Flickable {
    id: scroller
    default property alias content: holder.data
    property alias contentColumn: holder
    /// The keyboard's height over this body, in the body's coordinates.
    readonly property real keyboardInset: {
        const rect = Qt.inputMethod.keyboardRectangle
        if (!Qt.inputMethod.visible || rect.height <= 0 || !scroller.Window.window)
            return 0
        const top = scroller.mapFromItem(null, 0, rect.y / Screen.devicePixelRatio).y
        return Math.max(0, scroller.height - top)
    }

    contentWidth: width
    contentHeight: Math.max(height - keyboardInset, holder.implicitHeight + Theme.space(4))
    bottomMargin: keyboardInset
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    T.ScrollBar.vertical: OstrelScrollBar {}

    /// Scrolls until the item (inside the body) is in view above the keyboard.
    function ensureVisible(item) {
        if (!item)
            return
        const r = item.mapToItem(holder, 0, 0, item.width, item.height)
        const visibleHeight = scroller.height - keyboardInset
        const margin = Theme.space(2)
        if (r.y - margin < contentY)
            contentY = Math.max(0, r.y - margin)
        else if (r.y + r.height + margin > contentY + visibleHeight)
            contentY = Math.min(contentHeight + bottomMargin - visibleHeight, r.y + r.height + margin - visibleHeight)
    }
    onKeyboardInsetChanged: if (Window.activeFocusItem) ensureVisible(Window.activeFocusItem)

    Item {
        id: holder
        width: scroller.width
        implicitHeight: childrenRect.height
        height: Math.max(implicitHeight, scroller.height - scroller.keyboardInset)
    }
}
