import QtQuick
import Ostrel.Playback

// What the player draws into the facade's container view: the picture, the captions in step with
// it, and the TV rating at the start and after each ad break.
Item {
    id: root
    required property PlaybackEngine engine
    // Caption and rating look; the screen may restyle them.
    property color captionColor: "white"
    property color captionBackground: "#cc000000"
    property real captionScale: 0.055
    // Room the screen keeps for its own controls over the picture, read from the place it lends
    // the container (`overlayTopInset`, `overlayBottomInset`): the rating stays below the top row,
    // the captions above the bottom one.
    readonly property real topInset: inset("overlayTopInset")
    readonly property real bottomInset: inset("overlayBottomInset")

    function inset(name) {
        for (let item = root.parent; item; item = item.parent) {
            if (item[name] !== undefined)
                return item[name];
        }
        return 0;
    }

    anchors.fill: parent

    PictureItem {
        objectName: "video"
        anchors.fill: parent
    }

    // Every picture redraws the window: each box and its text are drawn into a texture of their
    // own, again only when they change, and cost one quad a frame.
    Rectangle {
        visible: root.engine.caption !== ""
        layer.enabled: true
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.height * 0.06 + root.bottomInset
        width: captionText.implicitWidth + captionText.font.pixelSize
        height: captionText.implicitHeight + captionText.font.pixelSize * 0.4
        color: root.captionBackground
        radius: 4

        Text {
            id: captionText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width * 0.9)
            text: root.engine.caption
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: root.captionColor
            font.pixelSize: Math.max(12, root.height * root.captionScale)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // In the upper right: the sandbox's streams, as many others, write their own clock in the
    // upper left, which the rating covered there.
    Rectangle {
        objectName: "rating"
        visible: root.engine.ratingVisible
        layer.enabled: true
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: root.height * 0.04
        anchors.topMargin: root.height * 0.04 + root.topInset
        width: ratingText.implicitWidth + ratingText.font.pixelSize
        height: ratingText.implicitHeight + ratingText.font.pixelSize * 0.5
        color: root.captionBackground
        border.color: root.captionColor
        border.width: 1
        radius: 2

        Text {
            id: ratingText
            anchors.centerIn: parent
            text: root.engine.rating
            textFormat: Text.PlainText
            color: root.captionColor
            font.bold: true
            // It grows with the picture only as far as a phone's on its side: a share of a tablet's
            // picture made it a box larger than a button, over the stream's own corner text.
            font.pixelSize: Math.round(Math.min(18, Math.max(10, root.height * 0.045)))
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Rated %1").arg(root.engine.rating)
        }
    }
}
