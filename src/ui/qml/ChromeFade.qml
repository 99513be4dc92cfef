import QtQuick
import Ostrel.Ui

// Fades the container's chrome as a screen's list scrolls under it: the screen says which item
// leads the watched section each time its list moves, and this reads the list's geometry for
// the screen's fader. The leading item's top counts only while some of it shows in the list; one
// scrolled off the top counts as standing at the top edge. An item of the screen, so that the
// size class it reads is the screen's window's.
Item {
    id: fade
    /// The screen's fader; none leaves the chrome alone.
    property NavigationScrollFader fader
    /// The list, grid or page that scrolls; under the bars, its margins hold the screen's insets.
    property Flickable view
    /// The screen the list belongs to; while it is hidden it fades nothing.
    property Item screen
    /// For a grid, the height of its cells, over half of which the bar fades; 0 for a list.
    property real cellHeight: 0

    /// `first` leads the watched section (null when none is laid out); `sectionShown` says
    /// whether the section has rows at all.
    function update(first: Item, sectionShown: bool) {
        if (!fader || !view || !screen || !screen.visible)
            return
        const top = first ? first.mapToItem(null, 0, 0).y : undefined
        const viewTop = view.mapToItem(null, 0, 0).y
        const firstShown = first !== null && top + first.height > viewTop
        // The offset counts from the content's rest position below the top margin (where a list
        // under the bars starts), and the content's extent takes both margins in.
        fader.update(Style.sizeClass, sectionShown, firstShown ? top : undefined,
                     view.contentY - view.originY + view.topMargin,
                     view.contentHeight + view.topMargin + view.bottomMargin, view.height, cellHeight)
    }
}
