import QtQuick
import Ostrel.Ui

// How feedback is handled: an overlay over the whole form that fades in and out in 0.25 s, with
// the way to the privacy policy, an OK button and a close control.
Item {
    id: overlay
    objectName: "feedbackAlert"
    property bool shown: false
    signal privacyPolicy()
    signal dismiss()

    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 250 } }

    Rectangle {
        anchors.fill: parent
        color: Theme.color("black60")
        MouseArea { anchors.fill: parent; onClicked: overlay.dismiss() }
    }
    Rectangle {
        id: box
        objectName: "feedbackAlertBox"
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(4), Theme.space(50))
        height: content.height
        radius: Theme.space(1.5)
        clip: true
        color: Style.style.color("alert_background_color") ?? Theme.color("codGray")
        MouseArea { anchors.fill: parent } // taps on the box stay in it

        Column {
            id: content
            width: parent.width
            // A box's clip is square: the band rounds its upper corners with the box's, and is
            // square below, where the body meets it.
            Rectangle {
                objectName: "feedbackAlertHeader"
                width: parent.width
                height: header.height + Theme.space(3)
                radius: box.radius
                color: Style.style.color("alert_header_background_color") ?? Theme.color("mineShaft")
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.radius
                    color: parent.color
                }
                OstrelLabel {
                    id: header
                    anchors.left: parent.left
                    anchors.right: close.left
                    anchors.leftMargin: Theme.space(2)
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    fontKey: "title3_"
                    text: Strings.get("Feedback-Alert-Label-Header")
                }
                OstrelButton {
                    id: close
                    objectName: "feedbackAlertClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    colorKey: ""
                    iconName: "CloseIconSmall"
                    Accessible.name: Strings.get("Web-Page-Close")
                    onClicked: overlay.dismiss()
                }
            }
            Item { width: 1; height: Theme.space(2) }
            OstrelLabel {
                x: Theme.space(2)
                width: parent.width - Theme.space(4)
                wrapMode: Text.Wrap
                fontKey: "body2_"
                text: Strings.get("Feedback-Alert-Label-Description")
                textColor: Style.style.color("alert_body_text_color") ?? Style.style.textColor
            }
            Item { width: 1; height: Theme.space(2) }
            OstrelButton {
                objectName: "feedbackAlertPrivacy"
                x: Theme.space(2)
                width: parent.width - Theme.space(4)
                colorKey: "alert_secondary_button"
                text: Strings.get("Feedback-PrivacyPolicy-Button-Text")
                onClicked: overlay.privacyPolicy()
            }
            Item { width: 1; height: Theme.space(1) }
            OstrelButton {
                objectName: "feedbackAlertOk"
                x: Theme.space(2)
                width: parent.width - Theme.space(4)
                colorKey: "alert_primary_button"
                text: Strings.get("Feedback-Ok-Button-Text")
                onClicked: overlay.dismiss()
            }
            Item { width: 1; height: Theme.space(2) }
        }
    }
}
