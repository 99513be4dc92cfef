import QtQuick
import Ostrel.Ui

// The frame of a modal page: a dimmed backdrop and a card, a bottom sheet on compact widths
// and a centred card on wide ones. Put the page's content in it.
Item {
    id: sheet
    anchors.fill: parent

    property int modalId
    property string title
    /// Tapping the backdrop closes the sheet.
    property bool dismissable: true
    default property alias content: body.data
    readonly property real cardWidth: Style.compactWidth ? width : Math.min(width - Theme.space(8), Theme.space(68))

    signal dismissed()

    function close() {
        // A handler of dismissed() may take the sheet away at once: nothing of it is read after.
        const id = modalId
        dismissed()
        Modals.dismiss(id)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.color("black60")
        MouseArea {
            anchors.fill: parent
            onClicked: if (sheet.dismissable) sheet.close()
        }
    }

    Rectangle {
        id: card
        width: sheet.cardWidth
        height: Math.min(column.implicitHeight + Theme.space(6), sheet.height - Theme.space(6))
        x: (sheet.width - width) / 2
        y: Style.compactWidth ? sheet.height - height : (sheet.height - height) / 2
        radius: Theme.space(2)
        color: Style.style.color("alert_background_color") ?? Style.style.backgroundColor
        MouseArea { anchors.fill: parent } // keeps taps on the card from reaching the backdrop

        Column {
            id: column
            anchors.fill: parent
            anchors.margins: Theme.space(3)
            spacing: Theme.space(2)
            OstrelLabel {
                width: parent.width
                text: sheet.title
                visible: text.length > 0
                fontKey: "title2_"
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
            }
            Column {
                id: body
                width: parent.width
                spacing: Theme.space(2)
            }
        }
    }

    Keys.onEscapePressed: if (dismissable) close()
    Component.onCompleted: forceActiveFocus()
    Accessible.role: Accessible.Dialog
    Accessible.name: title
}
