import QtQuick
import Ostrel.Ui
import Ostrel.Schedule

// The schedule that goes with the live player, as a table with its loading, empty and failed
// states. It loads the current window each time it comes on screen.
Item {
    id: view
    objectName: "liveSchedule"

    required property LiveScheduleController controller
    /// How tall the listed rows stand once shown, under the day part's band; -1 before then.
    readonly property real listedHeight: table.visible && view.controller.table.shown
                                         ? table.bandHeight + view.controller.table.contentHeight : -1

    function noteLayout() {
        // The player's loader can place the view before it hands it its controller.
        if (view.controller)
            view.controller.setRegularByRegular(Style.sizeClass === 2)
    }
    Style.onSizeClassChanged: noteLayout()
    property bool onScreen: false
    function noteVisibility() {
        if (visible === onScreen || !view.controller)
            return
        onScreen = visible
        if (visible)
            view.controller.refreshSchedule()
    }
    // A turn of the event loop later, once the player has settled what it shows. The check goes
    // with the view: the player can be closed before it runs, and take the view with it.
    Timer {
        id: visibilityCheck
        interval: 0
        onTriggered: view.noteVisibility()
    }
    onVisibleChanged: visibilityCheck.restart()
    Component.onCompleted: {
        noteLayout()
        visibilityCheck.restart()
    }

    ScheduleTableView {
        id: table
        anchors.fill: parent
        table: view.controller.table
        visible: view.controller.state === ContentState.Ready
    }
    StateView {
        anchors.fill: parent
        contentState: view.controller.state
        emptyTitle: view.controller.emptyTitle
        emptyMessage: view.controller.emptyMessage
        onRetry: view.controller.refreshSchedule()
    }
}
