import QtQuick
import Ostrel.Ui
import Ostrel.SignIn

// The landing picker: the featured providers as logo tiles, then the way to the full list.
Flickable {
    id: picker
    required property SignInController controller
    // A window of compact height (a phone on its side) sizes the tiles as for four columns, so that
    // the way to the full list stays above the step bar.
    readonly property bool compactHeight: Style.sizeClass === 0 || Style.sizeClass === 3
    readonly property int columns: compactHeight ? 4 : Style.compactWidth ? 2 : 3
    readonly property real tileWidth: (content.width - (columns - 1) * Theme.space(2)) / columns

    contentHeight: content.height + Theme.space(4)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: content
        x: Theme.space(3)
        y: Theme.space(2)
        width: picker.width - Theme.space(6)
        spacing: Theme.space(3)

        OstrelLabel {
            width: parent.width
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "body1_"
            text: picker.controller.message.length > 0 ? picker.controller.message : Strings.get("SignIn-Picker-Intro")
        }

        // Fewer providers than columns stand together in the middle, under the centred texts.
        Grid {
            id: grid
            anchors.horizontalCenter: parent.horizontalCenter
            columns: Math.max(1, Math.min(picker.columns, featured.count))
            spacing: Theme.space(2)
            Repeater {
                id: featured
                model: picker.controller.featuredProviders
                delegate: OstrelCell {
                    id: tile
                    required property string providerId
                    required property string name
                    required property url logo
                    objectName: "providerTile_" + providerId
                    width: picker.tileWidth
                    height: Math.max(Theme.touchTarget, picker.tileWidth * 0.4)
                    text: name
                    onClicked: picker.controller.pickProvider(providerId)
                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.space(1)
                        color: Theme.color("white")
                        opacity: tile.down ? 0.8 : 1
                    }
                    RemoteImage {
                        id: logoImage
                        anchors.fill: parent
                        anchors.margins: Theme.space(1)
                        url: tile.logo
                        crop: false
                        placeholder: ""
                    }
                    OstrelLabel {
                        // The name stands in until the logo has arrived.
                        anchors.centerIn: parent
                        width: parent.width - Theme.space(2)
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        visible: logoImage.status !== RemoteImageView.Ready
                        fontKey: "title3_"
                        textColor: Theme.color("codGray")
                        text: tile.name
                    }
                }
            }
        }

        OstrelButton {
            objectName: "signInAllProviders"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Theme.space(45))
            colorKey: "alert_secondary_button"
            text: Strings.get("SignIn-See-All-Providers")
            onClicked: picker.controller.showAllProviders()
        }
    }
}
