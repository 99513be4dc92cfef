import QtQuick
import Ostrel.Ui
import Ostrel.Profile
import QtQuick.Layouts

// What a profile gives: three lines, Get Started, the sign-in line and a close button.
OstrelScreen {
    id: page
    objectName: "profileValuePropPage"
    required property ProfileValuePropController controller
    styleName: "ostrel_profile_value_prop"
    screenName: "OstrelProfileValueProp"
    // A phone on its side centres the lines; a tablet, or a phone held upright, starts them at the left.
    readonly property int lineAlignment: Style.tablet || !Style.landscape ? Text.AlignLeft : Text.AlignHCenter

    ProfileBackground {}

    ProfileNavigationBar {
        id: bar
        showsClose: true
        closeName: "profileValuePropClose"
        onCloseClicked: page.controller.close()
    }

    ProfileScroll {
        id: scroll
        anchors.fill: parent
        anchors.topMargin: bar.height

        ColumnLayout {
            width: Math.min(scroll.width - Theme.space(6), Theme.space(60))
            x: (scroll.width - width) / 2
            y: Math.max(Theme.space(1), (scroll.height - implicitHeight) / 2 - Theme.space(4))
            spacing: Theme.space(2)

            OstrelLabel {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                horizontalAlignment: page.lineAlignment
                fontKey: "title1_"
                text: Strings.get("Ostrel-Profile-Value-Prop-Header")
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: [Strings.get("Ostrel-Profile-Value-Prop-Message-Line1"),
                        Strings.get("Ostrel-Profile-Value-Prop-Message-Line2"),
                        page.controller.line3]
                delegate: OstrelLabel {
                    required property string modelData
                    required property int index
                    objectName: "profileValuePropLine" + (index + 1)
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    horizontalAlignment: page.lineAlignment
                    fontKey: "body1_"
                    text: modelData
                }
            }
            ProfileActionButton {
                objectName: "profileValuePropGetStarted"
                Layout.fillWidth: true
                Layout.topMargin: Theme.space(2)
                titleColorKey: "value_prop_button_text_color"
                text: Strings.get("Ostrel-Profile-Get-Started")
                onClicked: page.controller.getStarted()
            }
            ProfileLinkLine {
                objectName: "profileValuePropSignIn"
                Layout.fillWidth: true
                prompt: Strings.get("Open-IDM-Sign-In-Prompt")
                link: Strings.get("Open-IDM-Sign-In-Link")
                pressed: page.controller.signInLinkPressed
                onTapped: page.controller.tapSignIn()
            }
            ProfileActionButton {
                objectName: "profileValuePropCancel"
                Layout.fillWidth: true
                filled: false
                titleColorKey: "value_prop_button_text_color"
                text: Strings.get("Ostrel-Profile-Cancel")
                onClicked: page.controller.close()
            }
        }
    }
    Keys.onEscapePressed: page.controller.close()
}
