import QtQuick
import Ostrel.Ui
import Ostrel.Player

// Over the live picture: the wait before it, what still keeps it from playing, the local
// station's logo, which leads to its website, and the programme's banner.
Item {
    id: overlay
    required property PlayerController controller
    readonly property StationPresenter station: controller.station
    // While something keeps the stream from playing, its message and the way out hold the middle
    // of the picture; the station's offers give way, as the play button does.
    readonly property bool blocked: controller.liveMessage.length > 0
    /// Where the station's offers go when the picture is too short for them; none keeps them on it.
    property Item below: null

    Binding {
        target: overlay.station
        property: "sizeClass"
        value: Style.sizeClass
    }

    Column {
        objectName: "waitScreen"
        visible: overlay.controller.waiting
        anchors.centerIn: parent
        spacing: Theme.space(2)
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
            large: true
        }
        OstrelLabel {
            text: Strings.get("Player-Wait-Screen-Label")
            textColor: Theme.color("white")
            fontKey: "body1_"
        }
    }

    Column {
        objectName: "liveMessaging"
        visible: overlay.blocked
        anchors.centerIn: parent
        width: parent.width - Theme.space(4)
        spacing: Theme.space(2)
        OstrelLabel {
            objectName: "liveMessagingLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: overlay.controller.liveMessage
            fontKey: "subtitle1_"
            textColor: Theme.color("white")
        }
        OstrelButton {
            objectName: "liveSignInButton"
            visible: overlay.controller.needsSignIn
            anchors.horizontalCenter: parent.horizontalCenter
            text: Strings.get("Player-LiveMessaging-Sign-In-Button")
            onClicked: overlay.controller.beginSignIn()
        }
    }

    RemoteImage {
        id: logo
        objectName: "affiliateLogo"
        visible: overlay.station.logo.toString().length > 0 // qmllint disable type
        url: overlay.station.logo
        placeholder: ""
        crop: false
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.space(2)
        width: overlay.station.logoSize.width
        height: overlay.station.logoSize.height
        Accessible.name: overlay.station.callsign
        // The station's website lies behind its logo.
        TapHandler {
            enabled: overlay.station.hasWebsite
            onTapped: overlay.station.openWebsite()
        }
    }

    // The programme's banner. Along the picture's lower edge, above the controls' row, where the
    // picture is tall enough; a short picture has no room beside its controls, and the page lends a
    // place below it instead. The station's website lies behind its logo alone.
    Item {
        id: offers
        parent: overlay.below ? overlay.below : overlay
        x: overlay.below ? 0 : Theme.space(2)
        y: overlay.below ? 0 : overlay.height - height - Theme.touchTarget - Theme.space(2)
        width: overlay.below ? overlay.below.width : overlay.width * 0.6
        height: banner.height

        // Slides in from the right and back out in half a second; out of sight it is hidden.
        OstrelButton {
            id: banner
            objectName: "eventBanner"
            readonly property bool shown: !overlay.blocked && overlay.station.bannerShown
            readonly property real away: overlay.width
            width: Math.min(implicitWidth, offers.width)
            visible: slide.x < away
            text: overlay.station.bannerText
            fontKey: "caption1_"
            transform: Translate {
                id: slide
                x: banner.shown ? 0 : banner.away
                Behavior on x { NumberAnimation { duration: 500 } }
            }
            onClicked: overlay.station.openBanner()
        }
    }
}
