import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Player

// The player screen: the picture fills it, the controls, ads, station and end card lie over it.
OstrelScreen {
    id: page
    required property PlayerController controller
    property int modalId

    styleName: "player"
    screenController: controller
    objectName: "playerPage"
    // The window clears to black beneath a page that covers it; a black backdrop here would be
    // drawn again with every picture.
    color: "transparent"
    appliesBackgroundColor: false
    // Minimised while it casts, the page hides and the cast mini-controls stand in for it.
    readonly property bool minimized: page.controller !== null && page.controller.minimized
    coversWindow: !minimized
    visible: !minimized
    // Nor does it take keys: a hidden page that kept the focus would close on Escape.
    enabled: !minimized
    focus: !minimized

    // The keys go to the front page: the player takes them back whenever what was presented over
    // it has gone.
    readonly property bool frontmost: Modals.depth > 0 && page.controller !== null
                                      && page.controller.isFrontmost(page.modalId)
    readonly property bool takesKeys: frontmost && !minimized
    readonly property Item focusHolder: page.Window.activeFocusItem
    onTakesKeysChanged: focusTaker.restart()
    onFocusHolderChanged: focusTaker.restart()
    // A turn of the event loop later, once the focus has settled; it goes with the page.
    Timer {
        id: focusTaker
        interval: 0
        onTriggered: page.takeFocus()
    }
    function takeFocus() {
        if (page.takesKeys && !page.inControls(page.Window.activeFocusItem))
            page.forceActiveFocus()
    }
    function inControls(item) {
        for (let up = item; up !== null; up = up.parent)
            if (up === page)
                return true
        return false
    }
    // Space plays and pauses, unless a control has the focus, which Space presses. Return and
    // Enter press the focused control. Escape leaves full screen, then closes.
    Keys.enabled: takesKeys
    Keys.onSpacePressed: page.controller.togglePlayPause()
    Keys.onEscapePressed: page.controller.stepBack()
    Keys.onReturnPressed: event => page.pressFocused(event)
    Keys.onEnterPressed: event => page.pressFocused(event)
    function pressFocused(event) {
        const item = page.Window.activeFocusItem
        event.accepted = item instanceof T.AbstractButton && item.enabled && page.inControls(item)
        if (event.accepted)
            item.clicked()
    }
    // Tab and the arrows walk the page's controls, which come up for it; left and up go back.
    Keys.onPressed: event => {
        page.controller.keyActivity()
        const forward = event.key === Qt.Key_Tab || event.key === Qt.Key_Right || event.key === Qt.Key_Down
        if (!forward && event.key !== Qt.Key_Backtab && event.key !== Qt.Key_Left && event.key !== Qt.Key_Up)
            return
        page.moveFocus(forward)
        event.accepted = true
    }
    function moveFocus(forward) {
        const from = page.Window.activeFocusItem
        let item = from
        // The chain runs through the whole window: the walk stays on the page, and comes round.
        for (let step = 0; step < 500 && item !== null; ++step) {
            item = item.nextItemInFocusChain(forward)
            if (item === null || item === from)
                return
            if (page.inControls(item) && item !== page) {
                item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return
            }
        }
    }

    // The page can outlive its controller while the container takes it down.
    Loader {
        anchors.fill: parent
        active: page.controller !== null
        sourceComponent: Item {
            Item {
                id: pictureArea
                objectName: "playerContainer"
                // Portrait phones show a 16:9 picture with the details below; landscape fills the window.
                // Full screen in a portrait window turns the picture on its side, as a rotated device would.
                readonly property bool sideways: page.controller.rack.fullscreen && page.height > page.width
                readonly property bool fills: page.controller.rack.fullscreen || page.width > page.height
                x: sideways ? (page.width - width) / 2 : 0
                y: sideways ? (page.height - height) / 2 : 0
                width: sideways ? page.height : page.width
                height: sideways ? page.width : (fills ? page.height : Math.round(page.width * 9 / 16))
                rotation: sideways ? 90 : 0
                clip: true

                Item {
                    id: playerView
                    anchors.fill: parent
                    // The rating keeps below the close button; the captions rise above the bar of
                    // controls while it shows, and settle back as it fades.
                    readonly property real overlayTopInset: Theme.touchTarget + Theme.space(1)
                    readonly property real overlayBottomInset: controls.barHeight * controls.opacity
                }

                MouseArea {
                    objectName: "pictureTapArea"
                    anchors.fill: parent
                    onClicked: page.controller.tapPicture()
                }

                LiveOverlay {
                    id: overlay
                    anchors.fill: parent
                    // Over the controls' shade, which would darken the station's logo and offers
                    // below the contrast their text needs.
                    z: 1
                    controller: page.controller
                    visible: page.controller.live
                    below: pictureArea.height < Theme.space(45) && !pictureArea.fills ? liveOffers : null
                }

                ControlRackView {
                    id: controls
                    anchors.fill: parent
                    controller: page.controller
                }

                // The ad break shows for as long as it lasts, with or without the controls. Drawn
                // with every picture, the label and the advertiser's button are each drawn into a
                // texture of their own: one quad a frame instead of a box and its text.
                OstrelLabel {
                    objectName: "adIndicator"
                    visible: page.controller.ads.inAd
                    layer.enabled: true
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: Theme.space(2)
                    anchors.bottomMargin: Theme.space(2)
                    leftPadding: Theme.space(1)
                    rightPadding: Theme.space(1)
                    topPadding: Theme.space(0.5)
                    bottomPadding: Theme.space(0.5)
                    text: Strings.get("Player-Ad-Label")
                    fontKey: "caption1_"
                    textColor: Theme.color("white")
                    background: Rectangle {
                        color: Theme.color("black")
                        opacity: 0.6
                        radius: Theme.space(0.5)
                    }
                }
                OstrelButton {
                    objectName: "visitAdvertiserButton"
                    visible: page.controller.ads.canVisitAdvertiser
                    // The focus ring lies outside the button, where its texture would cut it off.
                    layer.enabled: !visualFocus
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: Theme.space(1)
                    // Above the captions and full-screen buttons.
                    anchors.bottomMargin: Theme.touchTarget + Theme.space(2)
                    text: Strings.get("Player-Ad-Visit-Advertiser")
                    fontKey: "caption1_"
                    onClicked: page.controller.ads.visitAdvertiser()
                }


                // The live player's wait for its station shows a spinner of its own, above its words.
                Spinner {
                    objectName: "loadingSpinner"
                    anchors.centerIn: parent
                    running: visible
                    large: true
                    // A receiver plays the picture while casting, and a picture held here after a
                    // session waits for the viewer: nothing loads.
                    visible: !page.controller.waiting && !page.controller.rack.casting
                             && (page.controller.state === ContentState.Loading
                                 || (page.controller.state === ContentState.Ready && !page.controller.started
                                     && !page.controller.live && !page.controller.halted))
                }
            }

            Column {
                id: details
                objectName: "videoDetails"
                // The programme on air, for the live stream, as the video's details on demand.
                visible: !pictureArea.fills
                // They dim with the controls, as the schedule below does, and follow their fade.
                opacity: 0.15 + 0.85 * controls.opacity
                // Every picture redraws the window. Drawn once into a texture of its own, the text
                // below the picture costs one quad a frame, and is drawn again only when it changes.
                layer.enabled: true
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
                // The live station's offers, when the picture above has no room for them. The row
                // keeps its height as the banner comes and goes, so that nothing below it moves.
                Item {
                    id: liveOffers
                    objectName: "liveOffers"
                    width: parent.width
                    height: Theme.touchTarget
                    visible: page.controller.live && overlay.below === liveOffers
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

            // The station's schedule under the live picture and its details, where the theme shows
            // it. It fades in with its first answer and dims with the controls.
            Loader {
                id: scheduleContainer
                objectName: "scheduleContainer"
                readonly property QtObject schedule: page.controller.live ? page.controller.schedule : null
                anchors.top: details.bottom
                anchors.topMargin: Theme.space(1)
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                active: schedule !== null && !pictureArea.fills
                visible: active
                readonly property bool updated: schedule ? schedule.updated : false // qmllint disable type
                opacity: !updated ? 0 : (controls.opacity > 0 ? 1 : 0.15)
                // Two seconds to come in with its first answer, then it dims and brightens with the controls.
                Behavior on opacity { NumberAnimation { duration: scheduleContainer.opacity === 0 ? 2000 : 1000 } }
                onActiveChanged: {
                    if (active)
                        setSource(page.controller.schedulePage, {controller: schedule})
                }
                Component.onCompleted: {
                    if (active)
                        setSource(page.controller.schedulePage, {controller: schedule})
                }
            }

            // Over the whole screen, details included, as the picture has ended behind it.
            EndCardView {
                anchors.fill: parent
                card: page.controller.endCard
                visible: page.controller.endCard.shown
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
