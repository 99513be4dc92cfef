import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Pass

// Live streaming is not part of the preview pass: verify a TV-provider account, or not now.
OstrelScreen {
    id: page
    objectName: "liveNotInPassPage"
    required property LiveNotInPassController controller
    property int modalId

    styleName: "trial"
    screenName: "TrialLiveNotAvailable"

    readonly property color bodyColor: Style.style.color("trial_body_text_color") ?? Style.style.textColor

    RadialGradientView {
        anchors.fill: parent
        readonly property var gradient: Style.style.gradient("background_gradient")
        visible: gradient !== undefined
        colors: gradient !== undefined ? gradient.colors : []
        opacity: gradient !== undefined ? gradient.opacity : 1
    }

    OstrelButton {
        id: back
        objectName: "liveNotInPassBack"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.space(1)
        z: 2
        colorKey: ""
        iconName: "BackIcon"
        Accessible.name: Strings.get("SignIn-Back")
        onClicked: page.controller.notNow()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: back.height + Theme.space(1)
        contentHeight: Math.max(height, content.height + Theme.space(6))
        clip: true
        T.ScrollBar.vertical: OstrelScrollBar {}

        Column {
            id: content
            x: (parent.width - width) / 2
            // On a tall screen the text sits in the middle; on a short one it scrolls.
            y: Math.max(Theme.space(2), (scroller.height - height) / 2 - back.height)
            // Wide enough on a tablet for the apology to stand on one line.
            width: Math.min(page.width - Theme.space(4), Theme.space(70))
            spacing: Theme.space(2)

            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                fontKey: "title7_heavy_"
                text: Strings.get("TrialLiveNotAvailable-Header-Label-Title")
            }
            OstrelLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textColor: page.bodyColor
                text: Strings.format("TrialLiveNotAvailable-Header-Label-Description", { brand: Theme.brandDisplayName })
            }
            OstrelLabel {
                width: parent.width
                topPadding: Theme.space(2)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                fontKey: "cta1_bold"
                text: Strings.get("TrialLiveNotAvailable-Cta-Label-Text")
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.space(2)
                OstrelButton {
                    objectName: "liveNotInPassNotNow"
                    width: Math.min(Theme.space(20), (content.width - Theme.space(2)) / 2)
                    colorKey: "trial_secondary_button"
                    text: Strings.get("TrialLiveNotAvailable-Cta-Button-NotNow")
                    onClicked: page.controller.notNow()
                }
                OstrelButton {
                    objectName: "liveNotInPassSignIn"
                    width: Math.min(Theme.space(20), (content.width - Theme.space(2)) / 2)
                    colorKey: "trial_primary_button"
                    text: Strings.get("TrialLiveNotAvailable-Cta-Button-SignIn")
                    onClicked: page.controller.signIn()
                }
            }
        }
    }
}
