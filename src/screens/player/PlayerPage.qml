import QtQuick
import Ostrel.Ui
import Ostrel.Player

// The player screen: the picture fills it, the controls, ads, station and end card lie over it.
OstrelScreen {
    id: page
    required property PlayerController controller
    property int modalId

    styleName: "player"
    screenName: "PlayerViewController"
    objectName: "playerPage"
    color: "black"
    appliesBackgroundColor: false
    coversWindow: true
    focus: true

    Keys.onSpacePressed: page.controller.togglePlayPause()
    Keys.onEscapePressed: page.controller.close()

    // The page can outlive its controller while the container takes it down.
    Loader {
        anchors.fill: parent
        active: page.controller !== null
        sourceComponent: Item {
        Item {
            id: pictureArea
            objectName: "playerContainer"
            // Portrait phones show a 16:9 picture with the details below; full screen and landscape fill.
            readonly property bool fills: page.controller.rack.fullscreen || page.width > page.height
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: fills ? parent.height : Math.round(parent.width * 9 / 16)
            clip: true

            Item {
                id: playerView
                anchors.fill: parent
            }

            MouseArea {
                objectName: "pictureTapArea"
                anchors.fill: parent
                onClicked: page.controller.tapPicture()
            }

            LiveOverlay {
                anchors.fill: parent
                controller: page.controller
                visible: page.controller.live
            }

            ControlRackView {
                anchors.fill: parent
                controller: page.controller
            }

            EndCardView {
                anchors.fill: parent
                card: page.controller.endCard
                visible: page.controller.endCard.shown
            }

            Spinner {
                anchors.centerIn: parent
                running: visible
                large: true
                visible: page.controller.state === PlayerController.Loading
                         || (page.controller.state === PlayerController.Ready && !page.controller.started
                             && !page.controller.live)
            }
        }

        Column {
            objectName: "videoDetails"
            visible: !pictureArea.fills && !page.controller.live
            anchors.top: pictureArea.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.space(2)
            spacing: Theme.space(1)

            OstrelLabel {
                objectName: "videoInfoTitleLabel"
                width: parent.width
                text: page.controller.title
                fontKey: "title2_bold_"
                wrapMode: Text.WordWrap
            }
            OstrelLabel {
                objectName: "videoEpisodeInfoLabel"
                width: parent.width
                text: page.controller.episodeInfo + (page.controller.rating.length > 0 ? "  " + page.controller.rating : "")
                fontKey: "body2_"
                visible: text.length > 0
            }
            OstrelLabel {
                objectName: "videoDescription"
                width: parent.width
                text: page.controller.description
                fontKey: "body1_"
                wrapMode: Text.WordWrap
                maximumLineCount: 8
                elide: Text.ElideRight
            }
        }

        MouseArea {
            // Any touch keeps a live viewer from timing out; it does not take the touch.
            anchors.fill: parent
            z: 100
            propagateComposedEvents: true
            onPressed: mouse => {
                page.controller.userActivity();
                mouse.accepted = false;
            }
        }
            Component.onCompleted: {
                page.controller.attachPlayerView(playerView);
                page.controller.start();
            }
        }
    }
}
