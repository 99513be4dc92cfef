import QtQuick
import QtQuick.Templates as T
import QtQuick.Shapes
import Ostrel.Ui

// The station's logo and the cast button, for a header; the introduction to the cast button
// covers the window once.
Row {
    id: bar
    required property NavigationHeader header
    spacing: Theme.space(1)

    // Regular width and height draws both larger.
    readonly property bool large: Style.sizeClass === 2

    T.AbstractButton {
        id: logo
        objectName: "affiliateLogoButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.header.affiliateLogoShown
        enabled: bar.header.affiliateLogoEnabled
        // A touch target of 44 points around the logo.
        width: Math.max(44, image.width)
        height: 44
        Accessible.name: Strings.get("Navigation-Station-Logo-Accessibility-Label")
        onClicked: bar.header.didTapOnAffiliateLogoButton()
        contentItem: Item {
            Image {
                id: image
                anchors.centerIn: parent
                width: bar.large ? 55 : 32
                height: bar.large ? 26 : 16
                fillMode: Image.PreserveAspectFit
                source: bar.header.affiliateLogo
                onStatusChanged: {
                    if (status === Image.Ready)
                        bar.header.affiliateLogoLoaded(true)
                    else if (status === Image.Error)
                        bar.header.affiliateLogoLoaded(false)
                }
            }
        }
    }

    OstrelButton {
        id: cast
        objectName: "googleCastButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.header.castButtonShown
        // While connecting the three frames turn once every half second.
        property int frame: 0
        readonly property string size: bar.large ? "Large" : "Small"
        // Pressed, each state shows its selected icon; connecting presses as disconnected.
        iconName: bar.header.castState === NavigationHeader.CastConnected
                  ? "GoogleCastConnectedIcon" + size + (down ? "Selected" : "")
                : bar.header.castState === NavigationHeader.CastConnecting && !down
                  ? "GoogleCastConnecting" + (frame + 1) + "Icon" + size
                : "GoogleCastIcon" + size + (down ? "Selected" : "")
        iconSize: bar.large ? 33 : 22
        colorKey: "navigation_button"
        Accessible.name: Strings.get("Navigation-Cast-Button-Accessibility-Label")
        onClicked: bar.header.didTapGoogleCastButton()
        Timer {
            interval: 167
            repeat: true
            running: cast.visible && bar.header.castState === NavigationHeader.CastConnecting
            onRunningChanged: cast.frame = 0
            onTriggered: cast.frame = (cast.frame + 1) % 3
        }
    }

    // The introduction is made the first time it is to show, and only then: most launches never
    // show it, and it holds a shape, texts and a button of its own.
    property bool introWanted: false
    Connections {
        target: bar.header
        function onChanged() { if (bar.header.castIntroShown) bar.introWanted = true }
    }
    Component.onCompleted: if (bar.header.castIntroShown) bar.introWanted = true
    Loader {
        active: bar.introWanted
        sourceComponent: Component {
            T.Popup {
                id: intro
                objectName: "googleCastIntro"
                parent: T.Overlay.overlay
                visible: bar.header.castIntroShown
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
                // Escape closes it, as its OK does; it takes the focus to hear it, and gives it to OK.
                closePolicy: T.Popup.CloseOnEscape
                focus: true
                padding: 0
                onClosed: if (bar.header.castIntroShown) bar.header.didCloseGoogleCastIntroView()
                // The darkening has a round hole over the cast button, so the button shows through.
                // Read again as it shows and as the window changes size.
                readonly property point centre: visible && width > 0 && height > 0
                                                ? cast.mapToItem(null, cast.width / 2, cast.height / 2) : Qt.point(0, 0)
                readonly property real hole: bar.large ? 54 : 44
                background: Shape {
                    id: shade
                    readonly property color tone: Theme.color("codGray")
                    ShapePath {
                        fillRule: ShapePath.OddEvenFill
                        fillColor: Qt.rgba(shade.tone.r, shade.tone.g, shade.tone.b, 0.97)
                        strokeColor: "transparent"
                        startX: 0
                        startY: 0
                        PathLine { x: shade.width; y: 0 }
                        PathLine { x: shade.width; y: shade.height }
                        PathLine { x: 0; y: shade.height }
                        PathLine { x: 0; y: 0 }
                        PathMove { x: intro.centre.x - intro.hole / 2; y: intro.centre.y }
                        PathArc {
                            x: intro.centre.x + intro.hole / 2
                            y: intro.centre.y
                            radiusX: intro.hole / 2
                            radiusY: intro.hole / 2
                        }
                        PathArc {
                            x: intro.centre.x - intro.hole / 2
                            y: intro.centre.y
                            radiusX: intro.hole / 2
                            radiusY: intro.hole / 2
                        }
                    }
                }
                contentItem: Item {
                    // A tap anywhere closes it, as OK does.
                    MouseArea {
                        anchors.fill: parent
                        onClicked: bar.header.didCloseGoogleCastIntroView()
                    }
                    // The highlight ring sits over the cast button where it is.
                    Rectangle {
                        x: intro.centre.x - width / 2
                        y: intro.centre.y - height / 2
                        width: 60
                        height: 60
                        radius: 30
                        color: "transparent"
                        border.color: Style.style.tintColor
                        border.width: 2
                    }
                    Column {
                        anchors.centerIn: parent
                        width: Math.min(parent.width - Theme.space(6), 420)
                        spacing: Theme.space(2)
                        OstrelLabel {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: Strings.get("Googlecast-Introview-Title-Text")
                            fontKey: "title2_"
                        }
                        OstrelLabel {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: Strings.get("Googlecast-Introview-Body-Text-CxR")
                            fontKey: "body1_"
                            lineHeightMode: Text.ProportionalHeight
                            lineHeight: 1.4
                        }
                        OstrelButton {
                            objectName: "googleCastIntroClose"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Strings.get("OK")
                            sizeToFitTitle: true
                            focus: true
                            Accessible.name: text
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            onClicked: bar.header.didCloseGoogleCastIntroView()
                        }
                    }
                }
            }
        }
    }
}
