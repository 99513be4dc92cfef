import QtQuick
import Ostrel.Ui
import Ostrel.Player

// The controls over the picture: close, play and pause, the scrubber with its ad marks, captions
// and full screen. Hidden after a few seconds of playing; a tap on the picture brings them back.
Item {
    id: rack
    objectName: "controlRack"
    required property PlayerController controller
    readonly property ControlRack model: controller.rack
    readonly property real barHeight: bar.height
    // The clock and the scrubber follow the picture only while the controls show: a change
    // beneath hidden controls still draws the window again, once a second.
    readonly property real position: visible ? controller.position : 0
    // While the live player finds its station, or says what keeps its stream from playing, there
    // is no picture: nothing to play, share or caption, and the wait's or the blocker's words hold
    // the middle of the screen.
    readonly property bool held: controller.waiting || controller.liveMessage.length > 0
    /// The shade that lets the controls read over the picture.
    readonly property real shadeOpacity: 0.35

    // The fade steps with the pictures, which redraw the window anyway: an animation here would
    // draw frames of its own between them.
    opacity: model.opacity
    // Shown, the controls take the focus at once, before their fade has begun.
    visible: opacity > 0 || model.visible
    // Every picture redraws the window; the controls change about once a second. Drawn into a
    // texture of their own they cost one quad a frame, also while they fade; hidden, they hold
    // no texture.
    layer.enabled: visible

    function clock(seconds) {
        const s = Math.max(0, Math.floor(seconds));
        const m = Math.floor(s / 60);
        return m + ":" + (s % 60 < 10 ? "0" : "") + (s % 60);
    }

    // Shades the picture so the controls read over it; without one, the wait's and the blocker's
    // words and button keep their full contrast.
    Rectangle {
        anchors.fill: parent
        color: Theme.color("black")
        opacity: rack.shadeOpacity
        visible: !rack.held
    }
    // The title and the control row's clocks are white over any frame: at the edges they stand
    // on, the shade deepens, so that they keep 4.5:1 over a bright picture too.
    GradientView {
        objectName: "controlRackTopShade"
        visible: !rack.held
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.space(8)
        colors: [Theme.color("black60"), Theme.color("black0")]
    }
    GradientView {
        visible: !rack.held
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: bar.height + Theme.space(3)
        colors: [Theme.color("black0"), Theme.color("black60")]
    }

    // While the picture plays on another screen or a cast device, this one says so.
    Item {
        id: streamingOverlay
        objectName: "streamingOverlay"
        anchors.fill: parent
        opacity: rack.model.streaming ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: rack.model.streaming ? 500 : 1000 }
        }
        Icon {
            anchors.fill: parent
            name: rack.model.image("ExternalPlaybackLiveBackground", Style.sizeClass)
            visible: rack.controller.live
        }
        // An episode on a cast device shows its own picture here, in place of the frame the
        // player here holds, dimmed so the words over it read.
        RemoteImage {
            objectName: "castingPicture"
            anchors.fill: parent
            visible: rack.model.casting && !rack.controller.live
            url: rack.controller.castImage
            placeholder: ""
            Rectangle {
                anchors.fill: parent
                color: Theme.color("black")
                opacity: 0.5
            }
        }
        OstrelLabel {
            objectName: "streamingLabel"
            anchors.centerIn: parent
            // Above the play button, and below the title where the picture is short.
            anchors.verticalCenterOffset: -Math.min(Theme.space(8), parent.height * 0.18)
            width: parent.width - Theme.space(4)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: rack.model.casting ? Strings.get("Player-Streaming-Cast-Label")
                                     : Strings.get("Player-Streaming-Airplay-Label")
            fontKey: "subtitle1_"
            textColor: Theme.color("white")
        }
    }

    OstrelButton {
        objectName: "closeButton"
        visible: !rack.model.casting
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.space(1)
        iconName: "CloseIconLarge"
        colorKey: ""
        Accessible.name: Strings.get("Player-Close-Button")
        onClicked: rack.controller.close()
    }
    // While casting, the player shrinks to the cast mini-controls instead; the receiver plays on.
    OstrelButton {
        objectName: "googleCastCloseButton"
        visible: rack.model.casting
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.space(1)
        iconName: (Style.sizeClass === 2 ? "GoogleCastDownArrowIconLarge" : "GoogleCastDownArrowIconSmall")
                  + (down ? "Selected" : "")
        iconSize: Theme.imageSize(iconName).width
        colorKey: ""
        Accessible.name: Strings.get("Player-Minimize-Button")
        onClicked: rack.controller.minimize()
    }

    OstrelLabel {
        objectName: "headerVideoTitleLabel"
        anchors.top: parent.top
        anchors.topMargin: Theme.space(2.5)
        anchors.horizontalCenter: parent.horizontalCenter
        // Centred between the close button and, on the live stream, the station's logo.
        readonly property StationPresenter station: rack.controller.station
        readonly property bool besideLogo: rack.controller.live && station.logo.toString().length > 0 // qmllint disable type
        readonly property real sideSpace: besideLogo ? station.logoSize.width + Theme.space(3) : Theme.space(8)
        width: Math.max(0, parent.width - 2 * sideSpace)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: rack.controller.title
        fontKey: "subtitle1_"
        textColor: Theme.color("white")
    }

    OstrelButton {
        id: playPause
        objectName: "playPauseButton"
        visible: !rack.held
        anchors.centerIn: parent
        iconName: rack.model.image(rack.controller.playing ? "Pause" : "Play", Style.sizeClass, down)
        iconSize: Theme.imageSize(iconName).width
        colorKey: ""
        width: Theme.space(8)
        height: Theme.space(8)
        Accessible.name: rack.controller.playing ? Strings.get("Player-Pause-Button") : Strings.get("Player-Play-Button")
        onClicked: rack.controller.togglePlayPause()
    }

    OstrelButton {
        objectName: "rewindButton"
        // No rewinding the live stream or an ad.
        visible: !rack.controller.live && !rack.controller.ads.inAd
        anchors.right: playPause.left
        anchors.rightMargin: Theme.space(4)
        anchors.verticalCenter: playPause.verticalCenter
        iconName: rack.model.image("Rewind", Style.sizeClass, down)
        iconSize: Theme.imageSize(iconName).width
        colorKey: ""
        width: Theme.touchTarget
        height: Theme.touchTarget
        Accessible.name: Strings.get("Player-Rewind-Button")
        onClicked: rack.controller.rewind()
    }

    // The receiver's volume, while casting, under the words that say so. Made after the play
    // button: where a short picture brings the two together, a press there is the slider's.
    Row {
        objectName: "castVolume"
        visible: rack.model.casting && streamingOverlay.visible
        opacity: streamingOverlay.opacity
        anchors.horizontalCenter: parent.horizontalCenter
        // Below the play button's reach as far as the control row below leaves room; a picture too
        // short for both keeps it just below the middle, and the slider takes the presses there.
        y: Math.max(parent.height / 2 + Theme.space(2),
                    Math.min(playPause.y + playPause.height + Theme.space(1), bar.y - height))
        spacing: Theme.space(1)
        Icon {
            name: "GoogleCastVolumeIcon"
            tint: Theme.color("white")
            width: Theme.space(3)
            height: Theme.space(3)
            anchors.verticalCenter: parent.verticalCenter
        }
        CastVolumeSliderView {
            objectName: "castVolumeSlider"
            model: rack.model.castVolume
            Accessible.name: Strings.get("Player-Cast-Volume")
        }
    }

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.touchTarget + Theme.space(1)

        OstrelLabel {
            id: elapsed
            objectName: "elapsedLabel"
            visible: !rack.controller.live && !rack.controller.ads.inAd
            anchors.left: parent.left
            anchors.leftMargin: Theme.space(2)
            anchors.verticalCenter: parent.verticalCenter
            text: rack.clock(scrubber.shownPosition)
            fontKey: "timebar_"
            textColor: Theme.color("white")
        }

        Scrubber {
            id: scrubber
            objectName: "progressBarSlider"
            // No scrubbing during an ad: the break's place shows on the scrubber once it is over.
            visible: !rack.controller.live && !rack.controller.ads.inAd
            anchors.left: elapsed.right
            anchors.right: remaining.left
            anchors.margins: Theme.space(1.5)
            anchors.verticalCenter: parent.verticalCenter
            position: rack.position
            duration: rack.controller.duration
            adPoints: rack.controller.ads.adPoints
            Accessible.name: Strings.get("Player-Scrubber")
            // The controls stay up while the viewer drags.
            onScrubbingChanged: rack.model.setScrubbing(scrubbing)
            onScrubbed: (share) => rack.controller.seekTo(share)
        }

        OstrelLabel {
            id: remaining
            objectName: "durationLabel"
            visible: !rack.controller.live && !rack.controller.ads.inAd
            anchors.right: schedule.left
            anchors.rightMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            text: rack.clock(rack.controller.duration)
            fontKey: "timebar_"
            textColor: Theme.color("white")
        }

        // The live stream's schedule, over the player.
        OstrelButton {
            id: schedule
            objectName: "playerScheduleButton"
            visible: rack.controller.scheduleAvailable && !rack.held
            width: visible ? implicitWidth : 0
            anchors.right: castButton.left
            anchors.verticalCenter: parent.verticalCenter
            iconName: down ? "ScheduleIconSelected" : "ScheduleIcon"
            // One size of artwork: drawn at its neighbours' size.
            iconSize: captions.iconSize
            colorKey: ""
            Accessible.name: Strings.get("Player-Schedule-Button")
            onClicked: rack.controller.openSchedule()
        }

        // Casting from the player: shown while receivers are known.
        OstrelButton {
            id: castButton
            objectName: "playerCastButton"
            visible: rack.model.castAvailable && !rack.held
            width: visible ? implicitWidth : 0
            anchors.right: share.left
            anchors.verticalCenter: parent.verticalCenter
            // The cast button's own images and sizes, as the header's cast button has them: the
            // large glyph where the window is regular both ways.
            readonly property bool large: Style.sizeClass === 2
            iconName: (rack.model.casting ? "GoogleCastConnectedIcon" : "GoogleCastIcon") + (large ? "Large" : "Small")
                      + (down ? "Selected" : "")
            iconSize: large ? 33 : 22
            colorKey: ""
            Accessible.name: Strings.get("Navigation-Cast-Button-Accessibility-Label")
            onClicked: rack.controller.openCastMenu()
        }

        OstrelButton {
            id: share
            objectName: "playerShareButton"
            visible: rack.controller.shareLink.length > 0 && !rack.held
            width: visible ? implicitWidth : 0
            anchors.right: captions.left
            anchors.verticalCenter: parent.verticalCenter
            iconName: rack.model.image("Share", Style.sizeClass, down)
            iconSize: Theme.imageSize(iconName).width
            colorKey: ""
            Accessible.name: Strings.get("Player-Share-Button")
            onClicked: rack.controller.shareVideo()
        }

        OstrelButton {
            id: captions
            objectName: "captionsButton"
            visible: !rack.held
            width: visible ? implicitWidth : 0
            anchors.right: fullscreen.left
            anchors.verticalCenter: parent.verticalCenter
            iconName: rack.model.image("CC", Style.sizeClass, checked || down)
            iconSize: Theme.imageSize(iconName).width
            colorKey: ""
            // The player's switch decides what it shows; a click asks the player, which may
            // refuse (the device's own setting decides), and never flips the button by itself.
            checked: rack.controller.captionsEnabled
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.name: Strings.get("Player-Captions-Button")
            onClicked: rack.controller.toggleCaptions()
        }

        OstrelButton {
            id: fullscreen
            objectName: "fullscreenButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.space(1)
            anchors.verticalCenter: parent.verticalCenter
            iconName: rack.model.image(rack.model.fullscreen ? "Minimize" : "Fullscreen", Style.sizeClass, down)
            iconSize: Theme.imageSize(iconName).width
            colorKey: ""
            Accessible.name: Strings.get("Player-Fullscreen-Button")
            onClicked: rack.model.toggleFullscreen()
        }
    }
}
