import QtQuick
import Ostrel.Ui
import Ostrel.Tiles
import Ostrel.SignIn

// The choice between a TV-provider sign-in and the preview pass. The controller words it and
// hands every choice back to whoever opened it.
OstrelScreen {
    id: page
    required property SignInForkController controller
    property int modalId
    readonly property int sizeClass: Style.sizeClass
    readonly property bool wide: sizeClass === 2
    // On a tablet the choices sit higher and the content is inset more in landscape.
    readonly property real sideInset: wide ? (Style.landscape ? 161 : 33) : Theme.space(3)
    // A phone on its side sets the picture beside the choices rather than shrinking it above them.
    readonly property bool sideBySide: Style.landscape && !Style.tablet

    styleName: "common"
    screenController: controller
    objectName: "signInForkPage"

    Binding {
        target: page.controller
        property: "sizeClass"
        value: page.sizeClass
    }

    GradientView {
        width: parent.width
        height: Theme.space(20)
        gradient: Style.style.navigationGradient
    }

    OstrelButton {
        id: closeButton
        objectName: "signInForkClose"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.space(1)
        z: 1
        colorKey: ""
        iconName: "CloseIconSmall"
        Accessible.name: Strings.get("Auth-Fork-Close")
        onClicked: page.controller.close()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: closeButton.height + Theme.space(1)
        contentHeight: content.height + Theme.space(4)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Grid {
            id: content
            x: page.sideInset
            // Centred while it fits; scrolls from the top on short screens.
            y: Math.max(0, (scroller.height - height) / 2 - Theme.space(4))
            width: parent.width - 2 * page.sideInset
            columns: page.sideBySide ? 2 : 1
            columnSpacing: Theme.space(4)
            rowSpacing: Theme.space(2)
            verticalItemAlignment: Grid.AlignVCenter
            readonly property real columnWidth: page.sideBySide ? (width - columnSpacing) / 2 : width

            Column {
                id: lead
                width: content.columnWidth
                spacing: Theme.space(2)

                OstrelLabel {
                    id: forkTitle
                    objectName: "signInForkTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    fontKey: "title1_"
                    text: page.controller.title
                }
                OstrelLabel {
                    id: forkDescription
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    fontKey: "body1_"
                    textColor: Style.style.color("trial_body_text_color") ?? Style.style.textColor
                    text: page.controller.description
                }

                // The configured picture (10 : 7), or the video's tile, which starts the sign-in.
                Item {
                    id: picture
                    readonly property bool generic: page.controller.mode === SignInForkController.Generic
                    anchors.horizontalCenter: parent.horizontalCenter
                    // Beside the choices, the picture fills what the title and description leave.
                    readonly property real tallest: page.sideBySide
                        ? scroller.height - forkTitle.height - forkDescription.height - 2 * lead.spacing - Theme.space(4)
                        : Infinity
                    width: Math.min(parent.width - (Style.sizeClass === 1 ? 100 : 0), Theme.space(70),
                                    tallest * (generic ? 1.4285714285714286 : 16 / 9))
                    height: generic ? width / 1.4285714285714286 : videoTile.implicitHeight
                    visible: generic ? page.controller.pictureUrl.toString().length > 0 // qmllint disable type
                                     : page.controller.videoTile.count > 0
                    RemoteImage {
                        objectName: "signInForkPicture"
                        anchors.fill: parent
                        visible: picture.generic
                        url: page.controller.pictureUrl
                        crop: false
                        placeholder: "DefaultThumbnail"
                    }
                    Column {
                        id: videoTile
                        width: parent.width
                        Repeater {
                            model: page.controller.videoTile
                            delegate: VideoTile {
                                objectName: "signInForkVideo"
                                width: videoTile.width
                                onClicked: page.controller.chooseProvider()
                            }
                        }
                    }
                }
                OstrelLabel {
                    width: parent.width
                    visible: page.controller.showsVideoDescription
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    fontKey: "body2_"
                    textColor: Style.style.color("trial_body_text_color") ?? Style.style.textColor
                    text: page.controller.videoDescription
                }
            }

            Column {
                id: choices
                width: content.columnWidth
                spacing: Theme.space(2)

                Item { width: 1; height: page.wide && !Style.landscape ? Theme.space(6) : Theme.space(1) }

                OstrelLabel {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    fontKey: "title3_"
                    text: Strings.get("MVPD-HowCanWeHelp-HaveATVProvider-Label-Text")
                }
                OstrelButton {
                    objectName: "signInForkProvider"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, Theme.space(40))
                    text: Strings.get("Auth-Fork-SignIn-Button-Title")
                    enabled: !page.controller.busy
                    onClicked: page.controller.chooseProvider()
                }
                OstrelLabel {
                    width: parent.width
                    visible: page.controller.offersTrial
                    horizontalAlignment: Text.AlignHCenter
                    fontKey: "body1_"
                    text: Strings.get("Auth-Fork-Or-Label")
                }
                OstrelLabel {
                    width: parent.width
                    visible: page.controller.offersTrial
                    horizontalAlignment: Text.AlignHCenter
                    fontKey: "title3_"
                    text: Strings.get("Auth-Fork-Cant-Signin-Label-Title")
                }
                OstrelButton {
                    objectName: "signInForkTrial"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, Theme.space(40))
                    visible: page.controller.offersTrial
                    colorKey: "alert_secondary_button"
                    text: Strings.get("MVPD-HowCanWeHelp-ThreeEpisodePass-Button-Text")
                    onClicked: page.controller.chooseTrial()
                }
            }
        }
    }

    Spinner {
        anchors.centerIn: parent
        large: true
        running: page.controller.busy
        visible: running
    }
}
