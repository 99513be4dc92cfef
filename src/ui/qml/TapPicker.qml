import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// A picker wheel that also reports a tap on its selected row, which confirms that row even
// when it did not change. A drag that ends on the row is no tap.
T.Tumbler {
    id: control

    /// A tap on the selected row; told after the tap has been handled.
    signal tappedSelectedRow(int row)
    /// How long the wheel takes to settle on a newly chosen row.
    property int moveDuration: 300

    implicitWidth: Theme.space(30)
    implicitHeight: Theme.space(22)
    visibleItemCount: 5
    focusPolicy: Qt.StrongFocus

    delegate: OstrelLabel {
        required property var modelData
        required property int index
        text: modelData
        fontKey: "title3_"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(T.Tumbler.displacement) / (control.visibleItemCount / 2)
    }
    contentItem: PathView {
        id: wheel
        model: control.model
        delegate: control.delegate
        clip: true
        pathItemCount: control.visibleItemCount + 1
        preferredHighlightBegin: 0.5
        preferredHighlightEnd: 0.5
        highlightMoveDuration: control.moveDuration
        dragMargin: width / 2
        path: Path {
            startX: wheel.width / 2
            startY: -wheel.delegateHeight / 2
            PathLine {
                x: wheel.width / 2
                y: (control.visibleItemCount + 1) * wheel.delegateHeight - wheel.delegateHeight / 2
            }
        }
        property real delegateHeight: control.availableHeight / control.visibleItemCount
        TapHandler {
            // On the wheel itself, so it sees the tap beside the wheel's own dragging.
            onTapped: (eventPoint) => {
                const row = control.currentIndex
                const item = control.currentItem
                if (row < 0 || !item)
                    return
                // Tested in the row's own coordinates against its own bounds.
                const p = item.mapFromItem(wheel, eventPoint.position.x, eventPoint.position.y)
                if (p.x < 0 || p.y < 0 || p.x > item.width || p.y > item.height)
                    return
                Qt.callLater(() => control.tappedSelectedRow(row))
            }
        }
    }
    Rectangle {
        // The selection band.
        width: parent.width
        height: control.availableHeight / control.visibleItemCount
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.color("white10")
        radius: Theme.space(1)
        z: -1
    }
    Accessible.role: Accessible.List
}
