import QtQuick
import Ostrel.Ui

// One receiver: its name in capitals over its model, a spinner while connecting to it. The
// no-devices row and an unnamed receiver's row cannot be chosen.
Item {
    id: row
    required property int index
    required property string title
    required property string detail
    required property bool selectable
    required property bool connecting
    signal chosen(int row)

    objectName: "castDeviceRow" + index
    // A row that cannot be chosen is read out as the message it is.
    Accessible.role: selectable ? Accessible.Button : Accessible.StaticText
    Accessible.name: title
    Accessible.description: detail
    Accessible.onPressAction: if (row.selectable) row.chosen(row.index)

    function colour(key, fallback) {
        const c = Style.style.color(key)
        return c === undefined ? fallback : c
    }

    Rectangle {
        anchors.fill: parent
        color: area.pressed && row.selectable
               ? row.colour("googlecast_list_highlighted_background_color", Style.style.tintColor)
               : "transparent"
        Behavior on color { ColorAnimation { duration: 300 } }
    }
    Column {
        anchors.left: parent.left
        anchors.leftMargin: Theme.space(2)
        anchors.right: spinner.left
        anchors.rightMargin: Theme.space(1)
        anchors.verticalCenter: parent.verticalCenter
        OstrelLabel {
            width: parent.width
            text: row.title
            fontKey: "subtitle1_"
            textColor: area.pressed && row.selectable
                       ? row.colour("googlecast_list_highlighted_text_color", Theme.color("white"))
                       : row.colour("googlecast_list_device_title_color", Theme.color("white"))
        }
        OstrelLabel {
            width: parent.width
            visible: text.length > 0
            text: row.detail
            fontKey: "caption1_"
            textColor: area.pressed && row.selectable
                       ? row.colour("googlecast_list_highlighted_text_color", Theme.color("white"))
                       : row.colour("googlecast_list_device_subtitle_color", Theme.color("silver"))
        }
    }
    Spinner {
        id: spinner
        anchors.right: parent.right
        anchors.rightMargin: Theme.space(2)
        anchors.verticalCenter: parent.verticalCenter
        running: row.connecting
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: row.colour("googlecast_list_separator_color", Theme.color("white20"))
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: row.selectable
        onClicked: row.chosen(row.index)
    }
}
