import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui

// One result: the show's picture, its title and, where there is room, its description.
T.AbstractButton {
    id: cell

    required property string title
    required property string longDescription
    required property url imageUrl
    /// Upright phones have no room for the description.
    property bool showsDescription: true
    // Moved by the appearance animator without disturbing the list's layout.
    property real appearanceOffset: 0
    transform: Translate { y: cell.appearanceOffset }

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title

    background: Rectangle {
        color: cell.down || cell.visualFocus ? Theme.color("white10") : "transparent"
        radius: Theme.space(0.5)
    }

    contentItem: Item {
        RemoteImage {
            id: picture
            objectName: "searchResultImage"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: Math.round(height * 16 / 9)
            url: cell.imageUrl
            placeholder: "DefaultThumbnail"
        }
        Column {
            anchors.left: picture.right
            anchors.leftMargin: Theme.space(2)
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space(0.5)
            OstrelLabel {
                objectName: "searchResultTitle"
                width: parent.width
                text: cell.title
                fontKey: "title7_heavy_"
                textColor: Style.style.color("video_title_color") ?? Style.style.textColor
                maximumLineCount: 2
                wrapMode: Text.Wrap
            }
            OstrelLabel {
                objectName: "searchResultDescription"
                width: parent.width
                visible: cell.showsDescription
                text: cell.longDescription
                fontKey: "search_result_"
                textColor: Style.style.color("video_subtitle_color") ?? Style.style.textColor
                maximumLineCount: Style.tablet ? 3 : 2
                wrapMode: Text.Wrap
            }
        }
    }
}
