import QtQuick
import Ostrel.Ui

// What a screen shows instead of its content while it loads, when it has nothing, and when
// loading failed (with a way to try again). Ready shows nothing.
Item {
    id: root

    property int contentState: ContentState.Loading
    property string emptyTitle: Strings.get("State-Empty-Title")
    property string emptyMessage
    property string emptyIcon: "InfoIconOutline"
    property string failedTitle: Strings.get("State-Failed-Title")
    property string failedMessage: Strings.get("State-Failed-Message")
    property string retryTitle: Strings.get("State-Retry-Button-Title")
    /// A screen that cannot load its content again from here offers no button.
    property bool canRetry: true

    signal retry()

    visible: contentState !== ContentState.Ready
    implicitWidth: Theme.space(40)
    implicitHeight: column.implicitHeight + Theme.space(6)

    Spinner {
        anchors.centerIn: parent
        running: root.contentState === ContentState.Loading
        large: true
    }

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(50))
        spacing: Theme.space(2)
        visible: root.contentState === ContentState.Empty || root.contentState === ContentState.Failed

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.space(6)
            height: Theme.space(6)
            name: root.contentState === ContentState.Failed ? "InfoIconFilled" : root.emptyIcon
            tint: Theme.color("white60")
        }
        OstrelLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            fontKey: "title3_"
            text: root.contentState === ContentState.Failed ? root.failedTitle : root.emptyTitle
        }
        OstrelLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            fontKey: "body2_"
            textColor: Theme.color("white70")
            text: root.contentState === ContentState.Failed ? root.failedMessage : root.emptyMessage
            visible: text.length > 0
        }
        OstrelButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.contentState === ContentState.Failed && root.canRetry
            text: root.retryTitle
            colorKey: "alert_primary_button"
            onClicked: root.retry()
        }
    }
}
