import QtQuick

// Runs a screen's list under the navigation header and bottom bar, so that it scrolls on under
// them and shows behind a bar that has faded. The list takes the bottom inset as its bottom
// margin, on top of its own; the screen leads its content with `top` (a header or padding of that
// height), so that the list's rest position stays at its origin while the content starts clear of
// the header. The screen sets `extendsUnderBars`, which lets the container lay it out under them.
QtObject {
    id: insets

    /// The screen whose insets the list keeps clear of.
    required property OstrelScreen screen
    /// The list, grid or page that scrolls.
    required property Flickable view
    /// False for a list below a strip of its screen's own, which keeps clear of the header itself.
    property bool underHeader: true
    /// False for a list above a panel of its screen's own, which keeps clear of the bottom bar.
    property bool underBottomBar: true
    /// The list's own bottom margin, inside the inset.
    property real extraBottom: 0

    /// The room the list's content leaves at its top for the header.
    readonly property real top: underHeader && screen ? screen.insetTop : 0
    readonly property real bottom: (underBottomBar && screen ? screen.insetBottom : 0) + extraBottom

    readonly property Binding margin: Binding {
        target: insets.view
        property: "bottomMargin"
        value: insets.bottom
    }
}
