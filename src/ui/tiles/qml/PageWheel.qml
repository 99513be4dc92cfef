import QtQuick

// Put inside a sideways list that lies on a page scrolling up and down: the wheel turned over
// the list scrolls the page, and only a sideways wheel moves the list.
WheelHandler {
    id: handler

    /// The page that scrolls up and down; none leaves the wheel to the list.
    property Flickable page: null

    enabled: page !== null
    onWheel: (wheel) => {
        const dy = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y
        if (Math.abs(dy) <= Math.abs(wheel.angleDelta.x)) {
            wheel.accepted = false
            return
        }
        const top = page.originY - page.topMargin
        const bottom = Math.max(top, page.originY + page.contentHeight + page.bottomMargin - page.height)
        page.contentY = Math.max(top, Math.min(bottom, page.contentY - dy))
        wheel.accepted = true
    }
}
